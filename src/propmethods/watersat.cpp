// Vapour pressure and saturation temperature of water: the three-segment
// Antoine equation ln Psat = A + B / (T + C) (Psat kPa, T K), optionally
// replaced by the water content of a water-saturated natural gas.
#include <algorithm>
#include <cmath>

#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr WpAntoine kSegment[3] = {
    {16.33631, -3853.646, -44.48833},  // to 467.01 F, 3438.79 kPa
    {17.13859, -4631.192, 0.0},        // to 596.23 F, 10339.75 kPa
    {17.25691, -4700.607, 0.0},        // above
};

// Above 705.4 F steam is capped at the critical pressure, exp(8.072) psia
// (22,088 kPa), where the highest Antoine segment ends; the same value
// bounds the saturation temperatures (ln 22,088 kPa = 10.003).
const double kCriticalLnP = std::log(std::exp(8.072) / kWpPsiaPerKPa);

}  // namespace

WpAntoine wpantoine_tf(double tf) { return kSegment[tf <= 467.01 ? 0 : tf <= 596.23 ? 1 : 2]; }

WpAntoine wpantoine_p(double p) { return kSegment[p > 10339.75 ? 2 : p > 3438.79 ? 1 : 0]; }

double steamcap(double t, double tf, double& dpsatdt) {
  double lnp = -60.0;
  dpsatdt = 0.0;
  if (tf >= 705.4) {
    lnp = kCriticalLnP;
  } else if (tf >= -300.0) {
    const WpAntoine seg = wpantoine_tf(tf);
    const double u = 1.0 / (t + seg.c);
    dpsatdt = -seg.b * u * u;
    lnp = std::max(seg.a + seg.b * u, -60.0);
  }
  const double psat = std::exp(std::clamp(lnp, -60.0, 60.0));
  dpsatdt *= psat;
  return psat;
}

// Above 705.4 F the vapour pressure is at least 1.1 P, so that water there
// counts as gas. With w3 the value is the water-content pressure, and its
// derivative the Antoine d(ln Psat)/dT times that value.
void wpropvappres(const WpState& s, double& waterp, double& dwpdt) {
  const double low = s.tf > 705.4 ? 1.1 * s.p : 0.0;
  dwpdt = 0.0;
  if (s.tf < -300.0) {
    waterp = std::exp(-60.0);
  } else {
    const WpAntoine seg = wpantoine_tf(s.tf);
    const double t = 1.0 / (s.t + seg.c);
    dwpdt = -seg.b * t * t;
    waterp = std::max(std::exp(std::clamp(seg.a + seg.b * t, -60.0, 60.0)), low);
  }
  if (s.w3 > 0) GASWATPP(s.t, s.p, waterp);
  dwpdt *= waterp;
}

// The inverse Antoine equation at the reduced pressure, with the segment
// chosen by the pressure argument P. With the gas water-content switch the
// vapour pressure is the water content of a water-saturated gas at P (route
// V), so the saturation temperature is its inverse: the water dew point of
// the gas at the reduced pressure, whatever the start value T. Both lie
// within 199.81 to 647.26 K.
void wpropsattemp(const WpState& s, double& waterp, double& dwpdt) {
  constexpr double kLowest = 199.81, kHighest = 647.26;
  const double pk = s.pw / kWpPsiaPerKPa;
  dwpdt = 0.0;
  if (s.w3 != 0) {
    waterp = std::clamp(gaswattemp(s.p, pk), kLowest, kHighest);
    return;
  }
  const double x = std::log(pk);
  if (x >= 10.003) {
    waterp = kHighest;
  } else if (x < -8.47) {
    waterp = kLowest;
  } else {
    const WpAntoine seg = wpantoine_p(s.p);
    waterp = seg.b / (x - seg.a) - seg.c;
  }
}

}  // namespace propmethods
