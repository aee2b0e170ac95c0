// DISTPOINT and DISTCURVE: distillation points and 13-point curves of a
// composition from the add-on property package.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace streamprops {

// The percents of the package curve.
inline constexpr std::array<double, 13> kPkgCurvePercents{0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};

// code: 400 (TBP; basis 1 volume, 2 weight), 401 (D86), 407 (D158), 403
// (D1160), 408 (HIVAC), 404 (Reid vapour pressure); another code counts as
// 400 on the volume basis. direction 1: y the temperature (K) at the
// percent x; 2: y the percent at the temperature x. A composition of the
// problem's water alone (0.9999 or more) gives x = y = 0 without the
// package. Returns 0, or the package's status when it gave no value (then
// message 1990060004 as an error: this library carries no package, and a
// stored method choice reaches the request).
int32_t DISTPOINT(int32_t code, int32_t basis, int32_t direction, std::span<const double> z, int32_t nc, double& x,
                  double& y);

// The package curve of kind 1 (TBP volume), 2 (TBP weight), 3 (D86), 4
// (D158), 5 (D1160) or 6 (HIVAC) at the 13 percents: t (K). Returns the
// first failing status of DISTPOINT (the rest of the points not asked),
// or 0.
int32_t DISTCURVE(int32_t kind, std::span<const double> z, int32_t nc, std::span<double, 13> t);

}  // namespace streamprops
