// The vapour-liquid-liquid flash on water, ethanol and benzene at 298.15 K
// with the published UNIQUAC set (data/water_ethanol_benzene.md) and an
// ideal vapour, through the T-P flash: equal fugacities of every component
// in every phase by the UNIQUAC equations written out here, the mass
// balance, a Gibbs energy not above the feed's, the regions at chosen
// pressures, and the liquids against the liquid-liquid split; a small
// water liquid in benzene by it and by the general flash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

#include "../kvalfug/uniquacref.h"
#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "isoflash/llsplit.h"
#include "isoflash/tpflash.h"
#include "platform/units.h"
#include "kvalfug/kcalc.h"
#include "isoflash/fl3phase.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

const double kT = 298.15;
// UNIQUAC a_ij (K), r and q (Example 5.19 of the source).
const double kA[3][3] = {{0.0, 526.02, 309.64}, {-318.06, 0.0, -91.532}, {1325.1, 302.57, 0.0}};
const double kR[3] = {0.92, 2.1055, 3.1878}, kQ[3] = {1.40, 1.972, 2.4};
// DIPPR eq. 101 vapour pressure coefficients (Perry Table 2-8).
const double kVp[3][5] = {{73.649, -7258.2, -7.3037, 4.1653e-06, 2},
                          {73.304, -7122.3, -7.1424, 2.8853e-06, 2},
                          {83.107, -6486.2, -9.2194, 6.9844e-06, 2}};

// The vapour pressure, kPa.
double psat(int i, double t) {
  const double* c = kVp[i];
  return 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
}

// ln gamma by the published UNIQUAC equations (z = 10).
Vec lngamma(const Vec& x, double t) {
  return uniquacref::lngamma(x, kR, kQ, [t](std::size_t i, std::size_t j) { return std::exp(-kA[i][j] / t); });
}

