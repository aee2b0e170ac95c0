// Independent reference values for gases dissolved in water: the vapour
// pressure of water and the Henry's constants of the IAPWS guideline.
#pragma once

#include <cmath>

namespace iapwsgas {

// Vapour pressure of water, kPa, from the IAPWS saturation equation
// (Wagner and Pruss, J. Phys. Chem. Ref. Data 22 (1993) 783):
// ln(p/pc) = (Tc/T)(a1 t + a2 t^1.5 + a3 t^3 + a4 t^3.5 + a5 t^4 + a6 t^7.5),
// t = 1 - T/Tc, Tc = 647.096 K, pc = 22.064 MPa.
inline double water_psat_kpa(double T) {
  constexpr double a[6] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
  const double t = 1.0 - T / 647.096;
  return 22064.0 * std::exp(647.096 / T *
                            (a[0] * t + a[1] * std::pow(t, 1.5) + a[2] * t * t * t + a[3] * std::pow(t, 3.5) +
                             a[4] * std::pow(t, 4.0) + a[5] * std::pow(t, 7.5)));
}

// A gas of the IAPWS guideline on Henry's constants of gases in water
// (IAPWS G7-04, 2004, from Fernandez-Prini, Alvarez and Harvey, J. Phys.
// Chem. Ref. Data 32 (2003) 903), table of parameters for solutes in H2O:
// ln(kH/p*) = A/Tr + B tau^0.355/Tr + C Tr^-0.41 exp(tau), Tr = T/647.096 K,
// tau = 1 - Tr, p* the vapour pressure of water; kH on the mole-fraction
// basis (p = kH x at infinite dilution).
struct Gas {
  const char* name;
  double A, B, C;
};
inline constexpr Gas kO2{"O2", -9.44833, 4.43822, 11.42005};
inline constexpr Gas kN2{"N2", -9.67578, 4.72162, 11.70585};
inline constexpr Gas kCH4{"CH4", -10.44708, 4.66491, 12.12986};
inline constexpr Gas kCO2{"CO2", -8.55445, 4.01195, 9.52345};
inline constexpr Gas kH2S{"H2S", -4.51499, 5.23538, 4.42126};

// kH in kPa.
inline double henry_kpa(const Gas& g, double T) {
  const double Tr = T / 647.096, tau = 1.0 - Tr;
  return water_psat_kpa(T) *
         std::exp(g.A / Tr + g.B * std::pow(tau, 0.355) / Tr + g.C * std::pow(Tr, -0.41) * std::exp(tau));
}

}  // namespace iapwsgas
