// The polynomial viscosity blending index in L = ln v (0.2 to 10000 mm2/s)
// and its inverse by bisection, written out for tests of the blending.
#pragma once

#include <cmath>

namespace testsupport {

inline double index373(double v) {
  const double l = std::log(v);
  return 72.0509 - 22.1322 * l + 4.35618 * l * l - 0.458592 * l * l * l + 0.0184378 * l * l * l * l;
}

// The index falls as the viscosity rises.
inline double inverse373(double i) {
  double lo = 0.2, hi = 10000.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = std::sqrt(lo * hi);
    (index373(mid) > i ? lo : hi) = mid;
  }
  return std::sqrt(lo * hi);
}

}  // namespace testsupport
