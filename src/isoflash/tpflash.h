// The T-P flash: its 45 arguments (TPFLASHARGS), its entry FLASTP, the
// general flash FLASHT, and the cells of the flash call that outlive it.
//
// FLASTP: T in K, P in kPa, amounts in kg-mol/s, fractions of the feed.
// It checks its input (a temperature or pressure that is not a positive
// number, a GTOL that is negative or not a number, a feed fraction that is
// negative or not a number, a feed summing
// to 0, a component count outside 1..300, a vector shorter than the counts:
// IFFAIL 1 and one failure line, before any algorithm runs), counts the
// call, chooses the algorithm (electrolyte package while its switch is 1;
// the general flash for polymer sets, under the Gibbs switch and for every
// flash algorithm option but 2, 3 and the negative ones; else the free-water
// flash, the vapour-liquid-liquid flash or the two-phase flash with its
// Newton second try for equation-of-state methods, whose one-phase answer
// FLONESTABLE checks; one it leaves with a trial below the answer's plane
// counts as a failure), falls back to FLASHT on every failure, re-flashes
// once with real equation-of-state roots when a
// present phase sits at a pseudo root, and closes with the pressure step,
// the save area of CFLASHCTL, timing and the final trace.
//
// IFFAIL on return: 0 (or below) solved, 1 failed. The fractions,
// compositions and K-values are those of the algorithm that ran last.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "datamgr/timing.h"

