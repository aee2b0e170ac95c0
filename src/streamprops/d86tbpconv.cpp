// D86TBPCONV: seven-point D86 and TBP curves into each other by power laws,
// and TBPD86INT, the TBP-to-D86 curve method 6 built on it.
#include <algorithm>
#include <array>
#include <cmath>

#include "streamprops/tbpd86.h"

namespace streamprops {

namespace {

// Interval TBP difference = a (D86 difference)^b, from the 100-90 interval
// down to 10-0; lo and hi the points of the interval, from 0 (0 %).
struct Interval {
  int lo, hi;
  double a, b;
};
constexpr Interval kIntervals[] = {{5, 6, 0.11798, 1.6606}, {4, 5, 3.0419, 0.75497}, {3, 4, 2.5282, 0.82002},
                                   {2, 3, 3.0305, 0.80076}, {1, 2, 4.9004, 0.71644}, {0, 1, 7.4012, 0.60244}};

}  // namespace

void D86TBPCONV(int32_t mode, std::span<double, 7> d86, std::span<double, 7> tbp) {
  if (mode != 0 && mode != 1) return;
  std::span<double, 7> from = mode == 1 ? tbp : d86;
  std::span<double, 7> to = mode == 1 ? d86 : tbp;
  // The 50 % point: TBP (F) = 0.8718 D86 (F)^1.0258 above 1.1 F, TBP (R) =
  // 0.89203 D86 (R)^1.017565 below.
  const double t = from[3] - 459.67;
  if (mode == 1)
    to[3] = t <= 1.1 ? std::pow(from[3] / 0.89203, 1.0 / 1.017565) : std::pow(t / 0.8718, 1.0 / 1.0258) + 459.67;
  else
    to[3] = t <= 1.1 ? 0.89203 * std::pow(from[3], 1.017565) : 0.8718 * std::pow(t, 1.0258) + 459.67;
  auto diff = [&](const Interval& v) {
    const double d = from[static_cast<std::size_t>(v.hi)] - from[static_cast<std::size_t>(v.lo)];
    // A falling interval has no rise (a power of a negative difference has no value).
    return mode == 1 ? std::pow(std::max(d / v.a, 2e-35), 1.0 / v.b) : v.a * std::pow(std::max(d, 0.0), v.b);
  };
  for (int lo = 2; lo >= 0; --lo) {  // 30, 10, 0 % below the 50 % point
    const Interval& v = kIntervals[5 - lo];
    to[static_cast<std::size_t>(lo)] = to[static_cast<std::size_t>(lo + 1)] - diff(v);
  }
  for (int hi = 4; hi <= 6; ++hi) {  // 70, 90, 100 % above it
    const Interval& v = kIntervals[6 - hi];
    to[static_cast<std::size_t>(hi)] = to[static_cast<std::size_t>(hi - 1)] + diff(v);
  }
}

void TBPD86INT(TbpCurve tbp, D86Points d86) {
  constexpr int kPoint[7] = {1, 3, 7, 11, 15, 19, 21};
  std::array<double, 7> r{}, d{};
  for (std::size_t i = 0; i < 7; ++i) r[i] = 1.8 * tbp[static_cast<std::size_t>(kPoint[i] - 1)];
  D86TBPCONV(1, d, r);
  const double d5 = d86place(1.8 * tbp[0], 1.8 * tbp[1], 1.8 * tbp[2], d[0], d[1]);
  const double d95 = d86place(1.8 * tbp[20], 1.8 * tbp[19], 1.8 * tbp[18], d[6], d[5]);
  const double all[9] = {d[0], d5, d[1], d[2], d[3], d[4], d[5], d95, d[6]};
  for (std::size_t i = 0; i < 9; ++i) d86[i] = all[i] / 1.8;
}

}  // namespace streamprops
