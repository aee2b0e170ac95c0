// FLPAIRSPLITCHECK: a two-phase answer under the pair-parameter equation
// (110) measured on the set's own fugacities, settled by substitution where
// its phases lie apart, else failed.
#include "isoflash/flpairsplit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flanswer.h"
#include "isoflash/flfugstable.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "isoflash/fltwophase.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The largest |ln f^V - ln f^L| of an answered split (the flash's own
// test); the substitution passes that may settle a split and the ln K
// change a pass must fall below. Two dense phases of the equation (C1/C3/NC4
// below 170 K) contract by a factor of about 0.8 a pass from 0.08 apart.
constexpr double kFugacity = 1e-4, kSettledChange = 1e-7;
constexpr int32_t kSettlePasses = 200;

// The phase records of the split in a given the Z of its own phases (one
// K-value evaluation, a's K-values kept); false when it fails.
bool ownrecords(TpFlashArgs& a) {
  std::vector<double> k(a.k.begin(), a.k.begin() + a.nflash);
  int32_t kflag = 0;
  return FLKVALUES(a, a.y, a.x, k, 1, kflag);
}

}  // namespace

bool FLPAIRSPLITCHECK(TpFlashArgs& a) {
  if (flmethcode(1) != kPairMethod) return false;
  const double d = FLSPLITAPART(a);
  if (d <= kFugacity) return true;
  const FlAnswer scheme = flkeep(a);
  // Close to the split the second-order finish settles it in a few steps;
  // substitution can leave it (two liquids, whose fixed point repels it).
  if (FLKRNEWTON(a) && FLSPLITAPART(a) <= kFugacity) {
    if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT FINISHED FROM LN F APART BY" + flnum(d));
    return true;
  }
  flputback(a, scheme);
  if (FLKRSPLITSETTLE(a, kSettledChange, kSettlePasses) && ownrecords(a) && FLSPLITAPART(a) <= kFugacity) {
    if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT SETTLED FROM LN F APART BY" + flnum(d));
    return true;
  }
  // A split that does not settle and lies no lower in Gibbs energy than the
  // feed as one phase is no split (two liquids on one root): the trial-phase
  // check answers that phase and tests it, or splits it by its own
  // substitution, settled to 1e-5 in ln f.
  flputback(a, scheme);
  FLFUGSTABLE(a);
  const double absent = simdb::flashtol(8);
  if (!(a.fvapor > absent && a.fliqhc > absent) || FLSPLITAPART(a) <= kFugacity) return true;
  flputback(a, scheme);
  a.iffail = 1;
  if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT NOT SETTLED: LN F APART BY" + flnum(d));
  return true;
}

}  // namespace isoflash
