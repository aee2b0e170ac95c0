// XPCALC on correlation data sets laid out in core: the component list and
// output positions, the extrapolation beyond the limits on both sides, the
// family bounds, the mass basis, tables, temperature units, the dump, the
// fatal reports; the entropies of XPSVAP and their sums; the caches of
// XPCACHE and PROPREFRESH and the solid enthalpy sums.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcomp.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"
#include "xpfixture.h"

namespace {

using namespace propmethods;
using namespace xptest;
using dbbuild::ComponentDesc;
using dbbuild::CorrSet;

// Seven components; what the forms read of them: molecular weight, boiling
// point, critical temperature and pressure.
std::vector<ComponentDesc> comps() {
  std::vector<ComponentDesc> c(7);
  for (std::size_t i = 0; i < c.size(); ++i) {
    c[i].id = "C" + std::to_string(i + 1);
    c[i].mw = 10.0 * static_cast<double>(i + 1);
    c[i].tb = 200.0 + 10.0 * static_cast<double>(i);
    c[i].tc = 400.0 + 20.0 * static_cast<double>(i);
    c[i].pc = 4000.0;
  }
  return c;
}

struct Out {
  std::vector<double> v, d;
  explicit Out(std::size_t n, double fill = -9.0) : v(n, fill), d(n, fill) {}
};

Out calc(int32_t type, int32_t ncomps, int32_t iconly, int32_t ifdrv, int32_t iextrp, double t, std::size_t n = 0) {
  Out o(n == 0 ? static_cast<std::size_t>(ncomps) : n);
  XPCALC(type, 1, ncomps, iconly, ifdrv, iextrp, t, 101.325, o.v, o.d);
  return o;
}

class XpCalc : public XpTest {
 protected:
  void SetUp() override {
    XpTest::SetUp();
    components(comps());
  }
};

// A linear entry y = 1 + 2 T for components 2, 5 and 7, and one without a
// correlation (component 3).
CorrSet lines(int32_t type = 1221) {
  CorrSet s;
  s.type = type;
  for (int32_t c : {2, 5, 7}) s.entries.push_back(entry(c, 1, {1.0 * c, 2.0}, 100.0, 500.0));
  s.entries.push_back(entry(3, 0, {}));
  return s;
}

TEST_F(XpCalc, ComponentsGoToTheirPositionsOrTheOneAskedFor) {
  incore(lines(), comps());
  Out all = calc(1221, 5, 0, 1, 0, 300.0);
  EXPECT_EQ(all.v, (std::vector<double>{0.0, 602.0, 0.0, 0.0, 605.0}));  // 7 lies outside NCOMPS = 5
  EXPECT_EQ(all.d, (std::vector<double>{0.0, 2.0, 0.0, 0.0, 2.0}));

  Out one = calc(1221, 1, 5, 1, 0, 300.0);  // component 5 alone, in position 1
  EXPECT_EQ(one.v[0], 605.0);
  Out none = calc(1221, 1, 4, 1, 0, 300.0);  // not in the list: 0
  EXPECT_EQ(none.v[0], 0.0);
  Out wide = calc(1221, 7, 5, 1, 0, 300.0);  // NCOMPS not 1: ICONLY ignored
  EXPECT_EQ(wide.v[6], 607.0);
  EXPECT_EQ(wide.v[1], 602.0);

  // Without derivatives both vectors are cleared and the derivatives stay 0.
  Out nod = calc(1221, 5, 0, 0, 0, 300.0);
  EXPECT_EQ(nod.d, std::vector<double>(5, 0.0));
  EXPECT_EQ(nod.v[1], 602.0);
}

TEST_F(XpCalc, ExtrapolationOnBothSidesAndAtTheBounds) {
  // Linear, from the stored value and derivative at the nearer bound.
  CorrSet s;
  s.type = 1221;
  s.entries.push_back(entry(1, 1, {0.0, 0.0, 0.01}, 200.0, 400.0));  // y = 0.01 T^2
  incore(s, comps());
  const auto at = [](double t) { return calc(1221, 1, 1, 1, 0, t); };
  EXPECT_DOUBLE_EQ(at(400.0).v[0], 1600.0);
  EXPECT_DOUBLE_EQ(at(500.0).v[0], 1600.0 + 8.0 * 100.0);
  EXPECT_DOUBLE_EQ(at(500.0).d[0], 8.0);
  EXPECT_DOUBLE_EQ(at(200.0).v[0], 400.0);
  EXPECT_DOUBLE_EQ(at(150.0).v[0], 400.0 - 4.0 * 50.0);
  EXPECT_DOUBLE_EQ(at(150.0).d[0], 4.0);

  // Logarithmic for the vapour pressure: ln y linear in 1/T with the
  // bound's slope, and the family's bounds 1e-10 and 1e8.
  CorrSet p;
  p.type = 1001;
  p.entries.push_back(entry(1, 20, {15.0, -3000.0}, 200.0, 400.0));  // ln y = 15 - 3000 / T
  incore(p, comps());
  const double yb = std::exp(15.0 - 3000.0 / 200.0), dyb = yb * 3000.0 / (200.0 * 200.0);
  Out below = calc(1001, 1, 1, 1, 0, 150.0);
  const double z = std::log(yb) - (200.0 / 150.0 - 1.0) * (200.0 / yb) * dyb;
  EXPECT_NEAR(below.v[0], std::exp(z), 1e-12 * std::exp(z));
  EXPECT_NEAR(below.d[0], std::exp(z) * 200.0 * 200.0 * dyb / (150.0 * 150.0 * yb), 1e-12 * below.d[0]);
  EXPECT_NEAR(below.v[0], std::exp(15.0 - 3000.0 / 150.0), 1e-12 * below.v[0]);  // exact for this form
  // The same entry taken linearly when asked for (code 1).
  Out linear = calc(1001, 1, 1, 1, 1, 190.0);
  EXPECT_NEAR(linear.v[0], yb - 10.0 * dyb, 1e-12 * yb);
  Out tiny = calc(1001, 1, 1, 1, 0, 50.0);
  EXPECT_EQ(tiny.v[0], 1e-10);
  EXPECT_EQ(tiny.d[0], 0.0);
  CorrSet big;
  big.type = 1001;
  big.entries.push_back(entry(1, 20, {30.0, -100.0}, 200.0, 400.0));
  incore(big, comps());
  Out high = calc(1001, 1, 1, 1, 0, 300.0);
  EXPECT_EQ(high.v[0], 1e8);
  EXPECT_EQ(high.d[0], 0.0);

  // A stored derivative that is missing extrapolates flat, linearly and
  // logarithmically alike (type 1001 defaults to the logarithmic code): the
  // bound value with derivative 0 on either side.
  const struct {
    int32_t type;
    double atmin, atmax;
  } flats[] = {{1221, 400.0, 1600.0}, {1001, 1.0, 1808.0}};
  for (const auto& f : flats) {
    CorrSet flat;
    flat.type = f.type;
    auto e = entry(1, 1, {0.0, 0.0, 0.01}, 200.0, 400.0);
    e.bounds = true;
    e.atbounds = {f.atmin, -1.5e35, f.atmax, -1.5e35};
    flat.entries.push_back(e);
    incore(flat, comps());
    for (const auto& [t, want] : {std::pair{150.0, f.atmin}, std::pair{450.0, f.atmax}}) {
      const Out o = calc(f.type, 1, 1, 1, 0, t);
      EXPECT_NEAR(o.v[0], want, 1e-12 * want) << f.type << " at " << t;
      EXPECT_EQ(o.d[0], 0.0) << f.type << " at " << t;
    }
  }
}

TEST_F(XpCalc, LiquidDensityLowersItsUpperLimitAndMassBasisScales) {
  CorrSet s;
  s.type = 1231;
  auto e = entry(2, 1, {30.0, -0.01}, 100.0, 400.0);  // 30 - 0.01 T, per mass: divided by MW 20
  e.basis = 2;
  s.entries.push_back(e);
  incore(s, comps());
  Out in = calc(1231, 2, 0, 1, 0, 300.0);
  EXPECT_DOUBLE_EQ(in.v[1], 27.0 / 20.0);
  EXPECT_DOUBLE_EQ(in.d[1], -0.01 / 20.0);
  // Between TMAX - 0.01 and TMAX the stored value at TMAX is extrapolated from TMAX - 0.01.
  Out edge = calc(1231, 2, 0, 1, 0, 399.995);
  EXPECT_NEAR(edge.v[1], (26.0 + (399.995 - 399.99) * -0.01) / 20.0, 1e-12);

  // Any other type multiplies a mass-basis value by the molecular weight.
  s.type = 1221;
  incore(s, comps());
  EXPECT_DOUBLE_EQ(calc(1221, 2, 0, 1, 0, 300.0).v[1], 27.0 * 20.0);
}

TEST_F(XpCalc, EntryInFahrenheitTakesTheTemperatureInItsUnit) {
  CorrSet s;
  s.type = 1221;
  auto e = entry(1, 1, {2.0, 0.3}, 0.0, 500.0);
  e.unit = 'F';
  s.entries.push_back(e);
  incore(s, comps());
  Out o = calc(1221, 1, 1, 1, 0, 310.92777777777775);  // 100 F
  EXPECT_NEAR(o.v[0], 32.0, 1e-12);
  EXPECT_NEAR(o.d[0], 0.3 * 1.8, 1e-12);
  Out beyond = calc(1221, 1, 1, 1, 0, 533.15 + 100.0 / 1.8);  // 600 F: linearly beyond TMAX = 500 F
  EXPECT_NEAR(beyond.v[0], 152.0 + 0.54 * 100.0 / 1.8, 1e-9);
}

TEST_F(XpCalc, TablesInterpolateAndExtrapolate) {
  CorrSet s;
  s.type = 1221;
  s.grids = {{200.0, 300.0, 400.0}, {250.0}};
  auto e = entry(1, 801, {10.0, 20.0, 40.0});
  e.grid = 1;
  s.entries.push_back(e);
  auto single = entry(2, 801, {7.0});
  single.grid = 2;
  single.factor = 2.0;
  s.entries.push_back(single);
  auto shared = entry(3, 801, {1.0, 2.0, 3.0});
  shared.grid = 1;
  s.entries.push_back(shared);
  incore(s, comps());
  Out mid = calc(1221, 3, 0, 1, 0, 350.0);
  EXPECT_DOUBLE_EQ(mid.v[0], 30.0);
  EXPECT_DOUBLE_EQ(mid.d[0], 0.2);
  EXPECT_DOUBLE_EQ(mid.v[1], 14.0);  // one point: CXPCVF Y1, derivative 0
  EXPECT_DOUBLE_EQ(mid.d[1], 0.0);
  EXPECT_DOUBLE_EQ(mid.v[2], 2.5);  // the same grid, the interval reused
  Out below = calc(1221, 3, 0, 1, 0, 150.0);
  EXPECT_DOUBLE_EQ(below.v[0], 5.0);  // along the first interval
  Out above = calc(1221, 3, 0, 1, 0, 450.0);
  EXPECT_DOUBLE_EQ(above.v[0], 50.0);

  // The vapour pressure interpolates ln Y linearly in 1/T, also below the grid.
  s.type = 1001;
  incore(s, comps());
  for (double t : {250.0, 150.0, 350.0}) {
    const double t0 = t > 300.0 ? 300.0 : 200.0, t1 = t0 + 100.0, y0 = t > 300.0 ? 20.0 : 10.0, y1 = 2 * y0;
    const double b = std::log(y1 / y0) / (1 / t1 - 1 / t0);
    const double y = y0 * std::exp(b * (1 / t - 1 / t0));
    Out o = calc(1001, 1, 1, 1, 0, t);
    EXPECT_NEAR(o.v[0], y, 1e-12 * y) << t;
    EXPECT_NEAR(o.d[0], -b * y / (t * t), 1e-12 * y) << t;
  }
}

// One small table each: the temperature units (the entry's limits in its
// own unit, a vapour pressure carried logarithmically beyond TMAX in kelvin,
// which needs both factors of the unit), the family bounds, the mass basis
// of the solid type 1331, and the slope of a logarithmic table with a
// conversion factor and a unit code against a central difference.
TEST_F(XpCalc, UnitsFamilyBoundsSolidMassBasisAndLogTableSlope) {
  // y = 2 + 0.3 Tu of the temperature in the entry's unit, Tu = a3 T + a4,
  // on 100 .. 400 K; beyond: ln y = ln yb - (400/T - 1)(400/yb) dyb, with
  // yb and dyb = 0.3 a3 (per kelvin) at 400 K.
  const struct {
    char unit;
    double a3, a4;
  } units[] = {{'K', 1.0, 0.0}, {'C', 1.0, -273.15}, {'R', 1.8, 0.0}, {'F', 1.8, -459.67}};
  for (const auto& u : units) {
    CorrSet s;
    s.type = 1001;
    auto e = entry(1, 1, {2.0, 0.3}, u.a3 * 100.0 + u.a4, u.a3 * 400.0 + u.a4);
    e.unit = u.unit;
    s.entries.push_back(e);
    incore(s, comps());
    const Out in = calc(1001, 1, 1, 1, 0, 350.0);
    EXPECT_NEAR(in.v[0], 2.0 + 0.3 * (u.a3 * 350.0 + u.a4), 1e-9) << u.unit;
    EXPECT_NEAR(in.d[0], 0.3 * u.a3, 1e-12) << u.unit;
    const double yb = 2.0 + 0.3 * (u.a3 * 400.0 + u.a4), dyb = 0.3 * u.a3;
    const double y = std::exp(std::log(yb) - (400.0 / 450.0 - 1.0) * (400.0 / yb) * dyb);
    const Out beyond = calc(1001, 1, 1, 1, 0, 450.0);
    EXPECT_NEAR(beyond.v[0], y, 1e-10 * y) << u.unit;
    EXPECT_NEAR(beyond.d[0], y * 400.0 * 400.0 * dyb / (450.0 * 450.0 * yb), 1e-10 * y) << u.unit;
  }

  // A value v at 300 K (y = 0.7 v + 0.001 v T) against the bound of its
  // family: none below 9, 0 for 9, 1e-30 for 19, 1e-10 for the others from
  // 11; a bounded value has slope 0.
  const struct {
    int32_t type;
    double v, want;
  } bounds[] = {{211, -5.0, -5.0}, {903, -5.0, 0.0}, {1902, 1e-20, 1e-20}, {1902, 1e-40, 1e-30}, {1221, 1e-20, 1e-10}};
  for (const auto& b : bounds) {
    CorrSet s;
    s.type = b.type;
    s.entries.push_back(entry(1, 1, {0.7 * b.v, 0.001 * b.v}));
    incore(s, comps());
    const Out o = calc(b.type, 1, 1, 1, 0, 300.0);
    EXPECT_NEAR(o.v[0], b.want, 1e-12 * std::abs(b.want)) << b.type << " " << b.v;
    EXPECT_NEAR(o.d[0], b.want == b.v ? 0.001 * b.v : 0.0, 1e-12 * std::abs(b.v)) << b.type << " " << b.v;
  }

  // Solid type 1331 per unit mass (components 4 to 7 solid): divided by the
  // molecular weight, 50 for component 5, which goes to position 2.
  simdb::probdim(kPdSolidFirst) = 4;
  simdb::probdim(kPdSolidPart1) = 2;
  simdb::probdim(kPdSolidPart2) = 2;
  CorrSet solid;
  solid.type = 1331;
  auto m = entry(5, 1, {30.0, -0.01});
  m.basis = 2;
  solid.entries.push_back(m);
  incore(solid, comps());
  const Out o = calc(1331, 4, 0, 1, 0, 300.0);
  EXPECT_DOUBLE_EQ(o.v[1], 27.0 / 50.0);
  EXPECT_DOUBLE_EQ(o.d[1], -0.01 / 50.0);

  // A logarithmic table with factor 2 and a Fahrenheit unit code: its grid
  // and slope are per kelvin whatever the code.
  CorrSet t;
  t.type = 1001;
  t.grids = {{200.0, 300.0, 400.0}};
  auto e = entry(1, 801, {10.0, 20.0, 40.0});
  e.grid = 1;
  e.factor = 2.0;
  e.unit = 'F';
  t.entries.push_back(e);
  incore(t, comps());
  for (double k : {150.0, 250.0, 350.0}) {
    const Out at = calc(1001, 1, 1, 1, 0, k);
    const double central = (calc(1001, 1, 1, 1, 0, k + 0.01).v[0] - calc(1001, 1, 1, 1, 0, k - 0.01).v[0]) / 0.02;
    EXPECT_NEAR(at.d[0], central, 1e-6 * std::abs(central)) << k;
  }
}

TEST_F(XpCalc, AuxiliaryValueAndDump) {
  CorrSet s = lines();
  s.entries[2].aux = 0.75;
  incore(s, comps());
  simdb::runswitch(kThermoPrintWord) = 2;
  calc(1221, 7, 0, 1, 0, 300.0);
  EXPECT_EQ(XPAUXVAL, 0.75);
  const std::string text = report();
  EXPECT_NE(text.find("     (DUMP FROM XPCALC)\n IXPTYP .................       1221\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" TEMPSU(K) ..............    3.000000E+02"), std::string::npos) << text;
  EXPECT_NE(text.find("   IDEQN ................          1"), std::string::npos) << text;
}

TEST_F(XpCalc, MissingDataBadFormsAndBadTemperaturesEndTheRun) {
  std::string text = stops([] { calc(1001, 3, 0, 1, 0, 300.0); });
  EXPECT_NE(text.find("NO CORRELATION DATA FOR DATA TYPE 1001"), std::string::npos) << text;

  CorrSet s = lines();
  s.entries.push_back(entry(1, 1, {1.0}));
  s.entries.back().rawcode = 7001010;  // form 7: no such form
  incore(s, comps());
  text = stops([] { calc(1221, 3, 0, 1, 0, 300.0); });
  EXPECT_NE(text.find("DOES NOT EXIST"), std::string::npos) << text;

  incore(lines(), comps());
  for (double t : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
    text = stops([t] { calc(1221, 3, 0, 1, 0, t); });
    EXPECT_NE(text.find("DATA TYPE 1221 ASKED FOR AT A TEMPERATURE THAT"), std::string::npos)
        << text;
  }
  // An empty data set answers 0 for every component, as one without entries does.
  CorrSet empty;
  empty.type = 1221;
  incore(empty, comps());
  EXPECT_EQ(calc(1221, 3, 0, 1, 0, 300.0).v, std::vector<double>(3, 0.0));
}

// Entropies: Cp = c2 + 2 c3 T of the enthalpy c1 + c2 T + c3 T^2, from 5/9 K.
TEST_F(XpCalc, EntropiesIntegrateTheHeatCapacityWithItsLimits) {
  const double c2 = 30.0, c3 = 0.01, t0 = 5.0 / 9.0;
  const auto inside = [&](double a, double b) { return c2 * std::log(b / a) + 2 * c3 * (b - a); };
  CorrSet s;
  s.type = 110;
  s.entries.push_back(entry(1, 1, {0.0, c2, c3}, 200.0, 600.0));
  s.entries.push_back(entry(2, 1, {0.0, c2, c3}));  // no limits
  auto mass = entry(3, 1, {0.0, c2 / 30.0, c3 / 30.0}, 200.0, 600.0);  // per unit mass, MW 30
  mass.basis = 2;
  s.entries.push_back(mass);
  s.entries.push_back(entry(4, 0, {}));
  incore(s, comps());
  const double cmin = c2 + 2 * c3 * 200.0, cmax = c2 + 2 * c3 * 600.0;
  struct Case {
    double t, s, ds;
  };
  const std::vector<Case> list = {
      {400.0, cmin * std::log(200.0 / t0) + inside(200.0, 400.0), (c2 + 2 * c3 * 400.0) / 400.0},
      {150.0, cmin * std::log(150.0 / t0), cmin / 150.0},
      {800.0, cmin * std::log(200.0 / t0) + inside(200.0, 600.0) + cmax * std::log(800.0 / 600.0), cmax / 800.0},
  };
  for (const Case& k : list) {
    std::vector<double> sv(4, -9.0), dsv(4, -9.0);
    XPSVAP({}, 1, 1, 4, 0, k.t, 101.325, 1, sv, dsv);
    EXPECT_NEAR(sv[0], k.s, 1e-10 * k.s) << k.t;
    EXPECT_NEAR(dsv[0], k.ds, 1e-10 * k.ds) << k.t;
    EXPECT_NEAR(sv[2], k.s, 1e-10 * k.s) << k.t;  // the mass basis carried to the mole on every side
    EXPECT_NEAR(dsv[2], k.ds, 1e-10 * k.ds) << k.t;
    EXPECT_NEAR(sv[1], inside(t0, k.t), 1e-10 * sv[1]) << k.t;  // integrated from 5/9 K
    EXPECT_EQ(sv[3], -9.0);                                      // no correlation: not written
  }
  // The sums over a composition; the component without a correlation adds 0.
  const std::vector<double> x = {0.25, 0.5, 0.0, 0.25};
  double total = 0.0, dtotal = 0.0;
  SCOMPRANGE(1, 4, 400.0, 101.325, x, total, dtotal, 1, {}, 1);
  std::vector<double> sv(4, 0.0), dsv(4, 0.0);
  XPSVAP({}, 1, 1, 4, 0, 400.0, 101.325, 1, sv, dsv);
  EXPECT_NEAR(total, 0.25 * sv[0] + 0.5 * sv[1], 1e-12 * total);
  EXPECT_NEAR(dtotal, 0.25 * dsv[0] + 0.5 * dsv[1], 1e-12 * dtotal);
  SCOMPRANGEPK(1, 4, 400.0, 101.325, x, total, dtotal, 0, {}, 1);
  EXPECT_EQ(dtotal, 0.0);
}

TEST_F(XpCalc, TableEntropyHoldsItsSlopesBeyondTheGrid) {
  CorrSet s;
  s.type = 110;
  s.grids = {{100.0, 200.0, 300.0}};
  auto e = entry(1, 801, {0.0, 3000.0, 7000.0});  // slopes 30 and 40
  e.grid = 1;
  s.entries.push_back(e);
  incore(s, comps());
  const double t0 = 5.0 / 9.0;
  for (const auto& [t, expected, slope] : {std::tuple{150.0, 30.0 * std::log(150.0 / t0), 30.0},
                                          {250.0, 30.0 * std::log(200.0 / t0) + 40.0 * std::log(250.0 / 200.0), 40.0},
                                          {400.0, 30.0 * std::log(200.0 / t0) + 40.0 * std::log(400.0 / 200.0), 40.0}}) {
    std::vector<double> sv(1), dsv(1);
    XPSVAP({}, 1, 1, 1, 1, t, 101.325, 1, sv, dsv);
    EXPECT_NEAR(sv[0], expected, 1e-12 * expected) << t;
    EXPECT_NEAR(dsv[0], slope / t, 1e-12) << t;
  }
}

TEST_F(XpCalc, EntropyOfAFormWithoutIntegralStops) {
  CorrSet s;
  s.type = 110;
  s.entries.push_back(entry(2, 20, {1.0, -10.0}));
  incore(s, comps());
  std::vector<double> sv(2), dsv(2);
  bool stopped = false;
  try {
    XPSVAP({}, 1, 1, 2, 0, 300.0, 101.325, 0, sv, dsv);
  } catch (const platform::RunStopped& r) {
    stopped = true;
    EXPECT_EQ(r.code, 15);
  }
  EXPECT_TRUE(stopped);
  const std::string text = report();
  EXPECT_NE(text.find(" ERROR (XPSVAP) -- REQUESTED EQUATION FORM ....  20\n"
                      "       NOT YET IMPLEMENTED IN INTEGRATED FORM\n"
                      "       FOR COMPUTING SOLID ENTROPY\n"
                      "       CALLED FOR COMPONENT ...................    2\n"
                      "       *****     EXECUTION TERMINATED     *****"),
            std::string::npos)
      << text;
}

TEST_F(XpCalc, SolidEnthalpySums) {
  double h = -1.0, dh = -1.0;
  HMIXSUM(3, 2, 300.0, 101.325, {}, h, dh);  // an empty range reads no data
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(dh, 0.0);
  incore(lines(311), comps());
  simdb::probdim(kPdSolidFirst) = 4;
  simdb::probdim(kPdSolidPart1) = 2;
  simdb::probdim(kPdSolidPart2) = 2;  // solids are components 4 to 7
  const std::vector<double> x = {0.5, 0.5};
  HMIXSUMR(5, 6, 300.0, 101.325, x, h, dh);
  EXPECT_DOUBLE_EQ(h, 0.5 * 605.0);
  EXPECT_DOUBLE_EQ(dh, 0.5 * 2.0);
  // A solid type places component n at n - F0 + 1.
  Out o = calc(311, 4, 0, 1, 0, 300.0);
  EXPECT_EQ(o.v, (std::vector<double>{0.0, 605.0, 0.0, 607.0}));
}

// The caches evaluate only when the temperature or the loaded set changed;
// a change of the data in core shows whether they did.
TEST_F(XpCalc, CachesRecomputeOnlyForAnotherTemperatureOrSet) {
  constexpr int n = 7;
  for (int k : {kThIdealGasH, kThIdealGasCp, kThVapPres, kThVapPresDT}) {
    simdb::thoff(k) = datamgr::ICMGTR(n, 1);
    simdb::thlen(k) = n;
  }
  THSETHEAD.loadedset = 1;
  CorrSet h = lines(110);
  incore(h, comps());
  const auto setslope = [](double slope) {  // the slope of component 2's entry, in core
    const int64_t r = datamgr::iw(int64_t{XPCURRENT.int3} + 5);
    datamgr::set_dw(int64_t{XPCURRENT.real1} + r + XPCURRENT.coefoff + 2, slope);
  };
  const auto hv = [] { return thvec(kThIdealGasH, 2); };
  const auto cp = [] { return thvec(kThIdealGasCp, 2); };

  XPCACHE(1, 300.0, 100.0);
  EXPECT_EQ(hv(), 602.0);
  EXPECT_EQ(cp(), 2.0);
  setslope(3.0);
  XPCACHE(1, 300.0, 100.0);  // same temperature: not evaluated
  EXPECT_EQ(hv(), 602.0);
  XPCACHE(0, 300.0, 100.0);  // values after derivatives at the same temperature: nothing
  EXPECT_EQ(hv(), 602.0);
  XPCACHE(0, 310.0, 100.0);  // another temperature
  EXPECT_EQ(hv(), 932.0);
  EXPECT_EQ(cp(), 0.0);  // values only: the derivatives are cleared
  XPCACHE(0, 300.0, 100.0);
  EXPECT_EQ(hv(), 902.0);
  XPCACHE(1, 300.0, 100.0);  // derivatives last computed elsewhere: recomputed at 300 K
  EXPECT_EQ(cp(), 3.0);
  setslope(4.0);
  THSETHEAD.loadedset = 2;  // another set: recomputed at the same temperature
  XPCACHE(1, 300.0, 100.0);
  EXPECT_EQ(hv(), 1202.0);

  // The vapour pressures: values, then derivatives at the same temperature recompute, then not again.
  CorrSet p = lines(1001);
  incore(p, comps());
  PROPREFRESH(0, 300.0, 100.0);
  EXPECT_EQ(thvec(kThVapPres, 2), 602.0);
  EXPECT_EQ(thvec(kThVapPresDT, 2), 0.0);
  setslope(3.0);
  PROPREFRESH(1, 300.0, 100.0);
  EXPECT_EQ(thvec(kThVapPresDT, 2), 3.0);
  setslope(5.0);
  PROPREFRESH(1, 300.0, 100.0);
  EXPECT_EQ(thvec(kThVapPresDT, 2), 3.0);
  PROPREFRESH(0, 300.0, 100.0);
  EXPECT_EQ(thvec(kThVapPres, 2), 902.0);

  // A temperature that is not a number never passes for the cached one.
  for (double bad : {std::nan(""), 0.0}) {
    EXPECT_NE(stops([bad] { PROPREFRESH(0, bad, 100.0); }).find("DATA TYPE 1001 ASKED FOR"), std::string::npos);
    EXPECT_NE(stops([bad] { XPCACHE(0, bad, 100.0); }).find("DATA TYPE 110 ASKED FOR"), std::string::npos);
  }
}

}  // namespace
