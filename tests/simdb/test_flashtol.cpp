// The flash tolerances set at every open, against the table of values the
// flash algorithms are written for.
#include "simdb/flashtol.h"

#include <gtest/gtest.h>

namespace {

using namespace simdb;

TEST(FlashTolerances, ValuesStepLimitsAndSmallThreshold) {
  const double table[kFlashTolCount] = {5e-7,   0.9999995, 1e-5,  1e-3,  1e-3,     1e-5,   1e-5, 5e-7,
                                        0.9999995, 0.999999, 0.999995, 1e-10, 1e10, 1e-6, 0.999999, 0.9999,
                                        1e-3,   1e-6,      1e-6,  1e-6,  1e-6,     5e-7,   1e-6, 1e-30,
                                        1e30,   0.01,      1e-3,  2e-5,  1e-5,     1e-10};
  FLASHTOL = FlashTol{};
  FLASLSTEP = FlasLStep{};
  FLSMALL = 0.0;
  FLASHTOLINIT();
  for (int k = 1; k <= kFlashTolCount; ++k) EXPECT_EQ(flashtol(k), table[k - 1]) << "tolerance " << k;
  EXPECT_EQ(FLSMALL, 1e-12);
  EXPECT_EQ(FLASLSTEP.first, 1e-3);
  EXPECT_EQ(FLASLSTEP.second, 5e-5);
  EXPECT_DOUBLE_EQ(FLASLSTEP.firstcopy, 9e-4);
  EXPECT_DOUBLE_EQ(FLASLSTEP.secondcopy, 1e-5);
}

}  // namespace
