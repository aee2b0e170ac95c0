// Beyond a correlation's limits: the extrapolation from a bound (XPEXTRAP)
// and the bounds of a data-type family (XPLIMIT).
#include <algorithm>
#include <cmath>

#include "propmethods/xpcalc.h"

namespace propmethods {

// A bound derivative that is missing (-1e35 or below) counts as 0 on both
// branches: the bound value is carried flat.
void XPEXTRAP(const XpTemp& u, int32_t code, double yb, double dyb, double tb, double t, double& y, double& dy) {
  const double thb = u.a1 * tb + u.a2, th = u.a1 * t + u.a2;
  if (dyb <= kXpMissing) dyb = 0.0;
  if (code == 2) {
    if (yb > 0.0) {
      const double z = std::clamp(std::log(yb) - (thb / th - 1.0) * (thb / yb) * dyb, -60.0, 60.0);
      y = std::exp(z);
      dy = y * thb * thb * dyb / (th * th * yb);
    } else {
      y = 0.0;
      dy = dyb;
    }
    return;
  }
  dy = dyb;
  y = yb + (th - thb) * dy;
}

void XPLIMIT(int32_t family, double& y, double& dy) {
  if (family < 9) return;
  const double lower = family == 9 ? 0.0 : family == 19 ? 1e-30 : kXpFloor;
  if (y < lower) {
    y = lower;
    dy = 0.0;
  }
  if (family == 10 && y > 1e8) {
    y = 1e8;
    dy = 0.0;
  }
}

}  // namespace propmethods
