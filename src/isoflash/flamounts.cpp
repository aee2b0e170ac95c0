// FLAMOUNTS: a narrow vapour-liquid split settled until its amounts hold,
// its lighter phase the vapour.
#include "isoflash/flamounts.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "isoflash/flalgos.h"
#include "isoflash/flanswer.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "propmethods/methoddata.h"
#include "propmethods/xpcomp.h"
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

// A phase plainly denser than another: by more than kDenser of the other's
// density, in moles and by mass alike.
constexpr double kDenser = 0.01;
// Two compressibility factors of one composition that are the same root.
constexpr double kSameRoot = 1e-9;

// The Z of w on the vapour (vapour true) or liquid route; not a number
// where the evaluation fails.
double phasez(const TpFlashArgs& a, bool vapour, std::span<const double> w) {
  double z = std::nan("");
  return FLOWNZ(vapour, w, a.t, a.p, a.flags, z) ? z : std::nan("");
}

// A narrow split whose vapour is plainly the denser phase, each phase on
// its own route (the Gibbs flash labels the phase its trial found the
// vapour, which beside a critical point can be the denser one), where
// each phase has one real root (its vapour and liquid routes answer the
// same Z): the same split with the phases exchanged, which leaves every
// fugacity as it was. Only under a set whose phase records hold the Z of
// its own routes, and with a molecular weight of every component present:
// the denser phase in moles can be far the lighter by mass (methane over a
// methane/n-decane liquid at 38 MPa, Z 1.01 against the liquid's 1.12).
void lighterasvapour(TpFlashArgs& a) {
  if (!FLOWNZSET()) return;
  const auto n = static_cast<std::size_t>(a.nflash);
  const std::span<const double> y = a.y.first(n), x = a.x.first(n);
  const double zv = phasez(a, true, y), zl = phasez(a, false, x);
  double mv = 0.0, ml = 0.0;
  const bool weighed = propmethods::meanweights(a.z.first(n), y, x, mv, ml);
  const double molar = zl / zv, mass = molar * mv / ml;
  if (!weighed || !(molar > 1.0 + kDenser && mass > 1.0 + kDenser)) return;
  const double zvx = phasez(a, true, x), zly = phasez(a, false, y);
  if (!(std::fabs(zvx - zl) <= kSameRoot * zl && std::fabs(zly - zv) <= kSameRoot * zv)) return;
  std::swap_ranges(a.x.begin(), a.x.begin() + static_cast<std::ptrdiff_t>(n), a.y.begin());
  for (std::size_t i = 0; i < n; ++i)
    if (a.k[i] > 0.0) a.k[i] = 1.0 / a.k[i];
  std::swap(a.fvapor, a.fliqhc);
  a.ftotlq = a.fliqhc + a.fwater;
  if (!a.vaprec.empty()) a.vaprec[0] = zl;
  if (!a.liqrec.empty()) a.liqrec[0] = zv;
}

// A vapour-liquid answer whose amounts FLAMOUNTS looks at: IFFAIL 0, the
// final checks open, both phases present, no free water in the feed and no
// second liquid.
bool amountsopen(const TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  return flchecksopen(a) && a.fvapor > absent && a.fliqhc > absent && !(a.fwater > 0.0) && !flwaterfed(a) &&
         !fltwoliquids();
}

// Its phases' compressibility factors at least kAmountRoots apart, the
// vapour's the larger: away from a critical point.
bool rootsapart(const TpFlashArgs& a) {
  return !a.vaprec.empty() && !a.liqrec.empty() && a.vaprec[0] - a.liqrec[0] >= kAmountRoots;
}

}  // namespace

bool flamountssettles(const TpFlashArgs& a, double condition) {
  return condition > kAmountShaky && amountsopen(a) && rootsapart(a);
}

bool FLAMOUNTSETTLE(TpFlashArgs& a) { return FLKRSPLITSETTLE(a, amountsettled(a), kAmountPasses); }

void FLAMOUNTS(TpFlashArgs& a) {
  if (!amountsopen(a)) return;
  // A narrow split's condition is at least e^-0.5 / (e^0.5 - 1)^2, 1.4412,
  // below kAmountShaky: a split of a smaller one is neither. Exchanging the
  // phases leaves the condition as it is.
  constexpr double kNarrowCondition = 1.44;
  static_assert(kNarrowCondition < kAmountShaky);
  const double c = flamountcondition(a);
  if (!(c >= kNarrowCondition)) return;
  if (flnarrowsplit(a)) lighterasvapour(a);
  // Near a critical point (the phases' compressibilities within
  // kAmountRoots) substitution barely contracts; the general flash's own
  // finish serves there.
  if (!rootsapart(a)) return;
  // A small phase next to a bubble or dew point is settled too: its
  // amount's error (up to 1e-4 times the condition) is a jump in a
  // specified-variable flash's property where the settle starts.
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
  const double absent = simdb::flashtol(8);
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
