// The distillation and composition correlations: their kernels against
// published worked values and measured properties, and the routines on a
// built database against the defining sums.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "addons/pkgcalls.h"
#include "datamgr/msgstate.h"
#include "propmethods/thsethead.h"
#include "streamprops/distpct.h"
#include "streamprops/distpoint.h"
#include "streamprops/petroptions.h"
#include "streamprops/spdistcorr.h"
#include "streamprops/stmtbp.h"
#include "streamprops/tbpd86.h"

namespace {

using namespace streamprops;

double ftok(double f) { return (f + 459.67) / 1.8; }

// Kernels. Sources: cetane index, the two-variable equation of ASTM D976
// (D = 0.85 g/mL, b = 250 C gives 43.165); flash point of method 376, the
// API Technical Data Book, Procedure 2B7.1 (T10 = 400 F gives 346.29 K);
// net heating value, API Technical Data Book, Procedure 14A1.3 (API 30
// gives 18184.4 Btu/lb); the ring index, Ramsbottom residue and
// luminometer numbers at the examples the correlations' definitions give
// (ring index 40.62 at 500 K, SG 0.85, no sulfur; a Conradson residue of
// 1.459 is a Ramsbottom residue of 1; smoke point 25 mm gives 56.695 and
// 172 (log10 25 - 1.05)).
TEST(SpDistCorr, KernelsAtPublishedValues) {
  EXPECT_NEAR(cetaneindex(0.85, 250.0), 43.165, 5e-4);
  const std::array<double, 3> t10{0.0, 0.0, ftok(400.0)};
  EXPECT_NEAR(flashpoint(376, t10), 346.29, 0.01);
  const double t = ftok(300.0);
  const std::array<double, 3> flat{t, t, t};
  EXPECT_NEAR(flashpoint(373, flat), (0.64 * 300.0 - 100.0 + 459.67) / 1.8, 1e-9);
  EXPECT_EQ(flashpoint(376, std::array<double, 3>{0, 0, 0}), 0.0);
  EXPECT_NEAR(netheat(30.0, 0.0, 0.0), 18184.4, 0.05);
  EXPECT_NEAR(netheat(30.0, 1.0, 2.0), 18184.4 * 0.97 + 81.0 - 10.53, 0.05);
  double ring = 0.0;
  SPRINGCORR(500.0, 0.85, 0.0, ring);
  EXPECT_NEAR(ring, 40.62, 0.005);
  EXPECT_NEAR(ramscarb(1.459), 1.0, 1e-12);
  EXPECT_NEAR(luminometer(373, 25.0), 56.695, 1e-9);
  EXPECT_NEAR(luminometer(378, 25.0), 172.0 * (std::log10(25.0) - 1.05), 1e-9);
  EXPECT_EQ(luminometer(387, 25.0), 0.0);
}

// Refractive index of pure n-alkanes from their normal boiling point and
// gravity against the measured n20/D (CRC Handbook of Chemistry and
// Physics, 97th ed., Physical Constants of Organic Compounds: n-decane
// 1.4102, n-hexadecane 1.4345; boiling points from Poling et al. 2001,
// gravities from GPA 2145-09), within the correlation's accuracy.
TEST(SpDistCorr, RefractiveIndexOfPureAlkanes) {
  const struct {
    double tb, sg, n;
  } cases[] = {{447.3, 0.7342, 1.4102}, {560.0, 0.7771, 1.4345}};
  for (const auto& c : cases) {
    double ri = 0.0;
    SPRICORR(c.tb, c.sg, ri);
    EXPECT_NEAR(ri, c.n, 0.002) << c.tb;
  }
  double ri = 0.0;
  SPRICORR(400.0, 40.0, ri);  // a parameter of 1 or more has no index
  EXPECT_EQ(ri, -1.0);
}

// The ring and aromatic indices stay within 0..100; no carbon-hydrogen
// ratio gives an aromatic index of 0.
TEST(SpDistCorr, IndicesHeldWithinTheirRange) {
  double v = -1.0;
  SPRINGCORR(300.0, 0.6, 0.0, v);
  EXPECT_EQ(v, 0.0);
  SPRINGCORR(900.0, 1.2, 0.0, v);
  EXPECT_EQ(v, 100.0);
  SPAROMCORR(50.0, 200.0, 0.0, v);
  EXPECT_EQ(v, 0.0);
  SPAROMCORR(100.0, 200.0, 100.0, v);
  EXPECT_EQ(v, 100.0);
  SPAROMCORR(0.0, 200.0, 1.0, v);
  EXPECT_EQ(v, 0.0);
}

// On a database of propane, n-pentane, n-octane and water (free water):
// the average boiling points against their defining sums with the
// component file's constants, the boiling ends of one component, and the
// mixture without hydrocarbon.
class SpDistDb : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    const eostest::json desc{
        {"name", "SP"},
        {"components", eostest::json::array({{{"id", "C3"}, {"library", "C3"}}, {{"id", "NC5"}, {"library", "NC5"}},
                                             {{"id", "NC8"}, {"library", "NC8"}}, {{"id", "WATER"}, {"library", "H2O"}}})},
        {"method_sets", eostest::json::array({{{"name", "PR-FW"},
                                               {"codes", {{"1", 102}}},
                                               {"options", {{"1", 100000}}},
                                               {"set_options", {{"1", 4}}},
                                               {"method_data", eostest::json::array({{{"records", {1}}, {"eos", "PR"}}})}}})}};
    open(desc, "sp");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
};

