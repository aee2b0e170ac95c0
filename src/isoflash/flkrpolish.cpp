// FLKRPOLISH: the K/R scheme's two-phase answer after a slow contraction,
// finished by the Gibbs flash's minimisation of the hydrocarbon phases or,
// where they hold the set's free-water component or the set takes K-values
// from other data than the cubic's (sour water, amines, a K correlation), by substitution on the
// set's own K-values.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flanswer.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "isoflash/fltwophase.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The substitution finish: its pass limit, the largest change of ln K
// (components of at least 1e-4 of the feed) of its last pass, and the
// residual sum y - sum x to which its liquid-fraction loop solves a split.
constexpr int32_t kFinishPasses = 2000;
constexpr double kFinishChange = 1e-9, kFinishResidual = 1e-12;
// The smallest share of a damped pass's ln K step, and how far above
// `settled` the change may stay once the share has come down to it. The
// largest change of ln K of the last pass of the finish of a set whose
// K-values come from other data than the cubic (GBKVALCHECK 2): a
// sour-water speciation and the pH behind its K-values are iterated to a
// tolerance, which leaves ln K uncertain by some 1e-7 from one evaluation
// to the next (a change that no smaller share brings down).
constexpr double kFinishWeight = 1.0 / 64.0, kNoiseFactor = 10.0, kElsewhereFinishChange = 1e-7;
// A two-pass cycle of the K-values: each pass back within kCycleRepeat (ln
// K) of the one two passes before, the two at most kCycleNoise apart.
constexpr double kCycleRepeat = 1e-12, kCycleNoise = 1e-7;
// The share of the one phase's Gibbs energy within which a split that the
// scheme did not hold below it counts as no lower (rounding).
constexpr double kGibbsRounding = 1e-12;

// Whether the Gibbs flash's split beside free water gives equal fugacities
// on the set's own K-values (within kSplitFugacity, as the split check
// holds them), settled there by Newton steps (FLSPLITNEWTON) where it does
// not. That split is the minimum of the cubic's Gibbs energy, whose vapour
// stands at the whole pressure, while the set's free-water form takes it
// at its hydrocarbons' partial pressure: near the critical region (well
// streams at 12,000 kPa and 263 to 268 K) the two lie 1.1e-4 to 1.9e-4
// apart in ln f. False, a as it was, where the steps do not settle it.
bool freewaterequal(TpFlashArgs& a) {
  return FLSPLITAPART(a) <= kSplitFugacity || FLSPLITNEWTON(a, kSplitFugacity);
}

// The Gibbs flash's split of the hydrocarbon phases' total (free water
// held); where it finds one phase, the split that substitution from the
// scheme's split settles on when that lies lower in Gibbs energy, else
// IFFAIL 1 when the minimisation did not settle or the scheme's split
// undercuts the one phase.
void gibbsfinish(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8), whole = simdb::flashtol(9);
  const double hc = a.fvapor + a.fliqhc;
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> feed(n);
  for (std::size_t i = 0; i < n; ++i) feed[i] = (a.fvapor * a.y[i] + a.fliqhc * a.x[i]) / hc;
  // The scheme's split, kept for the comparison below.
  const FlAnswer scheme = flkeep(a);
  TpFlashArgs b = a;
  b.z = feed;
  FLALGOS.flasgb(b, 10);
  a.iffail = b.iffail;
  a.fvapor = b.fvapor * hc;
  a.fliqhc = b.fliqhc * hc;
  a.ftotlq = a.fliqhc + a.fwater;
  a.gflsh = 0.0;
  if (b.fvapor > absent && b.fvapor < whole) {
    if (a.iffail == 0 && a.fwater > absent && !freewaterequal(a)) a.iffail = 1;
    return;
  }
  // One phase the analysis settled on is the answer unless the scheme's
  // split lies lower: a split that crept towards two phases without
  // undercutting the one phase shows no instability; a lower one shows one
  // that the analysis missed (a mixture near its azeotrope, whose band is
  // some kPa wide, inside the band), and so does a lower one where the
  // analysis did not settle. That split is then settled by substitution,
  // and stands where it still lies lower.
  const bool settled = a.iffail == 0;
  TpFlashArgs onephase = a;
  onephase.y = feed;
  onephase.fvapor = hc;
  onephase.fliqhc = 0.0;
  const double gone = FLSPLITG(onephase);
  const FlAnswer one = flkeep(a);
  flputback(a, scheme);
  // Any split below the one phase counts: inside a band of some tenths of
  // a kPa the split lies below it by less than the margin by which the
  // other checks weigh two answers (kGibbsMargin).
  // A split that lies above it may still be one whose K-values and amounts
  // the scheme held loosely (a band thinner than the analysis resolves,
  // some hundredths of a kPa): settled, it stands too where it lies lower
  // by more than rounding.
  const bool lower = FLSPLITG(a) < gone;
  const double below = lower ? 0.0 : kGibbsRounding * std::fabs(gone);
  if (FLKRSPLITSETTLE(a, kFinishChange, kFinishPasses) && FLSPLITG(a) < gone - below) return;
  // Close to the top of an envelope substitution crawls, or swings about
  // a split whose phases differ more in density than in composition and
  // lie below the one phase by less than the analysis resolves (methane
  // with 5 % carbon dioxide a degree above methane's critical temperature,
  // the phases 0.01 apart in their fractions and V 0.9): Newton steps from
  // the scheme's split settle it, on the problem's real roots (on a pseudo
  // root the split settles apart from the cubic's and lies above the one
  // phase, which the real-root re-flash then keeps).
  flputback(a, scheme);
  if (!(a.fwater > absent)) {
    const propmethods::ProblemRoots roots;
    if (FLKRNEWTON(a) && a.fvapor > absent && a.fliqhc > absent && FLSPLITG(a) < gone - below) return;
  }
  flputback(a, one);
  a.iffail = settled && !lower ? 0 : 1;
}