class Vlle : public eostest::EosRouteTest {
 protected:
  static json description() {
    auto vp = [&](const char* id, int i) {
      return json{{"component", id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", 0.001},
                  {"tmin", 250.0}, {"tmax", 510.0},
                  {"coefficients", {kVp[i][0], kVp[i][1], kVp[i][2], kVp[i][3], kVp[i][4]}}};
    };
    json comps = json::array(
        {json{{"id", "H2O"}, {"tc", 647.3}, {"pc", 22048.321}, {"zc", 0.2294}, {"omega", 0.344}, {"mw", 18.015}},
         json{{"id", "ETOH"}, {"tc", 516.2}, {"pc", 6383.475}, {"zc", 0.2484}, {"omega", 0.635}, {"mw", 46.069}},
         json{{"id", "BENZENE"}, {"tc", 562.1}, {"pc", 4893.997}, {"zc", 0.2712}, {"omega", 0.212}, {"mw", 78.114}}});
    json act{{"model", "UNIQUAC"},
             {"pairs",
              {{"H2O/ETOH", {kA[0][1], kA[1][0]}}, {"H2O/BENZENE", {kA[0][2], kA[2][0]}},
               {"ETOH/BENZENE", {kA[1][2], kA[2][1]}}}},
             {"r", {{"H2O", kR[0]}, {"ETOH", kR[1]}, {"BENZENE", kR[2]}}},
             {"q", {{"H2O", kQ[0]}, {"ETOH", kQ[1]}, {"BENZENE", kQ[2]}}}};
    json set{{"name", "UNIQUAC-VLLE"},
             {"codes", {{"1", 403}, {"2", 403}, {"17", 107}}},
             {"options", {{"1", 4}, {"2", 4}}},
             {"method_data", json::array({json{{"records", {1, 2}}, {"activity", act}}})}};
    json corr = json::array(
        {json{{"type", 1001}, {"set", 1}, {"entries", {vp("H2O", 0), vp("ETOH", 1), vp("BENZENE", 2)}}}});
    return json{{"name", "VLLE"}, {"components", comps}, {"method_sets", json::array({set})}, {"correlations", corr}};
  }
  std::filesystem::path trace;
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(description(), "vlle");
    trace = std::filesystem::temp_directory_path() / ("vlle" + std::to_string(::getpid()));
    ASSERT_EQ(platform::open_sequential(61, trace.string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
    simdb::runswitch(41) = 2;  // the specific algorithms
  }
  void TearDown() override {
    simdb::runswitch(41) = 0;
    isoflash::FLALGOS = isoflash::FlAlgos{};
    platform::close_unit(61, false);
    std::filesystem::remove(trace);
    eostest::EosRouteTest::TearDown();
  }
  // The lines written to the debug unit since the last call.
  std::vector<std::string> lines() {
    platform::close_unit(61, true);
    std::ifstream in(trace);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    platform::open_sequential(61, trace.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    return out;
  }
};

// The UNIQUAC equations written out here reproduce the example's published activity coefficients.
TEST_F(Vlle, UniquacOfTheTestAgreesWithTheSource) {
  const Vec g = lngamma({0.7273, 0.0909, 0.1818}, kT);
  const double published[3] = {1.570, 0.2948, 18.11};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::exp(g[i]), published[i], 0.0006 * published[i]) << i;
}

// ln of the fugacity over the pure liquid's vapour pressure: x gamma Psat
// of a liquid, y P of the ideal vapour (kPa).
double liquidf(const Vec& x, int i) { return std::log(x[i]) + lngamma(x, kT)[i] + std::log(psat(i, kT)); }
double vapourf(const Vec& y, double p, int i) { return std::log(y[i] * p); }

// The Gibbs energy of mixing per mole of feed over RT, against the pure liquids at T.
double gliquid(const Vec& x) {
  const Vec g = lngamma(x, kT);
  double s = 0.0;
  for (int i = 0; i < 3; ++i) s += x[i] > 0.0 ? x[i] * (std::log(x[i]) + g[i]) : 0.0;
  return s;
}
double gvapour(const Vec& y, double p) {
  double s = 0.0;
  for (int i = 0; i < 3; ++i) s += y[i] > 0.0 ? y[i] * std::log(y[i] * p / psat(i, kT)) : 0.0;
  return s;
}

TEST_F(Vlle, RegionsWithEqualFugacitiesAndTheBalance) {
  struct Case {
    Vec z;
    double p;      // kPa
    int32_t code;  // the region
  };
  // Pressures about the three-phase range of the first feed (15.76 to
  // 15.87 kPa): two liquids above it, vapour and the water-rich liquid
  // below it, vapour only at 3 kPa; an ethanol-rich feed that is one
  // liquid at 1 atm. Which liquid is called 1 and which 2 follows from the
  // estimate: here the liquid left alone is liquid 2.
  // The flashes follow each other on the same stream: a vapour and one
  // liquid at 15 kPa must not leave the next flash a split to start from.
  const Case cases[] = {{{0.30, 0.20, 0.50}, 15.80, 3}, {{0.30, 0.20, 0.50}, 15.85, 3},
                        {{0.30, 0.20, 0.50}, 15.0, 4},  {{0.30, 0.20, 0.50}, 17.0, 6},
                        {{0.45, 0.10, 0.45}, 5.0, 1},   {{0.45, 0.10, 0.45}, 8.0, 4},
                        {{0.45, 0.10, 0.45}, 16.0, 4},  {{0.45, 0.10, 0.45}, 18.0, 6},
                        {{0.20, 0.70, 0.10}, 101.325, 7}, {{0.30, 0.20, 0.50}, 3.0, 1}};
  for (const Case& c : cases) {
    fltest::Flash f(c.z, kT, c.p);
    f.x = f.y = c.z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    f.a.print = 1;
    f.a.unit = 61;
    isoflash::FLASTP(f.a);
    const std::string what = std::to_string(c.p) + " kPa";
    ASSERT_EQ(f.a.iffail, 0) << what;
    // The region of the last classification.
    int32_t code = 0;
    for (const std::string& l : lines())
      if (l.rfind("LEAVING FLS3RG - IPHTYP=", 0) == 0) code = std::stoi(l.substr(24));
    EXPECT_EQ(code, c.code) << what;
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    const double fv = f.a.fvapor, fl = 1.0 - fv;
    const bool two = r.fracl1 > 0.0;  // two liquids
    const double f1 = two ? r.fracl1 * fl : fl, f2 = two ? r.fracl2 * fl : 0.0;
    const Vec x1 = two ? r.x1 : f.x, x2 = two ? r.x2 : f.x;
    // The balance; equal fugacities of every component in every phase present.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(fv * f.y[i] + f1 * x1[i] + f2 * x2[i], c.z[i], 1e-6) << what << " " << i;
      if (two) {
        EXPECT_NEAR(liquidf(x1, i), liquidf(x2, i), 2e-3) << what << " " << i;
      }
      if (fv > 0.0 && fl > 0.0) {
        EXPECT_NEAR(vapourf(f.y, c.p, i), liquidf(x1, i), 2e-3) << what << " " << i;
      }
    }
    // No vapour: the liquids' bubble pressure is below P; all vapour: the dew pressure above it.
    double bubble = 0.0, dew = 0.0;
    for (int i = 0; i < 3; ++i) {
      bubble += std::exp(liquidf(x1, i));
      dew += c.z[i] / psat(i, kT);
    }
    if (fv <= 0.0) {
      EXPECT_LT(bubble, c.p) << what;
    }
    // The K-values returned are those of the answer: with two liquids the
    // incipient vapour is K times the feed.
    for (int i = 0; i < 3 && two && fv <= 0.0; ++i) EXPECT_NEAR(f.y[i], f.k[i] * c.z[i], 1e-12) << what;
    // With a vapour beside two liquids K is the vapour over the whole
    // liquid: y = K (f1 x1 + f2 x2) / (f1 + f2).
    for (int i = 0; i < 3 && two && fv > 0.0; ++i)
      EXPECT_NEAR(f.y[i], f.k[i] * (f1 * x1[i] + f2 * x2[i]) / (f1 + f2), 1e-12) << what << " K " << i;
    if (fv >= 1.0) {
      EXPECT_GT(1.0 / dew, c.p) << what;
    }
    // The Gibbs energy of the split is not above the feed's as one phase.
    const double split = fv * gvapour(f.y, c.p) + f1 * gliquid(x1) + f2 * gliquid(x2);
    EXPECT_LE(split, std::min(gliquid(c.z), gvapour(c.z, c.p)) + 1e-9) << what;
    if (!two) continue;
    // The two liquids lie on the tie line of the liquid-liquid split of the whole liquid.
    Vec total(3);
    for (int i = 0; i < 3; ++i) total[i] = (f1 * x1[i] + f2 * x2[i]) / (f1 + f2);
    std::vector<int32_t> flags{1, 1, 1};
    int32_t k1 = 0, k2 = 0, ierr = -1;
    double beta = 0.0, z1 = 0.0, z2 = 0.0;
    Vec l1(3), l2(3), y{0.3, 0.3, 0.4}, dc(3), g1(3), g2(3), b1(3), b2(3);
    propmethods::METHODCODES.kvalue.actdatapos = 2;
    const double keep = simdb::flashtol(7);
    simdb::flashtol(7) = 1e-10;
    isoflash::TLSPLT({flags, k1, k2, 0, 0, 1, 3, 3, 0, 0, c.p, kT, total, beta, ierr, l1, l2, y, dc, g1, g2, b1, b2,
                      z1, z2});
    simdb::flashtol(7) = keep;
    propmethods::METHODCODES.kvalue.actdatapos = 1;
    ASSERT_EQ(ierr, 0) << what;
    const bool same = std::fabs(l1[2] - x1[2]) < std::fabs(l1[2] - x2[2]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(same ? l1[i] : l2[i], x1[i], 2e-3) << what << " " << i;
      EXPECT_NEAR(same ? l2[i] : l1[i], x2[i], 2e-3) << what << " " << i;
    }
  }
}

// The least-squares stage can end a solved three-phase balance with its
// sum of squares a little above the exactness limit, where its steps
// happened to stop; from the split the stream holds after these flashes at
// 310 K it did, eliminated a liquid and left a vapour beside one liquid
// that is not stable. The answer is the three phases: both liquids and the
// vapour with equal fugacities of every component (the UNIQUAC equations
// and vapour pressures at 310 K written out) and the balance.
TEST_F(Vlle, ThreePhasesAfterTheSplitOfAnEarlierFlash) {
  const Vec z{0.30, 0.20, 0.50};
  const double t = 310.0, before = 27.797669264503487, p = 27.908859941561502;
  struct Step {
    Vec z;
    double t, p;
  };
  for (const Step& s : {Step{z, t, before}, Step{{0.2, 0.7, 0.1}, 360.0, 150.0}, Step{z, t, before}, Step{z, t, p}}) {
    fltest::Flash f(s.z, s.t, s.p);
    f.x = f.y = s.z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLASTP(f.a);
    ASSERT_EQ(f.a.iffail, 0) << s.p;
    if (s.p != p) continue;
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    ASSERT_GT(f.a.fvapor, 0.0);
    ASSERT_GT(r.fracl1, 0.0);
    const double fl = 1.0 - f.a.fvapor;
    const Vec x1 = r.x1, x2 = r.x2;
    const auto liquid = [&](const Vec& x, int i) {
      return std::log(x[i]) + lngamma(x, t)[i] + std::log(psat(i, t));
    };
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.a.fvapor * f.y[i] + fl * (r.fracl1 * x1[i] + r.fracl2 * x2[i]), z[i], 1e-9) << i;
      EXPECT_NEAR(liquid(x1, i), std::log(f.y[i] * p), 1e-4) << i;
      EXPECT_NEAR(liquid(x2, i), std::log(f.y[i] * p), 1e-4) << i;
    }
  }
}

