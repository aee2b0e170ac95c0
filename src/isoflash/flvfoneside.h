// FLVFONESIDE: where a bubble or dew point found by a fixed-vapour-fraction
// flash is left, a trace on the one-phase side of the boundary; and
// FLVFONEROOT, the test for a pure component's one real root.
#pragma once

#include <cmath>
#include <cstdint>

namespace isoflash {

// The solved T (itpfix 1) or P (2) of a bubble (v <= 0) or dew point (v >=
// 1) moved a relative 1e-9 to the one-phase side (a bubble pressure up, a
// bubble temperature down, a dew point the other way); var as it is at
// other vapour fractions.
inline void FLVFONESIDE(int32_t itpfix, double v, double& var) {
  if (v >= 1.0) var *= itpfix == 1 ? 1.000000001 : 0.999999999;
  if (v <= 0.0) var *= itpfix == 1 ? 0.999999999 : 1.000000001;
}

// FLVFONEROOT: a pure component's evaluation on real roots with its liquid
// and vapour on one root (Z zl and zv equal, its K-value k 1): only one root
// of its equation is real there, the phases are one.
inline bool FLVFONEROOT(double zv, double zl, double k) {
  return std::fabs(zv - zl) <= 1e-10 * std::fabs(zv) && std::fabs(std::log(k)) <= 1e-10;
}

}  // namespace isoflash
