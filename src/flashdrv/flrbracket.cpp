// FLRBRACKET: the start of a bubble or dew point search beside the nearest
// phase boundary of the solved variable that plain flashes find.
#include <array>
#include <cmath>

#include "flashdrv/flashg.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "isoflash/flhist.h"
#include "platform/units.h"

namespace flashdrv {

namespace {

// The bound on d for a pressure: it is multiplied or divided by up to
// 1 + 10.24.
constexpr double kBracketFactor = 20.0;

}  // namespace

double FLRBRACKET(FlashRArgs& a, int32_t print, double vheld, double from, double& width) {
  width = 0.0;
  if (a.flash == nullptr || !(from > 0.0)) return 0.0;
  const bool temp = a.itpfix == 1;
  const auto two = [&](double var) {
    double v = 0.0;
    ++a.inner;
    return temp ? flrtwophases(a, var, a.p, v) : flrtwophases(a, a.t, var, v);
  };
  double found = 0.0;
  {
    const AsideFlashes aside;
    // A bubble point's vapour forms as T rises or P falls, a dew point's
    // liquid as T falls or P rises: from one phase that side is looked at
    // first, from two phases the other.
    const bool inside = two(from);
    const double first = (vheld <= 0.0) == temp ? 1.0 : -1.0;
    std::array<double, 2> last{from, from};  // the farthest value of from's kind on each side
    for (double d = 0.005; d < (temp ? 0.5 : kBracketFactor) && found == 0.0; d *= 2.0) {
      for (std::size_t side = 0; side < 2 && found == 0.0; ++side) {
        const double sign = (side == 0) != inside ? first : -first;
        // Beyond 32 % a pressure is multiplied or divided by 1 + d; var is
        // held within the T or P limits.
        double var = d < 0.5 || sign > 0.0 ? from * (1.0 + sign * d) : from / (1.0 + d), other = 0.0;
        if (temp)
          TPRANGE(1, var, other);
        else
          TPRANGE(2, other, var);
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
  }
  if (print >= 1)
    platform::write_record(a.unit, " FLASHR - PHASE BOUNDARY FROM T=" + isoflash::flnum(temp ? from : a.t) + " P=" +
                                       isoflash::flnum(temp ? a.p : from) + " AT" + isoflash::flnum(found) +
                                       " - WIDTH" + isoflash::flnum(width));
  return found;
}

}  // namespace flashdrv
