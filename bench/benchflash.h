// Benchmark support: the arguments of a T-P flash over vectors of their own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "isoflash/tpflash.h"

namespace benchflash {

// A flash of the feed z at t and p from the compositions x and y, with the
// K-values and their stores at 1, the components' critical temperatures
// tc, every component flagged, vapour and liquid records of one 0 and the
// flash's messages to unit 61.
struct FlashArgs {
  std::vector<double> z, x, y, tc, k = std::vector<double>(z.size(), 1.0), xs = k, ys = k, xk = k, vr{0.0}, lr{0.0};
  std::vector<int32_t> flags = std::vector<int32_t>(z.size(), 1);
  isoflash::TpFlashArgs a;
  FlashArgs(std::vector<double> feed, std::vector<double> x0, std::vector<double> y0, std::vector<double> tcs, double t,
            double p)
      : z(std::move(feed)), x(std::move(x0)), y(std::move(y0)), tc(std::move(tcs)) {
    a.unit = 61;
    a.ncomp = a.nflash = static_cast<int32_t>(z.size());
    a.flags = flags;
    a.z = z;
    a.x = x;
    a.y = y;
    a.k = k;
    a.xstor = xs;
    a.ystor = ys;
    a.xkstor = xk;
    a.t = t;
    a.p = p;
    a.trate = 1.0;
    a.vaprec = vr;
    a.liqrec = lr;
    a.tc = tc;
  }
  FlashArgs(const FlashArgs&) = delete;
  FlashArgs& operator=(const FlashArgs&) = delete;
};

}  // namespace benchflash
