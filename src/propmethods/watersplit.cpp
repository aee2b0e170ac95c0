// Splitting a phase composition into its water and a water-free rest.
#include "propmethods/transport.h"

namespace propmethods {

// Divides a phase into a water amount and a water-free composition, and classifies the result in
// state. WATERSPLIT does the division from x; WATERSPLITADD runs it first, then adds separate
// water and reclassifies by the new proportions.
void WATERSPLIT(int32_t fw, int32_t sumswitch, std::span<const double> x, double amount, std::span<double> xd,
                double& rest, double& water, int32_t& state, int32_t n) {
  const auto at = [](int32_t i) { return static_cast<std::size_t>(i); };
  double t = 1.0;
  if (sumswitch != 0) {
    t = 0.0;
    for (int32_t i = 0; i < n; ++i) t += x[at(i)];
  }
  if (t <= 0.0) {
    rest = water = 0.0;
    state = kWsEmpty;
    for (int32_t i = 0; i < n; ++i) xd[at(i)] = 0.0;
    return;
  }
  if (fw <= 0) {
    state = kWsNoFree;
    rest = amount;
    water = 0.0;
    for (int32_t i = 0; i < n; ++i) xd[at(i)] = x[at(i)] / t;
    return;
  }
  const double w = x[at(fw - 1)] / t;
  double c = 0.0;
  if (w < 1e-10) {
    state = kWsNoWater;
    rest = amount;
    water = 0.0;
    c = 1.0 / t;
  } else if (w > 0.9999995) {
    state = kWsAllWater;
    rest = 0.0;
    water = amount;
  } else {
    state = kWsMixed;
    rest = (1.0 - w) * amount;
    water = w * amount;
    // Rescales the rest to sum to 1. With summing on, x = (1, 3), fw = 1 and amount 8: t = 4, w =
    // 0.25, c = 1/3, giving xd = (0, 1), water 2 and rest 6.
    c = 1.0 / (t * (1.0 - w));
  }
  for (int32_t i = 0; i < n; ++i) xd[at(i)] = c * x[at(i)];
  xd[at(fw - 1)] = 0.0;
}

void WATERSPLITADD(int32_t fw, int32_t sumswitch, std::span<const double> x, double amount, double added,
                   std::span<double> xd, double& rest, double& water, int32_t& state, int32_t n) {
  WATERSPLIT(fw, sumswitch, x, amount, xd, rest, water, state, n);
  if (fw <= 0 || added <= 0.0) return;
  water += added;
  // In both states rest and xd are already zero, so only the state needs setting.
  if (state == kWsEmpty || state == kWsAllWater) {
    state = kWsAllWater;
    return;
  }
  if (water > 0.9999995 * (water + rest)) {
    state = kWsAllWater;
    // The small remainder is counted as water, which keeps the total amount unchanged.
    water += rest;
    rest = 0.0;
    for (int32_t i = 0; i < n; ++i) xd[static_cast<std::size_t>(i)] = 0.0;
  } else if (water >= 1e-10 * rest) {
    // xd stays valid, since added water does not alter the water-free composition.
    state = kWsMixed;
  } else {
    state = kWsNoWater;
    water = 0.0;
  }
}

}  // namespace propmethods