namespace isoflash {

// The largest component count a flash takes: the component limit of the system.
inline constexpr int32_t kFlashMaxComps = 300;

// TPFLASHARGS, in the order of the arguments (the comments give their
// positions). Vectors hold at least max(ncomp, nflash) values unless said.
struct TpFlashArgs {
  int32_t unit = 0;          // 1 debug unit: every trace line
  int32_t msgunit = 0;       // 2 second output unit
  int32_t ncomp = 0;         // 3 thermodynamic component count (first count to KCALC)
  int32_t nflash = 0;        // 4 flash component count (loop count, work-array length)
  int32_t initfl = 0;        // 5 initialisation switch
  int32_t print = 0;         // 6 print level: traces above 0
  int32_t ieos = 0;          // 7 equation-of-state switch
  int32_t kxflag = 0;        // 8 K-value flag
  int32_t itpfix = 0;        // 9 variable iterated by the caller: 0 none, 1 T, 2 P
  std::span<int32_t> flags;  // 10 component flags
  int32_t iffail = 0;        // 11 failure code (out)
  int32_t kvopt = 0;         // 12 K-value option, passed to KCALC
  int32_t ifixlw = 0;        // 13 switch of the calling flash
  int32_t kxopt = 0;         // 14 K-value iteration option (in/out)
  int32_t kxnew = 0;         // 15 K-value estimate state (in/out)
  int32_t single = 0;        // 16 0 allows the single-phase shortcut
  double trate = 0.0;        // 17 feed amount
  std::span<const double> z;             // 18 feed mole fractions
  std::span<double> x, y, k;             // 19, 20, 21 liquid, vapour, K-values
  std::span<double> xstor, ystor;        // 22, 23 x and y of the previous pass
  double t = 0.0, p = 0.0;               // 24, 25 temperature (K), pressure (kPa)
  double gflsh = 0.0, gtol = 0.0;        // 26 split residual (out), 27 its tolerance
  double ftotlq = 0.0, fliqhc = 0.0;     // 28, 29 total liquid, hydrocarbon liquid
  double fwater = 0.0, fvapor = 0.0;     // 30, 31 free water, vapour
  std::span<double> dx, dxold, dy, dyold;  // 32-35 composition changes (may be empty)
  std::span<double> xkstor;              // 36 K-values of the previous pass
  double gabs = 0.0;                     // 37 |split residual| (out)
  double itval = 0.0;                    // 38 the iterated value T or P (out)
  double itstep = 0.0;                   // 39 its step (out)
  std::array<double, 2> steps{};         // 40 temperature step (in), pressure step (out)
  double zwater = 0.0;                   // 41 water mole fraction of the feed
  std::span<double> vaprec, liqrec;      // 42, 43 phase records (first value ZV, ZL)
  std::span<const double> tc;            // 44 critical temperatures, K
  int32_t kpass = 0;                     // 45 K-value pass-through
  // Whether the general flash's answer gets the checks beyond its own
  // tests: the stability analysis of a one-phase answer (FLONESTABLE), the
  // finish of a split reached by a slow contraction (FLKRPOLISH) and the
  // fugacity check of a split (FLSPLITCHECK). The
  // fixed-fraction search turns them off for its trial flashes, which only
  // tell on which side of the boundary a trial lies; the point it answers
  // is confirmed by flashes that keep them on.
  bool finalchecks = true;
  // Out: the relative K change of the two-phase flash's last pass (FLASHN;
  // infinite before its first), by which the check of its split predicts
  // the next one.
  double kchange = std::numeric_limits<double>::infinity();
};

void FLASTP(TpFlashArgs& a);

// FLASHT, the general flash: the electrolyte package, the polymer hook (a
// route only when a hook kept a phase), the Gibbs flash or the
// ideal-restart flash of a water-free feed under their switches, else the
// K/R scheme (FLKRSCHEME, flalgos.h) with the checks of a split
// (FLSPLITCHECK, flkr.h) and of a one-phase answer (FLONESTABLE); every
// route but a failed hook ends
// in the pressure step, the save area, the debug records and timing.
// IFFAIL 0 converged, above 0 failed (the value of the route that failed).
void FLASHT(TpFlashArgs& a);

// FLONESTABLE: the check of an answer of the K/R scheme (and of the
// two-phase flash and its Newton try under FLASTP) whose own tests do not
// show it stable: a one phase (its single-phase tests, a narrow K-value
// spread with close compressibilities or a settled K change, say nothing of
// a split), and a split of K-values all within 0.61..1.65 (near a critical
// point the iterations can settle on two almost equal phases beside the
// stable split). For a water-free feed of at most 50 components under a
// set whose K-values the Gibbs flash's equation of state gives
// (GBKVALCHECK), an
// ordinary T-P flash (IFIXLW 0, KXFLAG not 1, FINALCHECKS on) that answered
// so with IFFAIL 0 is handed to the Gibbs flash, except a vapour the
// scheme's K-values place clearly on the vapour side (sum z/K at most 0.9,
// the equation's vapour and liquid compressibilities at least 0.1 apart).
// The Gibbs flash's split is the answer (with its IFFAIL: 1 when the split
// did not settle) when it splits a one-phase answer, or when its Gibbs
// energy on that equation lies more than 1e-7 RT a mole below the answered
// split's; the one phase it finds is the answer in place of a split whose
// Gibbs energy does not lie below that phase's; otherwise the answer is
// left as it was. An answer under a set
// the Gibbs flash does not evaluate goes to FLFUGSTABLE instead; a liquid
// that the set's liquid-liquid K-values have split in two is not checked.
// Returns FLFUGSTABLE's word (an answer kept with a trial below its plane),
// else false.
bool FLONESTABLE(TpFlashArgs& a);

// FLPURESTABLE: an answer that FLONESTABLE and the exit test would check
// (flgibbsopen, GBKVALCHECK 0) that is one phase of a feed of one
// component (every other fraction 0) on the root of lower Gibbs energy of
// the Gibbs flash's equation. Such an answer is stable: the only other
// phase of one component is its other root, so neither check can change
// it, and the T-P flash skips both.
bool FLPURESTABLE(const TpFlashArgs& a);

// JFLNEW: 1 while FLASTP tries a specific algorithm; 0 after the general
// flash and after a free-water flash that lost a phase. Read by the flash
// driver after the call.
inline int32_t JFLNEW = 0;

// The TIMETABLE slots of the flash routines: 1 the specified-variable flash
// (its call count NNFLSG), 3 the T-P flash (NNFLST and its seconds).
inline constexpr int kTimeFLASHG = 1;
inline constexpr int kTimeFLASTP = 3;
inline int32_t& nnflst() { return datamgr::TIMETABLE.count[kTimeFLASTP]; }
inline int32_t& nnflsg() { return datamgr::TIMETABLE.count[kTimeFLASHG]; }

}  // namespace isoflash
