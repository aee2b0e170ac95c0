// RVPCONVERT and POLYVAL.
#include "streamprops/rvpconvert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace streamprops {

namespace {

constexpr double kRvpMissing = -1.5e35;

}  // namespace

double POLYVAL(std::span<const double> c, double x) {
  double s = 0.0;
  for (std::size_t k = c.size(); k-- > 0;) s = s * x + c[k];
  return s;
}

void RVPCONVERT(int32_t method, int32_t one, double slope, double tvp, double& rvp) {
  if (!(tvp > 0.0)) {
    rvp = kRvpMissing;
    return;
  }
  const double p = tvp * kKpaToPsi;
  if (method == one) {
    if (p <= 0.4) {
      rvp = 0.5 * p;
    } else if (p <= 1.5) {
      rvp = p - 0.25 * std::max(0.0, 1.2 - p);
    } else {
      constexpr std::array<double, 6> kC{0.35888, 0.64493, 0.0935555, -0.011828, 0.00063998, -1.245e-5};
      const double r = p < 20.0 ? POLYVAL(kC, p) : 0.6257 * (p - 20.0) + 18.6125;
      const double f = (4.0 - slope) / (4.0 + slope);
      rvp = f * p + (1.0 - f) * r;
    }
  } else {
    constexpr std::array<double, 5> kC{-0.2451536, 1.1158916, -0.0393095, 0.00116851, -1.486799e-5};
    rvp = p < 30.0 ? POLYVAL(kC, p) : 0.29149 * (p - 30.0) + 17.35974;
  }
  // A slope of -4 (the weight divides by 4 + slope), a NaN slope or an
  // infinite pressure leave no number.
  if (!std::isfinite(rvp)) rvp = kRvpMissing;
}

}  // namespace streamprops
