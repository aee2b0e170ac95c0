// RVPCONVERT: the Reid vapour pressure (psi) by correlation with the true
// vapour pressure at 100 F, and POLYVAL, the polynomial it evaluates.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Kilopascals to psi.
inline constexpr double kKpaToPsi = 0.1450373;

// sum of c(k) x^(k-1), constant term first (Horner's rule); 0 for no
// coefficients.
double POLYVAL(std::span<const double> c, double x);

// method equal to one (callers pass one = 1): the correlation with the
// true vapour pressure p (psia) and the slope of the distillation curve
// (as the callers compute it: (T15 - T5)/10 in kelvin per per cent);
// otherwise the correlation with p alone. tvp in kPa; rvp (psi) -1.5e35
// for a tvp of 0 or less or NaN, and where the correlation gives no finite
// number (a slope of -4 or NaN above 1.5 psia, an infinite tvp).
void RVPCONVERT(int32_t method, int32_t one, double slope, double tvp, double& rvp);

}  // namespace streamprops
