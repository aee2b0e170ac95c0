// FLTPEST: an estimate of a flash's missing temperature or pressure from
// the mixture's pseudo-critical constants.
#pragma once

#include <cstdint>
#include <span>

namespace flashdrv {

// t or p below -1e35 counts as missing. With t given, p := max(f Pc,
// 101.325), f = ((t/Tc - 0.5)/0.4)^2 (at most 1.5) when t/Tc > 0.5, else
// the total amount of z; with t missing, t := max(f Tc, 100), f = 0.6 when
// p/Pc <= 1/16, else 0.5 + 0.4 sqrt(p/Pc). Tc and Pc are the mole averages
// of components 1..n without the free water; without them t := 300 and p :=
// 101.325.
void FLTPEST(double& t, double& p, std::span<const double> z, int32_t n);

}  // namespace flashdrv
