// SPLINECOEF: the natural cubic spline through a table of points, its values
// and derivatives at given abscissae.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// Spline through the n = x.size() points (x ascending, y), second derivatives
// at the knots in m: computed for natural end conditions (m1 = mn = 0) unless
// opt is 1, when m holds them already. The elimination factors of that
// computation are kept in ye, which then must hold max(n, ne) values. For each
// of the ne = xe.size() abscissae (ascending) ye receives the value and, with
// nder 1 or 2, de the first and d2e the second derivative; at or below x1 the
// value is y1, above xn it is yn, both with zero derivatives.
void SPLINECOEF(std::span<const double> x, std::span<const double> y, std::span<double> m,
                std::span<const double> xe, std::span<double> ye, std::span<double> de,
                std::span<double> d2e, int32_t opt, int32_t nder);

}  // namespace numerics
