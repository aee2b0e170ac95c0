// The points of a distillation curve that hold: walking out from the 50 %
// point, a point that falls towards it is missing, and every other point
// stands with its value.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "streamprops/curvehold.h"

namespace {

constexpr double M = -1.5e35;  // missing
constexpr std::size_t kAnchor = 6;  // 0, 5, 10, 20, 30, 40, 50, ... per cent: the 50 % point

using Curve = std::array<double, 13>;

TEST(CurveHold, OnlyPointsThatFallTowardsTheFiftyPercentPointAreMissing) {
  const struct Case {
    const char* what;
    Curve in, out;
    bool fell;
  } cases[] = {
      {"rising: unchanged",
       {300, 302, 305, 310, 316, 323, 331, 340, 350, 361, 373, 380, 390},
       {300, 302, 305, 310, 316, 323, 331, 340, 350, 361, 373, 380, 390}, false},
      {"one point above the middle falls: it alone is missing",
       {300, 302, 305, 310, 316, 323, 331, 329, 350, 361, 373, 380, 390},
       {300, 302, 305, 310, 316, 323, 331, M, 350, 361, 373, 380, 390}, true},
      {"one point below the middle rises above its neighbour: it alone is missing",
       {300, 302, 305, 318, 316, 323, 331, 340, 350, 361, 373, 380, 390},
       {300, 302, 305, M, 316, 323, 331, 340, 350, 361, 373, 380, 390}, true},
      // A light stream's D86 laws: the 10 % point above the 30 % point.
      // The middle and what rises from it stand; the early points that lie
      // above the 20 % point are missing, the 0 % point below it stands.
      {"high early points",
       {290, 299, 301, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301},
       {290, M, M, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301}, true},
      // The end falls back below the 90 % point: 95 % and 100 % missing
      // while they lie below it.
      {"falling end",
       {300, 302, 305, 310, 316, 323, 331, 340, 350, 361, 373, 370, 375},
       {300, 302, 305, 310, 316, 323, 331, 340, 350, 361, 373, M, 375}, true},
      // Rounding of a flat stretch: a point a relative 1e-7 below its kept
      // neighbour takes that neighbour's value.
      {"flat stretch",
       {300, 300, 300, 310, 316, 323, 331, 331 * (1 - 1e-7), 350, 361, 373, 380, 390},
       {300, 300, 300, 310, 316, 323, 331, 331, 350, 361, 373, 380, 390}, false},
      // The whole curve falls: only the middle stands.
      {"falling throughout",
       {400, 390, 380, 370, 360, 350, 340, 330, 320, 310, 300, 290, 280},
       {M, M, M, M, M, M, 340, M, M, M, M, M, M}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Curve v = c.in;
    EXPECT_EQ(streamprops::CURVEHOLD(v, kAnchor), c.fell);
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k], c.out[k]) << "point " << k + 1;
  }
}

// Whatever the curve, the points that stand never fall, and a point that
// lies between the points standing beside it stands.
TEST(CurveHold, StandingPointsRiseAndBracketedPointsStand) {
  // A zigzag of growing amplitude about a rising line.
  for (int amp = 0; amp <= 12; ++amp) {
    Curve in{};
    for (std::size_t k = 0; k < in.size(); ++k) in[k] = 300.0 + 4.0 * k + amp * ((k % 2 == 0) ? 1.0 : -1.0) * k / 3.0;
    Curve v = in;
    streamprops::CURVEHOLD(v, kAnchor);
    SCOPED_TRACE(amp);
    double high = -1e300;
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (v[k] < -1e35) continue;
      EXPECT_GE(v[k], high) << "point " << k + 1;
      high = v[k];
    }
    EXPECT_EQ(v[kAnchor], in[kAnchor]);
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
      const bool bracketed = v[k - 1] > -1e35 && v[k + 1] > -1e35 && v[k - 1] <= in[k] && in[k] <= v[k + 1];
      if (bracketed) {
        EXPECT_EQ(v[k], in[k]) << "point " << k + 1;
      }
    }
  }
}

}  // namespace
