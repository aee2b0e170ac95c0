// Free-water K-values: the K-value of the water component of a set that
// treats water as a separate phase, K_w = (P_w^sat/P)/x_w, with the
// solubility x_w of water in the hydrocarbon liquid from a composition
// correlation (WSOLUB) or a temperature-only one (WSOLTEMP). T in K, P in
// kPa, mole fractions; dK/dT per K, dK/dP per kPa.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// WSOLTEMP: x_w = exp(6.23685 - E), E = 7218.58364/(1.8 T) at most 20;
// dx_w/dT = E x_w/T; x_w at most 1 (derivative 0 there).
void WSOLTEMP(double T, double& xw, double& dxw);

// WSOLUB: x_w from the hydrocarbon liquid x (nc, every component but the
// water position w, from 1) and the four per-component solubility lists q1
// to q4. Below 273.15 K x_w = 1e-6. fallback = 1 (x_w untouched) when the
// basis sum of x q1 is not above 0. ln x_w within +-80; x_w at most 1.
void WSOLUB(int32_t nc, int32_t w, double T, std::span<const double> x, std::span<const double> q1,
            std::span<const double> q2, std::span<const double> q3, std::span<const double> q4, double& xw,
            double& dxw, int32_t& fallback);

// KFWATER: the free-water K-value and its derivatives of a liquid x (nc)
// at T, P: the vapour pressure of water from the steam tables (print level
// and output unit passed on; the set's free-water words W3, W4 and the
// reference pressure DRYPRES of THSETHEAD), the solubility chosen by the
// free-water mode of the set and u, the units digit of KOPTION, and given
// (hth = the hundred-thousands digit). Writes KWPURE = P_w^sat/P and XWSOL
// in THSETHEAD. Solubility lists q1..q4 are the component REAL sectors 31,
// 29, 30 and 32; a missing value counts as 0.
void KFWATER(int32_t nc, std::span<const double> x, double& K, double& dKdT, double& dKdP, double& dPsdT,
             int32_t u, double T, double P, int32_t unit, int32_t print, double& Psat, int32_t hth);

}  // namespace kvalfug
