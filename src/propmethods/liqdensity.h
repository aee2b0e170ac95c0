// LIQMOLDENS: the molar density of a liquid of given composition by the
// liquid-density method of the active method set.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// Missing value of the density dispatchers.
inline constexpr double kDensMissing = -1.5e35;

// rho (kmol/m3) of the liquid x (nc values, amounts or fractions) at t (K)
// and p (kPa), on its water-free normalised composition, by the method code
// of the liquid-density entry: 303 the corresponding-states correlation, 305
// the Rackett-type mixture volume, 1 the ideal mixture of the component
// correlations (type 1231), the equation-of-state codes through the
// equation-of-state route (124 with its volume shift). status 0; 1 the route
// failed (rho missing); 2 no liquid-density route for the code (rho
// missing).
void LIQMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status);

}  // namespace propmethods
