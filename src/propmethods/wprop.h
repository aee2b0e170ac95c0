// WPROP: the one source of properties of pure water for the whole library:
// molar volume, enthalpy, entropy, vapour pressure and saturation
// temperature of liquid water or steam. Internally the work is done in
// English engineering units with published steam equations (see
// wpropsteps.h); the interface is in the library's units.
#pragma once

#include <cstdint>

namespace propmethods {

// Requests (IPROP).
inline constexpr int32_t kWpVolume = 1;    // molar volume, m3/kmol; DWPDT 0
inline constexpr int32_t kWpEnthalpy = 2;  // molar enthalpy, kJ/kmol; DWPDT dH/dT, kJ/(kmol K)
inline constexpr int32_t kWpEntropy = 3;   // molar entropy, kJ/(kmol K); DWPDT see below
inline constexpr int32_t kWpVapPres = 4;   // vapour pressure, kPa; DWPDT dPsat/dT, kPa/K
inline constexpr int32_t kWpSatTemp = 5;   // saturation temperature, K; DWPDT 0

// Phases.
inline constexpr int32_t kWpSteam = 1;
inline constexpr int32_t kWpLiquid = 2;

// Water properties at T (K) and P (kPa).
//   iprop  request 1..5 above (values above 5 are served as 5, but only 5
//          itself always takes the reduced pressure P - pref).
//   w4     water-property method word: 0 the correlation route (Keenan-Keyes
//          1936 virial steam, saturated-liquid polynomials; volume without the
//          density search), 2 or 3 the add-on package, any other value the
//          fundamental-equation route (Keenan-Keyes-Hill-Moore 1969). Liquid at
//          or below 32 F or above 705.44 F is always served as with w4 = 0.
//   w3     above 0: vapour pressure of water in a water-saturated natural
//          gas at P (GASWATPP) instead of pure water; not 0: the saturation
//          temperature is the water dew point of that gas (the temperature at
//          which its water content equals the reduced pressure P - pref).
//          T is not read for the saturation temperature.
//   phase  1 steam, 2 liquid; any other phase ends the run with message
//          1990020011 naming WPROP.
//   print  3 or more: traces of the enthalpy of the fundamental-equation
//          route; above 1: one record per call; written on unit `unit`.
//   pref   kPa, subtracted from P for steam and for iprop 5 (the water-free
//          partial pressure, so that steam is taken at its own pressure).
// Steam asked for above its vapour pressure has the enthalpy and entropy of
// steam at the vapour pressure (on the correlation route above 705.4 F at
// the critical pressure; the fundamental route there takes any pressure);
// its volume is taken at the pressure asked for (at or below 32 F from the
// Keenan-Keyes equation without the density search).
// Entropy's DWPDT is not an entropy derivative: dPsat/dT on the correlation
// route, otherwise 0. The enthalpy is shifted by -287575.8 kJ/kmol when the
// loaded set's liquid (phase 2) or vapour (phase 1) enthalpy method is 5.
// Ranges are handled by limits (pressure at least 1e-10 psia, bounded
// exponents, the steam equation's T at least 45 K, saturation temperatures
// within 199.81 to 647.26 K); a T, P or
// pref that is not a finite number, or a state for which no route yields a
// finite value (T at or below 0 K where the steam equation needs ln T, for
// example), ends the run with message 1990020010 naming WPROP.
void WPROP(int32_t iprop, int32_t w4, double t, double p, double& waterp, double& dwpdt, int32_t phase,
           int32_t w3, int32_t print, int32_t unit, double pref);

}  // namespace propmethods
