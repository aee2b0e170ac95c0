// FLONEPHASE: the one-phase answer of a two-phase flash whose vapour
// fraction left 0..1.
#include <algorithm>
#include <string>

#include "isoflash/fltwophase.h"
#include "isoflash/flhist.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"

namespace isoflash {

// Clamps an out-of-range vapour fraction, gives the remaining phase the feed composition and
// derives the other from the K-values; a fraction within 0..1 leaves both compositions alone.
void FLONEPHASE(TpFlashArgs& a, double kfloor) {
  const auto n = static_cast<std::size_t>(a.nflash);
  if (a.fvapor > 1.0 || a.fvapor < 0.0) {
    // Read before the clamp overwrites fvapor: 1.2 becomes 1, with fliqhc 0.
    const bool vapour = a.fvapor > 1.0;
    a.fvapor = vapour ? 1.0 : 0.0;
    a.fliqhc = 1.0 - a.fvapor;
    std::span<double> feed = vapour ? a.y : a.x, other = vapour ? a.x : a.y;
    for (std::size_t i = 0; i < n; ++i) {
      feed[i] = a.z[i];
      // From y = Kx; kfloor keeps a tiny K from blowing up the quotient.
      other[i] = vapour ? a.z[i] / std::max(a.k[i], kfloor) : a.z[i] * a.k[i];
    }
    numerics::VECNORMCHK(a.nflash, other);
  }
  a.ftotlq = a.fliqhc;
  if (a.print == 3)
    for (std::size_t i = 0; i < n; ++i)
      platform::write_record(a.unit, "  " + std::to_string(i + 1) + " " + flnum(a.z[i]) + " " + flnum(a.y[i]) + " " +
                                         flnum(a.x[i]) + " " + flnum(a.k[i]));
}

}  // namespace isoflash
