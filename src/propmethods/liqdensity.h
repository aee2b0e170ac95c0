// LIQMOLDENS: the molar density of a liquid of given composition by the
// liquid-density method of the active method set; LIQDENSITY: the liquid
// densities of a stream with its free water.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// Timing slot of LIQDENSITY.
inline constexpr int kTimeLIQDENSITY = 44;

// Missing value of the density dispatchers.
inline constexpr double kDensMissing = -1.5e35;

// rho (kmol/m3) of the liquid x (nc values, amounts or fractions) at t (K)
// and p (kPa), on its water-free normalised composition, by the method code
// of the liquid-density entry: 303 the corresponding-states correlation, 305
// the Rackett-type mixture volume, 302 the ideal mixture of the Rackett-type
// component volumes, 301 the density from the standard volume at 60 F, 1
// the ideal mixture of the component correlations (type 1231; it fails for a
// liquid holding a component above its critical temperature), 110 and 203,
// 204, 211 to 214 the pair-parameter and corresponding-states mixture
// methods, 125 to 128 the hard-sphere-chain methods (on x with its water),
// the equation-of-state codes through the equation-of-state route (124 with
// its volume shift). status 0; 1 the route
// failed (rho missing); 2 no liquid-density route for the code (rho
// missing). DRYFRAC becomes the water-free fraction of x. A T or P that is not
// a finite number above 0, or an amount of x that is not finite, ends the run
// (message 1990020012).
void LIQMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status);

// From the stream's temperature, pressure (words 1, 2), free-water and
// hydrocarbon-liquid fractions Fw, Fl (words 14, 25) and liquid composition:
// rhohc the density of the water-free hydrocarbon liquid, rhol that of all
// liquid with the free water (liquid water from the steam tables at the
// pressure of the water-free part), rhohw that of the hydrocarbon liquid with
// its dissolved water; with free water and a hydrocarbon liquid fdry =
// DRYFRAC Fl, ftot = Fw + Fl, fl = Fl, otherwise all three Fw + Fl (ftot
// only for water alone). Word 10 of the stream becomes P/(R T rhol); a rhol
// that is missing leaves it as it was. status 0; 2 no liquid-density route
// for the code; 3 no liquid (Fw + Fl not above 0; densities missing, fractions 0); 4 the
// route failed; with liquid, a stream T or P that is not a finite number above
// 0 or a liquid amount that is not finite ends the run (message 1990020012).
// When the vapour- and liquid-side component counts differ, an
// equation-of-state or corresponding-states code takes the vapour-side
// components and a liquid-only component present ends the run.
void LIQDENSITY(int32_t stream, double& rhohc, double& rhol, double& rhohw, double& fdry, double& ftot, double& fl,
                int32_t& status);

}  // namespace propmethods
