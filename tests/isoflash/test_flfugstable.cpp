// One-phase answers of the T-P flash under the pair-parameter equation
// (110), the corresponding-states method (204) and the hard-sphere-chain
// equations (125, 127), which the feed's tangent plane on the set's own
// fugacities shows to be unstable: each must now be answered as a split
// with a balance, equal fugacities of every component in its two phases
// and a Gibbs energy below the feed's one-phase value, all computed here
// from the set's ln phi (FLCALC, FVCALC). A stable liquid stays one phase
// on its lower root, with no trial phase below its tangent plane.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flfixture.h"
#include "gbcase.h"
#include "isoflash/tpflash.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;
using json = eostest::json;

// Components and sets (1 BWRS, 2 corresponding states, 3 and 4 hard-sphere
// chain), every method with the library's parameters.
const std::vector<std::string> kKeys{"C1", "C3", "NC4", "NC8", "CO2"};
constexpr int kSets[] = {110, 204, 125, 127};

std::string description() {
  json keys = kKeys, comps = json::array(), sets = json::array();
  for (const std::string& k : kKeys) comps.push_back({{"id", k}, {"library", k}});
  for (int code : kSets)
    sets.push_back({{"name", "S" + std::to_string(code)},
                    {"state", 2},
                    {"codes", {{"1", code}}},
                    {"method_data", json::array({{{"records", {1}}, {"method", {{"code", code}, {"keys", keys}}}}})}});
  // Set 5: the pair-parameter equation for every property, with the
  // library's component correlations (vapour pressures start the flash's
  // K-values), as a stream's set is.
  json every = json::object();
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) every[r] = 110;
  sets.push_back({{"name", "S110ALL"},
                  {"codes", every},
                  {"options", {{"10", 3}, {"11", 3}}},
                  {"method_data", json::array({{{"records", {1, 6, 7, 8, 9, 10, 11}},
                                                {"method", {{"code", 110}, {"keys", keys}}}}})}});
  const json correlations =
      json::array({{{"set", 5}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}}});
  return json{{"name", "FUGSTAB"}, {"components", comps}, {"method_sets", sets}, {"correlations", correlations}}
      .dump();
}

// ln phi and Z of w on the liquid (FLCALC) or vapour (FVCALC) route.
Vec lnphi(bool liquid, const Vec& w, double t, double p, double& z) {
  Vec out(w.size(), 0.0);
  const std::vector<int32_t> flags(w.size(), 1);
  int32_t status = -1, numder = 0;
  if (liquid)
    kvalfug::FLCALC(static_cast<int32_t>(w.size()), w, out, t, p, z, 0, flags, 0, status, numder);
  else
    kvalfug::FVCALC(static_cast<int32_t>(w.size()), w, out, t, p, z, 0, flags, 0, status, numder);
  EXPECT_EQ(status, 0);
  return out;
}

// Reduced Gibbs energy sum w (ln w + ln phi) of w on a route.
double gibbs(bool liquid, const Vec& w, double t, double p) {
  double z = 0.0, g = 0.0;
  const Vec lp = lnphi(liquid, w, t, p, z);
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i] > 0.0) g += w[i] * (std::log(w[i]) + lp[i]);
  return g;
}