// The K-values of FLKRSETTLE's pass before and of the one before that,
// kept from call to call.
struct SettleWork {
  std::vector<double> before, twoback;
};
SettleWork g_settle;

}  // namespace

bool FLKRSETTLE(TpFlashArgs& a, double settled, int32_t passes, bool damped) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double>&before = g_settle.before, &twoback = g_settle.twoback;
  before.assign(n, 0.0);
  twoback.assign(n, 0.0);
  // The split's own tolerance would let the loop accept a liquid fraction
  // that the K-values no longer move: close to a critical point, where the
  // residual changes little with it, 0.01 away from the fixed point.
  const double gtol = a.gtol;
  a.gtol = std::min(gtol, kFinishResidual);
  KrState s;
  bool done = false;
  double weight = 1.0, last = std::numeric_limits<double>::infinity();
  for (int32_t pass = 1; pass <= passes && !done; ++pass) {
    std::copy_n(a.k.begin(), n, before.begin());
    if (!FLKVALUES(a, a.y, a.x, a.k, 1, s.kflag)) break;
    double change = 0.0, back = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      if (a.z[i] >= 1e-4 && a.k[i] > 0.0 && before[i] > 0.0) {
        change = std::max(change, std::fabs(std::log(a.k[i] / before[i])));
        back = twoback[i] > 0.0 ? std::max(back, std::fabs(std::log(a.k[i] / twoback[i]))) : 1.0;
      }
    std::copy_n(before.begin(), n, twoback.begin());
    if (damped) {
      // A pass that does not contract halves the step in ln K.
      if (!(change < last)) weight = std::max(0.5 * weight, kFinishWeight);
      last = change;
      for (std::size_t i = 0; i < n; ++i)
        if (a.k[i] > 0.0 && before[i] > 0.0) a.k[i] = before[i] * std::pow(a.k[i] / before[i], weight);
    }
    a.iffail = 0;
    if (FLRLOOP(a, s) != RLoop::Done || a.iffail != 0) break;
    // Passes that alternate between the same two sets of K-values, a change
    // within the evaluation's own noise apart (the roots of the cubic are
    // solved to some 1e-9), have settled as far as the K-values can tell.
    const bool cycle = !damped && back <= kCycleRepeat && change <= kCycleNoise;
    done = cycle || change < (damped && weight == kFinishWeight ? kNoiseFactor * settled : settled);
  }
  a.gtol = gtol;
  return done;
}

bool FLKRSPLITSETTLE(TpFlashArgs& a, double settled, int32_t passes) {
  const double absent = simdb::flashtol(8);
  return FLKRSETTLE(a, settled, passes, false) && a.fvapor > absent && a.fliqhc > absent;
}

void FLKRPOLISH(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  if (!(a.fvapor > absent && a.fliqhc > absent)) return;
  // Water dissolved wholly in the hydrocarbon phases follows the set's own
  // K-value of free water, and under a set that takes K-values from other
  // data (sour water, amines, a K correlation) every component follows the
  // set's K-values: the Gibbs flash's cubic knows neither that K-value nor
  // those data.
  const bool water = flwaterfed(a) && !(a.fwater > absent);
  bool elsewhere = false;
  if (!water) {
    std::string why;
    const int32_t check = GBKVALCHECK(a.ncomp, a.nflash, why);
    if (check == 1) return;
    elsewhere = check == 2;
  }
  if (water || elsewhere) {
    if (!FLKRSETTLE(a, elsewhere ? kElsewhereFinishChange : kFinishChange, kFinishPasses, elsewhere)) a.iffail = 1;
  } else {
    gibbsfinish(a);
  }
  if (a.print > 0)
    flkrout(a, a.iffail == 0 ? " FLASHT - SLOW SPLIT FINISHED" : " FLASHT - SLOW SPLIT NOT FINISHED");
}

}  // namespace isoflash