// The stream's two-liquid record after a three-phase answer: the
// distribution coefficients are liquid 1 over liquid 2, and the K-value
// route that reuses the stored split (the hundreds digit of its phase
// option) finds from the stored ln phi the K-values of the answer.
TEST_F(Vlle, ThreePhaseRecordReadBackByTheKValueRoute) {
  const Vec z{0.30, 0.20, 0.50};
  fltest::Flash f(z, kT, 15.80);
  f.x = f.y = z;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  isoflash::FLASTP(f.a);
  ASSERT_EQ(f.a.iffail, 0);
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  ASSERT_GT(r.fracl1, 0.0);
  ASSERT_GT(f.a.fvapor, 0.0);
  const Vec x1 = r.x1, x2 = r.x2;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.s1[i], x1[i] / x2[i], 1e-3 * x1[i] / x2[i]) << i;
  Vec k(3);
  double zv = 0.0, zl = 0.0;
  int32_t phasesel = 112, pkgstat = 0, status = -1;
  kvalfug::KCALC(3, 3, f.y, f.x, k, kT, 15.80, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  ASSERT_EQ(status, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.k1[i] * x1[i], f.y[i], 2e-3 * f.y[i]) << i;
    EXPECT_NEAR(r.k2[i] * x2[i], f.y[i], 2e-3 * f.y[i]) << i;
  }
}

