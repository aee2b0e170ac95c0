// PAIRMETHOD: the Benedict-Webb-Rubin-Starling equation of state (method code
// 110) with Starling's mixing rules and one interaction factor per pair, and
// its helpers: the mixing rules (PAIRMIX), the density root (PAIRROOT), the
// pressure residual and its slope (PAIRPRES), slope and curvature (PAIRPCURV)
// and a bound of the slope over a density interval (PAIRSLOPEMAX).
//
// The equation works in English engineering units: T in degR (1.8 T(K)), P in
// psia (0.145038 P(kPa)), rho in lbmol/ft3, R = 10.7335 psia ft3/(lbmol degR):
//   P = R T rho + B2 rho^2 + B3 rho^3 + B6 rho^6 + B7 rho^3 (1 + g rho^2) exp(-g rho^2)
//   B2 = R T B0 - A0 - C0/T^2 + D0/T^3 - E0/T^4, B3 = R T b - a - d/T,
//   B6 = alpha (a + d/T), B7 = c/T^2, g = gamma.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace propmethods {

// Rows of the eleven parameters, in every per-component block and in the mixture set.
enum PairRow : int { kPB0 = 0, kPA0, kPC0, kPGamma, kPb, kPa, kPAlpha, kPc, kPD0, kPd, kPE0, kPairRows };
using PairMix = std::array<double, kPairRows>;

inline constexpr double kPairR = 10.7335;       // psia ft3/(lbmol degR)
inline constexpr double kPairTfac = 1.8;        // degR per K
inline constexpr double kPairPfac = 0.145038;   // psia per kPa
inline constexpr double kPairAtm = 0.068046;    // atm per psia

// The stored method data, cut into four blocks. Pair factors: pair (m, n),
// m > n, at (m - 1)(m - 2)/2 + n (from 1): (2,1), (3,1), (3,2), (4,1) ...,
// used as stored (K_ij = 1 - k_ij; 1 = no correction). The other three blocks
// hold row r of component i at r NC + i (from 1): the parameters, their
// square roots (rows A0, C0, gamma, D0, E0 are read) and their cube roots
// (rows b, a, alpha, c, d are read).
struct PairData {
  std::span<const double> k;
  std::span<const double> par, sqr, cbr;  // 11 NC each
};

// Outputs of PAIRMETHOD; a request leaves what it does not name untouched.
struct PairOut {
  double z = 0.0;      // every request
  double dzdt = 0.0;   // 1/K, request 4 with the switch 1
  double hr = 0.0;     // (H - H0)/(R T), request 2
  double sr = 0.0;     // (S - S0)/R against the pure ideal gases at T and 1 atm, request 3
  double cpr = 0.0, cvr = 0.0, cpmcv = 0.0;  // (Cp - Cp0)/R, (Cv - Cv0)/R, (Cp - Cv)/R: request 2, switch 1
  std::span<double> lnphi, dlnphidt;         // NC each (1/K): request 1 (and switch 1)
};

// The slope and curvature coefficients of one isotherm (internal units).
struct PairCoef {
  double gamma = 0.0, rt = 0.0, b2 = 0.0, b3 = 0.0, b6 = 0.0, b7 = 0.0;
};

// PAIRMETHOD for one phase: x mole fractions (NC, used as given), T in K, P in
// kPa. request 1 ln phi_i (a component with flag 0 or x_i = 0 gets 0), 2 the
// enthalpy departure, 3 the entropy departure (with the ideal mixing term,
// over the components whose flag is not 0; x ln x = 0 at x = 0), 4 Z only;
// any other request gives Z alone. rootkind 1 the vapour-like root, 2 the
// liquid-like root (a monotone isotherm has one root, whatever is asked).
// deriv 1 adds the temperature derivatives of the request (per kelvin).
// Bad input ends the run with an abort report: NC below 1, T or P not a
// positive number, a composition with a negative value or a zero sum, data
// that are not finite or too short, rootkind not 1 or 2, deriv not 0 or 1.
void PAIRMETHOD(std::span<const double> x, int32_t nc, int32_t request, int32_t rootkind, int32_t deriv,
                std::span<const int32_t> flags, double t, double p, const PairData& data, PairOut& out);

// Starling's mixing rules: the eleven mixture parameters from x.
void PAIRMIX(std::span<const double> x, int32_t nc, const PairData& data, PairMix& mix);

// The coefficients of the isotherm at T (degR) for the mixture parameters.
PairCoef PAIRCOEF(const PairMix& mix, double t, double r);

// The density root (lbmol/ft3) of the given kind at P (psia); status 0 when a
// Newton branch converged, 1 when the chord fallback gave the root.
void PAIRROOT(int32_t rootkind, double p, const PairCoef& c, double& rho, int32_t& status);

// F = P(rho) - P and F' = dP/drho.
void PAIRPRES(double p, const PairCoef& c, double rho, double& f, double& fp);
// F' and F'' = d2P/drho2.
void PAIRPCURV(const PairCoef& c, double rho, double& fp, double& fpp);
// An upper bound of dP/drho over [lo, hi] (0 <= lo <= hi).
double PAIRSLOPEMAX(const PairCoef& c, double lo, double hi);

}  // namespace propmethods
