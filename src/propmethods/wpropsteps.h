// Steps of the water-property routine WPROP (internal; declared here for its
// own files, its tests and its benchmark): the unit constants, the
// Keenan-Keyes steam equation, the Keenan-Keyes-Hill-Moore fundamental
// equation and its density search, the natural-gas water content, the
// routes of the requests and the package route.
#pragma once

#include <cstdint>

namespace propmethods {

// Unit constants, exact as used throughout.
inline constexpr double kWpRankinePerK = 1.8;         // TR = 1.8 T
inline constexpr double kWpRankineZeroF = 459.67;     // TF = TR - 459.67
inline constexpr double kWpPsiaPerKPa = 0.14503801;   // psia = 0.14503801 kPa
inline constexpr double kWpPsiaPerAtm = 14.6959;      // atm = psia / 14.6959
inline constexpr double kWpKJKgPerBtuLb = 2.2046218 / 0.94781339;
inline constexpr double kWpMolarMass = 18.015;        // kg/kmol
inline constexpr double kWpCm3GPerFt3Lb = 62.43;
inline constexpr double kWpFt3LbPerCm3G = 0.016018461;
inline constexpr double kWpMinPsia = 1e-10;           // lowest pressure used

// Fahrenheit temperature of T (K).
inline double wpfahrenheit(double t) { return kWpRankinePerK * t - kWpRankineZeroF; }

// The Antoine segment ln Psat = A + B / (T + C) (Psat kPa, T K) that serves
// a Fahrenheit temperature (vapour pressure) or a pressure in kPa (saturation
// temperature).
struct WpAntoine {
  double a, b, c;
};
WpAntoine wpantoine_tf(double tf);
WpAntoine wpantoine_p(double p);

// The pressure (kPa) above which steam at T (K; TF its Fahrenheit value) is
// taken at that pressure, as saturated steam, and its T-derivative dpsatdt
// (kPa/K): the Antoine vapour pressure (at least exp(-60); exp(-60) below
// -300 F), and from 705.4 F the critical pressure, exp(8.072) psia, with
// derivative 0.
double steamcap(double t, double tf, double& dpsatdt);

// Keenan-Keyes (1936) steam: the terms of v = R T / p + B0 (1 + g1 r + g2 r^3
// - g3 r^12), with tau = 1/T (K), p in atm, r = p tau B0, volumes in cm3/g.
// r^3 and r^12 keep their signs (a negative B0, below about 900 K, gives a
// negative r); only terms that would underflow are dropped. limitexp bounds
// the exponent of E to [-60, 60].
struct SteamVirial {
  double tau, a, e;   // 1/T, 186211.262 tau^2, exp(a)
  double b0, g1, g2;  // B0, g1, g2
  double gg3, g3;     // G3 (the tau^24 part of g3), g3
  double r, r3, r12;  // r, r^3, r^12 (0 where they would underflow)
};
SteamVirial steamvirial(double tau, double p, bool limitexp);

// KKSTMVOL: Keenan-Keyes specific volume of steam at T (K) and p (atm), ft3/lb.
void KKSTMVOL(double t, double p, double& v);

// STMHELMF: the Keenan-Keyes-Hill-Moore (1969) Helmholtz function of water,
// J/g, at T (K) and rho (g/cm3), smooth through its expansion points
// 1000/T = 2.5 and rho = 1.
double STMHELMF(double t, double rho);
// STMFUNDPR: from STMHELMF by relative steps of 1e-6: mode 1 pressure
// (psia), 3 entropy (Btu/(lb R)), any other enthalpy (Btu/lb).
void STMFUNDPR(double t, double rho, double& result, int32_t mode);

// The density (g/cm3) of the fundamental-equation route at the working
// temperature tw (K): the start density (phase 1 Keenan-Keyes steam at pw,
// taken without search at or below 32 F; phase 2 the saturated-liquid
// correlation at the caller's T, a fixed value at or below 32 F taken
// without search), then, when search is true, a secant
// search on the pressure pw (psia) to the relative tolerance tol, at most 10
// pressure evaluations. evals counts the evaluations made.
double steamdensity(double tw, double t, double tf, double pw, double tol, int32_t phase, bool search,
                    int32_t& evals);

// GASWATPP: water partial pressure (kPa) of a water-saturated natural gas at
// T (K) and P (kPa); P must be positive.
void GASWATPP(double t, double p, double& result);
// The inverse of GASWATPP in T: the temperature (K) at which a
// water-saturated natural gas at P (kPa) holds water at the partial pressure
// pp (kPa), its water dew point; +infinity when no temperature gives so much
// water. P and pp must be positive.
double gaswattemp(double p, double pp);

// WPROPPKG: the add-on package route (its answers stay as the package leaves them).
void WPROPPKG(int32_t iprop, double t, double pe, double& waterp, double& dwpdt, int32_t phase, int32_t w4);

// What the routes of WPROP work with: the request, the phase, the method
// word after the liquid limits, T (K), P (kPa), TF, the unreduced pressure
// Ppsia0 and the pressure used Pw (psia), the gas water-content switch and
// the trace unit and level.
struct WpState {
  int32_t iprop, phase, w, w3;
  double t, p, tf, ppsia0, pw;
  int32_t print, unit;
};

// The routes; each sets waterp and dwpdt.
void wpropvappres(const WpState& s, double& waterp, double& dwpdt);   // vapour pressure
void wpropsattemp(const WpState& s, double& waterp, double& dwpdt);   // saturation temperature
void wpropfund(const WpState& s, double& waterp, double& dwpdt);      // fundamental equation
void wpropcorr(const WpState& s, double& waterp, double& dwpdt);      // correlations

// Liquid water (Btu/lb) at TF: the saturated-liquid enthalpy and the
// compressed-liquid correction at ppsia0 (0 outside 32 to 400 F or below
// 200 psia).
double waterliqsat(double tf);
double waterliqcomp(double tf, double ppsia0);

// Trace records of the fundamental-equation enthalpy (1240 and 1250) and
// the record of every call (print level above 1), on unit.
void wproptrace1240(int32_t unit, double tw, double h, double h1, double dh);
void wproptrace1250(int32_t unit, double waterp, double dwpdt);
void wproptracecall(int32_t unit, int32_t iprop, double t, double p, double waterp, double dwpdt);

}  // namespace propmethods
