// The TBP-to-D86 correlations, the seven-point D86-TBP conversion and the
// interpolation routines on tables: published worked examples and the
// correlations' own equations written out here with their published
// constants.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "streamprops/curveinterp.h"
#include "streamprops/splineeval.h"
#include "streamprops/tbpd86.h"

namespace {

using namespace streamprops;

double ktof(double k) { return 1.8 * k - 459.67; }
double ftok(double f) { return (f + 459.67) / 1.8; }
double ctok(double c) { return c + 273.15; }

// A 21-point curve with the given values (K) at points 1, 3, 7, 11, 15, 19,
// 20 (0, 10, 30, 50, 70, 90, 95 %) and straight lines between them.
std::array<double, 21> curve7(const std::array<double, 7>& v, double t100) {
  const int pts[7] = {1, 3, 7, 11, 15, 19, 20};
  std::array<double, 21> c{};
  for (int i = 0; i < 7; ++i) c[pts[i] - 1] = v[i];
  c[1] = (c[0] + c[2]) / 2;
  for (int seg = 2; seg < 6; ++seg)
    for (int p = pts[seg] + 1; p < pts[seg + 1]; ++p)
      c[p - 1] = c[pts[seg] - 1] + (c[pts[seg + 1] - 1] - c[pts[seg] - 1]) * (p - pts[seg]) / (pts[seg + 1] - pts[seg]);
  c[20] = t100;
  return c;
}

// The power-law method's published worked example (M. R. Riazi, T. E.
// Daubert, Hydrocarbon Processing 65(9), 1986; API Technical Data Book,
// 1987, Procedure 3A1.1, Example): D86 (C) 36.5, 54.0, 77.0, 101.5, 131.0,
// 171.0, 186.5 at 0, 10, 30, 50, 70, 90, 95 % gives TBP (C) 14.1, 33.3,
// 68.9, 101.6, 135.2, 180.5, 194.1. The method is the inverse of that
// example's formula, so the published TBP must give back the D86 values
// within the example's rounding.
TEST(TbpD86, PowerLawReproducesThePublishedExample) {
  const std::array<double, 7> tbpc{14.1, 33.3, 68.9, 101.6, 135.2, 180.5, 194.1};
  const std::array<double, 7> d86c{36.5, 54.0, 77.0, 101.5, 131.0, 171.0, 186.5};
  std::array<double, 7> tbp{};
  for (int i = 0; i < 7; ++i) tbp[i] = ctok(tbpc[i]);
  const auto c = curve7(tbp, ctok(200.0));
  std::array<double, 9> d86{};
  TBPD86PWR(c, d86);
  const int at[7] = {0, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(d86[at[i]], ctok(d86c[i]), 0.2) << i;
  // 5 % and 100 % on the straight lines through their neighbours, weighted
  // by where the TBP points lie.
  EXPECT_NEAR(d86[1], d86[0] + (c[1] - c[0]) / (c[2] - c[0]) * (d86[2] - d86[0]), 1e-9);
  EXPECT_NEAR(d86[8], d86[6] + (c[20] - c[18]) / (c[19] - c[18]) * (d86[7] - d86[6]), 1e-9);
}

// Equal TBP values at 0 and 10 % put the 5 % D86 point on the 10 % point
// (method 2) or on the 0 % point (methods 1, 3 and 6).
TEST(TbpD86, FlatFrontPlacesTheFivePercentPoint) {
  auto c = curve7({400, 400, 430, 460, 490, 520, 530}, 545);
  c[1] = 400;
  std::array<double, 9> d{};
  TBPD86PWR(c, d);
  EXPECT_EQ(d[1], d[2]);
  for (auto f : {TBPD86POLY, TBPD86SAT, TBPD86INT}) {
    f(c, d);
    EXPECT_EQ(d[1], d[0]);
  }
}

// Method 1 at 50 % points up to 400 F uses its first piece (at 400 F
// D50 = 0.971185 x 400 + 11.526 = 400.0 F), here at 390 F.
TEST(TbpD86, PolynomialFiftyPercentPoint) {
  const double t = ftok(390.0);
  auto c = curve7({t - 60, t - 40, t - 20, t, t + 20, t + 40, t + 50}, t + 60);
  std::array<double, 9> d{};
  TBPD86POLY(c, d);
  EXPECT_NEAR(ktof(d[4]), 0.971185 * 390 + 11.526, 1e-9);
  // The 50-30 interval of 20 K (36 F) takes its first piece.
  EXPECT_NEAR(ktof(d[4]) - ktof(d[3]), 0.0033557 * 36.0 * 36.0 + 0.49098 * 36.0 - 0.0464, 1e-9);
}

// Method 3 on a curve whose 50 % point is 450 F plus the difference g(450)
// of the correlation converges at its start: D50 = 450 F.
TEST(TbpD86, SaturatingFiftyPercentPointAtTheStart) {
  const double u = (450.0 - 900.0) / (200.0 - 900.0);
  const double e = std::exp(-1.32939 * std::pow(u, 1.12663));
  const double g = 120.0 - 120.0 * (1 - e) / (1 - 0.657521 * e) * (1 - 0.657521 * std::exp(-1.32939)) /
                               (1 - std::exp(-1.32939));
  const double t = ftok(450.0 + g);
  auto c = curve7({t - 60, t - 40, t - 20, t, t + 20, t + 40, t + 50}, t + 60);
  std::array<double, 9> d{};
  TBPD86SAT(c, d);
  EXPECT_NEAR(ktof(d[4]), 450.0, 1e-9);
}

// Without a curve-fit routine the hook leaves nine zeros.
TEST(TbpD86, CurveFitWithoutPackageGivesZeros) {
  auto c = curve7({400, 420, 440, 460, 490, 520, 530}, 545);
  std::array<double, 9> d{};
  d.fill(7.0);
  TBPD86FIT(c, d);
  for (double v : d) EXPECT_EQ(v, 0.0);
}

// D86IP: B = 0.01 keeps the first point (its position B/2 is the 0.5 % of
// the 1 % average); B = 0.05 puts it on the 5 % point; B = 0.02 puts it on
// the line through (0.005, first point) and (0.05, 5 % point) at 0.01.
TEST(TbpD86, InitialPointAdjustment) {
  std::array<double, 21> grid{};
  for (int i = 0; i < 21; ++i) grid[i] = 0.05 * i;
  const auto c = curve7({400, 420, 440, 460, 490, 520, 530}, 545);
  const double d0 = 380.0, d5 = 395.0;
  const struct {
    double b, want;
  } cases[] = {{0.01, d0}, {0.05, d5}, {0.02, d0 + (d5 - d0) * (0.01 - 0.005) / (0.05 - 0.005)}};
  for (const auto& k : cases) {
    std::array<double, 9> d{d0, d5, 410, 430, 450, 480, 510, 520, 530};
    D86IP(k.b, 0.98, grid, c, 0.0, 0.0, 0, 0, d);
    EXPECT_NEAR(d[0], k.want, 1e-12) << k.b;
    EXPECT_EQ(d[1], d5);
  }
}

// The interval constants of the D86-TBP conversion (T. E. Daubert,
// Hydrocarbon Processing 73(9), 1994; API Technical Data Book, Procedure
// 3A1.1): TBP50 (F) = 0.8718 D86_50 (F)^1.0258 and interval TBP difference
// = A (D86 difference)^B, from 100-90 down to 10-0.
TEST(D86TbpConv, PublishedConstantsAndExactRoundTrip) {
  const double a[6] = {0.11798, 3.0419, 2.5282, 3.0305, 4.9004, 7.4012};
  const double b[6] = {1.6606, 0.75497, 0.82002, 0.80076, 0.71644, 0.60244};
  // Kerosene D86 (C) at 0, 10, 30, 50, 70, 90, 100 %.
  const double d86c[7] = {165.6, 176.7, 193.3, 206.7, 222.8, 242.8, 260.0};
  std::array<double, 7> d86{}, tbp{};
  for (int i = 0; i < 7; ++i) d86[i] = 1.8 * ctok(d86c[i]);
  D86TBPCONV(0, d86, tbp);
  auto f = [&](int i) { return d86[i] - 459.67; };
  EXPECT_NEAR(tbp[3] - 459.67, 0.8718 * std::pow(f(3), 1.0258), 1e-9);
  // Interval k (0: 100-90 ... 5: 10-0) joins points 6 - k and 5 - k.
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(tbp[6 - k] - tbp[5 - k], a[k] * std::pow(d86[6 - k] - d86[5 - k], b[k]), 1e-9) << k;
  std::array<double, 7> back{};
  D86TBPCONV(1, back, tbp);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(back[i], d86[i], 1e-9) << i;
  // A falling TBP interval gives a near-zero rise, never a fall; mode 2 does nothing.
  std::array<double, 7> fall = tbp;
  fall[6] = fall[5] - 5.0;
  D86TBPCONV(1, back, fall);
  EXPECT_GE(back[6], back[5]);
  EXPECT_LT(back[6] - back[5], 1e-12);
  std::array<double, 7> same = back;
  D86TBPCONV(2, back, tbp);
  EXPECT_EQ(back, same);
}

// CURVEINTERP on tables of points: one point gives the line through the
// origin (its ordinate when it lies at abscissa 0); two points the line
// through them; three points the parabola through them.
TEST(CurveInterp, TablesOfOneTwoAndThreePoints) {
  const struct {
    std::vector<double> x, y;
    double q, want;
  } cases[] = {
      {{2.0}, {10.0}, 3.0, 15.0},                         // y1 q / x1
      {{0.0}, {10.0}, 3.0, 10.0},                         // no line through the origin
      {{1.0, 3.0}, {1.0, 5.0}, 2.5, 4.0},                 // straight line
      {{1.0, 2.0, 4.0}, {1.0, 4.0, 16.0}, 3.0, 9.0},      // y = x^2
      {{1.0, 2.0, 4.0, 5.0}, {1.0, 4.0, 16.0, 25.0}, 6.0, 36.0},  // beyond the table: last three points
      {{1.0, 2.0, 3.0, 4.0}, {1.0, 5.0, 5.0, 9.0}, 2.5, 5.0},     // a flat interval: the line along it
  };
  for (const auto& c : cases) {
    std::array<double, 3> coef{};
    int32_t last = 0;
    double y = 0.0;
    CURVEINTERP(c.x, c.y, c.q, y, coef, last);
    EXPECT_NEAR(y, c.want, 1e-12) << c.x.size() << " " << c.q;
  }
  // An empty table is no curve, for both interpolations.
  std::array<double, 3> coef{};
  int32_t last = 0;
  double y = 0.0, d1 = 0.0, d2 = 0.0;
  CURVEINTERP({}, {}, 1.0, y, coef, last);
  EXPECT_EQ(y, -1.5e35);
  y = 0.0;
  SPLINEEVAL({}, {}, {}, 1.0, y, d1, d2, 0, 0);
  EXPECT_EQ(y, -1.5e35);
}

// The shape check: the parabola through (0, 0), (1, 10), (2, 12) peaks at
// 1.75 between the middle point and the query 1.9, so it fails; the cubic
// y = a x^3 + b x through the points (a = -2, b = 12) has its extremum at
// sqrt(2) < 1.9, so the fit becomes the line through points 2 and 3.
// Without the check the parabola answers.
TEST(CurveInterp, ShapeCheckReplacesAFoldingFit) {
  const std::vector<double> x{0.0, 1.0, 2.0}, y{0.0, 10.0, 12.0};
  std::array<double, 3> coef{};
  int32_t last = 0;
  double v = 100000.0;
  CURVEINTERP(x, y, 1.9, v, coef, last);
  EXPECT_NEAR(v, 10.0 + 2.0 * 0.9, 1e-12);
  EXPECT_EQ(CURVEFORM.form, 3);
  last = 0;
  v = 0.0;
  CURVEINTERP(x, y, 1.9, v, coef, last);
  EXPECT_NEAR(v, -4.0 * 1.9 * 1.9 + 14.0 * 1.9, 1e-12);  // the parabola -4 x^2 + 14 x
  EXPECT_EQ(CURVEFORM.form, 2);
  // The same three points below their middle abscissa reuse the fit.
  coef = {0.0, 1.0, 0.0};
  CURVEINTERP(x, y, 0.5, v, coef, last);
  EXPECT_EQ(v, 0.5);
}

// SPLINEEVAL: the natural spline through points of a straight line is that
// line (second derivatives 0); outside the table it clamps to the end
// ordinates with a zero first derivative under option 1 and leaves the
// derivatives alone under option 2; reuse 1 takes the second derivatives
// as given.
TEST(SplineEval, LineClampsAndReuse) {
  const std::vector<double> x{1, 5, 10, 20, 30}, y{3, 11, 21, 41, 61};  // y = 2 x + 1
  std::vector<double> m(5, 7.0);
  double v = 0, d1 = 0, d2 = 0;
  SPLINEEVAL(x, y, m, 12.5, v, d1, d2, 0, 2);
  EXPECT_NEAR(v, 26.0, 1e-12);
  EXPECT_NEAR(d1, 2.0, 1e-12);
  EXPECT_NEAR(d2, 0.0, 1e-12);
  for (double mi : m) EXPECT_NEAR(mi, 0.0, 1e-12);
  const struct {
    double q, want;
    int deriv;
    double d1;
  } outside[] = {{0.5, 3.0, 1, 0.0}, {31.0, 61.0, 1, 0.0}, {0.5, 3.0, 2, 9.0}};
  for (const auto& c : outside) {
    d1 = 9.0;
    SPLINEEVAL(x, y, m, c.q, v, d1, d2, 0, c.deriv);
    EXPECT_EQ(v, c.want);
    EXPECT_EQ(d1, c.d1);
  }
  // Given second derivatives M: inside [x1, x2] the cubic term of M2 at the middle.
  std::vector<double> mm{0, 6, 0, 0, 0};
  SPLINEEVAL(x, y, mm, 3.0, v, d1, d2, 1, 0);
  EXPECT_NEAR(v, 7.0 + 0.5 * (6.0 / 6.0 * (4.0 - 16.0)), 1e-12);
}

}  // namespace
