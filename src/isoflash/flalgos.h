// The algorithms the T-P flash and the general flash hand a flash to. Each
// is reached through its entry in FLALGOS, which holds the library's own
// routine; a test puts a routine of its own in an entry and restores the
// table (FLALGOS = FlAlgos{}) afterwards.
//
// The routines of later stages of the flash are not in this library yet
// (flpending.cpp): each answers a failure (IFFAIL 1, an electrolyte status 1)
// and, above print level 0, one trace line naming itself, so that every
// request ends in the general flash.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "addons/flashthook.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"

namespace isoflash {

// What FLSDIF compares: pass 1 keeps the first algorithm's result in kept,
// any other pass reports its differences from the present one.
struct FlsDifCall {
  int32_t pass, algorithm, print, unit, limit, llcode, nflash, ncomp;
  std::span<const double> z;
  double t, p, fliqhc, fwater, fvapor, mpfrc1, mpfrc2;
  std::array<double, 5>& kept;  // FLIQHC, FWATER, FVAPOR, MPFRC1, MPFRC2 of pass 1
};

// The key components (positions, 0 none) and the liquid-liquid mode of the
// two starting liquids that FLLLSTART builds on the polymer route.
struct FlLlStartCall {
  int32_t key1, key2, mode;
};

// The K-value entry as the K/R scheme of the general flash calls it.
using KcalcFn = void (*)(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x,
                         std::span<double> k, double t, double p, double& zv, double& zl, int32_t& phasesel,
                         int32_t kderiv, int32_t koption, int32_t& pkgstat, int32_t arg14, int32_t& status);

// The algorithms with the message threshold they get (a failure line when
// the print level reaches it).
void FLASHN(TpFlashArgs& a, int32_t threshold);
void FLASHC(TpFlashArgs& a, int32_t threshold);
void FLS3W1(TpFlashArgs& a, int32_t threshold);
void FLAS3P(TpFlashArgs& a, int32_t threshold);
// The Gibbs flash with its option, the ideal-restart flash with four scratch
// vectors of nflash values each, the K/R scheme of the general flash.
void FLASGB(TpFlashArgs& a, int32_t option);
void FLASHP(TpFlashArgs& a, std::span<double> scratch);
// FLKRSCHEME: the K/R passes of the general flash on the flash arguments.
// Each pass takes K-values of the present compositions from FLALGOS.kcalc
// (K option code KXOPT - 1; 0 for the incipient-phase estimate of a
// missing phase), solves the split for them on FLIQHC (flkr.h) and
// measures the largest relative K change DKPCT; compositions are relaxed
// or accelerated from pass 6 and averaged after ten oscillations. Ends on
// DKPCT below FLASHTOL entry 4 with an FLIQHC change of at most entry 6
// (5 x after pass 60, 50 x at pass 100), or with IFIXLW >= 1 on |GFLSH| or
// its change within GTOL; after one pass with KXFLAG 1; at once for an
// empty feed (TRATE <= 1e-30: zeros). IFFAIL 1 after 100 passes, when the
// last liquid-fraction loop ran out of root steps, when a K-value
// evaluation reports a failure or a K-value that is not a number, or when
// the phase of a single-phase mixture cannot be settled (a second restart
// request within one pass); the fractions and compositions are those of
// the last split evaluation.
void FLKRSCHEME(TpFlashArgs& a);
void FLLLSTART(TpFlashArgs& a, const FlLlStartCall& c);
void FLSDIF(const FlsDifCall& c);
// The electrolyte package flash of the flash arguments; status 0 solved.
void FLEDLFLS(TpFlashArgs& a, int32_t& status);

struct FlAlgos {
  void (*flasht)(TpFlashArgs&) = FLASHT;
  void (*flashn)(TpFlashArgs&, int32_t) = FLASHN;
  void (*flashc)(TpFlashArgs&, int32_t) = FLASHC;
  void (*fls3w1)(TpFlashArgs&, int32_t) = FLS3W1;
  void (*flas3p)(TpFlashArgs&, int32_t) = FLAS3P;
  void (*flasgb)(TpFlashArgs&, int32_t) = FLASGB;
  void (*flashp)(TpFlashArgs&, std::span<double>) = FLASHP;
  void (*krscheme)(TpFlashArgs&) = FLKRSCHEME;
  void (*flllstart)(TpFlashArgs&, const FlLlStartCall&) = FLLLSTART;
  void (*flsdif)(const FlsDifCall&) = FLSDIF;
  void (*edlfls)(TpFlashArgs&, int32_t&) = FLEDLFLS;
  void (*hook)(addons::FlashtHookCall&) = addons::FLASHTHOOK;
  KcalcFn kcalc = kvalfug::KCALC;
};
inline FlAlgos FLALGOS{};

}  // namespace isoflash
