// The vapour-fraction flash: the feed enthalpy at which an adiabatic flash
// at the feed's pressure gives a requested vapour fraction (Fracfl), found
// by a root finder driven by reverse communication (FRACROOT).
#pragma once

#include <cstdint>

namespace flashdrv {

// VFRACSTATE: the root finder's state, kept between calls (one search at a time).
struct VfracState {
  double a, fa;        // lower end of the interval and its function value
  double b, fb;        // upper end and its value
  double xp, fp;       // previous point and value of the next secant step
  double step;         // sampling step of the current level
  int32_t isub, nsub;  // sample counter of the level and its number of samples
  int32_t limit, count;
  int32_t phase;       // 1 first end next, 2 second end, 3 sampling, 4 bracketed
  double bisect;       // secant runs while |F| stays below it; 0 after a bisection
};
inline VfracState VFRACSTATE{};

// States of FRACROOT.
inline constexpr int32_t kFrStart = 0, kFrEvaluate = 1, kFrSolved = 2, kFrNoBracket = 3, kFrLimit = 4;

// state 0 or less starts a search on [lower, upper] and returns the first x;
// state 1 afterwards: f holds f(x); on return x is the next point (state
// 1), or the search ended: 2 |f| within tolerance, or the interval cannot be
// split further; 3 the limit reached before a sign change was found; 4 the
// limit reached after bracketing. The limit counts as its absolute value. f
// may be overwritten.
void FRACROOT(int32_t& state, double lower, double upper, double tolerance, double& x, double& f, int32_t limit);

// Status values of Fracfl; and what the re-flash export refuses before
// any flash: kFracBadTarget a target vapour fraction outside 0 to 1,
// kFracBadTolerance a tolerance outside (0, 1), kFracBadLimits enthalpy
// limits reversed (the lower above the upper), each also when not a number.
inline constexpr int32_t kFracNoBracket = -1010, kFracMissed = -1020, kFracBadTarget = -1030,
                         kFracBadTolerance = -1040, kFracBadLimits = -1050;

// The feed (word 1 its total) flashed at its pressure with the enthalpy
// between hlow and hhigh (set 5 molar enthalpies; word 4 overwritten) until
// its vapour fraction is within tol of target. saturated: the limits are the
// feed's own bubble and dew points, so one phase at the lower limit is its
// saturated liquid and at the upper its saturated vapour, whatever the
// flash named it. Where a flash inside the search fails, or the search ends
// without meeting the tolerance, with flashes on both sides of the target,
// the search is finished on temperature (FRACTFINISH). The products of the
// last flash are left in vapour, liquid, water and compvals. status 0
// solved; -1000 - e a flash that returned e; -1010 the target does not lie
// between the vapour fractions at the two limits (known after flashing
// them), or no sign change within the limit; -1020 the limit reached after
// bracketing, or a search that ended without its last flash meeting the
// tolerance. debug > 0 writes the search on the debug file. trials
// (optional) receives the number of flashes.
void Fracfl(int32_t debug, double target, int32_t limit, double tol, double hlow, double hhigh, bool saturated,
            float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t& status,
            int32_t* trials = nullptr);

// A flash of the search: its temperature (the vectors' unit) and its
// error, the target less its vapour fraction.
struct FracPoint {
  double t, e;
};

// The finish on temperature: T-P flashes of the feed at its pressure
// between the flashes a and b, whose errors have opposite signs, by false
// position, at most limit of them (counted on in flashes); true when one
// met tol with a split that passes FRACSPLITEQUAL, its products left in
// the vectors. False when the limit is reached, a flash fails, the flash
// that met tol answered a split of unequal fugacities, or no
// single-precision temperature splits the bracket.
bool FRACTFINISH(int32_t debug, double target, double tol, int32_t limit, FracPoint a, FracPoint b,
                 const float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t& flashes);

// FRACSPLITEQUAL: whether the split of the product vectors vapour and
// liquid (both with an amount; else true) has equal fugacities, within
// 1e-4 in ln f for each component present in both but the free water
// (isoflash::FLSPLITGAP, K_i = phi_i^L / phi_i^V), evaluated at their temperature and pressure on the loaded set's own
// routes (FVCALC, FLCALC; under an activity set both with ln P). Sets whose
// K-values are not ratios of those routes' coefficients (K-value
// correlations) pass. False also when an evaluation fails.
bool FRACSPLITEQUAL(const float* vapour, const float* liquid);

}  // namespace flashdrv
