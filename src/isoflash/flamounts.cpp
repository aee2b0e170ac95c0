// FLAMOUNTS: a narrow vapour-liquid split settled until its amounts hold.
#include "isoflash/flamounts.h"

#include <algorithm>
#include <cmath>

#include "isoflash/flalgos.h"
#include "isoflash/flanswer.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace isoflash {

double flamountcondition(const TpFlashArgs& a) {
  const double v = a.fvapor;
  double lever = 0.0, slope = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i) {
    if (!(a.z[i] > 0.0) || !(a.k[i] > 0.0)) continue;
    const double d = 1.0 + v * (a.k[i] - 1.0);
    lever += a.z[i] * a.k[i] / (d * d);
    slope += a.z[i] * (a.k[i] - 1.0) * (a.k[i] - 1.0) / (d * d);
  }
  return slope > 0.0 ? lever / slope : 0.0;
}

bool FLAMOUNTSETTLE(TpFlashArgs& a) {
  constexpr double kAmountChange = 1e-6, kNoise = 1e-12;
  const double settled = std::max(kAmountChange / flamountcondition(a), kNoise);
  return FLKRSPLITSETTLE(a, settled, kAmountPasses);
}

void FLAMOUNTS(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  if (!flchecksopen(a) || !(a.fvapor > absent && a.fliqhc > absent) || a.fwater > 0.0 || flwaterfed(a) ||
      fltwoliquids())
    return;
  // Near a critical point (the phases' compressibilities within
  // kAmountRoots) substitution barely contracts; the general flash's own
  // finish serves there.
  if (a.vaprec.empty() || a.liqrec.empty() || !(a.vaprec[0] - a.liqrec[0] >= kAmountRoots)) return;
  // Next to a bubble or dew point a phase of a few percent holds the
  // amounts' error in its own small amount, and the searches for those points
  // settle them; not where the band is so thin that the amounts' error
  // (kAmountFugacity times their condition) could exceed the small phase.
  const double c = flamountcondition(a);
  const double small = std::fmin(a.fvapor, a.fliqhc);
  if (!(c > kAmountShaky) || (small < kAmountEdge && kAmountFugacity * c <= small)) return;
  // Settled on the roots the answer leaves on: those of the problem's
  // real-root setting, on which the general flash re-flashes a split solved
  // at a pseudo root. On a pseudo root the same substitution moves such a
  // split off its equilibrium (near the top of an envelope, where a phase's
  // cubic has one root, by up to a tenth of the feed) or does not settle.
  const propmethods::ProblemRoots roots;
  const FlAnswer answer = flkeep(a);
  if (a.print > 0) flkrout(a, " FLAMOUNTS - NARROW SPLIT, V PER LN K" + flnum(c) + " FVAPOR=" + flnum(a.fvapor));
  const bool settles = FLAMOUNTSETTLE(a);
  // The settled split is another answer: it passes the exit test again.
  const bool stable = settles && !FLALGOS.exitcheck(a);
  if (stable) {
    if (a.print > 0) flkrout(a, " FLAMOUNTS - SETTLED FVAPOR=" + flnum(a.fvapor));
    return;
  }
  flputback(a, answer);
  a.iffail = 1;
  if (a.print > 0)
    flkrout(a, settles ? " FLAMOUNTS - SETTLED SPLIT UNSTABLE" : " FLAMOUNTS - AMOUNTS DID NOT SETTLE");
}

}  // namespace isoflash
