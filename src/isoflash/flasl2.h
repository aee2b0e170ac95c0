// The fixed-vapour-fraction flash of near-pure and narrow-boiling feeds
// (FLASL2 with its inner solver THETA2), the arguments it shares with the
// Newton flash of the flash drivers, and the method set's parameters that
// the pure-component flashes read (SPETHPARM and the critical pressure).
#pragma once

#include <cstdint>
#include <span>

#include "isoflash/flhist.h"
#include "isoflash/tpflash.h"

namespace isoflash {

// The arguments of a fixed-vapour-fraction flash: the temperature
// (itpfix 1) or pressure (2) at which the feed z splits with the vapour
// fraction fvapor. Vectors hold nc values; T in K, P in kPa.
struct FixedVfArgs {
  int32_t unit = 0;      // trace unit
  int32_t nc = 0;        // component count of the K-value vectors
  int32_t nc2 = 0;       // component count of the loops
  int32_t print = 0;     // 1 entry and result, 2 steps, 3 iteration tables
  int32_t itpfix = 1;    // 1 solve T, 2 solve P
  int32_t iffail = 0;    // out: 0 solved, 1 failed, 10 use another method
  int32_t kvopt = 0;     // the flash's K-value word, passed to KCALC
  std::span<const double> z;
  std::span<double> x, y, k;  // out, out, in/out
  double t = 0.0, p = 0.0;    // in/out
  double ftotlq = 0.0, fliqhc = 0.0, fwater = 0.0;  // out (fwater always 0)
  double fvapor = 0.0;                              // in: the vapour fraction held
  double zv = 1.0, zl = 0.0;                        // the phases' compressibility factors
  int32_t kcalls = 0;                               // out: K-value evaluations made
};

// What the two fixed-vapour-fraction flashes share.
// FLVFKCALC: K-values of a's x and y at a's T and P (through FLALGOS.kcalc),
// with w (when not empty) receiving dK/dT (itpfix 1) or dK/dP (2); false
// when the evaluation reports a failure or K-values that are not numbers.
bool FLVFKCALC(FixedVfArgs& a, std::span<double> w);
// FLVFSTART: the starting K-values. A retry with a stored result (CFLASHCTL
// save switch 2 and a save area) takes the stored K-values, kept when the
// stored vapour fraction lies in [5e-7, 0.9999995] and the largest stored K
// is outside (0.99, 1.01) (closeall: only when they are not all within
// (0.99, 1.01)); otherwise one evaluation at z without derivatives.
bool FLVFSTART(FixedVfArgs& a, bool closeall);
// FLVFTRACE: a trace line of the pieces (FLTRACE) at print level `level`.
template <typename... Pieces>
void FLVFTRACE(const FixedVfArgs& a, int32_t level, const Pieces&... pieces) {
  FLTRACE(a.print, level, a.unit, pieces...);
}
// FLVFSAVE: with the save switch at 1 or more the switch becomes 1 and the
// save area receives T, P, the fractions and the K-values.
void FLVFSAVE(const FixedVfArgs& a);
// FLVFSETTLED: the K-values of the last evaluation agree with kused, from
// which its compositions were formed, within a relative 1e-6 for every
// present component: the phases are at equilibrium, not only the variable.
bool FLVFSETTLED(const FixedVfArgs& a, std::span<const double> kused);
// FLVFSAME: at least two present components and all their K-values within
// 0.1 % of each other (smallest/largest >= 0.999): the phases are identical.
bool FLVFSAME(const FixedVfArgs& a);
// FLVFOSC: the five last values of the solved variable in hist (newest
// last) after `value` is added; true from iteration 10 on when they
// alternate between two distinct values (each within tol relative).
bool FLVFOSC(std::span<double, 5> hist, double value, int32_t iter, double tol);

// Sentinel of a parameter the method set does not have.
inline constexpr double kParamMissing = -1.5e35;

// FLASL2: the variable at which the feed has the vapour fraction. A pure
// feed (one fraction above 0.999999999999) is solved on its own K-value by
// a secant on ln K against 1/T or 1/P, and at a vapour fraction of 0 or 1
// moved a relative 1e-9 to the one-phase side; a mixture by THETA2 on the
// K-values and their T or P derivatives of each evaluation, with 50 K
// steps (T) or pressure restarts (at most five starts, 100 times up or
// down) after THETA2 fails. IFFAIL 10: a pure component above its
// critical pressure (T solved) or temperature (P solved), found without a
// K-value call, or K-values without the derivative; 1: no convergence,
// oscillation, identical K-values or a result at a range limit, with the
// variable put back to its start. w1, w2: nc values each (the model).
void FLASL2(FixedVfArgs& a, std::span<double> w1, std::span<double> w2);

// THETA2: the vapour-fraction equation sum z (K - 1)/(K V + 1 - V) = 0
// (sum z (1 - 1/K) at V = 1) solved on the model ln K = a + b/T (itpfix 1)
// or ln K = b + a ln P (2) fitted to K and dK/dT or dK/dP (w) at the
// present T or P; a and b (nc values) receive the model, k the model's
// K-values at the value returned (present components). Newton steps on 1/T (at most 0.5/T each, T in
// 20..3000) or ln P (at most ln 2, P in 1e-4..1e10) until the step is
// below ttol (K) or ptol (relative). ierr 1 after `limit` steps.
struct Theta2Args {
  int32_t print = 0, unit = 0;
  double ttol = 0.0, ptol = 0.0;
  int32_t itpfix = 1, nc = 0;
  std::span<const double> z;
  double vfrac = 0.0, t = 0.0, p = 0.0;
  std::span<double> k;
  std::span<const double> w;
  std::span<double> a, b;
  int32_t limit = 100;
  int32_t iters = 0, ierr = 0;  // out
  double value = 0.0;           // out: the solved T or P
};
void THETA2(Theta2Args& c);

// FLASL2 as the T-P flash's algorithms reach it (FLALGOS.flasl2): the
// flash arguments' feed at the vapour fraction 1 (the dew point), solving
// the pressure (mode 2) or the temperature (mode 1) from the start value
// in p or t.
void FLASL2TP(TpFlashArgs& a, int32_t mode, double& t, double& p, int32_t& iffail);

// SPETHPARM: one parameter of the cubic equation of state of a method set
// named by a specification record of `length` (43) words: word 8 the set
// (below 1 the default set), word 9 the component i times 10000 plus j,
// word 30 the kind: 1 Tc of i, 2 the co-volume of i, 3 the acentric factor
// of i, 4 and 5 the interaction coefficients of the pair (i, j), j < i, and
// for method 124 kinds 9 to 12 its further arrays. The set is selected and
// its K-value data loaded. kParamMissing for a set whose K-value method is
// not 101, 102 or 124, for a kind it does not have (6 to 8, which belong
// to the specification evaluator, included), and for a component outside
// 1..n (j outside 1..i-1 for the pair kinds).
void SPETHPARM(std::span<int32_t> record, int32_t length, double& value);

// SPETHPC: the critical pressure (kPa) of component i (word 9 / 10000) of
// the method set (word 8) of such a record: Omega_b 8.314471 Tc / b from
// the K-value data of methods 101 and 102 (which hold the co-volume b and
// Tc, never Pc itself); kParamMissing otherwise, so that the callers take
// the component data. The pure-component flashes use it in place of
// SPETHPARM kind 2, which is the co-volume.
void SPETHPC(std::span<int32_t> record, int32_t length, double& value);

}  // namespace isoflash
