// FLPAIRSPLITCHECK: a two-phase answer under the pair-parameter equation
// (110) measured on the set's own fugacities, settled by substitution where
// its phases lie apart, else failed.
#include "isoflash/flpairsplit.h"

#include <string>

#include "isoflash/flanswer.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"

namespace isoflash {

namespace {

// The largest |ln f^V - ln f^L| of an answered split (the flash's own
// test); the substitution passes that may settle a split and the ln K
// change a pass must fall below. Two dense phases of the equation (C1/C3/NC4
// below 170 K) contract by a factor of about 0.8 a pass from 0.08 apart.
constexpr double kFugacity = 1e-4, kSettledChange = 1e-7;
constexpr int32_t kSettlePasses = 200;

}  // namespace

bool FLPAIRSPLITCHECK(TpFlashArgs& a) {
  if (flmethcode(1) != kPairMethod) return false;
  const double d = FLSPLITAPART(a);
  if (d <= kFugacity) return true;
  const FlAnswer scheme = flkeep(a);
  if (FLKRSPLITSETTLE(a, kSettledChange, kSettlePasses) && FLSPLITAPART(a) <= kFugacity) {
    if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT SETTLED FROM LN F APART BY" + flnum(d));
    return true;
  }
  flputback(a, scheme);
  a.iffail = 1;
  if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT NOT SETTLED: LN F APART BY" + flnum(d));
  return true;
}

}  // namespace isoflash
