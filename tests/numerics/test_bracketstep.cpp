// The bracketed root-search step that the corresponding-states volume search
// iterates: the bracket keeps the sign change, each estimate lies strictly
// inside and apart from the old middle point, and the search converges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numerics/bracketstep.h"
#include "simdb/flashtol.h"

TEST(BracketStep, KeepsTheSignChangeAndConverges) {
  simdb::FLASHTOLINIT();
  const std::function<double(double)> fs[] = {[](double x) { return x * x * x - 2.0; },
                                              [](double x) { return std::exp(x) - 5.0; },
                                              [](double x) { return 1.0 - 1.0 / (x * x); },
                                              [](double x) { return std::tanh(20.0 * (x - 1.3)); }};
  const double roots[] = {std::cbrt(2.0), std::log(5.0), 1.0, 1.3};
  for (int k = 0; k < 4; ++k) {
    const auto& f = fs[k];
    double a = 0.2, b = 3.0, x = 0.5 * (a + b), fa = f(a), fb = f(b), fx = f(x);
    int steps = 0;
    while (std::fabs(b - a) > 1e-12 * std::fabs(x) && std::fabs(fx) > 1e-14 && steps < 200) {
      const double old = x;
      numerics::BRACKETSTEP(a, x, b, fa, fx, fb);
      ASSERT_GT(x, a) << k;
      ASSERT_LT(x, b) << k;
      ASSERT_NE(x, old) << k;
      ASSERT_LT(fa * fb, 0.0) << k;  // the ends still bracket the root
      fx = f(x);
      ++steps;
    }
    EXPECT_NEAR(x, roots[k], 1e-9) << k;
    EXPECT_LT(steps, 60) << k;
  }
}

TEST(BracketStep, FlatResidualFallsBackToTheMidpoint) {
  // No usable slope (equal residuals on the left): the estimate is the midpoint of the interval holding the
  // sign change, and the outer point without it takes over the old middle point.
  simdb::FLASHTOLINIT();
  double x1 = 0.0, x2 = 1.0, x3 = 2.0, e1 = -1.0, e2 = -1.0, e3 = 1.0;
  numerics::BRACKETSTEP(x1, x2, x3, e1, e2, e3);
  EXPECT_EQ(x1, 1.0);
  EXPECT_EQ(e1, -1.0);
  EXPECT_GT(x2, 1.0);
  EXPECT_LT(x2, 2.0);
}
