// The vapour-liquid-liquid flash tests a one- or two-phase answer for a
// trial phase below its tangent plane and starts again from the split the
// trial gives: methane, n-pentane, water and n-octane under Peng-Robinson
// (constants of data/components.tsv, no interaction parameters), checked
// with the textbook cubic written out (gbcase.h), and water in benzene
// under the published UNIQUAC set, checked with the UNIQUAC equations
// written out (uniquacref.h): the balance, equal fugacities of every
// component in every phase and no trial phase below the answer's plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../kvalfug/uniquacref.h"
#include "flfixture.h"
#include "gbcase.h"
#include "isoflash/flalgos.h"
#include "kvalfug/twoliq.h"
#include "simdb/runswitches.h"

namespace {

using gbtest::json;
using gbtest::Textbook;
using Vec = std::vector<double>;

// C1, NC5, water, NC8: Tc (K), Pc (kPa) and acentric factors of data/components.tsv.
const Vec kTc{190.56, 469.70, 647.14, 568.70}, kPc{4599.0, 3370.0, 22064.0, 2490.0}, kW{0.011, 0.252, 0.344, 0.399};

json prset() {
  const char* ids[] = {"C1", "NC5", "WATER", "NC8"};
  json comps = json::array();
  for (std::size_t i = 0; i < 4; ++i)
    comps.push_back({{"id", ids[i]}, {"tc", kTc[i]}, {"pc", kPc[i]}, {"omega", kW[i]}, {"mw", 50.0}});
  const eostest::Eos& e = eostest::kPr;
  json data{{"records", {1, 2}}, {"eos", e.name}, {"code", 102}, {"omega_a", e.omegaa}, {"omega_b", e.omegab}};
  return json{{"name", "VLW"},
              {"components", comps},
              {"method_sets",
               {{{"name", "PR-LLE"}, {"codes", {{"1", 102}, {"2", 102}}}, {"method_data", json::array({data})}}}}};
}

// Water and benzene: UNIQUAC a_ij (K), r and q of the set of test_vlle.cpp
// (Example 5.19 of its source) and the DIPPR eq. 101 vapour pressures
// (Perry Table 2-8); an ideal vapour.
const double kA[2][2] = {{0.0, 309.64}, {1325.1, 0.0}};
const double kR[2] = {0.92, 3.1878}, kQ[2] = {1.40, 2.4};
const double kVp[2][5] = {{73.649, -7258.2, -7.3037, 4.1653e-06, 2}, {83.107, -6486.2, -9.2194, 6.9844e-06, 2}};

json uniquacset() {
  auto vp = [&](const char* id, int i) {
    return json{{"component", id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", 0.001},
                {"tmin", 250.0}, {"tmax", 510.0},
                {"coefficients", {kVp[i][0], kVp[i][1], kVp[i][2], kVp[i][3], kVp[i][4]}}};
  };
  json comps = json::array(
      {json{{"id", "H2O"}, {"tc", 647.3}, {"pc", 22048.321}, {"zc", 0.2294}, {"omega", 0.344}, {"mw", 18.015}},
       json{{"id", "BENZENE"}, {"tc", 562.1}, {"pc", 4893.997}, {"zc", 0.2712}, {"omega", 0.212}, {"mw", 78.114}}});
  json act{{"model", "UNIQUAC"},
           {"pairs", {{"H2O/BENZENE", {kA[0][1], kA[1][0]}}}},
           {"r", {{"H2O", kR[0]}, {"BENZENE", kR[1]}}},
           {"q", {{"H2O", kQ[0]}, {"BENZENE", kQ[1]}}}};
  json set{{"name", "UNIQUAC-VLLE"},
           {"codes", {{"1", 403}, {"2", 403}, {"17", 107}}},
           {"options", {{"1", 4}, {"2", 4}}},
           {"method_data", json::array({json{{"records", {1, 2}}, {"activity", act}}})}};
  json corr = json::array({json{{"type", 1001}, {"set", 1}, {"entries", {vp("H2O", 0), vp("BENZENE", 1)}}}});
  return json{{"name", "WB"}, {"components", comps}, {"method_sets", json::array({set})}, {"correlations", corr}};
}

Vec lngamma(const Vec& x, double t) {
  return uniquacref::lngamma(x, kR, kQ, [t](std::size_t i, std::size_t j) { return std::exp(-kA[i][j] / t); });
}

// One phase of an answer: its fraction of the feed and composition.
struct Phase {
  double f;
  Vec w;
  bool vapour;
};

// The phases of the route's answer: the vapour, then both liquids of the
// stream's two-liquid record when it holds a split, else the liquid.
std::vector<Phase> phases(const fltest::Flash& f) {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::size_t n = f.z.size();
  const double fl = 1.0 - f.a.fvapor;
  std::vector<Phase> out;
  if (f.a.fvapor > 0.0) out.push_back({f.a.fvapor, f.y, true});
  if (fl > 0.0 && r.fracl1 > 0.0 && r.fracl2 > 0.0) {
    out.push_back({fl * r.fracl1, Vec(r.x1.begin(), r.x1.begin() + n), false});
    out.push_back({fl * r.fracl2, Vec(r.x2.begin(), r.x2.begin() + n), false});
  } else if (fl > 0.0) {
    out.push_back({fl, f.x, false});
  }
  return out;
}

class VlleStable : public gbtest::GibbsTest {
 protected:
  void TearDown() override {
    simdb::runswitch(41) = 0;
    gbtest::GibbsTest::TearDown();
  }
  // The route's answer for z at T, P.
  static void flash(fltest::Flash& f) {
    f.x = f.y = f.z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLAS3P(f.a, 2);
  }
};

// Answers that lacked a phase: at 10 MPa the feed with 10 % water was
// answered as one vapour (one root of the cubic there) with a methane-rich
// trial 0.08 below its plane (425 K) by the textbook cubic; with 80 % water
// one vapour with a hydrocarbon liquid 0.02 to 0.22 below it. The answer
// now holds the missing phase, balances the feed, has equal fugacities of
// every component in every phase (ln x phi on each phase's root of lower
// Gibbs energy; 2e-4, as the closing loop settles K-values to a relative
// change of 1e-4) and no trial phase below its plane.
TEST_F(VlleStable, MissingPhaseFoundUnderPengRobinson) {
  open(prset(), "vlw");
  pick(1);
  const Textbook tb(eostest::kPr, kTc, kPc, kW, std::vector<Vec>(4, Vec(4, 0.0)));
  struct Case {
    Vec z;
    double t, p;         // K, kPa
    std::size_t phases;  // of the stable answer
  };
  const Case cases[] = {
      {{0.4, 0.2, 0.1, 0.3}, 425.0, 10000.0, 2},   {{0.4, 0.2, 0.1, 0.3}, 450.0, 10000.0, 2},
      {{0.05, 0.05, 0.8, 0.1}, 487.5, 2750.0, 2},  {{0.05, 0.05, 0.8, 0.1}, 487.5, 3500.0, 2},
      {{0.05, 0.05, 0.8, 0.1}, 500.0, 3500.0, 2},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa";
    fltest::Flash f(c.z, c.t, c.p);
    flash(f);
    ASSERT_EQ(f.a.iffail, 0) << what;
    const std::vector<Phase> ph = phases(f);
    EXPECT_EQ(ph.size(), c.phases) << what;
    Vec lnf0;
    for (const Phase& q : ph) {
      Vec lp;
      tb.lnphi(q.w, c.t, c.p, tb.gibbsroot(q.w, c.t, c.p), lp);
      for (std::size_t i = 0; i < 4; ++i) lp[i] += std::log(q.w[i]);
      if (lnf0.empty()) lnf0 = lp;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(lp[i], lnf0[i], 2e-4) << what << " component " << i;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      double s = 0.0;
      for (const Phase& q : ph) s += q.f * q.w[i];
      EXPECT_NEAR(s, c.z[i], 1e-9) << what << " component " << i;
    }
    // The answer's own phases lie off the plane by their fugacity differences.
    ASSERT_FALSE(ph.empty());
    EXPECT_GT(tb.mintpd(ph[0].w, c.t, c.p), -2e-4) << what;
  }
}

// Water in benzene at 298.15 K and 1 atm a little beyond its solubility
// (3.6e-4 by these parameters): a water liquid of 4e-5 and 6e-4 of the
// feed, which the tangent-plane test of the answer must keep. The two
// liquids have equal x gamma of each component (the UNIQUAC equations
// written out) and balance the feed, no liquid trial lies below their
// plane (successive substitution from nearly pure water and benzene) and
// their bubble pressure x gamma Psat is below P (the ideal vapour's
// distance is ln(P / bubble pressure)).
TEST_F(VlleStable, SmallWaterLiquidKeptUnderUniquac) {
  open(uniquacset(), "wb");
  pick(1);
  simdb::runswitch(41) = 2;
  const double t = 298.15, p = 101.325;
  const auto psat = [&](int i) {
    const double* c = kVp[i];
    return 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
  };
  const auto lnf = [&](const Vec& x) {
    Vec g = lngamma(x, t);
    for (std::size_t i = 0; i < 2; ++i) g[i] += std::log(x[i]);
    return g;
  };
  for (double water : {0.0004, 0.001}) {
    const Vec z{water, 1.0 - water};
    const std::string what = "water " + std::to_string(water);
    fltest::Flash f(z, t, p);
    flash(f);
    ASSERT_EQ(f.a.iffail, 0) << what;
    const std::vector<Phase> ph = phases(f);
    ASSERT_EQ(ph.size(), 2u) << what;
    const Vec d = lnf(ph[0].w);
    EXPECT_LT(std::exp(d[0]) * psat(0) + std::exp(d[1]) * psat(1), p) << what;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(lnf(ph[1].w)[i], d[i], 1e-5) << what << " component " << i;
      EXPECT_NEAR(ph[0].f * ph[0].w[i] + ph[1].f * ph[1].w[i], z[i], 1e-9) << what << " component " << i;
    }
    for (std::size_t key = 0; key < 2; ++key) {
      Vec w{key == 0 ? 0.98 : 0.02, key == 0 ? 0.02 : 0.98};
      for (int pass = 0; pass < 200; ++pass) {
        const Vec g = lngamma(w, t);
        Vec next(2);
        for (std::size_t i = 0; i < 2; ++i) next[i] = std::exp(d[i] - g[i]);
        const double s = next[0] + next[1];
        w = {next[0] / s, next[1] / s};
      }
      const Vec g = lnf(w);
      EXPECT_GT(w[0] * (g[0] - d[0]) + w[1] * (g[1] - d[1]), -1e-6) << what << " trial from " << key;
    }
  }
}

}  // namespace
