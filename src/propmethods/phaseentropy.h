// VAPENTROPY and LIQENTROPY: the molar entropy of a vapour or a liquid
// phase by the entropy method of the active method set.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// S (kJ/(kmol K), ideal-gas entropies from 5/9 K at 101.325 kPa) of the
// phase x (nc amounts or fractions, need not sum to 1) at t (K) and p (kPa).
// Option digit 3 of the entry: the ideal-gas entropy of the water-free part
// plus R DRYFRAC (D - MIX), D = (S - Sig)/R of the water-free phase against
// its ideal-gas mixture at 101.325 kPa at the water-free pressure Pm
// (vapour) or at p (liquid): codes 201, 215 to 218 the corresponding-states
// tables (CSENT), 203, 204, 211 to 214 the corresponding-states mixture
// method (CSMIXENT), 110 the pair-parameter method (PAIRENT), 125 to 128 the
// hard-sphere-chain methods (on x with its water, at p), a vapour of 115 and
// 123 the virial and dimerisation methods, 202 the Chao-Seader route
// (CSGSENT), any other code the equation-of-state route; MIX the ideal mixing term, plus the free water from the steam
// tables; a code the route does not serve counts as the ideal gas for the
// vapour, and for the liquid as the ideal liquid in equilibrium with it
// through the vapour pressures Ps of the set's correlations (type 1001):
// D = -sum y_i (ln(Ps_i/101.325) + T dln Ps_i/dT). Any other
// option digit: the vapour from correlation types 216 and 903, the liquid
// as an ideal solution of the liquid enthalpy correlations. z (in/out) the
// compressibility factor of the route's root. dsdt is 0.0 (no built-in
// route forms it). An empty vapour (total below 1e-10) gives both results
// -1.5e35, as does a user-added method that is not available or a route
// whose correlation data the database does not hold (types 216 and 903 of
// the vapour's correlation route, the ideal-gas enthalpy of the departure
// route and the vapour pressures of its ideal liquid, the liquid enthalpy
// of the ideal solution); a liquid without
// water-free part has dS/dT = 0 and S = 0, or, when it holds free water,
// that of liquid water from the steam tables. The status words
// are not written. kinds: the component kind codes of the liquid. A t or p
// that is not a finite number above 0, or an amount of x that is not finite,
// ends the run (message 1990020012).
void VAPENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t actopt, int32_t unused, int32_t& status);
void LIQENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t actopt, int32_t unused, std::span<const int32_t> kinds, int32_t& status);

// The departure routes: the corresponding-states tables, the
// corresponding-states mixture and pair-parameter methods, the
// hard-sphere-chain methods, the virial and dimerisation methods (vapour
// only), the Chao-Seader route and the equation-of-state route.
enum class Departure { None, Tables, CsMix, Pair, Chain, Virial, ChaoSeader, Eos };

// The departure route of the entropy dispatchers for the method code and
// the phase (1 vapour, 2 liquid): None for a code that no route serves.
Departure departurekind(int32_t code, int32_t phase);

// Whether the departure route of the entropy dispatchers has a departure
// of the method code for the phase (1 vapour, 2 liquid); a vapour of any
// other code counts as the ideal gas, a liquid as the ideal liquid.
bool HASDEPARTURE(int32_t code, int32_t phase);

// The entropy departures d = (S - Sig)/R of a phase (1 vapour, 2 liquid) of
// the normalised composition y at t and p against its ideal-gas mixture at
// t and 101.325 kPa. CSENT: the corresponding-states tables of code (201,
// 215 to 218) on the real method data r. CSMIXENT: the corresponding-states
// mixture method of code (203, 204, 211 to 214) on the loaded method data.
// PAIRENT: the pair-parameter method (110) on the loaded method data, flags
// the components present. z (in/out) the compressibility factor of the
// method's root (CSMIXENT, PAIRENT).
void CSENT(int32_t nc, int32_t phase, double t, double p, std::span<const double> y, double& d,
           std::span<const double> r, int32_t code);
// CSGSENT: the Chao-Seader route (code 202) on the loaded method data, the
// entropy that goes with its enthalpy route CSGSENTH: the vapour by the
// tables of code 217 on the data's corresponding-states block; the liquid
// the regular solution of pure liquids whose fugacities are nu0 P, nu0 the
// pure-liquid fugacity coefficients of the data's correlation type words
// (those of the K-values), D = -sum y_i (ln(nu0_i P/101.325) + T dln nu0_i/dT)
// (a regular solution has no excess entropy). False, d not set, when the
// data lack the block or a component present has no type word (below 0).
bool CSGSENT(int32_t phase, int32_t nc, double t, double p, std::span<const double> y, double& d);
void CSMIXENT(double t, double p, std::span<const double> y, double& d, double& z, int32_t phase, int32_t code);
void PAIRENT(double t, double p, std::span<const double> y, double& d, double& z, std::span<const int32_t> flags,
             int32_t phase);

}  // namespace propmethods
