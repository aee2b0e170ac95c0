// The split of a composition at a given free-water fraction w (the
// package-4 route of the stream property evaluation), by rows: the
// water-free composition is x / (1 - w) with w taken off the water entry,
// the water-free fraction 1 - w; w below 1e-10 counts as none and above
// 0.9999995 as all water, both without scaling; without a water position
// the composition is copied.
#include <gtest/gtest.h>

#include <vector>

#include "streamprops/phasemixprops.h"

namespace {

using Vec = std::vector<double>;

TEST(WaterSplitGiven, Rows) {
  const Vec x{0.2, 0.5, 0.3};  // water third
  struct Row {
    const char* what;
    int32_t fw;
    double w, wout, scale;
  };
  const Row rows[] = {
      {"a quarter free water", 3, 0.25, 0.25, 1.0 / 0.75},
      {"just above 1e-10", 3, 2e-10, 2e-10, 1.0 / (1.0 - 2e-10)},
      {"below 1e-10: none", 3, 5e-11, 0.0, 1.0},
      {"above 0.9999995: all water", 3, 0.9999996, 1.0, 1.0},
      {"just below 0.9999995", 3, 0.9999994, 0.9999994, 1.0 / (1.0 - 0.9999994)},
      {"no water position", 0, 0.25, 0.0, 1.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Vec xd(3, -7.0);
    double dry = -7.0, w = r.w;
    streamprops::WATERSPLITGIVEN(r.fw, x, xd, dry, w, 3);
    EXPECT_EQ(w, r.wout);
    EXPECT_DOUBLE_EQ(dry, 1.0 - r.wout);
    for (std::size_t i = 0; i < 3; ++i) {
      const double want = r.fw == 3 && i == 2 ? r.scale * (x[i] - r.wout) : r.scale * x[i];
      EXPECT_NEAR(xd[i], want, 1e-12 * r.scale) << i;
    }
  }
}

}  // namespace