// The lowest modified tangent-plane distance at the feed z on the route
// `liquid` of trial phases minimised by successive substitution (300
// passes) from nearly pure starts of each present component on both routes.
double mintpd(const Vec& z, bool liquid, double t, double p) {
  double zz = 0.0;
  const Vec lz = lnphi(liquid, z, t, p, zz);
  const std::size_t n = z.size();
  double best = 1e30;
  for (std::size_t key = 0; key < n; ++key) {
    if (!(z[key] > 0.0)) continue;
    for (bool route : {true, false}) {
      Vec big(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (z[i] > 0.0) big[i] = i == key ? 1.0 : 0.01;
      double tm = 0.0;
      for (int pass = 0; pass < 300; ++pass) {
        double sum = 0.0;
        for (double v : big) sum += v;
        Vec w(n);
        for (std::size_t i = 0; i < n; ++i) w[i] = big[i] / sum;
        const Vec lw = lnphi(route, w, t, p, zz);
        tm = 1.0;
        for (std::size_t i = 0; i < n; ++i) {
          if (!(big[i] > 0.0)) continue;
          const double d = std::log(z[i]) + lz[i];
          tm += big[i] * (std::log(big[i]) + lw[i] - d - 1.0);
          big[i] = std::exp(d - lw[i]);
        }
      }
      best = std::min(best, tm);
    }
  }
  return best;
}

class FugStable : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("fugstab");
    db = builtdb::write(description(), dir.string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override { builtdb::open(db); }
  void TearDown() override {
    simdb::runswitch(41) = 0;
    PACLOS();
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
  }
  // FLASTP of z at T, P under the flash algorithm option.
  static void flash(fltest::Flash& f, int32_t option) {
    simdb::runswitch(41) = option;
    f.a.gtol = 1e-6;
    f.a.ieos = 1;
    f.a.kxopt = 1;
    isoflash::FLASTP(f.a);
    simdb::runswitch(41) = 0;
  }
  // FLASTP as the flash driver calls it for a stream's set: the general
  // flash with the driver's tolerance, no equation-of-state switch, the
  // temperature the fixed variable and the vapour's Z at 1.
  static void driverflash(fltest::Flash& f, int32_t option) {
    simdb::runswitch(41) = option;
    f.a.gtol = 1e-5;
    f.a.ieos = 0;
    f.a.kxopt = 1;
    f.a.itpfix = 1;
    f.vr[0] = 1.0;
    isoflash::FLASTP(f.a);
    simdb::runswitch(41) = 0;
  }
};

// Feeds over C1, C3, NC4, NC8, CO2.
Vec feed(std::initializer_list<std::pair<int, double>> parts) {
  Vec z(kKeys.size(), 0.0);
  for (const auto& [i, v] : parts) z[static_cast<std::size_t>(i)] = v;
  return z;
}

TEST_F(FugStable, UnstableOnePhaseAnswersSplit) {
  struct Case {
    int32_t set;
    Vec z;
    double t, p;
    int32_t option;  // flash algorithm option: 0 the general flash, 2 the
                     // two-phase flash first
    bool vapour;     // the split has a vapour on the vapour route
    // Answered by the general flash, to its K-value test (a change of 1e-3
    // in K a pass leaves ln f of the phases up to about 1e-3 apart and the
    // records' Z from the compositions of the pass before).
    bool general = false;
  };
  // Each one was answered as one liquid, below the tangent plane of trials
  // found by substitution on the set's own ln phi. The corresponding-states
  // methane-rich liquids split into two liquids (both on the liquid route),
  // which a vapour-liquid answer cannot carry: they stay one liquid.
  const Case cases[] = {
      {1, feed({{4, 0.5}, {1, 0.5}}), 210.0, 3500.0, 0, true},  // CO2/C3: a CO2-rich dense phase
      {1, feed({{4, 0.5}, {1, 0.5}}), 180.0, 1000.0, 2, true},
      // CO2/C1/NC8 0.1/0.8/0.1: the two-phase flash ended on one liquid
      // (216 K) or one vapour (220, 226 K) with a trial below its plane
      // that the check's substitution could not split.
      {1, feed({{4, 0.1}, {0, 0.8}, {3, 0.1}}), 216.0, 2000.0, 2, true, true},
      {1, feed({{4, 0.1}, {0, 0.8}, {3, 0.1}}), 220.0, 2000.0, 2, true, true},
      {1, feed({{4, 0.1}, {0, 0.8}, {3, 0.1}}), 226.0, 2000.0, 2, true, true},
      {2, feed({{0, 0.9}, {3, 0.1}}), 180.0, 7000.0, 0, false},  // C1/NC8: methane-rich liquid
      {2, feed({{0, 0.5}, {3, 0.5}}), 180.0, 10000.0, 2, false},
      {3, feed({{0, 0.9}, {3, 0.1}}), 180.0, 3500.0, 0, true},
      {4, feed({{0, 0.9}, {3, 0.1}}), 180.0, 3500.0, 2, true},
  };
  for (const Case& c : cases) {
    const std::string at = "set " + std::to_string(c.set) + " " + std::to_string(c.t) + " K " + std::to_string(c.p) +
                           " kPa option " + std::to_string(c.option);
    select(c.set);
    fltest::Flash f(c.z, c.t, c.p);
    flash(f, c.option);
    const double beta = f.a.fvapor;
    if (!c.vapour) {
      EXPECT_EQ(f.a.iffail, 0) << at;
      EXPECT_EQ(beta, 0.0) << at;
      continue;
    }
    if (f.a.iffail != 0 || !(beta > 1e-9 && beta < 1.0 - 1e-9)) {
      ADD_FAILURE() << at << " IFFAIL " << f.a.iffail << " fvapor " << beta;
      continue;
    }
    EXPECT_NEAR(beta + f.a.fliqhc, 1.0, 1e-12) << at;
    // Each phase on its own route, as its properties are taken.
    double zl = 0.0, zv = 0.0;
    const Vec ll = lnphi(true, f.x, c.t, c.p, zl), ly = lnphi(false, f.y, c.t, c.p, zv);
    const double ztol = c.general ? 1e-6 : 1e-9, lnftol = c.general ? 2e-3 : 1e-6;
    EXPECT_NEAR(zl, f.lr[0], ztol) << at;
    EXPECT_NEAR(zv, f.vr[0], ztol) << at;
    double g = 0.0;
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      EXPECT_NEAR((1.0 - beta) * f.x[i] + beta * f.y[i], c.z[i], 1e-10) << at << " balance " << i;
      if (!(c.z[i] > 0.0)) continue;
      EXPECT_NEAR(std::log(f.x[i]) + ll[i], std::log(f.y[i]) + ly[i], lnftol) << at << " fugacity " << i;
      g += (1.0 - beta) * f.x[i] * (std::log(f.x[i]) + ll[i]) + beta * f.y[i] * (std::log(f.y[i]) + ly[i]);
    }
    const double feedg = std::min(gibbs(true, c.z, c.t, c.p), gibbs(false, c.z, c.t, c.p));
    EXPECT_LT(g, feedg - 1e-6) << at;
  }
}

