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

namespace {

// The ln K change in a pass at which the amounts count as settled.
double amountsettled(const TpFlashArgs& a) {
  constexpr double kAmountChange = 1e-6, kNoise = 1e-12;
  return std::max(kAmountChange / flamountcondition(a), kNoise);
}

}  // namespace

bool FLAMOUNTSETTLE(TpFlashArgs& a) { return FLKRSPLITSETTLE(a, amountsettled(a), kAmountPasses); }

void FLAMOUNTS(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  if (!flchecksopen(a) || !(a.fvapor > absent && a.fliqhc > absent) || a.fwater > 0.0 || flwaterfed(a) ||
      fltwoliquids())
    return;
  // Near a critical point (the phases' compressibilities within
  // kAmountRoots) substitution barely contracts; the general flash's own
  // finish serves there.
  if (a.vaprec.empty() || a.liqrec.empty() || !(a.vaprec[0] - a.liqrec[0] >= kAmountRoots)) return;
  // A small phase next to a bubble or dew point is settled too: its
  // amount's error (up to 1e-4 times the condition) is a jump in a
  // specified-variable flash's property where the settle starts.
  const double c = flamountcondition(a);
  if (!(c > kAmountShaky)) return;
  // Settled on the roots the answer leaves on: those of the problem's
  // real-root setting, on which the general flash re-flashes a split solved
  // at a pseudo root. On a pseudo root the same substitution moves such a
  // split off its equilibrium (near the top of an envelope, where a phase's
  // cubic has one root, by up to a tenth of the feed) or does not settle.
  const propmethods::ProblemRoots roots;
  const FlAnswer answer = flkeep(a);
  if (a.print > 0) flkrout(a, " FLAMOUNTS - NARROW SPLIT, V PER LN K" + flnum(c) + " FVAPOR=" + flnum(a.fvapor));
  const bool settles = FLKRSETTLE(a, amountsettled(a), kAmountPasses, false);
  const bool split = settles && a.fvapor > absent && a.fliqhc > absent;
  // The settled split is another answer: it passes the exit test again.
  if (split && !FLALGOS.exitcheck(a)) {
    if (a.print > 0) flkrout(a, " FLAMOUNTS - SETTLED FVAPOR=" + flnum(a.fvapor));
    return;
  }
  // Settled K-values that leave the feed on one side of its band (a state
  // a hair beyond its dew or bubble point, where the scheme's loose split
  // held a phase of a percent): the feed's one phase is the answer, once
  // the one-phase checks of the K/R scheme's answers find it stable.
  if (settles && !split && !FLONESTABLE(a) && a.iffail == 0 && !FLALGOS.exitcheck(a)) {
    if (a.print > 0) flkrout(a, " FLAMOUNTS - SETTLED ON ONE PHASE FVAPOR=" + flnum(a.fvapor));
    return;
  }
  flputback(a, answer);
  a.iffail = 1;
  if (a.print > 0)
    flkrout(a, settles ? " FLAMOUNTS - SETTLED ANSWER UNSTABLE" : " FLAMOUNTS - AMOUNTS DID NOT SETTLE");
}

}  // namespace isoflash
