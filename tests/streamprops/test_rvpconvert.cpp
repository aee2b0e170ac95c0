// The Reid vapour pressure correlations: the joins of their pieces, the
// slope weights and the bad input. Values written out from the
// correlation's own pieces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "streamprops/rvpconvert.h"

namespace {

using streamprops::RVPCONVERT;

double kpa(double psia) { return psia / 0.1450373; }
double rvp(int32_t method, double slope, double psia) {
  double r = 0.0;
  RVPCONVERT(method, 1, slope, kpa(psia), r);
  return r;
}

// The method-1 polynomial R(p) and the method-2 polynomial, written out.
double r1(double p) {
  return 0.35888 + p * (0.64493 + p * (0.0935555 + p * (-0.011828 + p * (0.00063998 - 1.245e-5 * p))));
}

TEST(RvpConvert, PiecesJoinAndSlopeWeights) {
  const struct {
    int32_t method;
    double slope, p, want, tol;
  } cases[] = {
      {1, 2.0, 0.4, 0.2, 1e-12},        // 0.5 p
      {1, 2.0, 0.4 + 1e-9, 0.2, 1e-8},  // p - 0.25 (1.2 - p), joined
      {1, 0.0, 1.5, 1.5, 1e-12},        // p for every slope
      {1, 3.0, 1.5, 1.5, 1e-12},
      {1, 4.0, 1.5 + 1e-9, 1.5, 1e-6},  // R(1.5) = 1.5 joins the polynomial
      {1, 0.0, 10.0, 10.0, 1e-12},      // slope 0: p
      {1, 4.0, 10.0, r1(10.0), 1e-12},  // slope 4: R alone
      {1, 4.0, 20.0, 18.6125, 1e-9},    // the linear piece at its start
      {1, 4.0, 20.0 - 1e-9, 18.61248, 1e-5},
      {1, 1.0, 10.0, 0.6 * 10.0 + 0.4 * r1(10.0), 1e-12},  // f = 3/5
      {2, 0.0, 30.0, 17.35974, 1e-9},
      {2, 0.0, 30.0 - 1e-9, 17.35974, 1e-5},
      {2, 0.0, 40.0, 17.35974 + 0.29149 * 10.0, 1e-9},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(rvp(c.method, c.slope, c.p), c.want, c.tol) << c.method << " " << c.slope << " " << c.p;
  EXPECT_NEAR(r1(1.5), 1.5, 2e-5);
}

// Input that leaves no Reid vapour pressure answers the missing marker,
// never a NaN or an infinity: no pressure, and a slope weight that divides
// by zero or is NaN.
TEST(RvpConvert, NoPressureIsMissing) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const struct {
    int32_t method;
    double slope, tvp;
  } cases[] = {
      {1, 1.0, 0.0}, {1, 1.0, -5.0}, {1, 1.0, nan}, {2, 1.0, nan}, {1, 1.0, inf}, {2, 1.0, inf},
      {1, -4.0, kpa(10.0)}, {1, -4.0, kpa(25.0)}, {1, nan, kpa(10.0)},
  };
  for (const auto& c : cases) {
    double r = 0.0;
    RVPCONVERT(c.method, 1, c.slope, c.tvp, r);
    EXPECT_EQ(r, -1.5e35) << c.method << " " << c.slope << " " << c.tvp;
  }
  // Below 1.5 psia the slope has no part in the answer.
  EXPECT_NEAR(rvp(1, -4.0, 1.0), 1.0 - 0.25 * 0.2, 1e-12);
  const std::array<double, 1> c{4.0};
  EXPECT_EQ(streamprops::POLYVAL(c, 9.0), 4.0);
}

}  // namespace
