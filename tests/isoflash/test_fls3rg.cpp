// The three-phase region code: the clamped and normalised fractions and the
// code of each case, worked out by hand from the rules.
#include <gtest/gtest.h>

#include "isoflash/fls3rg.h"

namespace {

TEST(Fls3rg, TableOfCases) {
  struct Case {
    double y, x, z;     // in: THETAY, THETAX, THETAZ
    double ny, nx, nz;  // out: clamped into [0, 1] and divided by their sum
    int32_t code;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 5},             // nothing: no normalisation, liquid 1
      {-1.0, -2.0, -0.5, 0.0, 0.0, 0.0, 5},          // all negative: clamped to zero
      {0.5, 0.5, 0.0, 0.5, 0.5, 0.0, 2},             // vapour and liquid 1
      {0.5, 0.0, 0.5, 0.5, 0.0, 0.5, 4},             // vapour and liquid 2
      {0.0, 0.3, 0.7, 0.0, 0.3, 0.7, 6},             // two liquids
      {0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 7},             // liquid 2 only
      {1.2, -0.1, 0.2, 1 / 1.2, 0.0, 0.2 / 1.2, 4},  // clamped to 1, 0, 0.2 and divided by 1.2
      {1.0, 0.5, 0.5, 0.5, 0.25, 0.25, 3},           // summing to 2: halved, three phases
      {0.2, 0.3, 0.5, 0.2, 0.3, 0.5, 3},
      {1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1},             // vapour only
      {0.01, 0.99, 0.0, 0.01, 0.99, 0.0, 2},
      // A vapour trace beside a liquid fraction of exactly 1 (1 + 1e-20 is 1):
      // the liquid is present, never "vapour only".
      {1e-20, 1.0, 0.0, 1e-20, 1.0, 0.0, 2},
      {1e-20, 0.0, 1.0, 1e-20, 0.0, 1.0, 4},
  };
  for (const Case& c : cases) {
    double y = c.y, x = c.x, z = c.z;
    int32_t code = 0;
    isoflash::FLS3RG(6, 0, x, y, z, code);
    EXPECT_EQ(code, c.code) << c.y << " " << c.x << " " << c.z;
    EXPECT_DOUBLE_EQ(y, c.ny);
    EXPECT_DOUBLE_EQ(x, c.nx);
    EXPECT_DOUBLE_EQ(z, c.nz);
  }
}

}  // namespace
