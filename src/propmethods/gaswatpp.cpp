// GASWATPP: water partial pressure of a water-saturated natural gas, from
// three cubics in ln(psia) for the water content (lb per million standard
// cubic feet) at 0, 80 and 240 F, interpolated linearly in 1/TR.
#include <algorithm>
#include <cmath>

#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kInvTR0 = 0.002175474;    // 1/TR at 0 F
constexpr double kInvTR80 = 0.001852984;   // 80 F
constexpr double kInvTR240 = 0.001429245;  // 240 F
constexpr double kLbPerMMscf = 47471.6;    // water content at a water mole fraction of 1

}  // namespace

void GASWATPP(double t, double p, double& result) {
  const double l = std::log(p * kWpPsiaPerAtm / 101.325);
  const double tf = wpfahrenheit(t);
  const double invtr = 1.0 / (kWpRankinePerK * t);
  const double c1 = 6.6977 - 0.71414 * l - 0.079906 * l * l + 0.00830939 * l * l * l;
  const double c2 = 9.6637 - 0.70826 * l - 0.080418 * l * l + 0.007807 * l * l * l;
  const double c3 = 14.1924 - 0.99853 * l - 0.032457 * l * l + 0.004437 * l * l * l;
  double g = c2;
  if (tf < 80.0) g = c2 - (c2 - c1) * (kInvTR80 - invtr) / (kInvTR80 - kInvTR0);
  if (tf > 80.0) g = c3 - (c3 - c2) * (kInvTR240 - invtr) / (kInvTR240 - kInvTR80);
  result = std::exp(std::clamp(g, -70.0, 70.0)) * p / kLbPerMMscf;
}

}  // namespace propmethods
