// The aids of the two-phase flashes FLASHN and FLASHC: the K-value range
// check FLSKVC, the repeat detector FLSOSC, the single-phase K-value
// convergence FLSNGL, the pure-component flash FLSNPC, the Newton step
// FLASC1, and the K-value call they share (FLKVALUES).
//
// Units: T in K, P in kPa; fractions of the feed; K = y/x.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "isoflash/tpflash.h"

namespace isoflash {

// FLKVALUES: KCALC (through FLALGOS) on the flash arguments' counts (ncomp,
// nflash), T, P, phase records, K-value option and pass-through, with the
// phase hint 12 and the composition code `code` (0 the first evaluation
// after a start, 1 afterwards); kflag receives the K phase flag. False when
// the evaluation reports a failure (status above 0) or a K-value that is not
// a finite number: k then holds again what it held before the call, since
// such K-values are not to be used.
bool FLKVALUES(TpFlashArgs& a, std::span<const double> y, std::span<const double> x, std::span<double> k,
               int32_t code, int32_t& kflag);

// FLSKVC: K-values of the components with z(i) > 0 against the range lo..hi.
// icrit: 0 some present K outside the range (also when no component is
// present); 1 all in range and Kmin < 1 <= Kmax; 2 all exactly 1; 3 all
// equal, not 1; 4 all below 1, not all equal; 5 all at or above 1, not all
// equal. count is not read. Above print level 0 two trace lines.
void FLSKVC(int32_t print, int32_t unit, int32_t n, int32_t count, double lo, double hi, std::span<const double> z,
            std::span<const double> k, int32_t& icrit);

// FLSOSC: the repeat detector of an iterate. mode 0: flag = detections = 0
// and every history place 1e10. Any other mode: when flag is not 1 and
// next <= count, checks whether value equals a history place within
// |value| x 5e-10 (a repeat: flag 1, detections + 1; on the first detection
// the warning 1000000213 "name (NNFLST) - OSCILLATION DETECTED" or "ALL THE
// SAME", counted in FLMSGCNT word 5 and issued while the count stays below
// 51 and the print level reaches the threshold, with the history lines to
// OTHIST); then shifts the history one place towards its start and stores
// value as the newest (last) place. The history's size is its n.
void FLSOSC(int32_t mode, std::string_view name, int32_t& flag, int32_t count, int32_t next, int32_t& detections,
            double value, std::span<double> history, int32_t unit, int32_t print, int32_t threshold);

// What FLSNGL works on: the flash arguments (counts, T, P, K-value option,
// phase records, pass-through, print level, debug unit) with their y, x, K
// and XKSTOR, and the feed z.
struct FlsNglCall {
  int32_t phase;   // 1 hydrocarbon liquid, 2 vapour
  int32_t passes;  // at most this many K-value evaluations
  TpFlashArgs& a;
  std::span<const double> z;
  int32_t realroot;   // copied into ISEUDI before every evaluation
  int32_t threshold;  // the warning needs at least this print level
  double feedmin;     // components with z above it count for DKMAX
  double tol;         // DKMAX below it: converged
  int32_t& ierr;      // 50 after a failed evaluation, else as it was
  double& dkmax;      // the largest relative K change of the last pass
};

// FLSNGL: the K-values of a single-phase result re-evaluated with the phase
// present at the feed composition and the incipient phase in equilibrium
// with it (liquid: x = z, y = K z; vapour: y = z, x = z/K, 1e30 for K <= 0
// with z > 0; the incipient phase normalised), until the largest relative
// K change is below tol. A failed evaluation (status above 0 or a K-value
// that is not a number) sets ierr 50, keeps the K-values of before it and
// issues the warning 1000000213 (FLMSGCNT word 5 below 201).
void FLSNGL(const FlsNglCall& c);

// FLSNPC: the flash of a feed that is component mmpure alone (from 1):
// all vapour above its critical temperature, all liquid above its critical
// pressure, else by its vapour pressure: the Edmister estimate
// Pc 10^((7/3)(1 + w)(1 - Tc/T)) refined by FLASL2 (mode 2), or, when that
// fails or the estimate is at most 1e-4 kPa, the saturation temperature
// at P refined by FLASL2 (mode 1), whose failure is the routine's. The
// constants come from the method set (SPETHPARM, SPETHPC) or else the component
// data (a missing acentric factor counts as 0). Ends with FVAPOR 0 or 1,
// FLIQHC = 1 - FVAPOR and the K-values of that state (a failed evaluation:
// IFFAIL 1). IFFAIL 1 when the critical temperature or pressure is missing.
void FLSNPC(int32_t mmpure, TpFlashArgs& a);

// What FLASC1 works on (positions of its arguments in the comments). The
// vectors hold nc values; m14 nc x nc, m16 nc x (nc + 1), both by columns.
struct FlasC1Call {
  int32_t nc;                         // 1 component count
  std::span<const int32_t> flags;     // 2 component flags, passed to the fugacity routines
  double t, p;                        // 3, 4
  std::span<double> k;                // 5 K-values (in/out)
  std::span<const double> z, y;       // 6 feed, 7 vapour composition
  double teta;                        // 8 vapour fraction
  int32_t kxiter;                     // 9 the caller's pass count (traced)
  std::span<double> x, l, r, c, m14;  // 10 x, 11 liquid amounts, 12 row sums, 13 dV/dlnK, 14 derivatives
  std::span<double> lnphi, m16, dlnf;  // 15 ln phi, 16 Newton system, 17 ln phi(L) then the difference
  std::span<int32_t> iperm;           // 18 interchange vector of LININ
  std::span<double> w;                // 19 work vector
  int32_t& mode;                      // 20 1 substitution, 2 Newton (may become 1)
  int32_t& ierr;                      // 21 1 singular Newton system or a failed fugacity evaluation
  int32_t print, unit;                // 22, 23
};

// FLASC1: one update of the K-values of a two-phase split at the vapour
// fraction teta. The liquid is x = z/(K teta + 1 - teta), the vapour y.
// Substitution: K = exp(ln phi(L) - ln phi(V)). Newton: the step on ln K
// of g = ln K + ln phi(V)(y) - ln phi(L)(x) = 0 with the split's x, y and
// teta following K (Rachford-Rice), from the composition derivatives
// n d ln phi_i/dn_j of both phases. Each change of ln K is held within
// +-7. A pseudo root of the vapour (or of the liquid with an
// equation-of-state method), or a method that leaves no derivatives, turns
// the step into substitution and the mode into 1. ierr 1 (a singular
// system or a fugacity evaluation that failed) leaves K unchanged.
void FLASC1(const FlasC1Call& c);

// FLONEPHASE: a vapour fraction above 1 or below 0 made one phase: that
// phase is the feed, the other the incipient phase from the K-values (z K,
// or z / K with K floored at kfloor), normalised; FTOTLQ = FLIQHC; at print
// level 3 the component table z, y, x, K.
void FLONEPHASE(TpFlashArgs& a, double kfloor);

}  // namespace isoflash
