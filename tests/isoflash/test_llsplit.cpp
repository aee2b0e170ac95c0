// The K-spread test, the bracketed root step and the liquid-liquid split of
// water and 1-butanol by the UNIQUAC set written by the builder, checked
// against the published UNIQUAC equations evaluated in the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../kvalfug/uniquacref.h"
#include "../propmethods/eosroutefix.h"
#include "datamgr/timing.h"
#include "isoflash/flaids.h"
#include "isoflash/flalgos.h"
#include "isoflash/llsplit.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"
#include "simdb/flashtol.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

TEST(FlKSpread, TableOfCases) {
  propmethods::THSETHEAD.fwpos = 0;
  const double keep = simdb::flashtol(8);
  simdb::flashtol(8) = 5e-7;
  struct Case {
    Vec k;
    double a, b, fv, fl;
    int32_t result;
  };
  for (const Case& c : {Case{{1.0, 1.0}, 0.5, 0.5, 0.5, 0.5, 0},      // no spread, equal roots
                        Case{{1.0, 10.0}, 0.5, 0.5, 0.5, 0.5, 1},     // a factor of ten: two phases
                        Case{{1.0, 5.0}, 0.55, 0.5, 0.5, 0.5, 1},     // margin 0.02
                        Case{{1.0, 5.0}, 0.55, 0.5, 4e-7, 0.5, 0},    // margin 0.1
                        Case{{1.0, 5.0}, 0.55, 0.5, 0.5, 5e-7, 0}}) {  // the fraction at the limit
    const std::vector<int32_t> flags(c.k.size(), 1);
    int32_t r = -1;
    double d = 0.0;
    isoflash::FLKSPREAD(flags, c.k, c.a, c.b, c.fv, c.fl, r, 0, d, static_cast<int32_t>(c.k.size()));
    EXPECT_EQ(r, c.result) << c.k[1] << " " << c.fv;
    EXPECT_DOUBLE_EQ(d, c.a - c.b);
  }
  simdb::flashtol(8) = keep;
}

