// FLRBRACKET: the start of a bubble or dew point search beside the nearest
// phase boundary of the solved variable that plain flashes find.
#include <algorithm>
#include <array>
#include <cmath>

#include "flashdrv/cflashctl.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "isoflash/flhist.h"
#include "isoflash/tpflash.h"
#include "platform/units.h"

namespace flashdrv {

double FLRBRACKET(FlashRArgs& a, int32_t print, double vheld, double from, double& width) {
  width = 0.0;
  if (a.flash == nullptr || !(from > 0.0)) return 0.0;
  const bool temp = a.itpfix == 1;
  const double lo = temp ? 1.0 : 1e-4, hi = temp ? 3000.0 : 1e10;
  // The flashes start from fresh K-values, neither from the stored result
  // nor storing theirs; what they leave in the K-value storage is put back.
  const KState kept = keepkstate();
  int32_t& save = cflashctl(kCflSaveSwitch);
  const int32_t save0 = save, jflnew = isoflash::JFLNEW;
  save = 0;
  const auto two = [&](double var) {
    double v = 0.0;
    ++a.inner;
    return temp ? flrtwophases(a, var, a.p, v) : flrtwophases(a, a.t, var, v);
  };
  // A bubble point's vapour forms as T rises or P falls, a dew point's
  // liquid as T falls or P rises: from one phase that side is looked at
  // first, from two phases the other.
  const bool inside = two(from);
  const double first = (vheld <= 0.0) == temp ? 1.0 : -1.0;
  double found = 0.0;
  std::array<double, 2> last{from, from};  // the farthest value of from's kind on each side
  for (double d = 0.005; d < 0.5 && found == 0.0; d *= 2.0) {
    for (std::size_t side = 0; side < 2 && found == 0.0; ++side) {
      const double sign = (side == 0) != inside ? first : -first;
      const double var = std::clamp(from * (1.0 + sign * d), lo, hi);
      if (two(var) == inside) {
        last[side] = var;
        continue;
      }
      // The boundary lies between last[side] and var: halved down to 1e-5
      // of it, its value of two phases is the start.
      double in = inside ? last[side] : var, out = inside ? var : last[side];
      while (std::fabs(in - out) > 1e-5 * std::fabs(out)) {
        const double mid = 0.5 * (in + out);
        (two(mid) ? in : out) = mid;
      }
      found = in;
      width = in - out;
    }
  }
  save = save0;
  isoflash::JFLNEW = jflnew;
  restorekstate(kept);
  if (print >= 1)
    platform::write_record(a.unit, " FLASHR - PHASE BOUNDARY FROM T=" + isoflash::flnum(temp ? from : a.t) + " P=" +
                                       isoflash::flnum(temp ? a.p : from) + " AT" + isoflash::flnum(found) +
                                       " - WIDTH" + isoflash::flnum(width));
  return found;
}

}  // namespace flashdrv