// Propane and n-butane with some methane at 150 K and 7000 kPa under the
// pair-parameter equation: the equation's vapour-like root of the feed lies
// 3.3 RT above its liquid root; the liquid is the answer and is stable.
TEST_F(FugStable, StableLiquidStaysOnePhase) {
  const Vec z = feed({{0, 0.1}, {1, 0.3}, {2, 0.6}});
  const double t = 150.0, p = 7000.0;
  select(1);
  for (int32_t option : {0, 2}) {
    fltest::Flash f(z, t, p);
    flash(f, option);
    EXPECT_EQ(f.a.iffail, 0) << option;
    EXPECT_EQ(f.a.fvapor, 0.0) << option;
    EXPECT_EQ(f.a.fliqhc, 1.0) << option;
  }
  EXPECT_LT(gibbs(true, z, t, p), gibbs(false, z, t, p) - 3.0);
  EXPECT_GE(mintpd(z, true, t, p), -1e-8);
}

// The same feed answered as a vapour on that metastable root, as the
// scheme's one-phase tests let it through (K-values of 1 leave the vapour
// unclear): the check makes the liquid root's phase the answer.
TEST_F(FugStable, VapourOnTheHigherRootBecomesLiquid) {
  const Vec z = feed({{0, 0.1}, {1, 0.3}, {2, 0.6}});
  const double t = 150.0, p = 7000.0;
  select(1);
  double zl = 0.0, zv = 0.0;
  lnphi(true, z, t, p, zl);
  lnphi(false, z, t, p, zv);
  ASSERT_GT(zv - zl, 0.1);
  fltest::Flash f(z, t, p);
  f.a.fvapor = 1.0;
  f.y = z;
  f.k.assign(z.size(), 1.0);
  f.vr[0] = zv;
  f.lr[0] = zl;
  isoflash::FLONESTABLE(f.a);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(f.a.fvapor, 0.0);
  EXPECT_EQ(f.a.fliqhc, 1.0);
  EXPECT_EQ(f.lr[0], zl);
  for (std::size_t i = 0; i < z.size(); ++i) EXPECT_EQ(f.x[i], z[i]) << i;
}

// The phases of a split flashed again alone at its T and P (as the phase
// entropies of a flash export are taken) lie on the edge of the two-phase
// region, within the flash's tolerance: a trial just below their tangent
// plane splits nothing, and each phase keeps its one-phase answer instead of
// failing. Methane, propane and n-butane under the corresponding-states set
// and the pair-parameter set.
TEST_F(FugStable, PhasesOfASplitFlashedAloneStayOnePhase) {
  const Vec z = feed({{0, 0.2}, {1, 0.4}, {2, 0.4}});
  const struct {
    int32_t set;
    double t, p;
  } cases[] = {{2, 300.0, 1000.0}, {2, 320.0, 2000.0}, {2, 360.0, 3000.0}, {1, 300.0, 1000.0}};
  for (const auto& c : cases) {
    const std::string at = "set " + std::to_string(c.set) + " " + std::to_string(c.t) + " K";
    select(c.set);
    fltest::Flash f(z, c.t, c.p);
    flash(f, 0);
    ASSERT_EQ(f.a.iffail, 0) << at;
    ASSERT_GT(f.a.fvapor, 0.01) << at;
    ASSERT_LT(f.a.fvapor, 0.99) << at;
    for (const Vec& phase : {f.x, f.y}) {
      fltest::Flash g(phase, c.t, c.p);
      flash(g, 0);
      EXPECT_EQ(g.a.iffail, 0) << at;
    }
  }
}

