// FLASHR, the fixed-fraction flash: the temperature or pressure at which a
// feed splits into phases of given fractions (bubble, dew and water dew
// points included), with its Wilson estimate WILSONTP, its Newton solver
// FLASL1 and its general search over the isothermal flash.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "isoflash/flasl2.h"

namespace flashdrv {

// Words of RUNSWITCHES that steer the fixed-fraction flash (all 0 by
// default): the general search forced (FLASHG sets it from the check of a
// general or fraction specification's converged state to its exit), the
// fast route alone, no Wilson estimate, no general search after a failed
// fast route; the strict-convergence switch (positive: the general search
// also asks for a small last step); the range of components that always
// take the general search, first x 10000 + last (0: none; the range counts
// when its last component is one of the flash's and some feed in it is
// present). No stored layout fixes them.
inline constexpr int kForceSearchWord = 71, kFastRouteWord = 72, kNoEstimateWord = 73, kNoFallbackWord = 74,
                     kStrictSearchWord = 76, kSearchRangeWord = 77;

// The fixed-fraction flash's TIMETABLE slot (its call count NNFLSR).
inline constexpr int kTimeFLASHR = 2;

// The arguments of one call. Vectors hold ncl values (feed: ncv); T in K,
// P in kPa, fractions of the feed.
struct FlashRArgs {
  int32_t unit = 0;     // trace unit
  int32_t ncl = 0;      // component count of the K-value, composition and K vectors
  int32_t ncv = 0;      // component count of the feed loop
  int32_t initfl = 0;   // start flag of the isothermal flashes
  int32_t print = 0;    // print level (the flash print word of RUNSWITCHES when positive)
  int32_t ieos = 0;     // equation-of-state word
  int32_t kxflag = 0;   // K-value/phase option: 2 free water, 3 three phases with water
  int32_t itpfix = 1;   // solved: 1 temperature, 2 pressure
  int32_t iffail = 0;   // out: 0 solved, 1, 2, 3 failed (see FLASHR), 10 and others from the fast route
  int32_t kvopt = 0;    // the flash's K-value word, passed on
  int32_t ifixlw = 2;   // fraction held: 1 FLIQHC, 2 FTOTLQ
  int32_t kxopt = 1;    // in/out: 1 fresh K-values, 2 start from k
  int32_t specopt = 0;  // SPECOPT of FLASHG (103 bubble, 104 dew, 105, 106, 11 fraction)
  double trate = 1.0;   // feed amount
  std::span<double> z;  // feed (cleaned and normalised; given back unchanged in the water case)
  std::span<double> x, y, k;
  double t = 0.0, p = 0.0;
  double gflsh = 0.0, gtol = 1e-5;
  double ftotlq = 0.0, fliqhc = 0.0, fwater = 0.0, fvapor = 0.0;
  double gabs = 0.0;                   // out: |GFLSH|
  double var = 0.0;                    // out: the solved variable
  double dvarmx = 0.0;                 // in/out: the largest step
  std::array<double, 2> steptp{30.0, 0.0};  // the largest temperature and pressure steps
  double pstepmax = 0.0;  // a bound on the pressure step that the isothermal flash sets (0 none)
  double zw = 0.0;                     // feed water fraction
  double direction = -1.0;             // sign of the first step: 2 itpfix - 3
  double zv = 1.0, zl = 0.0;           // out: compressibility factors of the last flash
  std::span<const double> tc, pc, omega;  // critical constants (pc, omega may be empty)
  double tstart = 0.0, pstart = 0.0;   // in: a positive value is the caller's start; out: the search's start
  int32_t inner = 0;                   // out: the isothermal flashes made
  // Out: the general search ended on its first isothermal flash, a plain
  // one (fresh K-values at its start, on the cleaned feed, no fraction
  // held, not from the stored result), which returned the fractions
  // FTOTLQ, FLIQHC, FWATER, FVAPOR of flashed.
  bool firstflash = false;
  std::array<double, 4> flashed{};
  // The isothermal flash's arguments (work vectors, flags, records) that
  // the general search starts each flash from; null: no general search.
  const isoflash::TpFlashArgs* flash = nullptr;
};

// FLASHR: cleans the feed (negative amounts 0, sum 1), flashes a feed of
// 99.99 % water by pressure at its dew point as pure water (restoring the
// feed), estimates the start by WILSONTP unless the general search is due
// or the caller gave one, and routes: polymer sets, free water, the
// three-phase, sour-water and liquid-liquid methods, a switched-on
// component range and the force-search word to the general search;
// otherwise FLASL2, then FLASL1 (FLASL2 status 10 skips it), then the
// general search unless the no-fallback word is set; with the fast-route
// word FLASL1 alone. The add-on package route answers failure (IFFAIL 1)
// while the package is absent. A bubble or dew point stands after
// FLRPOLISH, with its vapour fraction within kHeldTrace of the held one,
// and confirmed by FLRCONFIRM; one that FLRCONFIRM rejects with a restart
// (from inside the two-phase region, or beside its own boundary farther
// than its tolerance) is routed once more from there, and one whose
// routing failed once more from the Wilson estimate of the point where
// that is not the start it had, and one still not found once more from
// the start FLRBRACKET gives beside the rejected point (or the first
// routing's start) (each with the held fractions, K-values and search
// set-up of the first routing; after a failed fast route the general
// search starts there too), its answer standing within ten widths of
// that boundary, or 1e-4 of it, or with its own boundary within its
// tolerance (FLRBOUNDARY); under a set whose K-values are its phases'
// fugacity-coefficient ratios (isoflash::FLOWNZSET) and no general search
// of its own, one still not found is looked for last by FLROWNPOINT from
// the routing's start and from the Wilson estimate, on a trial of the
// feed's own kind and then of the incipient phase's, and confirmed as any;
// a failure then stands. A routing's answer
// in the water whose split made hydrocarbon liquid the last flash did not
// have takes that flash's own fractions before the check. An all-water
// feed ends with FLIQHC 0 and FWATER = FTOTLQ = 1 - FVAPOR.
void FLASHR(FlashRArgs& a);

// The fixed-vapour-fraction flash's arguments at a's state: its counts,
// K-value word, feed, compositions, K-values, T, P, vapour fraction and
// compressibility factors (print level 0).
isoflash::FixedVfArgs fixedvfargs(const FlashRArgs& a);

// WILSONTP: T (code 1) or P (code 2) at which the feed z has the vapour
// fraction v (held in 0.05..0.95) by Wilson K-values ln K = ln(Pc/P) +
// 5.37269855031944 (1 + w)(1 - Tc/T), Newton steps from the mole-averaged
// Tc (at most the largest Tc of the feed) or the bubble/dew pressures mixed
// by v. A component with a missing constant (below -1e35) skips the
// estimate; 200 steps without convergence restore T and P. T is then held
// in 1..3000 K, P in 1e-4..1e10 kPa.
void WILSONTP(int32_t code, int32_t nc, std::span<const double> tc, std::span<const double> pc,
              std::span<const double> omega, std::span<const double> z, double v, double& t, double& p);

// FLASL1: the Newton flash on 1/T or ln P at the vapour fraction held, on
// the K-values and their derivatives of one evaluation per step, K carried
// between evaluations by the derivative; steps at most 100 K or 500 kPa.
// IFFAIL 1 after 100 steps, a two-value oscillation, or K-values without
// pressure dependence.
void FLASL1(isoflash::FixedVfArgs& a);

// The general search of FLASHR on its state: the isothermal flash at the
// fixed fractions repeated over T or P until GFLSH is within GTOL. An
// equation-of-state point it would accept that substitution would still
// move far (not an equilibrium) fails it with IFFAIL 1.
struct FlrSetup {
  double sf1 = 1.0, sf2 = 1.0;  // step factors of the bracket width
  double tol1 = 1e-5, tol2 = 1e-4;
  int32_t chk = 0;              // check the held fraction at the end
  // Out: the fractions FTOTLQ, FLIQHC, FWATER, FVAPOR the last isothermal
  // flash returned, the fraction word it was given and whether it started
  // from the stored result (save switch 2: its K-values are not fresh).
  std::array<double, 4> last{1.0, 1.0, 0.0, 0.0};
  int32_t lastifixlw = 0;
  bool laststored = false;
  // Out: the search's trial count and its last step of the variable.
  int32_t itrial = 0;
  double dvar = 0.0;
};
void FLRSEARCH(FlashRArgs& a, FlrSetup& s);

// The point's own tolerance on the solved variable (itpfix 1 T, 2 P),
// relative to it: the bracket width at which the search closes (at most
// 1e-5).
inline double flrvartol(const FlrSetup& s, int32_t itpfix) {
  return itpfix == 1 ? std::min(1e-5 * s.sf1, s.tol1) : std::min(5e-6 * s.sf2, s.tol2);
}

// The K-values of a at a's state and phase fractions are an equilibrium:
// the distance they would still move under substitution (three steps on the
// phase compositions of the fractions, free water split off, their largest
// |d ln K| and the rest of their geometric series, distance) is at most 20 %
// of their ln K spread (flrlnkspread; free water, whose K-value comes from
// its own route, is left out of both) (points found close to a critical
// point: 1.6 % and less; phases that have not settled, drifting slowly
// towards one phase: 50 % and more). False when an evaluation fails. The
// K-value storage is as it was afterwards.
bool flrsettled(const FlashRArgs& a, double& distance);

// The K-values k of the feed's present components, free water left out,
// all within 0.1 % of each other: the flash found one phase twice. Never
// so for an activity-coefficient method, whose liquid is a phase of its
// own: K-values all 1 there are an azeotrope, a true point.
bool flrtrivial(const FlashRArgs& a, std::span<const double> k);

// max ln K - min ln K of a's K-values over the feed's present components,
// free water left out (1e300 when one is not positive); -1 with fewer than
// two of them.
double flrlnkspread(const FlashRArgs& a);

// Bubble and dew points whose ln K spread is below this are confirmed by
// FLRCONFIRM's flashes on both sides before they are answered (wider ones
// by the stability test of the feed at the point). Ordinary points lie far above it
// (the cubic test binaries' points, near-critical ones too, at 0.45 and
// more); points within it are close to a critical point, or are no
// saturation point at all: where a dense feed has one phase on both sides,
// the solvers can still meet self-consistent K-values within a per cent of
// each other, and inside its two-phase region near a critical point a
// feed can have an incipient phase of equal fugacities close to itself
// (ln K spreads of 0.11 to 0.14 seen) while it splits otherwise.
inline constexpr double kNearTrivialSpread = 0.3;

// A bubble or dew point's vapour fraction lies within this of the held 0
// or 1 (a trace of the other phase aside).
inline constexpr double kHeldTrace = 1e-4;

// The largest |ln(K x / y)| of a bubble or dew point's two phases, K
// evaluated at them (FLRPOLISH).
inline constexpr double kPointLnfTol = 1e-4;

// FLRPOLISH: the fugacity test of a bubble (vheld 0) or dew point (vheld
// 1) at a's T, P and K-values: one K-value evaluation at its feed phase
// and its incipient phase (z K or z / K, normalised) must give |ln(K x /
// y)| at most kPointLnfTol for every present component (under a set
// whose K-values are the ratios of its phases' own fugacity coefficients
// the point as found is tested first on each phase's own route, FLCALC
// and FVCALC, which leaves the K-value storage untouched). A point that
// fails it is polished by Newton steps on ln K and the logarithm of the
// solved variable (the K-values' composition derivatives by perturbation)
// to a tenth of that bound, and answered with its new T or P, K-values and
// phases; false when the steps do not get there, an evaluation fails, or
// the polished point is trivial (flrtrivial). A pure component's point
// stands on its own saturation: its liquid's and its vapour's real roots
// distinct and of equal fugacity (|ln K| within 1e-9; Newton steps on the
// solved variable bring it there), never where only one root is real
// (above the critical point). Beside free water a bubble point's feed
// phase is its own hydrocarbon liquid as found and its incipient vapour
// keeps the water's share it was found with; the water, whose K-value
// comes from its own route, is left out of the test. Not tested: water dew
// points, and dew points (whose first liquid may be the water) and pure
// components' points beside free water.
bool FLRPOLISH(FlashRArgs& a, int32_t print, double vheld);

// FLRCONFIRM: a bubble or dew point at a's T and P whose ln K spread is
// below kNearTrivialSpread stands only at a phase boundary: plain
// isothermal flashes (fresh K-values, no fraction held) at the solved
// variable times 1 - d and 1 + d, for d of tol / 10 and tol (the point's
// own relative tolerance on the solved variable, flrvartol), find two
// distinct phases that are an equilibrium (flrsettled; close to a critical
// point the flash can end on phases that have not settled) on one side
// and not on the other, and those phases
// continue the point's incipient phase: their ln K-values, taken as they
// stand or inverted, lie within the point's own largest |ln K| of the
// point's (a boundary whose phases do not, the two-phase region of another
// point within the flashes' reach, rejects the point), for a feed with
// free water (whose point FLRPOLISH tests without the water, or not at
// all) with a vapour fraction
// within 0.02 of vheld (phases that end abruptly, far from the held
// fraction, make no bubble or dew point). Where neither d
// meets a boundary, the flashes go on at d of 1e-4, 1e-3 and 1e-2 until
// they meet a boundary, which rejects the point all the same (it lies
// farther than the point's tolerance; where it is the point's own, restart
// is the solved variable halfway between the last two d on the side whose
// flash changed), or two phases on both sides, with vapour fractions more
// than 0.02 from vheld on both, which reject it without farther flashes.
// The flashes are counted in a.inner; the stored-result switch, JFLNEW
// and the K-value storage are as they were afterwards.
// A nearly pure feed (its other components 1e-4 of it at most) whose
// nearest flashes find one phase on either side, the liquid at the lower
// temperature or the higher pressure, and no boundary farther out (its
// two-phase band lies between them) stands where its incipient phase is
// plainly a phase of its own kind (denser than the feed at a dew point,
// lighter at a bubble point, by more than 1 % in moles and by mass, each
// on its own root) and its feed phase is stable (flrfeedstable).
// A point of a wider spread stands where its incipient phase is of its own
// kind and its feed phase is stable. Of its own kind: under a set whose
// phase records hold the Z of its own fugacity routes, the incipient
// phase not lighter than the feed at a dew point by more than 1 % of the
// feed's density, nor denser at a bubble point, in moles (the Z of each on
// its own root: a dew point's incipient liquid root, a bubble point's
// vapour root, the feed's on the other) and by mass alike (the molar
// densities times the phases' mean molecular weights; without a molecular
// weight of every component present the molar density decides alone). A
// gas of methane above a methane/n-decane liquid at 20 MPa is the denser
// in moles and far the lighter by mass: a bubble point that stands
// (Peng-Robinson, k_ij 0.04, 0.6 methane at 300 K: 20,403.8 kPa, the
// vapour's Z 0.801 against the liquid's 0.935). Of the other kind (N2/C3 0.5/0.5 under SRK:
// the dew pressure at 275 K searched from 6,000 kPa ended at the upper
// boundary of the two-phase region, 25,825.5 kPa, whose first phase is the
// lighter one, Z 0.979 against the feed's 0.853; with the components'
// molecular weights its bubble pressures at 150 and 170 K end on upper
// boundaries whose first phase, of 0.9 nitrogen, is the denser one in moles
// and by mass; at 190 to 230 K that phase is lighter by mass, the feed two
// phases at every pressure below the point: those stand); such a point is
// rejected with restart 0. Stable: flrfeedstable, no trial phase below the feed's tangent plane,
// on the set's K-values, free water left out, where the test could be evaluated;
// else its incipient phase of equal fugacities makes no saturation point
// (pair-parameter ethane/n-octane 0.9/0.1 at 300 K and 4067 kPa, vapour
// fraction 0.23; Chao-Seader and Grayson-Streed dew points inside their
// two-phase regions; Peng-Robinson methane/n-decane 0.9/0.1 bubble
// temperatures at 520 and 2450 kPa, where the liquid feed splits). Such a
// point is rejected with restart 0. A water dew point (specopt kOptDeww),
// which can have two hydrocarbon phases beside it, is not checked so.
// True without a check: an activity-coefficient or the ideal method, fewer
// than two present components, a wide spread in a water dew point, or no
// isothermal flash (a.flash).
// A point rejected with two phases on both sides (at every d, or far
// from vheld) lies inside the two-phase region: restart is then the solved
// variable at which the vapour fraction of the last two flashes, taken as
// linear, reaches vheld (the move held within 2 to 50 %; 0 when that
// fraction does not change); otherwise (but for its own boundary beyond
// its tolerance, above) restart is 0.
bool FLRCONFIRM(FlashRArgs& a, int32_t print, double vheld, double tol, double& restart);

// FLROWNPOINT: the bubble point (dew: the dew point) of the feed's trial
// phase of its own kind, a liquid beside the liquid feed (a vapour beside
// the vapour feed) reached by successive substitution from the inverse of
// the Wilson K-values at a's T and P (with incipient: of the incipient
// phase's kind, a vapour beside the liquid feed or a liquid beside the
// vapour feed, from the Wilson K-values), each phase on its own root
// (flrlnphi, on real roots). Where the feed splits on that trial at a's T
// or P (the trial below its tangent plane), the solved variable is
// multiplied and divided by 1.01, 1.02, 1.04, ... 3.56 until it does not
// (the trial settles on or above the plane, ends on the feed or does not
// settle within 5000 passes), each trial from the last one that split,
// and the bracket halved down to a relative 1e-7: a is left at the value
// where the feed splits, its k the settled trial's K-values. False where
// the feed does not split there, no such value is found, an evaluation
// fails, or the plain flash (flrtwophases) a relative 1e-3 beyond the
// point does not find the feed one phase of the point's kind (a liquid
// beside a bubble point, a vapour beside a dew point). Only under a set
// whose K-values are its phases' fugacity-coefficient ratios
// (isoflash::FLOWNZSET).
bool FLROWNPOINT(FlashRArgs& a, bool dew, bool incipient);

// FLRBOUNDARY: whether the plain flashes FLRCONFIRM makes beside a point,
// at its solved variable times 1 - tol and 1 + tol, find one phase on one
// side and on the other two phases that continue the point's incipient
// phase (their largest |ln K - ln K0| at most the point's own largest
// |ln K0|), for a feed with free water with a vapour fraction within 0.02
// of vheld: the point's own phase boundary lies within tol of it. False
// without an isothermal flash (a.flash). The caller keeps the K-value
// storage as FLRCONFIRM's does.
bool FLRBOUNDARY(FlashRArgs& a, double tol, double vheld);

// The feed flashed at t and p as FLRCONFIRM flashes it beside a point
// (fresh K-values, no fraction held): true when it finds two distinct
// phases that are an equilibrium, with their vapour fraction v. The
// caller keeps the K-value storage, the stored-result switch and JFLNEW.
bool flrtwophases(const FlashRArgs& a, double t, double p, double& v);

// FLRBRACKET: a start for a bubble (vheld 0) or dew point (vheld 1) search
// that ended on no point: the nearest value of the solved variable, from
// from, at which the plain flashes of flrtwophases change between one
// phase and two. It is looked for at from times 1 -+ d for d of 0.5 %,
// 1 %, 2 % ... 32 %, a pressure then also multiplied and divided by 1 + d
// for d of 64 % ... 1024 % (the Wilson estimate of a bubble pressure can
// lie far above the mixture's critical pressure: 61,111 kPa for
// methane/n-decane 0.6/0.4 at 450 K, whose bubble pressure under
// Peng-Robinson is 21,939.65 kPa) (from one phase first on the side where
// a bubble point's vapour and a dew point's liquid form: a bubble temperature
// above, a bubble pressure below; from two phases first on the other),
// then narrowed by halving to 1e-5 of it; its value of two phases is
// returned (0 when none was found). The search from it begins beside the
// boundary instead of on the trivial solution of a dense feed, where the
// residual of its held fractions can vanish (within GTOL) while the
// phases coincide, or inside the two-phase region. The flashes are
// counted in a.inner; the stored-result switch, JFLNEW and the K-value
// storage are as they were afterwards. width is the narrowed bracket's,
// the returned value less its value of one phase (0 with no start).
double FLRBRACKET(FlashRArgs& a, int32_t print, double vheld, double from, double& width);

}  // namespace flashdrv
