// The flash with free water as a third phase (FLS3W1, flalgos.h) and its
// stages: the first K-value pass FLS3W2, the phase decision FLWPH1 with its
// liquid-fraction search FLWPH2, the three-phase split FLAS3W and the one-
// and two-phase results FLWONE and FLWTWO. The free-water component is
// IDECNT (fldecnt()); XWD and YWD, the water fractions of a hydrocarbon
// liquid and of a vapour saturated with free water, are THSETHEAD.xwsol and
// .kwpure as the last K-value evaluation left them. The free-water phase is
// pure water. K-values come from FLALGOS.kcalc.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "isoflash/tpflash.h"

namespace isoflash {

// The last K-value evaluation of the stages after the first pass: T, P,
// the K-value option, the compositions it was made at (each scaled to sum
// 1), the vapour's presence flags and what it gave.
struct FwKRecord {
  bool held = false;
  double t = 0.0, p = 0.0, zv = 0.0, zl = 0.0, xwd = 0.0, ywd = 0.0;
  int32_t kxfail = 0, kvopt = 0;
  std::vector<double> y, x, k;
  std::vector<int32_t> present;
};

// The working state the stages of one free-water flash hand on.
struct FwState {
  // Feed copy; hydrocarbon liquid X, vapour Y and water Z of the split;
  // the ratios X/Y and Z/Y and their values of the pass before; the
  // K-values given to the Rachford-Rice split and its two compositions;
  // the feed of the composition estimate (later the water-phase copy).
  std::vector<double> zc, x, y, zw, kxy, kzy, kxyold, kzyold, xkd, xd, yd, zd;
  double thetay = 0.0, thetax = 0.0, thetaz = 0.0;  // vapour, hydrocarbon liquid, water
  double deckzy = 0.0;                              // 1/YWD - 1 (1e30 without YWD)
  double tolk = 1e-4;                               // feed fraction that counts; tolerance base
  int32_t threshold = 2;                            // print level from which failures are messages
  int32_t printcount = kFlashMaxComps;              // the components the trace tables list
  FwKRecord klast;                                  // the last evaluation of FLWPH1, FLAS3W, FLWTWO
  FwState() = default;
  explicit FwState(std::size_t n);
};

// The state of the flash in progress. FLS3W1 sets it up anew (fwreset) for
// every flash; it outlives the flash only so that its vectors keep their
// storage from one flash to the next.
inline FwState FWSTATE;

// s at its initial values with every vector of n zeros and an empty
// record of the last evaluation, the vectors' storage kept.
void fwreset(FwState& s, std::size_t n);

// The message of a free-water stage: at print level threshold or more the
// text goes to the text field of MSGARGS, above print level 0 as a
// " ** WARNING ** " line (at most 115 characters) to the debug unit, and
// as numbered message 1000000213.
void fwwarn(const TpFlashArgs& a, int32_t threshold, const std::string& text);
// The same without the threshold test.
void fwissue(const TpFlashArgs& a, const std::string& text);

// The trace line of the three phase fractions THETAY, THETAX, THETAZ of s,
// written from print level `level`.
void fwthetas(const TpFlashArgs& a, int32_t level, const FwState& s);

// K-values for the compositions y and x into a.k (K option code koption,
// phase option kphase: 12 both phases, 112 the liquid side of the last
// call reused); false when the evaluation reports a failure or a K-value
// that is not a number. kxfail receives the phase flag (1 vapour, 2 liquid
// evaluation failed).
inline constexpr int32_t kFwBothPhases = 12, kFwLiquidKept = 112;
bool fwkcalc(TpFlashArgs& a, std::span<double> y, std::span<double> x, int32_t koption, int32_t kphase,
             int32_t& kxfail);

// fwkcalc with option code 1 that keeps a successful evaluation in s.klast.
// With first set (the first evaluation of a stage) an evaluation at the T,
// P and compositions of that record (each scaled to sum 1, equal to 1e-14)
// takes its K-values, phase records, XWD, YWD and kxfail instead of a new
// call: a stage starts where the one before evaluated last. A call at the
// T, P, K-value option and x of the recorded call (x compared in the same
// way; the evaluation scales it itself), whose vapour marks the same
// components present where the liquid's routine reads the presence flags
// (activity methods, the pair-parameter equation), keeps that call's
// liquid side (phase option 112) when the set has no liquid-liquid K
// method, no second liquid method and no Henry's-law solutes and the option
// asks for no composition derivatives: the liquid's fugacities then depend
// on nothing else.
bool fwkvalues(TpFlashArgs& a, FwState& s, std::span<double> y, std::span<double> x, bool first, int32_t& kxfail);

// FLS3W2: the first K-value pass. Sets IHVLLE 2, KXNEW 1, FLIQHC 0.5001
// (with IFIXLW and INITFL 0) and clears XSTOR, YSTOR, XKSTOR. An empty feed
// (TRATE <= 1e-30) gives zeros and iigo 2. With save switch 2 and KXOPT 1
// the saved fractions and K-values are taken (switch 1); unless they are
// all near one (within 0.9..1.1 or a min/max ratio of 0.999 or more) or
// FVAPOR lies within FLASHTOL entries 8..9, the vapour-fraction balance is
// solved on them (FLWATSPLIT, FLROOTSTEP, DRICE without free water): with
// KXFLAG 1 iigo 2 and GABS = |GFLSH|; else XSTOR, YSTOR, XKSTOR, DX, DY are
// updated, KXOPT := 2 and the K-values are evaluated (option code 1).
// Without the saved state one evaluation with option code KXOPT - 1. After
// an evaluation iigo 1; a failed evaluation (status above 0, a K-value
// that is not a number) gives iigo 2. IHVLLE 0 on return.
void FLS3W2(TpFlashArgs& a, int32_t print, int32_t& iigo);

// FLAS3W: the three-phase split. The outer loop evaluates K at the
// normalised Y, X (into a.y, a.x, a.k) and solves the two balances
// sum (X - Y) = sum (Z - Y) = 0 on THETAX and THETAZ by a damped Newton
// method (at most 50 steps, tolerance FLASHTOL entry 5 / 1e5); it ends when
// the ratios X/Y and Z/Y change by less than entry 5 / 100 (relative).
// ierr: 0 solved; 1 the last Newton solve used its 50 steps; 11 K-value
// evaluation failed; 21 a phase without a positive fraction; 22 all K
// within 0.99..1.01; 31 a fraction beyond +-10; 99 no convergence in 98
// outer passes. Ratio start nonzero: the ratios before from the K-values.
void FLAS3W(TpFlashArgs& a, FwState& s, int32_t ratiostart, int32_t& ierr);

// The path words of FLWONE and FLWTWO.
inline constexpr int32_t kFwTwoPhase = 2501, kFwSolved = 2800, kFwUnknown = 9855, kFwFailed = 9850,
                         kFwQuiet = 9851;

// FLWONE: the phase fractions from THETAY, THETAX, THETAZ; x, y and XD,
// YD, ZD from the working compositions; regions 1, 5, 7 and 3 solved
// (single phases take the feed), 2, 4, 6 need FLWTWO, others unknown.
void FLWONE(TpFlashArgs& a, int32_t print, FwState& s, int32_t iphtyp, int32_t& fwpath);

// FLWTWO: the two-phase regions 2 (vapour, hydrocarbon liquid), 4 (vapour,
// water; region 2 with a liquid of 0.999999 water or more) and 6
// (hydrocarbon liquid, water) by K passes and FLASHK on the feed copy, at
// most 100 passes, the tolerance TOLK widened ten-fold at passes 41 and
// 61. teta: fraction of the first phase, accepted within -0.2 (single) and
// 1.2. Failures keep the fractions of entry: fwpath 9850 with the text in
// MSGARGS at print level threshold or more, else 9851.
void FLWTWO(TpFlashArgs& a, FwState& s, double& teta, int32_t& iphtyp, int32_t& fwpath);

// The liquid-fraction search state of FLWPH1 that FLWPH2 works on.
struct FwSearch {
  int32_t iter = 0, nfw = 0, nflasw = 0;  // outer iteration, evaluations of this search, of the call
  int32_t kritic = 1, kxnew = 1, kxfail = 0;
  int32_t newk = 0, restart = 0;          // new-K request; restart used
  int32_t best = 0, second = 0;           // positions of the last reordering
  int32_t detail = 0;                     // detailed trace level
  int32_t limit = 50;                     // evaluations before the restart
  double gftol = 1e-6, floor = 1e-8;      // GFLSH tolerance, phase-fraction floor
  double flmax = 1.0, gf = 1e30;
  bool mixed = false;                     // pr, prs: the feed's reduced pressure and vapour pressure
  double pr = 0.0, prs = 0.0;
  std::array<int32_t, 4> sign{}, used{};
  std::array<double, 4> fl{}, gfp{}, agf{};
};

// FLWPH2: the search for FLIQHC with GFLSH = 0 on fixed K-values a.k
// (FLWATSPLIT evaluations); returns 21 (new K-values wanted) or 31 (after
// the pseudo-critical test with KXNEW 1).
int32_t FLWPH2(TpFlashArgs& a, FwSearch& q);

// FLWPH1: the phase decision: outer K passes (at most 61) with FLWPH2;
// then THETAY, THETAX, THETAZ, the working compositions and the ratios.
// ierr 0, or 40 (passes), 50 (K-values) and 90 for the first 200 of these
// after an open (FLMSGCNT word 5).
void FLWPH1(TpFlashArgs& a, FwState& s, int32_t& ierr);

}  // namespace isoflash