// data/components.tsv: mw, sg, tb of C3, NC5, NC8.
const double kMw[3] = {44.097, 72.150, 114.231}, kSg[3] = {0.50738, 0.63113, 0.70698}, kTb[3] = {231.02, 309.22, 398.82};

TEST_F(SpDistDb, AverageBoilingPoints) {
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 4);
  const std::vector<double> x{0.2, 0.3, 0.5, 7.0};  // the water is left out
  double sm = 0, molal = 0, sv = 0, cub = 0;
  for (int i = 0; i < 3; ++i) {
    sm += x[i];
    molal += x[i] * kTb[i];
    sv += x[i] * kMw[i] / kSg[i];
    cub += x[i] * kMw[i] / kSg[i] * std::cbrt(kTb[i]);
  }
  molal /= sm;
  const double cubic = std::pow(cub / sv, 3.0);
  const struct {
    int32_t propno;
    double want;
  } cases[] = {{85, (molal + cubic) / 2.0}, {86, cubic}, {87, molal}};
  for (const auto& c : cases) {
    double v = -1.0;
    SPBOILAVG(c.propno, 373, x, 4, v);
    EXPECT_NEAR(v, c.want, 1e-3) << c.propno;
  }
  // One component: all three are its boiling point; another method gives 0;
  // free water alone has no average.
  double v = -1.0;
  SPBOILAVG(85, 373, std::vector<double>{0, 1, 0, 2}, 4, v);
  EXPECT_NEAR(v, kTb[1], 1e-3);
  SPBOILAVG(85, 372, x, 4, v);
  EXPECT_EQ(v, 0.0);
  SPBOILAVG(86, 373, std::vector<double>{0, 0, 0, 1}, 4, v);
  EXPECT_EQ(v, -1.5e35);
}

TEST_F(SpDistDb, BoilingEndsOfOneComponent) {
  for (int32_t p : {60, 61}) {
    double v = -1.0;
    SPBOILEND(p, std::vector<double>{0, 0, 1, 0}, 4, v);
    EXPECT_NEAR(v, kTb[2], 1e-3) << p;
  }
  double v = 0.0;
  SPBOILEND(60, std::vector<double>{0, 0, 0, 1}, 4, v);  // no hydrocarbon: no curve
  EXPECT_EQ(v, -1.5e35);
  SPBOILEND(62, std::vector<double>{0, 0, 1, 0}, 4, v);
  EXPECT_EQ(v, -1.5e35);
}

}  // namespace

