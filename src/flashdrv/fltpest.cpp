// FLTPEST: the missing temperature or pressure of a flash.
#include "flashdrv/fltpest.h"

#include <algorithm>
#include <cmath>

#include "propmethods/thsethead.h"
#include "streamprops/mixgravity.h"

namespace flashdrv {

void FLTPEST(double& t, double& p, std::span<const double> z, int32_t n) {
  const int32_t water = propmethods::THSETHEAD.fwpos;
  double tc = 0.0, pc = 0.0, all = 0.0, ax = 0.0, amount = 0.0;
  streamprops::MIXGRAVITY(streamprops::kMgTc, 1, n, water, z, tc, all, ax, amount);
  streamprops::MIXGRAVITY(streamprops::kMgPc, 1, n, water, z, pc, all, ax, amount);
  if (t >= -1e35) {
    double f = amount;
    // At t/tc = 0.7 this gives (0.2 / 0.4)^2 = 0.25, and at 0.9 exactly the pseudo-critical
    // pressure.
    if (tc > 0.0 && pc > 0.0 && t / tc > 0.5) f = std::min(std::pow((t / tc - 0.5) / 0.4, 2), 1.5);
    p = pc > 0.0 ? std::max(f * pc, 101.325) : 101.325;
    return;
  }
  if (tc <= 0.0 || pc <= 0.0) {
    t = 300.0;
    return;
  }
  const double q = p / pc;
  // Inverts the pressure formula: q = 0.25 returns 0.7 tc. Both branches meet at 0.6 for q =
  // 0.0625, and a missing, hugely negative p takes the first, so no root of a negative number is
  // formed.
  t = std::max((q <= 0.0625 ? 0.6 : 0.5 + 0.4 * std::sqrt(q)) * tc, 100.0);
}

}  // namespace flashdrv
