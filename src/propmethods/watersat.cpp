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

}  // namespace

WpAntoine wpantoine_tf(double tf) { return kSegment[tf <= 467.01 ? 0 : tf <= 596.23 ? 1 : 2]; }

WpAntoine wpantoine_p(double p) { return kSegment[p > 10339.75 ? 2 : p > 3438.79 ? 1 : 0]; }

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
// chosen by the pressure argument P. With w3 not 0 up to 20 passes find the
// temperature at which the gas water content equals P, starting from T.
void wpropsattemp(const WpState& s, double& waterp, double& dwpdt) {
  const double pk = s.pw / kWpPsiaPerKPa;
  double tg = s.t;
  const int passes = s.w3 != 0 ? 20 : 1;
  const WpAntoine seg = wpantoine_p(s.p);
  for (int pass = 0; pass < passes; ++pass) {
    double x = std::log(pk);
    if (s.w3 != 0) {
      double pp = 0.0;
      GASWATPP(tg, s.p, pp);
      x = std::log(pp);
    }
    if (x >= 10.003) {
      waterp = 647.26;
      break;
    }
    if (x < -8.47) {
      waterp = 199.81;
      break;
    }
    const double tn = seg.b / (x - seg.a) - seg.c;
    waterp = tn;
    if (std::abs((tn - tg) / tn) < 1e-5) break;
    tg = (tg + tn) / 2.0;
  }
  dwpdt = 0.0;
}

}  // namespace propmethods
