// The cubic-equation solver and the natural spline against closed forms:
// the roots of (x - 1)(x - 2)(x - 3) under the choices of the first root that swap,
// the single real root of x^3 + x + 1, and the spline of y = x^2.
#include <gtest/gtest.h>

#include <cstdint>

#include "numerics/cubicroots.h"
#include "numerics/splinecoef.h"

TEST(Numerics, CubicRootsOfTheTextbookCases) {
  // (x - 1)(x - 2)(x - 3) = x^3 - 6 x^2 + 11 x - 6.
  struct Case {
    int mode;
    double start;
    int newton;
    double want;
  };
  for (const Case& c : {Case{1, 0, 0, 3.0}, Case{2, 0, 0, 1.0}, Case{-5, 0, 0, 1.0}, Case{-3, 0, 0, 1.0},
                        Case{-4, 0, 0, 3.0},
                        Case{1, 2.2, 1, 3.0}, Case{-3, 2.9, 1, 1.0}}) {
    double x1 = c.start, x2 = 0, x3 = 0;
    int32_t n = 0;
    numerics::CUBICROOTS(c.mode, -6.0, 11.0, -6.0, x1, x2, x3, n, c.newton, 0.5, 1e-12);
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(x1, c.want, 1e-9) << c.mode << " " << c.newton;
    EXPECT_NEAR(x1 + x2 + x3, 6.0, 1e-9);
  }
  double x1 = 0, x2 = 0, x3 = 0;
  int32_t n = 0;
  numerics::CUBICROOTS(1, 0.0, 1.0, 1.0, x1, x2, x3, n, 0, 0.5, 1e-12);  // x^3 + x + 1
  EXPECT_EQ(n, 1);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(x2, x3);
  EXPECT_NEAR(x1 * x1 * x1 + x1 + 1.0, 0.0, 1e-14);
}

TEST(Numerics, NaturalSplineOfASquare) {
  // y = x^2 at 0, 1, 2, 3: M = 0, 2.4, 2.4, 0 and 0.35 at x = 0.5.
  const double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 4, 9};
  double m[4], ye[4], de[4], d2e[4];
  const double xe[4] = {-1.0, 0.5, 1.5, 4.0};
  numerics::SPLINECOEF(x, y, m, xe, ye, de, d2e, 0, 2);
  EXPECT_NEAR(m[1], 2.4, 1e-14);
  EXPECT_NEAR(m[2], 2.4, 1e-14);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[3], 0.0);
  EXPECT_NEAR(ye[1], 0.35, 1e-14);
  EXPECT_EQ(ye[0], 0.0);
  EXPECT_EQ(ye[3], 9.0);
  EXPECT_EQ(de[0], 0.0);
  EXPECT_EQ(d2e[3], 0.0);
  EXPECT_NEAR(d2e[2], 2.4, 1e-14);
}

TEST(Numerics, NaturalSplineThroughThreePoints) {
  // y = x^2 at 0, 1, 2: the natural spline has M = 0, 3, 0 (6 (3 - 1) / (2 (1 + 1))),
  // so y(0.5) = 0.5 (1 + 3/6 (0.25 - 1)) = 0.3125, not the chord's 0.5.
  const double x[3] = {0, 1, 2}, y[3] = {0, 1, 4};
  double m[3], ye[3], de[3], d2e[3];
  const double xe[3] = {0.5, 1.0, 1.5};
  numerics::SPLINECOEF(x, y, m, xe, ye, de, d2e, 0, 2);
  EXPECT_NEAR(m[1], 3.0, 1e-14);
  EXPECT_NEAR(ye[0], 0.3125, 1e-14);
  EXPECT_NEAR(ye[1], 1.0, 1e-14);
  EXPECT_NEAR(d2e[1], 3.0, 1e-14);
}
