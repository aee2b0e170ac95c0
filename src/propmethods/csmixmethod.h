// CSMIXMETHOD: the three-parameter corresponding-states mixture method of
// codes 203, 204 and 211 to 214 (the Lee-Kesler equation): compressibility
// factor and departures of one phase interpolated in the acentric factor
// between a simple fluid and a reference fluid (acentric factor 0.3978),
// each a twelve-constant equation in reduced variables
//   Z(V) = 1 + B/V + C/V^2 + D/V^5 + (c4/(Tr^3 V^2))(beta + gamma/V^2) exp(-gamma/V^2),
// with pseudo-critical constants from the mixing rule of the code. With it
// CSMIXVTPAIR, the pair rule of code 204, and CSMIXLNPHI, the fugacity
// coefficients of code 204.
//
// Units: T in K, P in kPa, volumes in m3/kmol, R = 8.314471 kPa m3/(kmol K);
// every result dimensionless.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// The four blocks of the method data: 24 fluid constants (simple fluid, then
// reference fluid, each b1 b2 b3 b4 c1 c2 c3 c4 d1 d2 beta gamma), the vapour
// start table (4 rows of 10) and the liquid start table (5 rows of 10): Tr_low,
// Tr_high and four (slope, intercept) pairs, linear in Tr, of the first and
// second start volume of fluid 1 and of fluid 2; a row applies when
// Tr_low <= Tr < Tr_high. Then the component data of the code: 203 Tc, Pc, w,
// sqrt(Tc), Vc^(1/3); 211 and 213 Tc, Pc, w; 212 Tc, Pc, w, Vc, Zc, Vc^(1/3);
// 214 Tc, Pc, w, sqrt(Pc), (Tc/Pc)^(1/3); 204 volume terms v, w, temperature
// terms t (NC each), NB pair volume terms, NB pair temperature terms (pair
// (m, n), m > n, at (m - 1)(m - 2)/2 + n) and the exponent eta.
struct CsMixData {
  std::span<const double> fluids, vstart, lstart, comp;
};

struct CsMixOut {
  std::span<double> z;          // two values: the element of the phase word receives Z
  double hr = 0.0;              // (H - H0)/(R T), requests 1 and 2
  double cpr = 0.0;             // (Cp - Cp0)/R, request 2 with the switch 1
  double sr = 0.0;              // (S - S0)/R against the ideal gas at T and 101.325 kPa, request 3
  std::span<double> lnphi;      // NC, request 1 (code 204)
  std::span<double> dlnphidt;   // NC, request 1 with the switch 1: the caller's work vector
};

// request 1 ln phi (code 204 only), 2 enthalpy, 3 entropy, 4 Z only; phase 1
// vapour, 2 liquid (at Tr >= 0.99999 the state is solved on the vapour side;
// requests 2 to 4 at Pr >= 1 below it on the liquid side). deriv 1 adds the
// temperature derivatives (a 1 K difference, downwards for a liquid above
// 2 K). status: 0, or the phase word when a volume search failed (the
// fluid's Z then comes from the pressure reached, never below 0.1 Pr). With
// print 1 or more a trace line goes to unit. A Tr that no start-table row
// covers takes start volumes Tr/Pr and Tr/(2 Pr) (vapour) or 0.3 and 0.1
// (liquid). Bad input ends the run with an abort report: NC below 1, T or P
// not a positive number, a composition with a negative value or a zero sum,
// a code outside 203, 204, 211 to 214, request 1 for a code other than 204,
// a phase word other than 1 or 2, data too short or not finite, pseudo-critical
// constants that are not positive numbers.
void CSMIXMETHOD(int32_t nc, int32_t unit, int32_t print, int32_t deriv, int32_t request, int32_t phase,
                 int32_t& status, double p, double t, std::span<const double> x, const CsMixData& data, int32_t code,
                 CsMixOut& out);

// Code 204: Vm = sum_i x_i^2 v_i + 2 sum_{m>n} x_m x_n V_mn; Tcm = (sum_i x_i^2 t_i + 2 sum x_m x_n T_mn)/Vm^eta;
// Pcm = (0.2905 - 0.085 w) R Tcm/Vm.
void CSMIXVTPAIR(int32_t nc, std::span<const double> v, std::span<const double> tt, std::span<const double> vp,
                 std::span<const double> tp, double eta, std::span<const double> x, double& tcm, double& pcm,
                 double omega, double& vm);

// Code 204: ln phi_i from the mixture's ln(f/P) of the two fluids (lnfp1, lnfp2), Z and (H - H0)/(R T).
void CSMIXLNPHI(int32_t nc, std::span<const double> v, std::span<const double> tt, std::span<const double> vp,
                std::span<const double> tp, double eta, std::span<const double> x, double tcm, double omega,
                double vm, std::span<double> lnphi, double z, double hrt, double lnfp1, double lnfp2,
                std::span<const double> omegai);

}  // namespace propmethods
