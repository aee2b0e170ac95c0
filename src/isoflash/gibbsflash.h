// The Gibbs flash FLASGB: the general flash hands it a feed without free
// water when the Gibbs-flash switch (RUNSWITCHES word 45) is on; it decides
// one phase or two by the tangent-plane stability analysis (stabl.h) on its
// own cubic equation of state (gbeos.h) and returns the outputs of the
// general flash: the phase fractions, x, y and K = y/x (1.0 for one phase).
// Its aids: GBKRESET (the temperature caches of the K method data made
// stale), GBSTABDRV (K-values to the analysis and back) and FLASVL (one
// phase labelled vapour or liquid from the mixture's pseudo-critical
// reduced vapour pressure).
//
// Units: T in K, P in kPa, compositions as mole fractions, TRATE in
// kg-mol/s. IFFAIL: 0 solved; 1 failed, with the reason written to the
// debug unit and the second unit: more than 50 components, T or P not a
// positive number, a feed fraction below 0 or not a number or no feed at
// all, a K method the stability branch cannot evaluate (GBEOSCHECK), a
// K-value evaluation that failed, a split the analysis could not solve, or
// SOLMIN's iteration limit (two phases are still returned then). FWATER is 0
// unless a reused saved state supplies it.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// The most components the Gibbs flash takes.
inline constexpr int32_t kGbMaxComp = 50;

// The 31 arguments of FLASGB, named; the position in the general flash's
// argument list (TPFLASHARGS) in brackets.
struct GbArgs {
  int32_t unit;      // [1] debug unit: every trace line, the failure lines
  int32_t unit2;     // [2] second unit: the failure lines again
  int32_t ncv;       // [3] component count: first count to KCALC, FLASVL, saved K-values read
  int32_t nc;        // [4] components flashed
  int32_t initfl;    // [5] traced only
  int32_t print;     // [6] print level: 1 traces, 2 the analysis, 3 the component table
  int32_t ieos;      // [7] traced only
  int32_t kxflag;    // [8] traced only
  int32_t itpfix;    // [9] traced only
  int32_t& iffail;   // [11] out
  int32_t kderiv;    // [12] K-value option, KCALC's argument 11
  int32_t ifixlw;    // [13] 1 lets a saved state be reused
  int32_t kxopt;     // [14] traced only
  double trate;      // [17] the component table only
  std::span<const double> z;  // [18] feed
  std::span<double> x;        // [19] liquid, out
  std::span<double> y;        // [20] vapour, out
  std::span<double> k;        // [21] K-values: estimate in (with x, y), result out
  double t, p;                // [24], [25]
  double& gflsh;              // [26] set to 0
  double gtol;                // [27] traced only
  double& ftotlq;             // [28] out
  double& fliqhc;             // [29] out
  double& fwater;             // [30] out
  double& fvapor;             // [31] out
  double& resid;              // [37] set to 0
  double& zv;                 // [42] first value of the vapour record, to KCALC
  double& zl;                 // [43] first value of the liquid record, to KCALC
  int32_t kpass;              // [45] KCALC's argument 14
  std::span<double> xkstor;   // [36] set to 0
};

// FLASGB: the Gibbs flash of the feed z at T, P.
void FLASGB(const GbArgs& a);

// GBKRESET: the temperature-cache slot of K-value method 1 (and of method 2
// when the K entry's pair word is 2) set to -1.0, in the stability branch
// and in the equation-of-state route of the K-values, so that both form
// their parameters again.
void GBKRESET();

struct TpFlashArgs;

// FLSPLITG: G/RT a mole of feed of the answer a's hydrocarbon phases,
// FVAPOR times that of y plus FLIQHC times that of x (free water left out),
// a phase's sum w_i (ln w_i + ln phi_i(w)) on the root of lower Gibbs energy
// of the cubic above, w normalised; not a number when the cubic cannot
// evaluate a phase. The caches of the K method data are made stale around
// it.
double FLSPLITG(const TpFlashArgs& a);

// How much lower in G/RT a mole of feed (FLSPLITG) one answer must lie than
// another to replace it: far more than separates two convergences of one
// split, far less than a split that the stability analysis missed.
inline constexpr double kGibbsMargin = 1e-7;

// GBSTABDRV: k (in: K-values, positive) to ln K, the feed normalised in a
// copy, STABL; k out: y/x (1.0 where x <= 0) for a solved split, else 1.0.
void GBSTABDRV(int32_t nc, double t, double p, std::span<const double> feed, std::span<double> x,
               std::span<double> y, double& fv, std::span<double> k, int32_t& isb, int32_t unit, int32_t& status);

// FLASVL: one phase labelled from P/Pc of the mixture against its reduced
// vapour pressure at T/Tc (mole-fraction means of Tc, Pc and the acentric
// factor over components 1..ncv, free water left out): above it liquid (x
// = z, y = z K normalised), else vapour (y = z, x = z/max(K, 1e-10)
// normalised).
void FLASVL(int32_t unit, int32_t ncv, int32_t nc, int32_t print, std::span<const double> z, std::span<double> x,
            std::span<double> y, std::span<const double> k, double t, double p, double& ftotlq, double& fliqhc,
            double& fvapor);

}  // namespace isoflash