namespace {

// The simulated-distillation conversion (T. E. Daubert, Hydrocarbon
// Processing 73(9), 1994; API Technical Data Book, Procedure 3A3.2): equal
// 50 % points and interval TBP differences a (SD difference)^b in F, from
// 100-95 down to 10-5; the two modes invert each other.
TEST_F(SpDistDb, SimulatedDistillationConversion) {
  const double a[7] = {0.02172, 0.97476, 0.31531, 0.19861, 0.05342, 0.011903, 0.15779};
  const double b[7] = {1.9733, 0.8723, 1.2938, 1.3975, 1.6988, 2.0253, 1.4296};
  std::array<double, 8> sd{}, tbp{}, back{};
  const double sdf[8] = {250, 280, 340, 390, 440, 500, 525, 560};  // F at 5, 10, 30, 50, 70, 90, 95, 100 %
  for (int i = 0; i < 8; ++i) sd[i] = ftok(sdf[i]);
  SDTBPCONV(0, sd, tbp);
  EXPECT_NEAR(tbp[3], sd[3], 1e-9);
  for (int k = 0; k < 7; ++k)  // interval k joins points 7 - k and 6 - k
    EXPECT_NEAR(1.8 * (tbp[7 - k] - tbp[6 - k]), a[k] * std::pow(sdf[7 - k] - sdf[6 - k], b[k]), 1e-6 * 100.0) << k;  // single-precision unit factors
  SDTBPCONV(1, back, tbp);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(back[i], sd[i], 1e-9) << i;
}

// Kind 7 hangs on the TBP curve itself: through the knots its curve holds
// the simulated-distillation values of the TBP curve's 10, 30, 50, 70 and
// 90 % points (a conversion of the curve at 10 mmHg would not).
TEST_F(SpDistDb, SimulatedDistillationCurveOfTheTbpCurve) {
  std::vector<double> mw, nbp, sg, z, endv(12), midv(12);
  std::vector<int32_t> order(12);
  for (int i = 0; i < 12; ++i) {
    mw.push_back(150.0);
    nbp.push_back(430.0 + 12.0 * i);
    sg.push_back(0.78);
    z.push_back(1.0);
    order[i] = i + 1;
  }
  std::array<double, 21> tbpc{}, sdc{}, saved{};
  auto run = [&](int32_t kind, std::array<double, 21>& c) {
    streamprops::StmTbp s{.iflag = 0, .jflag = kind, .nc = 12, .order = order, .mw = mw, .nbp = nbp, .sg = sg,
                          .z = z, .endvol = endv, .midvol = midv, .curve = c, .saved = saved};
    streamprops::STMTBP(s);
    return s.status;
  };
  ASSERT_EQ(run(1, tbpc), 0);
  ASSERT_EQ(run(7, sdc), 0);
  std::array<double, 8> t{}, sd{};
  const int pts[8] = {1, 2, 6, 10, 14, 18, 19, 20};
  for (int i = 0; i < 8; ++i) t[i] = tbpc[pts[i]];
  SDTBPCONV(1, sd, t);
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(sdc[pts[i]], sd[i], 1e-9) << i;
}

}  // namespace

namespace {

std::string g_keys;
// A package that answers the temperature 400 K + the percent and records its keywords.
void fakepackage(addons::PkgEntry, addons::PkgWords w) {
  const int32_t n = *static_cast<int32_t*>(w[2]);
  g_keys.assign(static_cast<const char*>(w[0]), static_cast<std::size_t>(8 * n));
  *static_cast<double*>(w[5]) = 400.0 + *static_cast<double*>(w[4]);
  *static_cast<int32_t*>(w[20]) = 0;
}

// Package distillation points: the problem's water alone answers 0 without
// the package; without a package every other composition gets the
// package's status and message 1990060004 as an error, and the run goes
// on; a package receives the keywords of the code, basis and direction.
TEST_F(SpDistDb, PackagePoints) {
  double x = 50.0, y = -1.0;
  EXPECT_EQ(DISTPOINT(401, 1, 1, std::vector<double>{0, 0, 0, 1}, 4, x, y), 0);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  const int32_t errors = datamgr::MSGSTATE.ecount;
  x = 50.0;
  EXPECT_EQ(DISTPOINT(401, 1, 1, std::vector<double>{0, 1, 0, 0}, 4, x, y), 11);
  EXPECT_EQ(datamgr::MSGSTATE.ecount, errors + 1);
  std::array<double, 13> t{};
  EXPECT_EQ(DISTCURVE(3, std::vector<double>{0, 1, 0, 0}, 4, t), 11);

  addons::PKGREPLACE(addons::PkgEntry::PKGCOMPCALL, fakepackage);
  const struct {
    int32_t code, basis, direction;
    const char* keys;
  } cases[] = {{401, 1, 1, "COMP    PCTOFF  T@D86   "}, {400, 2, 1, "COMP    PCTOFF  T@TBPW  "},
               {400, 2, 2, "COMP    W@TBPWT "},         {403, 1, 2, "COMP    V@D1160T"},
               {404, 1, 1, "COMP    PCTOFF  RVP     "}, {999, 1, 1, "COMP    PCTOFF  T@TBP   "}};
  for (const auto& c : cases) {
    x = 10.0;
    EXPECT_EQ(DISTPOINT(c.code, c.basis, c.direction, std::vector<double>{0, 1, 0, 0}, 4, x, y), 0);
    EXPECT_EQ(g_keys, c.keys) << c.code;
  }
  EXPECT_EQ(DISTCURVE(5, std::vector<double>{0, 1, 0, 0}, 4, t), 0);
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(t[i], 400.0 + kPkgCurvePercents[i]);
  addons::PKGREPLACE(addons::PkgEntry::PKGCOMPCALL, nullptr);
}

}  // namespace

