// CURVEHOLD: the points of a distillation curve that hold.
#include "streamprops/curvehold.h"

#include <cmath>
#include <cstddef>

namespace streamprops {

bool CURVEHOLD(std::span<double> c, std::size_t anchor) {
  constexpr double kMissing = -1.5e35, kFlat = 1e-6;
  bool fell = false;
  // One side: step -1 towards the first point (a point must not lie above
  // the kept one), +1 towards the last (it must not lie below).
  for (const int step : {-1, 1}) {
    double kept = c[anchor];
    const auto n = static_cast<std::ptrdiff_t>(c.size());
    for (auto i = static_cast<std::ptrdiff_t>(anchor) + step; i >= 0 && i < n; i += step) {
      double& t = c[static_cast<std::size_t>(i)];
      const double rise = step * (t - kept);
      if (rise < -kFlat * std::fabs(kept)) {
        t = kMissing;
        fell = true;
        continue;
      }
      if (rise < 0.0) t = kept;
      kept = t;
    }
  }
  return fell;
}

}  // namespace streamprops
