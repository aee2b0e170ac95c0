// SDTBPCONV: eight-point simulated-distillation and TBP curves into each
// other by power laws of the interval differences in F.
#include <algorithm>
#include <array>
#include <cmath>

#include "access/uomconvert.h"
#include "streamprops/tbpd86.h"

namespace streamprops {

namespace {

// Interval TBP difference = a (simulated-distillation difference)^b;
// lo and hi the points of the interval, from 0 (5 %).
struct Interval {
  int lo, hi;
  double a, b;
};
constexpr Interval kIntervals[] = {{6, 7, 0.02172, 1.9733}, {5, 6, 0.97476, 0.8723}, {4, 5, 0.31531, 1.2938},
                                   {3, 4, 0.19861, 1.3975}, {2, 3, 0.05342, 1.6988}, {1, 2, 0.011903, 2.0253},
                                   {0, 1, 0.15779, 1.4296}};
constexpr int32_t kUnitFahrenheit = 12;

}  // namespace

void SDTBPCONV(int32_t mode, std::span<double, 8> sd, std::span<double, 8> tbp) {
  if (mode != 0 && mode != 1) return;
  double f = 1.0, o = 0.0;
  accessif::UOMFACTOR(1, 1, kUnitFahrenheit, f, o);
  std::span<double, 8> from = mode == 1 ? tbp : sd;
  std::span<double, 8> to = mode == 1 ? sd : tbp;
  std::array<double, 8> src{}, dst{};
  for (std::size_t i = 0; i < 8; ++i) src[i] = f * from[i] + o;
  auto diff = [&](const Interval& v) {
    const double d = src[static_cast<std::size_t>(v.hi)] - src[static_cast<std::size_t>(v.lo)];
    // A falling interval has no rise (a power of a negative difference has no value).
    return mode == 1 ? std::pow(std::max(d / v.a, 2e-35), 1.0 / v.b) : v.a * std::pow(std::max(d, 0.0), v.b);
  };
  dst[3] = src[3];
  for (int lo = 2; lo >= 0; --lo) dst[static_cast<std::size_t>(lo)] = dst[static_cast<std::size_t>(lo + 1)] - diff(kIntervals[6 - lo]);
  for (int hi = 4; hi <= 7; ++hi) dst[static_cast<std::size_t>(hi)] = dst[static_cast<std::size_t>(hi - 1)] + diff(kIntervals[7 - hi]);
  for (std::size_t i = 0; i < 8; ++i) to[i] = (dst[i] - o) / f;
}

}  // namespace streamprops