namespace {

// The curve correlations of pure n-octane (curve method 2): its D86 points
// at 10 and 50 % are the power laws of its boiling point (Tb in R:
// D = (1.8 Tb / a)^(1/b) / 1.8 with a, b = 0.5277, 1.090011 at 10 % and
// 0.89203, 1.017565 at 50 %; Riazi and Daubert 1986), through which the
// curve's spline passes. Cetane index by ASTM D976 with the density SG x
// 0.999014 g/cm3; flash point by method 376; refractive index by method 378.
// The dispatcher serves these methods and leaves the blending ones.
TEST_F(SpDistDb, CorrelationsOfAPureComponent) {
  const std::vector<double> x{0, 0, 1, 0};
  const double tb = kTb[2], sg = kSg[2];
  const double d10 = std::pow(1.8 * tb / 0.5277, 1.0 / 1.090011) / 1.8;
  const double d50 = std::pow(1.8 * tb / 0.89203, 1.0 / 1.017565) / 1.8;
  double ri = 0.0;
  SPRICORR(d50, sg, ri);
  const struct {
    int32_t propno, method, status;
    double want;
  } cases[] = {{59, 373, 0, cetaneindex(sg * 0.999014, d50 - 273.15)},
               {4, 376, 0, flashpoint(376, std::array<double, 3>{0, 0, d10})},
               {82, 376, 0, flashpoint(376, std::array<double, 3>{0, 0, d10})},
               {47, 378, 0, ri},
               {60, 372, 0, tb},
               {87, 373, 0, tb},
               {4, 372, 0, -7.0},   // not a flash-point method: the preset stays
               {59, 372, 0, -7.0},  // nor a cetane method
               {47, 372, 1, -7.0},  // blending: the caller's
               {4, 371, 1, -7.0},
               {40, 378, 0, 0.0}};  // no Conradson residue defined: the preset 0
  for (const auto& c : cases) {
    double v = -7.0;
    int32_t status = -1;
    SPDISTCORR(c.propno, c.method, x, 4, v, status);
    EXPECT_EQ(status, c.status) << c.propno << " " << c.method;
    EXPECT_NEAR(v, c.want, 1e-6 * std::fabs(c.want)) << c.propno << " " << c.method;
  }
  double t50 = 0.0;
  EXPECT_EQ(d86t50(x, 4, t50), 0);
  EXPECT_NEAR(t50, d50, 1e-9 * d50);
  // Free water alone: no curve, every curve correlation unavailable.
  for (int32_t p : {59, 4, 47}) {
    double v = -7.0;
    int32_t status = -1;
    SPDISTCORR(p, p == 4 ? 376 : p == 59 ? 373 : 378, std::vector<double>{0, 0, 0, 1}, 4, v, status);
    EXPECT_EQ(v, -1.5e35) << p;
  }
}

}  // namespace

namespace {

// The distillation temperature at a percent: equal volumes of n-pentane
// and n-octane put 50 % midway between their boiling points (the TBP
// curve's straight line between the groups' mid fractions 0.25 and 0.75),
// and 25 % at n-pentane's; an initial percent of 5 or an end percent of 95
// (end points on their neighbours) still gives a curve, not a division by
// zero.
TEST_F(SpDistDb, DistillationTemperatureAtAPercent) {
  const std::vector<double> x{0.0, kSg[1] / kMw[1], kSg[2] / kMw[2], 0.0};
  const double mid = (kTb[1] + kTb[2]) / 2.0;
  const struct {
    double initial, end, pct, want;
  } cases[] = {{1.0, 98.0, 50.0, mid}, {1.0, 98.0, 25.0, kTb[1]}, {5.0, 98.0, 50.0, mid}, {1.0, 95.0, 50.0, mid}};
  for (const auto& c : cases) {
    streamprops::PETROPTIONS.real1 = c.end;
    streamprops::PETROPTIONS.real2 = c.initial;
    double t = -1.0;
    EXPECT_EQ(DISTPCT(x, 4, c.pct, t), 0);
    EXPECT_NEAR(t, c.want, 1e-3) << c.initial << " " << c.end << " " << c.pct;
  }
  streamprops::PETROPTIONS.real1 = 98.0;
  streamprops::PETROPTIONS.real2 = 1.0;
  double t = -1.0;
  EXPECT_EQ(DISTPCT(std::vector<double>{0, 0, 0, 1}, 4, 50.0, t), 1);  // water alone: no curve
  EXPECT_EQ(t, -1.0);
}

}  // namespace
