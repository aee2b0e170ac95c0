// Independent reference values for water and gases dissolved in it, from
// the IAPWS formulations: the vapour pressure and saturated liquid density
// of water, its ionization constant and Henry's constants of gases.
#pragma once

#include <cmath>

namespace iapwsref {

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

// Density of saturated liquid water, kg/m3 (Wagner and Pruss 1993):
// rho/rhoc = 1 + sum b_i t^(e_i/3), t = 1 - T/Tc, rhoc = 322 kg/m3.
inline double water_rhosat(double T) {
  constexpr double b[6] = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5};
  constexpr double e[6] = {1.0, 2.0, 5.0, 16.0, 43.0, 110.0};
  const double t = 1.0 - T / 647.096;
  double s = 1.0;
  for (int i = 0; i < 6; ++i) s += b[i] * std::pow(t, e[i] / 3.0);
  return 322.0 * s;
}

// pKw = -log10 Kw of water (Kw in (mol/kg)^2) at T and density rho (kg/m3),
// IAPWS R11-07 (2007; Bandura and Lvov, J. Phys. Chem. Ref. Data 35 (2006)
// 15): -2n [log10(1 + Q) - Q/(Q + 1) r (b0 + b1/T + b2 r)] + pKw(ideal gas)
// + 2 log10(Mw/1000), Q = r exp(a0 + a1/T + a2 r^(2/3)/T^2), r in g/cm3.
inline double water_pkw(double T, double rho) {
  const double r = rho / 1000.0;
  const double Q = r * std::exp(-0.864671 + 8659.19 / T - 22786.2 / (T * T) * std::pow(r, 2.0 / 3.0));
  const double pkg = 0.61415 + 48251.33 / T - 67707.93 / (T * T) + 10102100.0 / (T * T * T);
  return -12.0 * (std::log10(1.0 + Q) - Q / (Q + 1.0) * r * (0.642044 - 56.8534 / T - 0.375754 * r)) + pkg +
         2.0 * std::log10(18.015268 / 1000.0);
}

// A gas of the IAPWS guideline on Henry's constants of gases in water
// (IAPWS G7-04, 2004, from Fernandez-Prini, Alvarez and Harvey, J. Phys.
// Chem. Ref. Data 32 (2003) 903), Table 2 (solutes in H2O), its Eq. (3):
// ln(kH/p*) = A/Tr + B tau^0.355/Tr + C Tr^-0.41 exp(tau), Tr = T/647.096 K,
// tau = 1 - Tr, p* the vapour pressure of water; kH on the mole-fraction
// basis (p = kH x at infinite dilution). Valid from about 275 K (278 K for
// nitrogen) to above 530 K.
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

}  // namespace iapwsref