// A failure after the two-phase pass puts back the fractions, the K-values
// and the stream's two-liquid data as they came in; a failed K-value
// evaluation in the two-phase pass ends the flash with IFFAIL 1.
TEST_F(Vlle, FailuresLeaveTheStreamAsItWas) {
  const Vec z{0.30, 0.20, 0.50};
  for (int stage : {1, 2}) {
    fltest::Flash f(z, kT, 15.80);
    f.x = f.y = z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    f.a.fvapor = 0.25;
    f.a.fliqhc = f.a.ftotlq = 0.75;
    f.k = {2.0, 3.0, 4.0};
    kvalfug::TWOLIQSIZE(3);
    kvalfug::TWOLIQREC.x1 = {0.1, 0.2, 0.7};
    kvalfug::TWOLIQREC.l1 = {0.5, 0.6, 0.7};
    kvalfug::TWOLIQREC.fracl1 = 0.4;
    kvalfug::TWOLIQREC.fracl2 = 0.6;
    const kvalfug::TwoLiqRec before = kvalfug::TWOLIQREC;
    if (stage == 1) {
      isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                                   std::span<double> k, double, double, double&, double&, int32_t&, int32_t, int32_t,
                                   int32_t&, int32_t, int32_t& status) {
        std::fill(k.begin(), k.end(), 1.5);
        status = 1;
      };
    } else {
      isoflash::FL3K.kcalc1 = [](int32_t, std::span<const double>, std::span<const double>, std::span<double>,
                                 double, double, int32_t, std::span<int32_t>, int32_t) { return 1; };
    }
    isoflash::FLAS3P(f.a, 2);
    isoflash::FLALGOS = isoflash::FlAlgos{};
    isoflash::FL3K = isoflash::Fl3K{};
    EXPECT_EQ(f.a.iffail, 1) << stage;
    if (stage == 1) continue;  // the pass ends with its own answer
    EXPECT_EQ(f.a.fvapor, 0.25);
    EXPECT_EQ(f.a.fliqhc, 0.75);
    EXPECT_EQ(f.k, (Vec{2.0, 3.0, 4.0}));
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    EXPECT_EQ(r.x1, before.x1);
    EXPECT_EQ(r.x2, before.x2);
    EXPECT_EQ(r.l1, before.l1);
    EXPECT_EQ(r.fracl1, 0.4);
    EXPECT_EQ(r.fracl2, 0.6);
  }
}

