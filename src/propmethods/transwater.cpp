// Transport properties of liquid water and dilute steam as fixed
// correlations of temperature, and the extrapolated liquid-water viscosity.
#include <algorithm>
#include <cmath>

#include "propmethods/transport.h"

namespace propmethods {

namespace {

// Limits in K. The liquid correlations run from kLiqLow to kLiqHigh; the steam ones share the
// lower limit and end at kStmHigh.
constexpr double kLiqLow = 223.2, kLiqHigh = 621.4, kStmHigh = 1273.0;

// Clamping comes before the shift to Celsius, so a temperature outside the range gives the end
// value: t = 700 with hi = 621.4 gives 348.25.
double celsius(double t, double hi) { return std::clamp(t, kLiqLow, hi) - 273.15; }

}  // namespace

double WATSURFTEN(double t) {
  const double c = celsius(t, kLiqHigh);
  return ((7.93e-10 * c - 5.512e-7) * c - 1.0699e-4) * c + 0.074705;
}

double WATTHCOND(double t) {
  const double c = celsius(t, kLiqHigh);
  return ((1.25821e-10 * c - 5.90946e-6) * c + 1.64802e-3) * c + 0.573048;
}

double WATVISC(double t) {
  // The clamp also keeps k - 140.174 at 83 or more, away from the pole of the exponent.
  const double k = std::clamp(t, kLiqLow, kLiqHigh);
  return 0.001 * std::exp(568.699 / (k - 140.174) - 3.7123 - 1.34715e-5 * k);
}

double STMVISC(double t) {
  const double c = celsius(t, kStmHigh);
  return 0.001 * (((-7.20556e-12 * c + 7.19729e-9) * c + 3.93433e-5) * c + 0.00811504);
}

double STMTHCOND(double t) {
  const double c = celsius(t, kStmHigh);
  return ((-4.96624e-11 * c + 1.11563e-7) * c + 5.49592e-5) * c + 0.0182136;
}

void WATVISCX(double t, double& visc, double& dvisc) {
  double m = 0.0, dm = 0.0;  // cP, cP/K
  if (t > 621.436 || t < 223.15) {
    const bool high = t > 621.436;
    const double t0 = high ? 621.436 : 223.15;
    const double m0 = high ? 0.07894812699999999 : 23.049522;
    const double s0 = high ? -0.00019491954 : -1.9037311;
    if (m0 > 0.0) {
      // Beyond a limit the logarithm of the viscosity is linear in 1/t, through the value m0 and
      // the slope s0 at t0. At t = t0 the middle term is zero and m is m0.
      const double e = std::clamp(std::log(m0) - (t0 / t - 1.0) * (t0 / m0) * s0, -60.0, 60.0);
      m = std::exp(e);
      dm = m * (t0 / (t * t)) * (t0 / m0) * s0;  // s0 at the bound
    }
  } else {
    const double e = std::clamp(568.699 / (t - 140.174) - 3.7123 - 1.34715e-5 * t, -60.0, 60.0);
    m = std::exp(e);
    dm = m * (-568.699 / ((t - 140.174) * (t - 140.174)) - 1.34715e-5);
  }
  visc = 0.001 * m;
  dvisc = 0.001 * dm;
  // On the floor the viscosity is constant, so its derivative has to be zero too.
  if (visc < 1e-10) {
    visc = 1e-10;
    dvisc = 0.0;
  }
}

}  // namespace propmethods
