// The water and steam transport correlations against the IAPWS
// formulations (watertransref.tsv, written once by
// tools/waterref/genwatertrans.py), the extrapolated water viscosity, the
// cube-root rule, the table interpolation, the emulsion factor and the
// water split of a phase.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "propmethods/transport.h"

namespace {

using namespace propmethods;

struct Row {
  bool liquid;
  double t, visc, cond, sten;
};

std::vector<Row> reference() {
  std::vector<Row> rows;
  std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/tests/propmethods/watertransref.tsv");
  EXPECT_TRUE(in.good());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string kind;
    Row r{};
    f >> kind >> r.t >> r.visc >> r.cond;
    r.liquid = kind == "liquid";
    if (r.liquid) f >> r.sten;
    rows.push_back(r);
  }
  return rows;
}

// Relative deviations the fixed correlations keep from IAPWS, measured over
// the table by temperature range (the polynomials were fitted to older
// tables; they drift near the triple point, the critical point and, for
// steam, below the normal boiling point).
double liqtol(char what, double t) {
  switch (what) {
    case 'v': return t <= 523.2 ? 0.025 : t <= 573.2 ? 0.055 : 0.18;
    case 'k': return t <= 283.2 ? 0.035 : 0.025;
    default: return t <= 573.2 ? 0.013 : 0.026;
  }
}
double stmtol(char what, double t) {
  if (t < 373.0) return 0.07;
  return what == 'v' ? 0.02 : 0.027;
}

TEST(WaterTransport, AgreesWithIapws) {
  const std::vector<Row> rows = reference();
  ASSERT_EQ(rows.size(), 20u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    if (r.liquid) {
      EXPECT_NEAR(WATVISC(r.t) / r.visc, 1.0, liqtol('v', r.t));
      EXPECT_NEAR(WATTHCOND(r.t) / r.cond, 1.0, liqtol('k', r.t));
      EXPECT_NEAR(WATSURFTEN(r.t) / r.sten, 1.0, liqtol('s', r.t));
      double v = 0.0, d = 0.0;
      WATVISCX(r.t, v, d);
      EXPECT_NEAR(v, WATVISC(r.t), 1e-12 * v) << "one equation inside the range";
    } else {
      EXPECT_NEAR(STMVISC(r.t) / r.visc, 1.0, stmtol('v', r.t));
      EXPECT_NEAR(STMTHCOND(r.t) / r.cond, 1.0, stmtol('k', r.t));
    }
  }
}

// Outside their ranges the correlations hold the value at the bound.
TEST(WaterTransport, ClampsAtTheBounds) {
  using F = double (*)(double);
  const struct {
    F f;
    double lo, hi;
  } cases[] = {{WATSURFTEN, 223.2, 621.4}, {WATTHCOND, 223.2, 621.4}, {WATVISC, 223.2, 621.4},
               {STMVISC, 223.2, 1273.0},   {STMTHCOND, 223.2, 1273.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.f(100.0), c.f(c.lo));
    EXPECT_EQ(c.f(5000.0), c.f(c.hi));
    EXPECT_NE(c.f(c.hi - 1.0), c.f(c.hi));
  }
  // The polynomial at 0 C is its constant term.
  EXPECT_DOUBLE_EQ(WATSURFTEN(273.15), 0.074705);
  EXPECT_DOUBLE_EQ(STMVISC(273.15), 0.001 * 0.00811504);
}

// Beyond 223.15 and 621.436 K the viscosity continues the value and slope
// it has at the bound (to the rounding of the stored bound values: 0.1 %
// at the cold bound); the derivative is the extrapolation's own.
TEST(WaterTransport, ExtrapolatedViscosityIsSmooth) {
  const auto visc = [](double t) {
    double v = 0.0, d = 0.0;
    WATVISCX(t, v, d);
    return std::pair{v, d};
  };
  for (double tb : {223.15, 621.436}) {
    const auto [vin, din] = visc(tb);
    const auto [vout, dout] = visc(tb + (tb < 300.0 ? -1e-7 : 1e-7));
    EXPECT_NEAR(vout, vin, 1e-3 * vin);
    EXPECT_NEAR(dout, din, 2e-3 * std::abs(din));
  }
  for (double t : {100.0, 200.0, 300.0, 500.0, 700.0, 1000.0}) {
    const double h = 1e-4 * t;
    const double fd = (visc(t + h).first - visc(t - h).first) / (2.0 * h);
    EXPECT_NEAR(visc(t).second, fd, 1e-4 * std::abs(fd)) << t;
  }
  // Very cold: the exponent is held at 60, so the value is finite.
  EXPECT_TRUE(std::isfinite(visc(20.0).first));
}