// Methane, propane and n-butane from 110 to 160 K under the pair-parameter
// set of a stream, flashed as the driver flashes them. The answer must be
// a sound one on the set's own fugacities: a one-phase answer on its
// feed's root of lowest Gibbs energy, and named liquid where that root is
// the feed's only one and its molar volume lies below the mixture's
// pseudo-critical volume (mole average of the published critical volumes
// of C1, C3 and NC4: 0.0986, 0.200, 0.255 m3/kmol), stable where the
// test's own trials find no phase below its tangent plane; a split with
// equal fugacities, a balance and a Gibbs energy below the feed's. Each
// row was answered wrongly: a vapour whose Z is the one liquid root, or a
// split of two liquids on one root, 0.002 to 0.03 apart in ln f, whose
// Gibbs energy lies above the feed's.
TEST_F(FugStable, ColdMethanePropaneButaneAnswers) {
  const struct {
    Vec z;
    double t, p;
    int32_t option;
    bool stable = true;  // no trial phase below the liquid's tangent plane
  } cases[] = {
      {feed({{0, 0.2}, {1, 0.4}, {2, 0.4}}), 150.0, 5000.0, 0},    // a vapour, Z 0.268, by the stream flash
      {feed({{0, 0.2}, {1, 0.4}, {2, 0.4}}), 130.0, 3500.0, 0},    // was a vapour, Z 0.209
      {feed({{0, 0.4}, {1, 0.3}, {2, 0.3}}), 160.0, 5000.0, 0},    // was a vapour, Z 0.230
      {feed({{0, 0.05}, {1, 0.5}, {2, 0.45}}), 130.0, 3500.0, 0},  // was a vapour, Z 0.225
      // Was two liquids. The equation's own two liquids (a methane-rich
      // trial 0.0024 below the plane) settle in no vapour-liquid split: the
      // liquid stands, as for every such feed.
      {feed({{0, 0.2}, {1, 0.4}, {2, 0.4}}), 120.0, 1000.0, 2, false},
      {feed({{0, 0.6}, {1, 0.25}, {2, 0.15}}), 115.0, 5000.0, 0},  // was two liquids
      {feed({{0, 0.4}, {1, 0.3}, {2, 0.3}}), 115.0, 10000.0, 0},   // was two liquids
      {feed({{0, 0.4}, {1, 0.3}, {2, 0.3}}), 125.0, 5000.0, 0},    // was two liquids
  };
  constexpr double kR = 8.314462618;                     // kJ/(kmol K)
  const double vc[] = {0.0986, 0.200, 0.255, 0.0, 0.0};  // m3/kmol
  select(5);
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.z[0]) + " C1 " + std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa";
    double zl = 0.0, zv = 0.0, vcmix = 0.0;
    lnphi(true, c.z, c.t, c.p, zl);
    lnphi(false, c.z, c.t, c.p, zv);
    for (std::size_t i = 0; i < c.z.size(); ++i) vcmix += c.z[i] * vc[i];
    const double feedg = std::min(gibbs(true, c.z, c.t, c.p), gibbs(false, c.z, c.t, c.p));
    ASSERT_NEAR(zl, zv, 1e-9 * zl) << at << ": the feed has one root";
    ASSERT_LT(zl * kR * c.t / c.p, vcmix) << at << ": a liquid's volume";
    fltest::Flash f(c.z, c.t, c.p);
    driverflash(f, c.option);
    ASSERT_EQ(f.a.iffail, 0) << at;
    const double beta = f.a.fvapor;
    if (beta <= 0.0 || beta >= 1.0) {
      EXPECT_EQ(beta, 0.0) << at << ": a liquid";
      EXPECT_EQ(f.a.fliqhc, 1.0) << at;
      EXPECT_NEAR(f.lr[0], zl, 1e-9) << at;
      for (std::size_t i = 0; i < c.z.size(); ++i) EXPECT_EQ(f.x[i], c.z[i]) << at << " " << i;
      if (c.stable) {
        EXPECT_GE(mintpd(c.z, true, c.t, c.p), -1e-7) << at << ": no trial below the plane";
      }
      continue;
    }
    double lz = 0.0, vz = 0.0, g = 0.0;
    const Vec ll = lnphi(true, f.x, c.t, c.p, lz), lv = lnphi(false, f.y, c.t, c.p, vz);
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      EXPECT_NEAR((1.0 - beta) * f.x[i] + beta * f.y[i], c.z[i], 1e-10) << at << " balance " << i;
      if (!(c.z[i] > 0.0)) continue;
      EXPECT_NEAR(std::log(f.x[i]) + ll[i], std::log(f.y[i]) + lv[i], 1e-5) << at << " fugacity " << i;
      g += (1.0 - beta) * f.x[i] * (std::log(f.x[i]) + ll[i]) + beta * f.y[i] * (std::log(f.y[i]) + lv[i]);
    }
    EXPECT_LT(g, feedg) << at;
  }
}

}  // namespace