// Water in benzene a little beyond its solubility (3.6e-4 by these
// parameters) at 1 atm, ethanol absent: a water liquid of 1e-5 to 6e-4 of
// the feed, which the tangent-plane test of the vapour-liquid-liquid
// flash's answer must keep and the general flash's liquid split must form
// (it left 0.037 and 0.04 % water as one liquid with a water trial 0.1
// below its plane). The two liquids have equal x gamma Psat of each
// component (the UNIQUAC equations written out; the general flash's split
// settles to its fraction tolerance, 1e-5, here 2e-4 in ln f), balance the
// feed, have no liquid trial below their plane (successive substitution
// from nearly pure water and benzene) and a bubble pressure below P (the
// ideal vapour's distance is ln(P / bubble pressure)).
TEST_F(Vlle, SmallWaterLiquidInBenzeneKept) {
  const double p = 101.325;
  struct Case {
    double water;
    bool general;  // the general flash, else the vapour-liquid-liquid flash
    double tol;    // of ln f; a tenth of it of the distance
  };
  const Case cases[] = {{0.0004, false, 1e-5}, {0.001, false, 1e-5}, {0.00037, true, 2e-4},
                        {0.0004, true, 2e-4}, {0.001, true, 2e-4}};
  for (const auto& [water, general, tol] : cases) {
    const Vec z{water, 0.0, 1.0 - water};
    const std::string what = "water " + std::to_string(water) + (general ? " general flash" : "");
    fltest::Flash f(z, kT, p);
    f.x = f.y = z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    simdb::runswitch(41) = general ? 0 : 2;
    if (general) {
      isoflash::FLASTP(f.a);
    } else {
      isoflash::FLAS3P(f.a, 2);
    }
    ASSERT_EQ(f.a.iffail, 0) << what;
    ASSERT_EQ(f.a.fvapor, 0.0) << what;
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    ASSERT_GT(r.fracl1, 0.0) << what;
    ASSERT_GT(r.fracl2, 0.0) << what;
    const Vec x1(r.x1.begin(), r.x1.begin() + 3), x2(r.x2.begin(), r.x2.begin() + 3);
    double bubble = 0.0;
    for (int i : {0, 2}) {
      EXPECT_NEAR(liquidf(x1, i), liquidf(x2, i), tol) << what << " component " << i;
      EXPECT_NEAR(r.fracl1 * x1[i] + r.fracl2 * x2[i], z[i], 1e-9) << what << " component " << i;
      bubble += std::exp(liquidf(x1, i));
    }
    EXPECT_LT(bubble, p) << what;
    for (int key : {0, 2}) {
      Vec w{0.01, 0.0, 0.01};
      w[static_cast<std::size_t>(key)] = 0.99;
      for (int pass = 0; pass < 200; ++pass) {
        Vec next(3, 0.0);
        for (int i : {0, 2}) next[i] = std::exp(liquidf(x1, i) - liquidf(w, i) + std::log(w[i]));
        const double s = next[0] + next[2];
        w = {next[0] / s, 0.0, next[2] / s};
      }
      double tpd = 0.0;
      for (int i : {0, 2}) tpd += w[i] * (liquidf(w, i) - liquidf(x1, i));
      EXPECT_GT(tpd, -0.1 * tol) << what << " trial from " << key;
    }
  }
}

}  // namespace

