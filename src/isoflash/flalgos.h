// The algorithms the T-P flash and the general flash hand a flash to. Each
// is reached through its entry in FLALGOS, which holds the library's own
// routine; a test puts a routine of its own in an entry and restores the
// table (FLALGOS = FlAlgos{}) afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "addons/flashthook.h"
#include "isoflash/flasl2.h"
#include "isoflash/flexitstable.h"
#include "isoflash/fltwophase.h"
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

// The arguments of the liquid-liquid start itself (their positions in the
// comments). Vectors hold n values.
struct FlLlStartArgs {
  std::span<int32_t> flags;           // 1 component flags, passed to KCLLE
  int32_t& key1;                      // 2 key of liquid 1 (from 1; 0 none), in/out
  int32_t& key2;                      // 3 key of liquid 2, in/out
  int32_t third;                      // 4 a candidate that orders the keys after a full search
  int32_t restore;                    // 5 non-zero: the entry liquids come back after the trials
  int32_t mode;                       // 6 liquid-liquid mode: trial purity 0.98 (non-zero) or 0.9999
  int32_t n, count;                   // 7 component count, 8 the count passed to KCLLE
  double p, t;                        // 9 P (kPa), 10 T (K)
  std::span<const double> x;          // 11 the liquid to split: its entries above 5e-7 are tried
  double& amount1;                    // 12 amount of liquid 1, in/out
  double& amount2;                    // 13 amount of liquid 2, out
  int32_t& cleared;                   // 14 set to 0
  std::span<double> xl1, xl2;         // 15, 16 the two liquids, in/out
  std::span<const double> y;          // 17 vapour, passed to KCLLE
  std::span<double> kll, w1, w2;      // 18 liquid-liquid K-values (out), 19, 20 KCLLE's work
  std::span<double> save1, save2;     // 21, 22 the entry liquids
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
// empty feed (TRATE <= 1e-30: zeros); a two-phase answer then gets
// FLSPLITCHECK (flkr.h). IFFAIL 1 after 100 passes, with IFIXLW >= 1 on
// |GFLSH| above 1e4, when the last liquid-fraction loop ran out of root steps, when a K-value
// evaluation reports a failure or a K-value that is not a number, or when
// the phase of a single-phase mixture cannot be settled (a second restart
// request within one pass); the fractions and compositions are those of
// the last split evaluation.
void FLKRSCHEME(TpFlashArgs& a);
// FLLLSTART on the polymer route of the general flash: the liquid x of the
// flash arguments split between the two liquids of the stream's two-liquid
// record, whose fractions are the amounts; IFFAIL 0.
void FLLLSTART(TpFlashArgs& a, const FlLlStartCall& c);
// FLLLSTART: the two starting liquids of a liquid-liquid split, each rich in
// its key component. Missing keys are chosen by trial pairs of nearly pure
// liquids (KCLLE): the first by the strongest distribution, its partner by
// the smallest K below 1 against it; the liquids are then ordered so that
// each key is richer in its own liquid (a swap exchanges the liquids and
// the amounts), and KCLLE gives the K-values of the final liquids. A failed
// trial (status above 1) or no key: the entry liquids (when restore is set)
// and their K-values. The amounts always sum to 1.
void FLLLSTART(const FlLlStartArgs& c);
void FLSDIF(const FlsDifCall& c);
// The electrolyte package flash of the flash arguments (EDLFLS, isothermal
// at the flash T and P); status 0 solved, without the package 1.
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
  void (*flasl2)(TpFlashArgs&, int32_t, double&, double&, int32_t&) = FLASL2TP;
  void (*spethparm)(std::span<int32_t>, int32_t, double&) = SPETHPARM;
  void (*spethpc)(std::span<int32_t>, int32_t, double&) = SPETHPC;
  void (*flasc1)(const FlasC1Call&) = FLASC1;
  bool (*exitcheck)(const TpFlashArgs&) = FLEXITUNSTABLE;
};
inline FlAlgos FLALGOS{};

}  // namespace isoflash
