// VAPENTROPY and LIQENTROPY: the molar entropy of a vapour or a liquid
// phase by the entropy method of the active method set.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// S (kJ/(kmol K), ideal-gas entropies from 5/9 K at 101.325 kPa) of the
// phase x (nc amounts or fractions, need not sum to 1) at t (K) and p (kPa).
// Option digit 3 of the entry: the ideal-gas entropy of the water-free part
// plus R DRYFRAC (D - MIX), D the departure SR/R + ln(101.325/Pm) of the
// equation-of-state route (of the virial and dimerisation methods for a
// vapour of codes 115 and 123) at the water-free pressure (vapour) or at p
// (liquid), MIX the ideal mixing term, plus the free water from the steam
// tables; a code the route does not serve counts as the ideal gas for the
// vapour and takes the ideal-solution route for the liquid. Any other
// option digit: the vapour from correlation types 216 and 903, the liquid
// as an ideal solution of the liquid enthalpy correlations. z (in/out) the
// compressibility factor of the route's root. dsdt is 0.0 (no built-in
// route forms it). An empty vapour (total below 1e-10) gives both results
// -1.5e35; a liquid without water-free part S = dS/dT = 0. The status words
// are not written. kinds: the component kind codes of the liquid.
void VAPENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t actopt, int32_t unused, int32_t& status);
void LIQENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t actopt, int32_t unused, std::span<const int32_t> kinds, int32_t& status);

}  // namespace propmethods
