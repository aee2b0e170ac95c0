// FLASHG, the specified-variable flash of the current stream: a fixed T and
// P, or an enthalpy or entropy met by iterating T (or P) over isothermal
// flashes; with its range, clamp and specification tests.
#pragma once

#include <cstdint>
#include <span>

namespace flashdrv {

// Specification options (SPECOPT) of FLASHG.
inline constexpr int32_t kOptIsot = 0, kOptFraction = 11, kOptBubb = 103, kOptDew = 104, kOptDeww = 105,
                         kOptDewh = 106, kOptAdia = 111, kOptIsen = 122, kOptHotv = 123;

// The arguments of one call. Vectors hold the flash component count.
struct FlashGArgs {
  int32_t kftype = 1;   // flash specification code 1..12
  int32_t unit = 0;     // trace unit of the inner flashes
  int32_t ncl = 0;      // components of the liquid vectors
  int32_t ncv = 0;      // components of the feed and vapour vectors
  int32_t initfl = 0;   // initialisation flag of the inner flashes
  int32_t print = 0;    // print level
  int32_t ieos = 0;     // equation-of-state word
  int32_t flag2 = 0;    // the method set's second flag (CFLASHCTL word 2): 1 keeps an
                        // adiabatic flash of an all-liquid state off the single-phase path
  int32_t kxflag = 0;   // K-value/phase option word
  int32_t isno = 0;     // the stream's number (traces)
  int32_t quiet = 0;    // not 0: no numbered message
  // A stream with solids flashed as its fluid part: copy A of the stream
  // before the strip and copy B through which the solids go back (0 none).
  int32_t solidsa = 0, solidsb = 0;
  int32_t itpfix = 1;   // solved variable: 1 temperature, 2 pressure
  int32_t iffail = 0;   // out: 0 solved, 1 failed
  int32_t spec = 0;     // specification item (general specifications)
  int32_t specopt = 0;  // SPECOPT
  std::span<const double> z;
  std::span<double> x, y, k;
  std::span<const double> tc;  // critical temperatures, K
  std::span<const double> pc, omega;  // critical pressures (kPa) and acentric factors (may be empty)
  double tstart = 0.0, pstart = 0.0;  // the caller's T and P: positive ones start the fixed-fraction flash
  double t = 0.0, p = 0.0;     // in/out, K and kPa
  double gflsh = 0.0, gtol = 0.0;
  double ftotlq = 0.0, fliqhc = 0.0, fwater = 0.0, fvapor = 0.0;
  double spvalu = 0.0, sptol = 0.0;
  int32_t inner = 0;  // out: the isothermal flashes made
};

// The stop-at-call count (RUNSWITCHES word 80; no stored layout fixes
// it): when it equals the call counter of FLASHG at a call's entry, that
// call passes through FLSTOPHOOK, a place for a debugger's breakpoint,
// which only copies the counter into FLSTOPPEDAT.
inline constexpr int kStopAtCallWord = 80;
inline int32_t FLSTOPPEDAT = 0;
void FLSTOPHOOK(int32_t& call);

// The cross-trace switch (RUNSWITCHES word 81; no stored layout fixes it):
// above 0 the convergence tests of the iterations also trace their error
// bound and the check of the solution its pass.
inline constexpr int kCrossTraceWord = 81;

// Flashes the current stream; writes T, P, the fractions, x, y and K into
// the arguments (the caller stores them in the stream) and the phase
// properties of the result into the stream record. Dew, bubble and
// vapour- or liquid-fraction specifications are one fixed-fraction flash
// (FLASHR); a failed one reports message 1000001040. The water dew point
// (of a feed with free water) and the enthalpy and entropy are iterated
// over isothermal flashes, switching to iterations on the vapour fraction
// over fixed-fraction flashes when those stall; the hydrocarbon-liquid
// fraction is iterated over fixed-fraction flashes; a failure reports
// message 1000001030. A general specification item is iterated over
// fixed-fraction flashes against the specification evaluator (SPECEVAL,
// through SPECEVALHOOK); a term without a value fails at once with message
// 1000001010; after the reversal of the fraction iterations it switches
// to iterations on T or P, unless its term depends on composition alone.
// A converged state is checked by an isothermal flash with fresh K-values;
// from the check of a general or fraction specification's state on, its
// fixed-fraction flashes take their general search (the force-search word
// of FLASHR, given its entry value back at the exit). The single-phase path
// (the property alone at a new T or P) serves the enthalpy and entropy
// specifications only.
// The problem's calculation-control words (GCL) steer the iterations: word
// 24 at 1 takes the first fixed-fraction flash of a fraction or general
// specification as the answer; word 25 above 0 adds the step-size test
// (FLGSTEPSETUP), under which a first evaluation within a hundredth of the
// tolerance is the answer, and a state met by the iterations on T or P is
// not checked again unless the single-phase path led to it or a component
// is above 0.95 of the feed.
void FLASHG(FlashGArgs& a);

// Pulls T into [1, 3000] K (mode below 2) and P into [1e-4, 1e10] kPa
// (mode other than 1); true when anything was changed.
bool TPRANGE(int32_t mode, double& t, double& p);

// value inside the range of mode (1 temperature, else pressure): value;
// outside: count + 1 and the midpoint of last and the violated limit.
double FLCLAMPTP(int32_t mode, double value, double last, int32_t& count);

// The entropy test on record value 13. A tolerance of 0 takes gtol (doubled
// in the two-phase region); a positive one is relative to |spvalu|, raised
// to at least 50 c / T (c the heat capacity of the first phase present, as
// in SPECTESTH; T record value 1), so that a target at or near 0 can be met;
// a negative one is absolute. jerr 1 while not met; sptol leaves as the
// tolerance applied.
void SPECTESTS(int32_t& jerr, double& spcalc, double spvalu, double& sperr, double gtol, double& sptol, double fliqhc,
               double fwater, double fvapor);

// The enthalpy test on record value 12; the relative scale is |spvalu|,
// raised to at least 50 times the heat capacity of the first phase present
// (vapour, liquid, water). total (a stream with solids): the test is on the
// stream's total enthalpy, R12 R11 + R36 R35, scaled by |spvalu| alone.
void SPECTESTH(int32_t& jerr, double& spcalc, double spvalu, double& sperr, double gtol, double& sptol, double fliqhc,
               double fwater, double fvapor, bool total);

}  // namespace flashdrv
