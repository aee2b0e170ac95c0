// The correlation route of WPROP: steam from the Keenan-Keyes (1936) virial
// equation, liquid from the saturated-liquid polynomials with the
// compressed-liquid correction, the liquid entropy from the saturated steam
// less the heat of vaporisation over T. Steam above its vapour pressure is
// taken as saturated steam.
#include <algorithm>
#include <cmath>

#include "propmethods/wprop.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kR = 4.55504;             // atm cm3/(g K)
constexpr double kTRef = 273.16;           // K, reference of the ideal-gas enthalpy
constexpr double kAtmCm3PerJ = 9.8722;
constexpr double kBtuLbPerAtmCm3G = 0.04354005;
constexpr double kKJKgKPerAtmCm3GK = 4.186814917227536 * 0.024189;
constexpr double kKJKgKPerBtuLbR = 4.186814917227536;

// Steam at Tk (K) and p (atm): the enthalpy (Btu/lb), the tau-derivative of
// the pressure integral of tau B (Psi) and the pressure integral of B (G),
// both in atm cm3/g.
struct SteamCorr {
  double tau, hv, psi, g;
};

SteamCorr steamcorr(double tk, double p) {
  const SteamVirial k = steamvirial(1.0 / std::max(tk, 45.0), p, true);
  const double tau = k.tau;
  const double f0 = k.b0 - 2641.62 * tau * k.e * (2.0 * k.a + 1.0);  // d(tau B0)/d tau
  const double f1 = std::abs(k.r) > 1e-20 ? k.r * (2.0 * k.g1 * f0 + tau * k.b0 * (82.546 - 2.0 * 162460.0 * tau)) : 0.0;
  const double f2 = std::abs(k.r3) > 1e-15 ? k.r3 * (4.0 * k.g2 * f0 - 2.0 * 126970.0 * tau * tau * k.b0) : 0.0;
  const double f3 = k.r12 > 1e-20 ? -k.r12 * (13.0 * k.g3 * f0 + 24.0 * k.gg3 * k.b0) : 0.0;
  SteamCorr c{};
  c.tau = tau;
  c.psi = (f0 + f1 / 2.0 + f2 / 4.0 + f3 / 13.0) * p;
  c.g = k.b0 * p * (1.0 + k.g1 * k.r / 2.0 + k.g2 * k.r3 / 4.0 - k.g3 * k.r12 / 13.0);
  const double h0 = (2502.36 + (tk - kTRef) * (1.472 + 0.00075566 * (tk + kTRef) / 2.0) +
                     47.8365 * std::log(tk / kTRef)) *
                    kAtmCm3PerJ;
  c.hv = (c.psi + h0) * kBtuLbPerAtmCm3G;
  return c;
}

}  // namespace

// Every request but the liquid enthalpy first caps the pressure at the
// vapour pressure; entropy's dwpdt is then dPsat/dT. The enthalpy takes a
// second pass 2 F higher for dH/dT.
//
// Steam entropy: s = s0(T, p) + tau (Psi - G), the residual being
// -integral of (dB/dT) dp. The liquid entropy subtracts the heat of
// vaporisation of the saturated liquid; the compressed-liquid enthalpy
// correction is no heat of vaporisation and stays out of it.
void wpropcorr(const WpState& s, double& waterp, double& dwpdt) {
  const bool steampart = s.iprop == kWpEntropy || s.phase == kWpSteam;
  double pw = s.pw;
  dwpdt = 0.0;
  if (steampart) pw = std::min(pw, kWpPsiaPerKPa * steamcap(s.t, s.tf, dwpdt));
  const double p = pw / kWpPsiaPerAtm;
  const double tr = kWpRankinePerK * s.t;
  if (s.iprop == kWpEnthalpy) {
    double h[2] = {0.0, 0.0};
    for (int pass = 0; pass < 2; ++pass) {
      const double tf = s.tf + 2.0 * pass;
      h[pass] = steampart ? steamcorr((tr + 2.0 * pass) / kWpRankinePerK, p).hv
                          : waterliqsat(tf) + waterliqcomp(tf, s.ppsia0);
    }
    waterp = h[0] * kWpKJKgPerBtuLb * kWpMolarMass;
    dwpdt = (h[1] - h[0]) * kWpRankinePerK * kWpMolarMass * 0.5 * kWpKJKgPerBtuLb;
    return;
  }
  const double tk = tr / kWpRankinePerK;
  const SteamCorr c = steamcorr(tk, p);
  double sv = ((1.472 * std::log(tk) + 0.00075566 * tk - 47.8365 * c.tau - 1.48847) * kAtmCm3PerJ -
               kR * std::log(p) + c.tau * (c.psi - c.g)) *
              kKJKgKPerAtmCm3GK;
  if (s.phase == kWpLiquid) sv -= (c.hv - waterliqsat(s.tf)) * kKJKgKPerBtuLbR / tr;
  waterp = sv * kWpMolarMass;
}

}  // namespace propmethods