TEST(LiquidViscosityMix, CubeRootRule) {
  const std::vector<double> one = {1.0}, mu = {2.5e-4};
  EXPECT_NEAR(CUBEROOTMIX(one, mu, 1), 2.5e-4, 1e-6 * 2.5e-4);  // exponent 0.3333333, cubed
  const std::vector<double> x = {0.25, 0.75}, m = {1e-3, 8e-3};
  const double s = 0.25 * std::pow(1e-3, 0.3333333) + 0.75 * std::pow(8e-3, 0.3333333);
  EXPECT_DOUBLE_EQ(CUBEROOTMIX(x, m, 2), s * s * s);
}

TEST(LagrangeInterpolation, LinearQuadraticAndDirections) {
  const std::vector<double> xs = {0.0, 1.0, 2.0, 4.0}, ys = {1.0, 3.0, 9.0, 33.0};  // 2x^2 + 1
  int32_t n = 4;
  EXPECT_DOUBLE_EQ(LAGINTERP(xs, ys, 1.5, 1, n), 6.0);
  EXPECT_NEAR(LAGINTERP(xs, ys, 1.5, 2, n), 2.0 * 1.5 * 1.5 + 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(LAGINTERP(xs, ys, 2.0, 1, n), 9.0);
  EXPECT_DOUBLE_EQ(LAGINTERP(xs, ys, 5.0, 1, n), 45.0);  // last segment extended
  EXPECT_DOUBLE_EQ(LAGINTERP(xs, ys, -1.0, 1, n), -1.0); // first segment extended
  const std::vector<double> dx = {4.0, 2.0, 1.0, 0.0}, dy = {33.0, 9.0, 3.0, 1.0};
  n = -4;
  EXPECT_DOUBLE_EQ(LAGINTERP(dx, dy, 1.5, 1, n), 6.0);
  EXPECT_EQ(n, 4);
  n = 1;
  EXPECT_EQ(LAGINTERP(xs, ys, 3.0, 1, n), 1.0);
  n = 2;
  EXPECT_DOUBLE_EQ(LAGINTERP(xs, ys, 0.5, 3, n), 2.0);
}

// The built-in tables across the inversion point: linear between the
// table's points, the last point at exactly the inversion fraction, the
// water-continuous liquid above it, and the last segment extended when the
// inversion lies beyond the table.
TEST(Emulsion, BuiltInTablesAcrossTheInversionPoint) {
  const struct {
    int32_t variant;
    double at035, at072;
  } cases[] = {{0, (2.95 + 4.1) / 2, 26.5}, {1, (3.0 + 4.35) / 2, 46.5}, {2, (3.2 + 5.1) / 2, 99.0}};
  for (const auto& c : cases) {
    double factor = 0.0;
    int32_t flag = -1, status = -1;
    EMULSIONFAC(0.35, -2e35, factor, c.variant, flag, status);
    EXPECT_NEAR(factor, c.at035, 1e-12);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(status, 0);
    EMULSIONFAC(0.72, -2e35, factor, c.variant, flag, status);
    EXPECT_DOUBLE_EQ(factor, c.at072);
    EXPECT_EQ(flag, 0);
    EMULSIONFAC(0.7200001, -2e35, factor, c.variant, flag, status);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(flag, 1);
    EMULSIONFAC(0.5, 0.45, factor, c.variant, flag, status);
    EXPECT_EQ(flag, 1) << "a lower inversion fraction";
  }
  double factor = 0.0;
  int32_t flag = 0, status = 0;
  EMULSIONFAC(0.79, 0.8, factor, 0, flag, status);
  EXPECT_NEAR(factor, 26.5 + (26.5 - 16.0) / 0.07 * 0.07, 1e-9);
  EXPECT_EQ(flag, 0);
}

TEST(Emulsion, UserTable) {
  const std::vector<double> f = {0.0, 0.5}, r = {1.0, 3.0};
  double factor = 0.0;
  int32_t flag = 0, status = 0;
  EMULSIONTAB(2, f, r, 0.25, 0.6, factor, flag, status);
  EXPECT_DOUBLE_EQ(factor, 2.0);
  EXPECT_EQ(status, 0);
  EMULSIONTAB(2, f, r, 0.65, 0.6, factor, flag, status);
  EXPECT_EQ(flag, 1);
  const std::vector<double> bad = {0.0, -1.0};
  EMULSIONTAB(2, f, bad, 0.4, 0.6, factor, flag, status);
  EXPECT_LE(factor, 0.0);
  EXPECT_EQ(status, 1);
}

// Every water state of the split, with and without added free water; the
// bounds 0.9999995 and 1e-10 belong to state 2.
TEST(WaterSplit, States) {
  const struct {
    std::vector<double> x;
    int32_t fw, sumswitch;
    double added;
    int32_t state;
    double rest, water;
    std::vector<double> xd;
  } cases[] = {
      {{0.2, 0.3, 0.5}, 2, 0, 0.0, kWsMixed, 1.4, 0.6, {0.2 / 0.7, 0.0, 0.5 / 0.7}},
      {{0.0, 0.0, 0.0}, 2, 1, 0.0, kWsEmpty, 0.0, 0.0, {0.0, 0.0, 0.0}},
      {{0.0, 0.0, 0.0}, 2, 1, 0.5, kWsAllWater, 0.0, 0.5, {0.0, 0.0, 0.0}},
      {{0.0, 1.0, 0.0}, 2, 0, 0.0, kWsAllWater, 0.0, 2.0, {0.0, 0.0, 0.0}},
      {{0.5, 0.0, 0.5}, 2, 0, 0.0, kWsNoWater, 2.0, 0.0, {0.5, 0.0, 0.5}},
      {{1.0, 2.0, 1.0}, 0, 1, 0.0, kWsNoFree, 2.0, 0.0, {0.25, 0.5, 0.25}},
      {{1.0, 2.0, 1.0}, 0, 1, 0.7, kWsNoFree, 2.0, 0.0, {0.25, 0.5, 0.25}},
      {{0.5, 0.0, 0.5}, 2, 0, 0.5, kWsMixed, 2.0, 0.5, {0.5, 0.0, 0.5}},
      {{0.5, 0.0, 0.5}, 2, 0, 1e-12, kWsNoWater, 2.0, 0.0, {0.5, 0.0, 0.5}},
      {{0.5, 0.0, 0.5}, 2, 0, 1e7, kWsAllWater, 0.0, 1e7 + 2.0, {0.0, 0.0, 0.0}},
      {{5e-7, 0.9999995, 0.0}, 2, 0, 0.0, kWsMixed, 2.0 * 5e-7, 2.0 * 0.9999995, {1.0, 0.0, 0.0}},
      {{0.5, 1e-10, 0.5}, 2, 0, 0.0, kWsMixed, 2.0 * (1 - 1e-10), 2e-10, {0.5, 0.0, 0.5}},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(k);
    std::vector<double> xd(3, -9.0);
    double rest = -1.0, water = -1.0;
    int32_t state = -1;
    WATERSPLITADD(c.fw, c.sumswitch, c.x, 2.0, c.added, xd, rest, water, state, 3);
    EXPECT_EQ(state, c.state);
    EXPECT_NEAR(rest, c.rest, 1e-12);
    EXPECT_NEAR(water, c.water, 1e-12 * (1.0 + c.water));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(xd[i], c.xd[i], 1e-9) << i;
  }
}

}  // namespace
