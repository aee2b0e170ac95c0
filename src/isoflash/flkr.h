// The state of the general flash's K/R scheme that its outer K passes
// (flkrscheme.cpp) and its inner liquid-fraction loop (flrloop.cpp) share
// during one FLASHT call; nothing of it outlives the call.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "isoflash/tpflash.h"

namespace isoflash {

struct KrState {
  // The two-phase pass of the vapour-liquid-liquid flash (FLAS3B) rather
  // than the general flash: it watches IHVLLE for a second liquid and
  // differs in a few tests (flkrscheme.cpp, flrloop.cpp).
  bool vlle = false;
  int32_t iigo = 0;  // FLAS3B: 1 a second liquid was found, 2 the two-phase answer stands
  // Counts: K/R iterations (passes with KXOPT 2), split evaluations,
  // K-value calls, root steps of this pass.
  int32_t kriter = 0, nflasw = 0, nmkcal = 0, iriter = 0;
  int32_t kphase = 12;  // KCALC argument 10
  int32_t kflag = 0;    // phase flag of the last KCALC call: 1 all liquid, 2 all vapour
  int32_t kritic = 1;   // FLKSPREAD: 1 while two phases are possible
  double zdiff = 0.0;   // ZV - ZL as FLKSPREAD last formed it
  double target = 1.0;  // FLIQHC of an all-liquid answer
  bool rooted = false;  // the first root step of the call is made: acceptance tests apply
  bool slow = false;    // the split ended a slow contraction (FLKRPOLISH finishes it)
  // DKPCT of the last pass without the stall factor; the step (sum of
  // |x - XSTOR| and |y - YSTOR|) to the compositions of the next pass's
  // K-values, and that of the pass before (0, unknown, for the first pass,
  // whose stores are empty).
  double lastchange = 0.0, evalstep = 0.0, laststep = 0.0;
  // Composition changes of this pass and the one before (the caller's
  // vectors, or the scheme's own where the caller passes none), and the
  // split's compositions of a relaxed pass.
  std::span<double> dx, dxold, dy, dyold, xsplit, ysplit;
};

// What the liquid-fraction loop asks of its pass.
enum class RLoop { Done, Restart };

// The liquid-fraction loop of one K pass for the K-values in a.k: the
// split FLWATSPLIT, the single-phase decisions (K phase flag, FLKSPREAD,
// the pseudo-critical test of the feed) and the bracketed root steps on
// FLIQHC (FLROOTSTEP, at most 60; a collapsed bracket without free water
// is closed by DRICE). Sets a.iffail 1 when the root steps run out.
RLoop FLRLOOP(TpFlashArgs& a, KrState& s);

// FLKRPOLISH: a two-phase answer of the scheme that ended a slow
// contraction (past the watch pass, with a K change of 0.1 % or more, and
// at least the tolerance, in one of the eight passes before its last),
// finished by the Gibbs flash's second-order minimisation; so is the last
// iterate of such a contraction that ran out of passes (IFFAIL 1 on entry).
// The hydrocarbon phases' total (free water held) is split again from the
// scheme's compositions;
// the answer is that split, and IFFAIL 1 when the minimisation did not
// settle. One phase it settles on is the answer unless substitution from
// the scheme's split settles on a split lower in Gibbs energy on its cubic
// (FLSPLITG), or, without free water, Newton steps from it (FLKRNEWTON, on
// the problem's real-root setting) do, which is then the answer; an
// unsettled scheme's split lower than the one phase fails the flash. A set the Gibbs flash cannot evaluate keeps the
// scheme's answer. Where the set's free-water component is in the feed
// and none of it stands free, the phases hold it by the set's own water
// K-value, and under a set whose K-value entry takes K-values from other
// data than the cubic's (sour-water or amine data, the K correlation of
// set option 20: GBKVALCHECK 2) the components follow those K-values,
// neither of which the Gibbs flash's cubic knows: plain substitution
// on the set's K-values and the liquid-fraction loop (its splits solved to a
// residual of 1e-12) finish the answer instead, to a ln K change below 1e-9
// (GBKVALCHECK 2: damped, below 1e-7) in at most 2000 passes (IFFAIL 1
// beyond, or when a pass fails).
void FLKRPOLISH(TpFlashArgs& a);

// FLKRSETTLE: plain substitution on the set's own K-values from the split
// in a: new K-values of the present phases and the liquid-fraction loop's
// split for them (solved to a residual of 1e-12), pass after pass, until
// ln K (components of at least 1e-4 of the feed) changes by less than
// `settled` in a pass; at most `passes` passes. False when they run out or
// a K-value evaluation or the loop fails (a.iffail may then be 1). damped:
// the split takes K-values moved only a share of the way in ln K from the
// pass before to the new ones, the share (1 at first) halved, down to 1/64,
// after every pass whose change did not fall below the one before, and at
// 1/64 a change below 10 `settled` ends the passes too: the sour-water
// K-values, which swing with the liquid's composition, make plain
// substitution alternate between two splits, and their own iterations
// leave them a noise that no share brings down.
bool FLKRSETTLE(TpFlashArgs& a, double settled, int32_t passes, bool damped);

// FLKRSPLITSETTLE: FLKRSETTLE undamped; true when it settles with both
// phases present (above FLASHTOL 8).
bool FLKRSPLITSETTLE(TpFlashArgs& a, double settled, int32_t passes);

// FLKRNEWTON: Newton steps on u = ln K from the split in a (its K-values),
// the residual u_i - ln K_i of the Rachford-Rice split of the feed by
// exp(u) (FLRRSOLV), K of that split's own phases on the set's K-values,
// its Jacobian by forward differences of 1e-7 in ln K (an absent
// component's row and column the identity's); at most 30 steps. Free
// water standing in a stays beside the split: the feed less it is split,
// and after each step it takes the amount of the water's balance with
// the split's phases (their water fractions XWD and YWD as the K-values
// of the split's own phases leave them). True with the split in a (its
// K-values and free water) when the residual falls to 1e-10 with the free
// water within 1e-12 of its balance; false, a's split left as it was,
// when it does not, a Jacobian is singular, or the K-values give no split
// or fail.
bool FLKRNEWTON(TpFlashArgs& a);

// FLSPLITCHECK: the check of a two-phase answer of the scheme (IFFAIL 0,
// FLIQHC not held, KXFLAG not 1, FINALCHECKS on, a set without a
// liquid-liquid method, a feed without water or with free water standing:
// near the critical region the passes stop on their K test with the
// hydrocarbon split beside free water up to 1.2e-3 apart; its free water is
// left out of the measure and stays beside the settling Newton's split)
// that may not give equal fugacities: a
// split of K-values all within 0.61..1.65 (near a critical point the passes
// can stop on their K test at a near-trivial split beside a stable one
// phase), a split with a phase of less than 5 % of the feed (next to a
// bubble or dew point), or one whose next K change could exceed 1e-5 (the
// last pass's DKPCT scaled by the step from its compositions to the
// answer's over the step before it, or the DKPCT itself where that step is
// unknown, as after the second pass, whose step before it started from
// the first K-values' estimate; unknown after more than eight K/R
// iterations, whose relaxed, accelerated or averaged compositions leave
// the K change of a pass no measure of the remaining error), or one whose
// vapour fraction an error of 1e-4 in ln K moves by more than 1e-3
// (flamountcondition above 10, beside a critical point: the enthalpy and
// entropy iterations' warm-started flashes, whose K change is small, are
// checked as their fresh-started neighbours are), but, outside a
// vapour-fraction search (CFLASHCTL word 15 not 1), for a split of real
// roots that FLAMOUNTS settles at the end of the flash (flamountssettles:
// away from a critical point). The K-values
// of the answer's own phases (one more K-value evaluation) must give
// |ln(K x / y)| at most 1e-4 for every component present in both phases,
// x and y each scaled to a sum of 1 as they leave (the split's residual
// lets their sums differ by up to its tolerance); a split more than half
// that apart, or whose flamountcondition exceeds 10 but for such a split
// FLAMOUNTS settles (the passes and the
// settling below stop on a K change, which can leave it at the test's
// edge, and near a critical point, where substitution barely contracts,
// the vapour fraction 0.01 off, or 0.0036 off 4e-7 apart) is settled
// further by Newton steps on ln K (FLKRNEWTON, both phases kept), else by
// at most 20 passes of FLKRSETTLE to a ln K change below 1e-5, and kept as
// it was where neither settles it or brings it closer. Where they give more than 1e-4, the
// split is settled by at most 20 passes of FLKRSETTLE to a ln K change
// below 1e-4, except a narrow split under a set whose K-values the Gibbs
// flash gives (GBKVALCHECK 0), and the settled split is tested again. A
// split that does not settle so goes, under such a set, to the Gibbs
// flash's finish from the scheme's answer (FLKRPOLISH), and so does every
// such split under a set of GBKVALCHECK 2 to FLKRPOLISH's damped
// finish; the finished split is tested again, and settled as above where
// apart, on the problem's real-root setting (the Gibbs flash's cubic has
// no pseudo roots) (IFFAIL 1 when the finish fails or its split does not
// give equal fugacities); under another set a narrow split is left to
// FLONESTABLE's trial phases and a wider one fails the flash (IFFAIL 1).
// The answer that passes keeps its K-values, records and pseudo-root
// flags. `next` is the predicted K change: the two-phase flash under
// FLASTP, whose K test leaves ln f up to 1e-3 apart close to a critical
// line, passes the K change of its last pass (a split that fails goes to
// the general flash), its Newton try kUnknownChange, which tests every
// split.
inline constexpr double kUnknownChange = std::numeric_limits<double>::infinity();
void FLSPLITCHECK(TpFlashArgs& a, double next);

// FLSPLITAPART: the largest |ln(K x / y)| of a's vapour-liquid split as
// FLSPLITCHECK measures it (one more K-value evaluation on the set's own
// route), a left as it was; not a number when the evaluation fails. An
// answered split lies within kSplitFugacity.
inline constexpr double kSplitFugacity = 1e-4;
double FLSPLITAPART(TpFlashArgs& a);

// FLSPLITNEWTON: a's split settled by Newton steps (FLKRNEWTON, free water
// following its balance): true where both phases stay (above FLASHTOL 8)
// and it ends fewer than `than` apart (FLSPLITAPART); else false, a left
// as it was.
bool FLSPLITNEWTON(TpFlashArgs& a, double than);

// FLTHREEAPART: whether a vapour answered beside the two liquids of the
// stream's two-liquid record (a split by the set's liquid-liquid K-values)
// is out of equilibrium with them: |ln(K x / y)| against either liquid, on
// K-values of the answer's own phases (FL3APART, one evaluation for each
// liquid), above 1e-4 for some component, as for a split of two phases.
// The K passes can stop on a small K change where no such answer exists (a
// binary away from its three-phase pressure: the combined K-values carry
// the whole liquid onto a vapour that neither liquid is in equilibrium
// with), or short of it where a phase is about to vanish (a ternary as it
// enters three phases), and a one-phase answer split afterwards by the
// stability check can find a record left by an earlier pass. False under a
// set without a liquid-liquid method, whose record is another set's.
bool FLTHREEAPART(const TpFlashArgs& a);

// The liquid-fraction target: 1, or (1 - ZWATER)/(1 - XWD) with a
// free-water component and XWD < ZWATER < FLASHTOL entry 10.
double fltarget(const TpFlashArgs& a);

// The table of feed, y, x, K, YSTOR, XSTOR and XKSTOR with TRATE, FVAPOR
// and FTOTLQ, written to the debug unit.
void flkrtable(const TpFlashArgs& a);

// A trace line of the K/R scheme to the debug unit.
void flkrout(const TpFlashArgs& a, const std::string& text);

}  // namespace isoflash