TEST(FlRootStep, FindsTheRootAndStopsAtTheLimit) {
  const double keep = simdb::flashtol(14);
  simdb::flashtol(14) = 1e-12;
  auto f = [](double v) { return v - 0.3; };  // rises through its root at 0.3
  int32_t k = 0, lim = 0, st = 0;
  double x = 0.7, lo = 0, cur = 0, hi = 0, flo = 0, fcur = 0, fhi = 0;
  for (int i = 0; i < 60 && st == 0; ++i) {
    const double fx = f(x);
    if (std::abs(fx) < 1e-14) break;
    isoflash::FLROOTSTEP(k, 60, x, lo, cur, hi, flo, fcur, fhi, fx, 1.0, lim, st);
  }
  EXPECT_NEAR(x, 0.3, 1e-12);
  // The first step goes to 0 for F > 0 and to the second start point otherwise.
  k = 0;
  x = 0.5;
  isoflash::FLROOTSTEP(k, 60, x, lo, cur, hi, flo, fcur, fhi, 1e-20, 1.0, lim, st);
  EXPECT_EQ(x, 0.0);
  k = 0;
  x = 0.5;
  isoflash::FLROOTSTEP(k, 60, x, lo, cur, hi, flo, fcur, fhi, 0.0, 1.0, lim, st);
  EXPECT_EQ(x, 1.0);
  k = 60;
  isoflash::FLROOTSTEP(k, 60, x, lo, cur, hi, flo, fcur, fhi, 0.0, 1.0, lim, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(lim, 1);
  EXPECT_EQ(x, 1.0);
  simdb::flashtol(14) = keep;
}

// Water (1) and 1-butanol (2): UNIQUAC a_ij in K of the DECHEMA set (uniquac.tsv, GMEHLING-DECHEMA
// "Water/n-butanol"), tau_ij = exp(-a_ij/T); r, q of water 0.92, 1.40 and of 1-butanol 3.4543, 3.052
// (uniquac_rq.tsv, CH3 + 2 CH2 + CH2 + OH group sums).
const double kA12 = 275.88774, kA21 = 44.808881;
const double kR[2] = {0.92, 3.4543}, kQ[2] = {1.40, 3.052};

// ln gamma of the published UNIQUAC equations (z = 10).
Vec uniquac(const Vec& x, double t) {
  const double tau[2][2] = {{1.0, std::exp(-kA12 / t)}, {std::exp(-kA21 / t), 1.0}};
  return uniquacref::lngamma(x, kR, kQ, [&](std::size_t i, std::size_t j) { return tau[i][j]; });
}

class LlSplitTest : public eostest::EosRouteTest {
 protected:
  static json description() {
    // Vapour pressures (Perry's Handbook 8th ed. Table 2-8, water; the same form stands in for 1-butanol):
    // they cancel in the distribution between two liquids. The critical constants only fill the records.
    const double vp[5] = {73.649, -7258.2, -7.3037, 4.1653e-06, 2};
    auto entry = [&](const char* id) {
      return json{{"component", id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", 0.001},
                  {"tmin", 250.0}, {"tmax", 510.0}, {"coefficients", {vp[0], vp[1], vp[2], vp[3], vp[4]}}};
    };
    json comps = json::array({json{{"id", "H2O"}, {"tc", 647.3}, {"pc", 22048.321}, {"zc", 0.2294}, {"omega", 0.344},
                                   {"mw", 18.015}},
                              json{{"id", "NBUOH"}, {"tc", 563.1}, {"pc", 4414.0}, {"zc", 0.259}, {"omega", 0.59},
                                   {"mw", 74.123}}});
    json act{{"model", "UNIQUAC"},
             {"pairs", {{"H2O/NBUOH", {kA12, kA21}}}},
             {"r", {{"H2O", kR[0]}, {"NBUOH", kR[1]}}},
             {"q", {{"H2O", kQ[0]}, {"NBUOH", kQ[1]}}}};
    json set{{"name", "UNIQUAC-LLE"},
             {"codes", {{"1", 403}, {"2", 403}, {"17", 107}}},
             {"options", {{"1", 4}, {"2", 4}}},
             {"method_data", json::array({json{{"records", {1, 2}}, {"activity", act}}})}};
    json corr = json::array({json{{"type", 1001}, {"set", 1}, {"entries", {entry("H2O"), entry("NBUOH")}}}});
    return json{{"name", "LLE"}, {"components", comps}, {"method_sets", json::array({set})}, {"correlations", corr}};
  }
  // Opens the database in the folder sub with the set's second K-value method, the liquid-liquid one, in use.
  void openlle(const std::string& sub) {
    open(description(), sub);
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
    propmethods::METHODCODES.kvalue.actdatapos = 2;
  }
  // The split of the liquid x at t (K) and 1 atm from chosen keys: the two liquids, the fraction of liquid 1
  // and the error word.
  struct Split {
    Vec xl1 = Vec(2), xl2 = Vec(2);
    double beta = 0.0;
    int32_t ierr = -1;
  };
  static Split split(const Vec& x, double t) {
    Split r;
    std::vector<int32_t> flags{1, 1};
    int32_t k1 = 0, k2 = 0;
    double z1 = 0.0, z2 = 0.0;
    Vec y{0.5, 0.5}, dc(2), g1(2), g2(2), b1(2), b2(2);
    kvalfug::TWOLIQSIZE(2);
    isoflash::TLSPLT({flags, k1, k2, 0, 0, 1, 2, 2, 0, 0, 101.325, t, x, r.beta, r.ierr, r.xl1, r.xl2, y, dc, g1,
                      g2, b1, b2, z1, z2});
    return r;
  }
};

TEST_F(LlSplitTest, WaterButanolSplitHasEqualActivities) {
  openlle("lle");
  const double keep = simdb::flashtol(7);
  simdb::flashtol(7) = 1e-13;
  const double t = 298.15;
  const Vec x{0.7, 0.3};
  const auto [xl1, xl2, beta, ierr] = split(x, t);
  simdb::flashtol(7) = keep;
  ASSERT_EQ(ierr, 0);
  ASSERT_GT(beta, 0.0);
  ASSERT_LT(beta, 1.0);
  const Vec ga = uniquac(xl1, t), gb = uniquac(xl2, t);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(std::log(xl1[i]) + ga[i], std::log(xl2[i]) + gb[i], 1e-9) << i;
    // The lever rule: the two liquids make up the feed.
    EXPECT_NEAR(beta * xl1[i] + (1 - beta) * xl2[i], x[i], 1e-9);
  }
  // The two liquids differ: one water-rich, one butanol-rich.
  EXPECT_GT(std::abs(xl1[0] - xl2[0]), 0.3);
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

// Feeds just inside the water-rich edge of the split, where a trial liquid
// rich in 1-butanol first gives distribution coefficients that place the
// feed outside the split (sum d x below 1): the empty liquid is carried as
// the incipient one until it settles, and the split is found. Each feed is
// unstable by the closed form: a trial liquid w below its tangent plane
// (sum w (ln w + ln gamma(w) - ln x - ln gamma(x)) < 0).
TEST_F(LlSplitTest, FeedNearTheEdgeOfTheSplitIsSplit) {
  openlle("edge");
  const double keep = simdb::flashtol(7);
  simdb::flashtol(7) = 1e-13;
  struct Case {
    double t, xw, wtrial;  // K; water fraction of the feed and of a trial liquid below its tangent plane
  };
  const Case cases[] = {{298.15, 0.99, 0.3775}, {330.0, 0.985, 0.4005}, {364.28, 0.98, 0.454}};
  for (const Case& k : cases) {
    const Vec x{k.xw, 1.0 - k.xw}, w{k.wtrial, 1.0 - k.wtrial};
    const Vec gx = uniquac(x, k.t), gw = uniquac(w, k.t);
    double tpd = 0.0;
    for (int i = 0; i < 2; ++i) tpd += w[i] * (std::log(w[i]) + gw[i] - std::log(x[i]) - gx[i]);
    EXPECT_LT(tpd, -1e-3) << k.t;
    const auto [xl1, xl2, beta, ierr] = split(x, k.t);
    EXPECT_EQ(ierr, 0) << k.t;
    EXPECT_GT(beta, 0.0) << k.t;
    EXPECT_LT(beta, 1.0) << k.t;
    if (ierr != 0) continue;
    const Vec ga = uniquac(xl1, k.t), gb = uniquac(xl2, k.t);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(std::log(xl1[i]) + ga[i], std::log(xl2[i]) + gb[i], 1e-8) << k.t << " " << i;
      EXPECT_NEAR(beta * xl1[i] + (1 - beta) * xl2[i], x[i], 1e-9) << k.t << " " << i;
    }
    EXPECT_GT(std::abs(xl1[0] - xl2[0]), 0.3) << k.t;
  }
  simdb::flashtol(7) = keep;
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

TEST_F(LlSplitTest, MiscibleFeedGivesNoSplit) {
  open(description(), "one");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  propmethods::METHODCODES.kvalue.actdatapos = 2;
  const Vec x{0.999, 0.001};  // far inside the water-rich one-liquid region
  std::vector<int32_t> flags{1, 1};
  int32_t k1 = 0, k2 = 0, ierr = -1;
  double beta = 0.0, z1 = 0.0, z2 = 0.0;
  Vec xl1(2), xl2(2), y{0.5, 0.5}, dc(2), g1(2), g2(2), b1(2), b2(2);
  const double keep12 = simdb::flashtol(12);
  isoflash::TLSPLT(
      {flags, k1, k2, 0, 0, 1, 2, 2, 0, 0, 101.325, 298.15, x, beta, ierr, xl1, xl2, y, dc, g1, g2, b1, b2, z1, z2});
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(beta, -1.0);
  EXPECT_EQ(xl1, x);
  EXPECT_EQ(xl2, x);
  EXPECT_EQ(simdb::flashtol(12), keep12);
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

// The water vapour pressure of the test set (ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5), kPa.
double psat(double t) { return 0.001 * std::exp(73.649 - 7258.2 / t - 7.3037 * std::log(t) + 4.1653e-06 * t * t); }

TEST_F(LlSplitTest, TwoLiquidRouteThroughTheEntry) {
  open(description(), "route");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  const double t = 298.15, p = 101.325;
  const Vec x{0.7, 0.3}, y{0.5, 0.5};
  Vec k(2);
  double zv = 0.0, zl = 0.0;
  int32_t phasesel = 12, pkgstat = -1, status = -1;
  kvalfug::KCALC(2, 2, y, x, k, t, p, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  ASSERT_GT(r.fracl1, 0.0);
  EXPECT_EQ(phasesel, 1012);
  EXPECT_EQ(propmethods::METHODCODES.kvalue.actdatapos, 1);
  const double beta = r.fracl1;
  const Vec g1 = uniquac(r.x1, t), g2 = uniquac(r.x2, t);
  for (std::size_t i = 0; i < 2; ++i) {
    // Ideal vapour: K of each liquid is gamma Psat/P of the published equations.
    EXPECT_NEAR(r.k1[i] / (std::exp(g1[i]) * psat(t) / p), 1.0, 1e-6) << i;
    EXPECT_NEAR(r.k2[i] / (std::exp(g2[i]) * psat(t) / p), 1.0, 1e-6) << i;
    // The combination: y* = K1 x1 = K2 x2 over the whole liquid, within the split's tolerance (1e-5).
    const double xi = beta * r.x1[i] + (1 - beta) * r.x2[i];
    EXPECT_NEAR(k[i] * xi, r.k1[i] * r.x1[i], 1e-4 * k[i] * xi) << i;
    EXPECT_NEAR(k[i] * xi, r.k2[i] * r.x2[i], 1e-4 * k[i] * xi) << i;
  }
  // The stored split is reused on request (hundreds digit of PHASESEL).
  Vec again(2);
  phasesel = 112;
  kvalfug::KCALC(2, 2, y, x, again, t, p, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(again[i], k[i], 1e-12 * k[i]);
  EXPECT_EQ(phasesel, 1112);
  // The thousands digit 1 of KOPTION keeps the single-liquid route: K = gamma(x) Psat/P.
  Vec one(2);
  phasesel = 12;
  kvalfug::KCALC(2, 2, y, x, one, t, p, zv, zl, phasesel, 0, 1001, pkgstat, 0, status);
  const Vec g = uniquac(x, t);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(one[i] / (std::exp(g[i]) * psat(t) / p), 1.0, 1e-6) << i;
  // A feed inside the one-liquid region: the fallback erases the stored split.
  phasesel = 12;
  kvalfug::KCALC(2, 2, y, Vec{0.999, 0.001}, one, t, p, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  EXPECT_EQ(phasesel, 12);
  EXPECT_EQ(r.fracl1, -1.0);
  EXPECT_LT(r.x1[0], -1e35);
  const Vec gm = uniquac({0.999, 0.001}, t);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(one[i] / (std::exp(gm[i]) * psat(t) / p), 1.0, 1e-6) << i;
}

// The split routines under the two-liquid route: their print level from
// the run's print switches (2 from the detailed switch at 2, 1 from the
// general switch at 3, else 0), their lines on the report unit; the split's
// timing row (slot 8) counts its calls under the timing level.
TEST_F(LlSplitTest, TwoLiquidRouteTracesAndTimesTheSplit) {
  open(description(), "trace");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("llsplit" + std::to_string(::getpid()));
  const int32_t report = simdb::fileunit(simdb::kFuReport);
  struct Restore {
    int32_t report;
    ~Restore() {
      simdb::fileunit(simdb::kFuReport) = report;
      for (int w : {kvalfug::kGeneralPrintWord, kvalfug::kDetailPrintWord, simdb::kTimingLevelWord}) simdb::runswitch(w) = 0;
      kvalfug::vllectl(kvalfug::kVllIhvlle) = 0;
    }
  } restore{report};
  simdb::fileunit(simdb::kFuReport) = 63;
  // The lines one evaluation writes with the switches given, and the calls the split's row counted.
  const auto evaluate = [&](int general, int detail, int timing, int32_t ihvlle, int& counted) {
    simdb::runswitch(kvalfug::kGeneralPrintWord) = general;
    simdb::runswitch(kvalfug::kDetailPrintWord) = detail;
    simdb::runswitch(simdb::kTimingLevelWord) = timing;
    kvalfug::vllectl(kvalfug::kVllIhvlle) = ihvlle;
    kvalfug::TWOLIQSIZE(2);
    kvalfug::TWOLIQREC.x1.assign(kvalfug::TWOLIQREC.x1.size(), -1.5e35);  // no split stored
    EXPECT_EQ(platform::open_sequential(63, file.string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    const int32_t before = datamgr::TIMETABLE.count[isoflash::kTimeTLSPLT];
    const Vec x{0.7, 0.3}, y{0.5, 0.5};
    Vec k(2);
    double zv = 0.0, zl = 0.0;
    int32_t phasesel = 12, pkgstat = -1, status = -1;
    kvalfug::KCALC(2, 2, y, x, k, 298.15, 101.325, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
    counted = datamgr::TIMETABLE.count[isoflash::kTimeTLSPLT] - before;
    platform::close_unit(63, true);
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    std::filesystem::remove(file);
    return out;
  };
  const auto has = [](const std::vector<std::string>& out, const std::string& head) {
    return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  };
  struct Case {
    int general, detail, timing;
    int32_t ihvlle;
    bool closing, detailed;  // the closing line (print level 1), the lines of level 2
    int counted;
  };
  for (const Case cs : {Case{0, 0, 0, 0, false, false, 0}, Case{3, 0, 1, 0, true, false, 1},
                        Case{0, 2, 1, 0, true, true, 1}, Case{2, 1, 0, 0, false, false, 0},
                        Case{0, 2, 1, 2, true, true, 0}}) {
    SCOPED_TRACE(std::to_string(cs.general) + " " + std::to_string(cs.detail) + " " + std::to_string(cs.ihvlle));
    int counted = -1;
    const std::vector<std::string> out = evaluate(cs.general, cs.detail, cs.timing, cs.ihvlle, counted);
    EXPECT_EQ(counted, cs.counted);
    if (cs.ihvlle == 2) {
      // The second-liquid check in place of the split: its own lines.
      EXPECT_TRUE(has(out, " ENTERED FLAS3L"));
      EXPECT_TRUE(has(out, " FLAS3L- PRESSURE ="));
      EXPECT_TRUE(has(out, " COMP   .. XL1 ...    .. XL2 ..."));
      EXPECT_TRUE(has(out, " LEAVING FLAS3L - IHVLLE =1"));
      EXPECT_FALSE(has(out, " END TLSPLT"));
      continue;
    }
    EXPECT_EQ(has(out, " END TLSPLT FRACL1 ="), cs.closing);
    for (const char* head : {" BEGIN TLSPLT- PRESSURE =", " COMP   ... FEED ...", " OUTER LOOP KXITER = ",
                             " COMP   ... XL1 ...    ... XL2 ...", "   IRITER   FRACL1    GFLSH   D(FRACL1)",
                             " GFLSH = "})
      EXPECT_EQ(has(out, head), cs.detailed) << head;
  }
}

TEST_F(LlSplitTest, SecondLiquidCheckFindsTheKeys) {
  open(description(), "check");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  propmethods::METHODCODES.kvalue.actdatapos = 2;
  const Vec x{0.7, 0.3}, y{0.5, 0.5};
  std::vector<int32_t> flags{1, 1};
  double beta = 0.25, z1 = 0.0, z2 = 0.0;
  Vec xl1(2), xl2(2), dc(2), g1(2), g2(2), b1(2), b2(2);
  kvalfug::vllectl(kvalfug::kVllIhvlle) = 2;
  // No key given: found by the trial pairs; water (1) distributes into liquid 1 of the pair (1, 2).
  int32_t k1 = 0, k2 = 0, ierr = -1;
  isoflash::FLAS3L(
      {flags, k1, k2, 0, 0, 1, 2, 2, 0, 0, 101.325, 298.15, x, beta, ierr, xl1, xl2, y, dc, g1, g2, b1, b2, z1, z2});
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(beta, 0.25);  // the fraction is not touched
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllIhvlle), 1);
  EXPECT_TRUE((k1 == 1 && k2 == 2) || (k1 == 2 && k2 == 1)) << k1 << " " << k2;
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllL1Key), k1);
  EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllL2Key), k2);
  // The key-rich trial liquids: purity 0.98 for an activity method.
  EXPECT_DOUBLE_EQ(xl1[k1 - 1], 0.98);
  EXPECT_DOUBLE_EQ(xl2[k2 - 1], 0.98);
  // Its distribution coefficient is that of the published equations at those liquids.
  const Vec ga = uniquac(xl1, 298.15), gb = uniquac(xl2, 298.15);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(dc[i]), gb[i] - ga[i], 1e-9) << i;
  kvalfug::vllectl(kvalfug::kVllIhvlle) = 0;
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

// The starting liquids of the polymer route: keys given or searched, each
// key richer in its own liquid, the amounts summing to 1, and the K-values
// of the final liquids those of the published equations.
TEST_F(LlSplitTest, StartingLiquids) {
  open(description(), "start");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  propmethods::METHODCODES.kvalue.actdatapos = 2;
  const double t = 298.15, p = 101.325;
  std::vector<int32_t> flags{1, 1};
  const Vec y{0.5, 0.5};
  Vec kll(2), w1(2), w2(2), s1(2), s2(2);
  struct Start {
    int32_t key1, key2, cleared = 7;
    double a1, a2 = -1.0;
    Vec xl1, xl2;
  };
  auto start = [&](Start& s, const Vec& x, int32_t restore) {
    isoflash::FLLLSTART(isoflash::FlLlStartArgs{.flags = flags, .key1 = s.key1, .key2 = s.key2, .third = 0,
                                                .restore = restore, .mode = 1, .n = 2, .count = 2, .p = p, .t = t,
                                                .x = x, .amount1 = s.a1, .amount2 = s.a2, .cleared = s.cleared,
                                                .xl1 = s.xl1, .xl2 = s.xl2, .y = y, .kll = kll, .w1 = w1, .w2 = w2,
                                                .save1 = s1, .save2 = s2});
    EXPECT_EQ(s.cleared, 0);
    EXPECT_DOUBLE_EQ(s.a1 + s.a2, 1.0);
    // The K-values of the liquids returned: x1/x2 = gamma2/gamma1 of the published equations.
    const Vec g1 = uniquac(s.xl1, t), g2 = uniquac(s.xl2, t);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(kll[i]), g2[i] - g1[i], 1e-9) << i;
  };
  // Both keys given: no trial; the water key is richer in liquid 2, so the
  // liquids and their amounts are swapped.
  Start given{.key1 = 1, .key2 = 2, .a1 = 0.25, .xl1 = {0.3, 0.7}, .xl2 = {0.9, 0.1}};
  start(given, {0.7, 0.3}, 0);
  EXPECT_EQ(given.xl1, Vec({0.9, 0.1}));
  EXPECT_EQ(given.xl2, Vec({0.3, 0.7}));
  EXPECT_EQ(given.a1, 0.75);
  EXPECT_EQ(given.key1, 1);
  EXPECT_EQ(given.key2, 2);
  // No key: the trial pairs find both; the liquids are the trial pair of the
  // keys at the purity 0.98 of an activity method.
  Start search{.key1 = 0, .key2 = 0, .a1 = 0.4, .xl1 = {0.5, 0.5}, .xl2 = {0.5, 0.5}};
  start(search, {0.7, 0.3}, 0);
  EXPECT_TRUE((search.key1 == 1 && search.key2 == 2) || (search.key1 == 2 && search.key2 == 1));
  EXPECT_DOUBLE_EQ(search.xl1[search.key1 - 1], 0.98);
  EXPECT_DOUBLE_EQ(search.xl2[search.key2 - 1], 0.98);
  // A component with at most 5e-7 of the liquid is never a key: no pair, the
  // keys stay unset and the entry liquids come back.
  Start none{.key1 = 0, .key2 = 0, .a1 = 0.4, .xl1 = {0.6, 0.4}, .xl2 = {0.2, 0.8}};
  start(none, {1.0 - 5e-7, 5e-7}, 1);
  EXPECT_EQ(none.key1, 0);
  EXPECT_EQ(none.key2, 0);
  EXPECT_EQ(none.xl1, Vec({0.6, 0.4}));
  EXPECT_EQ(none.xl2, Vec({0.2, 0.8}));
  propmethods::METHODCODES.kvalue.actdatapos = 1;
}

}  // namespace
