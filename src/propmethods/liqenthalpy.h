// LIQENTHALPY: the molar enthalpy of a liquid phase and its temperature
// derivative by the liquid-enthalpy method of the loaded method set: the
// ideal-solution correlation route (codes 1, 5, 511) with an excess
// enthalpy, or the departure route (ideal-gas enthalpy plus the liquid
// departure of the code), with free water from the steam tables; user-added
// methods first.
//
// Units: T in K, P in kPa, H in kJ/kmol, dH/dT in kJ/(kmol K); HDEPRT =
// (H - Hig)/(R T) of the water-free liquid (dimensionless).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kvalfug/tmcubic.h"

namespace propmethods {

struct LiqEnthalpyOut {
  double h = 0.0, dhdt = 0.0;   // the liquid
  double hw = 0.0, dhwdt = 0.0; // liquid water from the steam tables (0 without free water)
  double hdeprt = 0.0;
  int32_t status = 0;           // 0, 2 for a liquid that holds nothing, 11 not available
};

// The liquid enthalpy's work vectors, kept between calls and set to 0 for
// each: the normalised composition y and its presence flags, the
// components' ideal-gas enthalpies and heat capacities, the partial
// departures and the outputs of the equation-of-state route.
struct LiqHWork {
  std::vector<double> y, hi, ci, pd;
  std::vector<int32_t> flags;
  kvalfug::CubicWork cubic;
};
inline LiqHWork LIQHWORK{};

// Timing slot of LIQENTHALPY.
inline constexpr int kTimeLIQENTHALPY = 42;

// The liquid x (nc, amounts or fractions) at T and P. opt: units digit u
// (1: dH/dT), tens digit t (1: per-component enthalpies, 2: partial molar
// enthalpies, both into hl, which then holds nc values). pflag: the
// partial-enthalpy flag (argument 13: 0 lets t fill hl). Z is not changed.
//
// Departure kernels: the cubic codes of the equation-of-state route, the
// corresponding-states codes 201 and 215 to 218, the corresponding-states
// mixture codes 203, 204 and 211 to 214, the pair-parameter code 110 and the
// hard-sphere-chain codes 125 to 128; code 202 is the Chao-Seader route
// (per-component enthalpies into hl with t > 0). The user-added codes 901 to
// 915 are answered by their user routine; when it does not answer, the code
// goes on as above (on the departure route the ideal-gas part alone). A
// method that is not available, a route whose correlation data the
// database does not hold, or a departure route whose code has no liquid
// departure (no liquid-enthalpy method: the ideal gas alone would have no
// latent heat) (LIQENTHDATA), gives status 11 and h, dH/dT missing (free
// water still from the steam tables); so does a failed excess-energy model
// of the equation-of-state route, with its own status. status 2 on every
// route when
// the liquid holds nothing. A T or P that is not a finite number above 0, or
// an amount of x that is not finite, ends the run (message 1990020012).
// Excess enthalpies of the ideal-solution route: 418 from the activity
// driver (FLCALC), 419 and 420 from RKHEX, the amine method from SPLIQCALL.
void LIQENTHALPY(int32_t nc, double T, double P, std::span<const double> x, int32_t opt, int32_t& pflag,
                 std::span<double> hl, LiqEnthalpyOut& out);

// Whether the database holds the correlation data of the loaded set's
// liquid-enthalpy route (route: the user routine's route word, 0 without
// one): the liquid enthalpy (type 211) for the ideal-solution codes 1, 5
// and 511, else the ideal-gas vectors (XPCACHEREADY) and, on the departure
// route, a code with a liquid departure (or a user-added code; else one
// line "... NO LIQUID ENTHALPY METHOD", or "... NO LIQUID ENTHALPY
// DEPARTURE FOR METHOD c"); a method of the alternative package needs none.
bool LIQENTHDATA(int32_t route);

}  // namespace propmethods
