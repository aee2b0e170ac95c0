// The vapour-liquid-liquid flash tests a one- or two-phase answer for a
// trial phase below its tangent plane and starts again from the split the
// trial gives: methane, n-pentane, water and n-octane under Peng-Robinson
// (constants of data/components.tsv, no interaction parameters), checked
// with the textbook cubic written out (gbcase.h): the balance, equal
// fugacities of every component in every phase and no trial phase below
// the answer's plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// One phase of an answer: its fraction of the feed and composition.
struct Phase {
  double f;
  Vec w;
};

// The phases of the route's answer: the vapour, then both liquids of the
// stream's two-liquid record when it holds a split, else the liquid.
std::vector<Phase> phases(const fltest::Flash& f) {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::size_t n = f.z.size();
  const double fl = 1.0 - f.a.fvapor;
  std::vector<Phase> out;
  if (f.a.fvapor > 0.0) out.push_back({f.a.fvapor, f.y});
  if (fl > 0.0 && r.fracl1 > 0.0 && r.fracl2 > 0.0) {
    out.push_back({fl * r.fracl1, Vec(r.x1.begin(), r.x1.begin() + n)});
    out.push_back({fl * r.fracl2, Vec(r.x2.begin(), r.x2.begin() + n)});
  } else if (fl > 0.0) {
    out.push_back({fl, f.x});
  }
  return out;
}

// The phases balance the feed z (to btol) and have equal fugacities of
// every component (ln x phi on each phase's root of lower Gibbs energy, to
// ftol) by the textbook cubic.
void expectequilibrium(const Textbook& tb, const std::vector<Phase>& ph, const Vec& z, double t, double p,
                       double btol, double ftol, const std::string& what) {
  Vec lnf0;
  for (const Phase& q : ph) {
    Vec lp;
    tb.lnphi(q.w, t, p, tb.gibbsroot(q.w, t, p), lp);
    for (std::size_t i = 0; i < z.size(); ++i) lp[i] += std::log(q.w[i]);
    if (lnf0.empty()) lnf0 = lp;
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(lp[i], lnf0[i], ftol) << what << " component " << i;
  }
  for (std::size_t i = 0; i < z.size(); ++i) {
    double s = 0.0;
    for (const Phase& q : ph) s += q.f * q.w[i];
    EXPECT_NEAR(s, z[i], btol) << what << " component " << i;
  }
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
    expectequilibrium(tb, ph, c.z, c.t, c.p, 1e-9, 2e-4, what);
    // The answer's own phases lie off the plane by their fugacity differences.
    ASSERT_FALSE(ph.empty());
    EXPECT_GT(tb.mintpd(ph[0].w, c.t, c.p), -2e-4) << what;
  }
}

// The general flash (option 0) splits the liquid of the same set by its
// liquid-liquid K-values: at 80 % water, 280-295 K and 5.6-17.8 MPa the
// answer is one liquid made of two (the stream's two-liquid record). The
// one-phase check took that liquid for one phase and answered the Gibbs
// flash's split of the whole feed (the hydrocarbon liquid as vapour, the
// water as liquid) with the record left as it was: the phases put together
// from the answer missed the feed by 0.16. They must balance the feed and
// have equal fugacities by the textbook cubic.
TEST_F(VlleStable, GeneralFlashKeepsItsTwoLiquids) {
  open(prset(), "vlw");
  pick(1);
  const Textbook tb(eostest::kPr, kTc, kPc, kW, std::vector<Vec>(4, Vec(4, 0.0)));
  const Vec z{0.05, 0.05, 0.8, 0.1};
  for (const double t : {280.0, 285.0, 295.0}) {
    for (const double p : {5600.0, 10000.0, 17800.0}) {
      const std::string what = std::to_string(t) + " K " + std::to_string(p) + " kPa";
      fltest::Flash f(z, t, p);
      f.a.kxopt = 1;
      f.a.gtol = 1e-6;
      isoflash::FLASTP(f.a);
      ASSERT_EQ(f.a.iffail, 0) << what;
      expectequilibrium(tb, phases(f), z, t, p, 1e-6, 1e-3, what);
    }
  }
}

}  // namespace
