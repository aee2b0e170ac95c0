// Fracfl: the flash at a given vapour fraction and pressure, as a search on
// the feed's enthalpy with adiabatic flashes.
#include <cmath>
#include <string>

#include "flashdrv/dbgfile.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/uflsh.h"

namespace flashdrv {

void Fracfl(int32_t debug, double target, int32_t limit, double tol, double hlow, double hhigh, float* feed,
            float* vapour, float* liquid, float* water, float* compvals, int32_t& status, int32_t* trials) {
  int32_t state = kFrStart, n = 0, flashes = 0;
  double h = 0.0, e = 0.0, vf = 0.0, lasterror = HUGE_VAL, lowerror = 0.0;
  if (debug > 0) dbgline("Debug from Fracfl ... ");
  status = 0;
  for (;;) {
    FRACROOT(state, hlow, hhigh, tol, h, e, limit);
    ++n;
    if (state == kFrEvaluate) {
      feed[3] = static_cast<float>(h / 1.0e6);
      int32_t st = 0;
      uflshset(feed, vapour, liquid, water, compvals, 3, st, vecset());
      ++flashes;
      if (st != kUflOk) {
        status = -(1000 + st);
        break;
      }
      vf = vapour[0] / feed[0];
      e = lasterror = target - vf;
      if (debug > 0) dbgtext("Iter = ", std::to_string(n) + " Error = " + dbgnumber(e));
      // The first two flashes are those at the limits: a target that does
      // not lie between their fractions is not searched for within them.
      if (flashes == 1) lowerror = e;
      if (flashes == 2 && lowerror * e > 0.0 && std::fabs(e) > tol) {
        status = kFracNoBracket;
        break;
      }
      continue;
    }
    if (state == kFrSolved) {
      // The products are those of the last flash: they answer only when it met the tolerance.
      if (!(std::fabs(lasterror) <= tol)) {
        status = kFracMissed;
        break;
      }
      if (debug > 0) {
        dbgline("Solved VFRAC Flash in ", {static_cast<double>(n)});
        dbgline("VFRAC, VFCALC, ENTHD = ", {target, vf, h});
      }
    } else {
      status = state == kFrNoBracket ? kFracNoBracket : kFracMissed;
    }
    break;
  }
  if (status != 0 && debug > 0) dbgerror(status);
  if (trials != nullptr) *trials = flashes;
}

}  // namespace flashdrv