namespace {

// The general flash (no specific algorithm) keeps its own three phases
// where they are in equilibrium: water, ethanol and benzene at 400 K.
// Every component has equal x gamma Psat and y P in all three phases (the
// UNIQUAC equations and vapour pressures at T written out) and the phases
// balance the feed (the general flash's liquids are the split of the
// liquid of its pass before the last: 1e-4).
TEST_F(Vlle, GeneralFlashThreePhasesInEquilibrium) {
  struct Case {
    double t, p;  // K, kPa
    Vec z;
  };
  const Case cases[] = {{400.0, 625.65925, {0.2, 0.05, 0.75}}};
  simdb::runswitch(41) = 0;
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.t) + " K";
    fltest::Flash f(c.z, c.t, c.p);
    f.x = f.y = c.z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
    isoflash::FLASTP(f.a);
    ASSERT_EQ(f.a.iffail, 0) << what;
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    ASSERT_GT(r.fracl1, 0.0) << what;
    ASSERT_GT(r.fracl2, 0.0) << what;
    const double fv = f.a.fvapor, fl = 1.0 - fv;
    ASSERT_GT(fv, 0.0) << what;
    const Vec x1(r.x1.begin(), r.x1.begin() + 3), x2(r.x2.begin(), r.x2.begin() + 3);
    const auto liquid = [&](const Vec& x, int i) {
      return std::log(x[i]) + lngamma(x, c.t)[i] + std::log(psat(i, c.t));
    };
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(fv * f.y[i] + fl * (r.fracl1 * x1[i] + r.fracl2 * x2[i]), c.z[i], 1e-4) << what << " " << i;
      EXPECT_NEAR(liquid(x1, i), std::log(f.y[i] * c.p), 2e-3) << what << " " << i;
      EXPECT_NEAR(liquid(x2, i), std::log(f.y[i] * c.p), 2e-3) << what << " " << i;
    }
  }
}

}  // namespace

namespace {

// The T-P flash at 1 atm every 0.01 K over the narrow band where these
// feeds enter three phases (about 341.14 K and 341.25 K), by the general
// flash (whose K passes stopped short of three phases in equilibrium: ln f
// up to 1e-3 apart, z = 0.35/0.15/0.5 at 341.14 K answered a vapour
// fraction of 0.104 for two phases at 0.807) and by the vapour-liquid-
// liquid flash. Each row answers phases with equal ln f of every
// component within 1e-4 (x gamma Psat = y P, the UNIQUAC equations and
// vapour pressures at T written out) that balance the feed, or fails.
TEST_F(Vlle, ThreePhaseBandAnswersAnEquilibriumOrFails) {
  const double p = 101.325;
  for (int algorithm : {0, 2}) {
    simdb::runswitch(41) = algorithm;
    for (const Vec& z : {Vec{0.35, 0.15, 0.5}, Vec{0.5, 0.1, 0.4}}) {
      for (int step = 0; step <= 20; ++step) {
        const double t = 341.10 + 0.01 * step;
        const std::string what = "algorithm option " + std::to_string(algorithm) + ", z1 " + std::to_string(z[0]) +
                                 " at " + std::to_string(t) + " K";
        fltest::Flash f(z, t, p);
        f.x = f.y = z;
        f.a.kxopt = 1;
        f.a.gtol = 1e-10;
        kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
        isoflash::FLASTP(f.a);
        if (f.a.iffail != 0) continue;
        const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
        const bool two = r.fracl1 > 0.0 && r.fracl2 > 0.0;
        const double fv = f.a.fvapor, fl = 1.0 - fv;
        // The phases present: fractions, compositions and ln f.
        std::vector<double> frac;
        std::vector<Vec> comp;
        std::vector<bool> liquid;
        if (fv > 0.0) frac.push_back(fv), comp.push_back(f.y), liquid.push_back(false);
        if (two) {
          frac.push_back(r.fracl1 * fl), comp.emplace_back(r.x1.begin(), r.x1.begin() + 3), liquid.push_back(true);
          frac.push_back(r.fracl2 * fl), comp.emplace_back(r.x2.begin(), r.x2.begin() + 3), liquid.push_back(true);
        } else if (fl > 0.0) {
          frac.push_back(fl), comp.push_back(f.x), liquid.push_back(true);
        }
        for (int i = 0; i < 3; ++i) {
          double amount = 0.0;
          Vec lnf;
          for (std::size_t ph = 0; ph < frac.size(); ++ph) {
            amount += frac[ph] * comp[ph][i];
            lnf.push_back(liquid[ph] ? std::log(comp[ph][i]) + lngamma(comp[ph], t)[i] + std::log(psat(i, t))
                                     : std::log(comp[ph][i] * p));
          }
          EXPECT_NEAR(amount, z[i], 1e-6) << what << " balance " << i;
          for (double v : lnf) EXPECT_NEAR(v, lnf[0], 1e-4) << what << " component " << i;
        }
      }
    }
  }
}

}  // namespace
