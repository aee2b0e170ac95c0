// Entropies from the stored enthalpy correlations: the integral of Cp / T
// from 5/9 K for each component of a range (XPSVAP), its closed forms
// (XPINTEG), and their sums over a composition (SCOMPRANGE, SCOMPRANGEPK).
#pragma once

#include <cstdint>
#include <span>

#include "propmethods/realvec.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

inline constexpr double kEntropyBase = 5.0 / 9.0;  // K, the lower reference of every entropy

// XPINTEG: the integral of (dy/dT) / theta dtheta, theta the kelvin
// temperature, between tl and tu in the entry's unit, for the enthalpy
// forms 1 (polynomial), 17, 25, 35, 41, 42 and 46, before the conversion
// factor (kJ/(kmol K) once multiplied by CXPCVF / a1). Returns false for a
// form without a closed integral, and for forms 17, 25 and 42 in a unit
// with an offset (Celsius, Fahrenheit), whose integral in their relative
// temperature would not be the entropy.
bool XPINTEG(const XpForm& f, double tl, double tu, double& integral);

// XPSVAP: for each component n, first <= n <= last, of the enthalpy data
// set of the state (1 ideal gas: type 110; 2 liquid: 211; 4 and 8 solid:
// 311), its entropy in kJ/(kmol K) at T (K) measured from 5/9 K into
// s[n - first] and, when ifdrv > 0, dS/dT into ds. Below TMIN and above
// TMAX the heat capacity is held at its stored value at the nearer limit;
// a table holds its slopes, the first from 5/9 K, the last beyond its last
// point. Components without a correlation are not written. No data set
// ends the run (1990002100); so does a temperature that is not positive
// (1990002101) and an entry form without an integrated version (five lines
// on the report unit, stop code 15). kinds (the component kind codes) is
// carried for the callers; the entropy does not depend on it.
void XPSVAP(std::span<const int32_t> kinds, int32_t state, int32_t first, int32_t last, int32_t single, double t,
            double p, int32_t ifdrv, const RealVec& s, const RealVec& ds);

// SCOMPRANGE: S = sum x s and dS = sum x ds/dT of XPSVAP over the range
// first..last (x from the first of them); both missing (-1.5e35) when the
// database holds no enthalpy data of the state. SCOMPRANGEPK forms dS only when
// ifdrv >= 1 (else it stays 0).
void SCOMPRANGE(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& s, double& ds,
                int32_t ifdrv, std::span<const int32_t> kinds, int32_t state);
void SCOMPRANGEPK(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& s,
                  double& ds, int32_t ifdrv, std::span<const int32_t> kinds, int32_t state);

}  // namespace propmethods
