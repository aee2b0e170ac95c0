// Three-way comparison of reals with a relative tolerance.
#include "numerics/fuzzycmp.h"

#include <algorithm>
#include <cmath>

namespace numerics {

int FUZZYCMP(double a, double b) {
  const int s = a < b ? -1 : 1;
  if (a == b) return 0;  // also settles equal infinities, where M - m is not a number
  if ((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0)) return s;
  const double big = std::max(std::fabs(a), std::fabs(b));
  const double small = std::min(std::fabs(a), std::fabs(b));
  // The same relative test on both sides of 1; below 1 written as a product so
  // that it never divides by a tiny or zero magnitude.
  const bool equal = big >= 1.0 ? (big - small) / big < 2.22e-16
                                : (big - small) * 4504504504504504.0 <= big;
  return equal ? 0 : s;
}

}  // namespace numerics
