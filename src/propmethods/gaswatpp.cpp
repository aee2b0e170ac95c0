// GASWATPP: water partial pressure of a water-saturated natural gas, from
// three cubics in ln(psia) for the water content (lb per million standard
// cubic feet) at 0, 80 and 240 F, interpolated linearly in 1/TR; and its
// inverse in T, the water dew point of the gas.
#include <algorithm>
#include <cmath>
#include <limits>

#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kInvTR0 = 0.002175474;    // 1/TR at 0 F
constexpr double kInvTR80 = 0.001852984;   // 80 F
constexpr double kInvTR240 = 0.001429245;  // 240 F
constexpr double kLbPerMMscf = 47471.6;    // water content at a water mole fraction of 1

// ln of the water content at 0, 80 and 240 F at P (kPa).
struct Anchors {
  double c1, c2, c3;
};
Anchors anchors(double p) {
  const double l = std::log(p * kWpPsiaPerAtm / 101.325);
  return {6.6977 - 0.71414 * l - 0.079906 * l * l + 0.00830939 * l * l * l,
          9.6637 - 0.70826 * l - 0.080418 * l * l + 0.007807 * l * l * l,
          14.1924 - 0.99853 * l - 0.032457 * l * l + 0.004437 * l * l * l};
}

}  // namespace

void GASWATPP(double t, double p, double& result) {
  const Anchors c = anchors(p);
  const double tf = wpfahrenheit(t);
  const double invtr = 1.0 / (kWpRankinePerK * t);
  double g = c.c2;
  if (tf < 80.0) g = c.c2 - (c.c2 - c.c1) * (kInvTR80 - invtr) / (kInvTR80 - kInvTR0);
  if (tf > 80.0) g = c.c3 - (c.c3 - c.c2) * (kInvTR240 - invtr) / (kInvTR240 - kInvTR80);
  result = std::exp(std::clamp(g, -70.0, 70.0)) * p / kLbPerMMscf;
}

// ln of the content is linear in 1/TR on either side of 80 F and rises with
// T (c1 < c2 < c3 at every pressure of a gas), so the inverse is one linear
// step on the side that holds the content asked for.
double gaswattemp(double p, double pp) {
  const Anchors c = anchors(p);
  const double g = std::log(pp * kLbPerMMscf / p);
  const double invtr = g <= c.c2 ? kInvTR80 + (c.c2 - g) * (kInvTR0 - kInvTR80) / (c.c2 - c.c1)
                                 : kInvTR80 - (g - c.c2) * (kInvTR80 - kInvTR240) / (c.c3 - c.c2);
  return invtr > 0.0 ? 1.0 / (kWpRankinePerK * invtr) : std::numeric_limits<double>::infinity();
}

}  // namespace propmethods
