// Fracfl: the flash at a given vapour fraction and pressure, as a search on
// the feed's enthalpy with adiabatic flashes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "flashdrv/cflashctl.h"
#include "flashdrv/dbgfile.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/uflsh.h"

namespace flashdrv {

namespace {

// A flash at a limit that is the feed's bubble (lower) or dew point (upper)
// that answered one phase beside free water at most: that phase is the
// saturated liquid, or vapour, and moves to its vector (a dense phase near
// the critical region may have been named either).
void sidephase(bool lower, float* vapour, float* liquid, const float* water) {
  const bool freewater = !(water[0] > 0.0f) || (water[4] == 1.0f && water[5] == 1.0f);
  float* from = lower ? vapour : liquid;
  float* to = lower ? liquid : vapour;
  if (!freewater || !(from[0] > 0.0f) || to[0] > 0.0f) return;
  // Amount, enthalpy, compressibility factor and component amounts; the
  // temperature, pressure and kind words stay.
  for (int k = 0; k < kVectorWords; ++k)
    if (k == 0 || k == 3 || k == 6 || k >= 10) std::swap(from[k], to[k]);
}

// A feed with a component above kCflTightPure of its amount.
bool nearlypure(const float* feed) {
  return std::any_of(feed + 10, feed + 10 + kVectorComps,
                     [total = static_cast<double>(feed[0])](float c) { return c > kCflTightPure * total; });
}

}  // namespace

void Fracfl(int32_t debug, double target, int32_t limit, double tol, double hlow, double hhigh, bool saturated,
            float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t& status,
            int32_t* trials) {
  int32_t state = kFrStart, n = 0, flashes = 0;
  double h = 0.0, e = 0.0, vf = 0.0, lasterror = HUGE_VAL, lowerror = 0.0;
  // The flashes nearest the target with the vapour fraction below it and above it.
  FracPoint below{0.0, HUGE_VAL}, above{0.0, -HUGE_VAL};
  if (debug > 0) dbgline("Debug from Fracfl ... ");
  status = 0;
  // The search needs each flash's vapour fraction tight (it answers to a
  // tolerance in that fraction): its flashes settle every uncertain split.
  const int32_t search = cflashctl(kCflVapourSearch);
  cflashctl(kCflVapourSearch) = 1;
  const bool tight = nearlypure(feed);
  for (;;) {
    FRACROOT(state, hlow, hhigh, tol, h, e, limit);
    ++n;
    if (state == kFrEvaluate) {
      feed[3] = static_cast<float>(h / 1.0e6);
      // Each flash of a nearly pure feed meets the enthalpy tight where it
      // can (its vapour fraction then smooth in h to the search's
      // tolerance), else to its own tolerance.
      int32_t st = 0;
      cflashctl(kCflVapourSearch) = tight ? 2 : 1;
      uflshset(feed, vapour, liquid, water, compvals, 3, st, vecset());
      cflashctl(kCflVapourSearch) = 1;
      if (tight && st != kUflOk) uflshset(feed, vapour, liquid, water, compvals, 3, st, vecset());
      ++flashes;
      if (st != kUflOk) {
        status = -(1000 + st);
        break;
      }
      if (saturated && flashes <= 2) sidephase(flashes == 1, vapour, liquid, water);
      vf = vapour[0] / feed[0];
      e = lasterror = target - vf;
      if (e > 0.0 && e < below.e) below = {vapour[1], e};
      if (e < 0.0 && e > above.e) above = {vapour[1], e};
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
  if ((status == kFracMissed || status == -(1000 + kUflFailed)) && below.e < HUGE_VAL && above.e > -HUGE_VAL &&
      FRACTFINISH(debug, target, tol, std::abs(limit), below, above, feed, vapour, liquid, water, compvals, flashes)) {
    status = 0;
    if (debug > 0) {
      dbgline("Solved VFRAC Flash in ", {static_cast<double>(flashes)});
      dbgline("VFRAC, VFCALC, ENTHD = ",
              {target, vapour[0] / feed[0], (static_cast<double>(vapour[3]) + liquid[3] + water[3]) * 1.0e6});
    }
  }
  if (status != 0 && debug > 0) dbgerror(status);
  if (trials != nullptr) *trials = flashes;
  cflashctl(kCflVapourSearch) = search;
}

}  // namespace flashdrv
