// Answers of the T-P flash that a tangent plane shows to be unstable:
// carbon dioxide, methane and n-octane (k_ij 0) at high pressure, where a
// methane-rich fluid splits into two dense phases with K-values from 0.2
// to 1.1 that the general flash's K/R scheme and the two-phase flash used
// to accept as one liquid, and where the two-phase flash could settle on
// two almost equal phases beside the stable split. The flash must answer
// the stable split, or leave a stable feed one phase; every verdict is
// checked with the textbook cubic written out in gbcase.h, not with the
// library's equation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flfixture.h"
#include "gbcase.h"
#include "isoflash/tpflash.h"
#include "simdb/runswitches.h"

namespace {

using gbtest::Textbook;
using gbtest::Vec;

// Tc (K), Pc (kPa) and acentric factors of data/components.tsv.
const Vec kTc{304.12, 190.56, 568.70}, kPc{7374.0, 4599.0, 2490.0}, kW{0.225, 0.011, 0.399};

gbtest::json description(const eostest::Eos& e = eostest::kPr) {
  const char* ids[] = {"CO2", "C1", "NC8"};
  gbtest::json comps = gbtest::json::array();
  for (std::size_t i = 0; i < 3; ++i)
    comps.push_back({{"id", ids[i]}, {"tc", kTc[i]}, {"pc", kPc[i]}, {"omega", kW[i]}, {"mw", 50.0}});
  const int code = eostest::quadratic(e);
  gbtest::json data{{"records", {1}}, {"eos", e.name}, {"code", code}, {"omega_a", e.omegaa}, {"omega_b", e.omegab}};
  return gbtest::json{{"name", "CMO"},
                      {"components", comps},
                      {"method_sets",
                       {{{"name", e.name}, {"codes", {{"1", code}}}, {"options", {{"1", 2}}},
                         {"method_data", gbtest::json::array({data})}}}}};
}

class OneStable : public gbtest::GibbsTest {
 protected:
  // The carbon dioxide/propane database open on its Peng-Robinson set; the
  // textbook cubic of the pair.
  Textbook carbondioxidepropane() {
    open(gbtest::description(eostest::kCo2C3), "co2c3");
    pick(gbtest::ownset(eostest::kPr));
    return Textbook::binary(eostest::kPr, eostest::kCo2C3);
  }
};

// The balance of the split x, y (vapour fraction fv) of the binary z and
// equal fugacities of each component, both phases on the textbook's liquid
// root (ln f apart by at most tol).
void expectliquids(const Textbook& tb, const Vec& z, double t, double p, double fv, const Vec& x, const Vec& y,
                   double tol, const std::string& at) {
  Vec lx, ly;
  tb.lnphi(x, t, p, true, lx);
  tb.lnphi(y, t, p, true, ly);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR((1.0 - fv) * x[i] + fv * y[i], z[i], 1e-9) << at << " balance " << i;
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], tol) << at << " fugacity " << i;
  }
}

// The compressibility factors the flash hands back in its phase records
// (the stream's, and those of the phases' properties): the vapour's on the
// textbook's largest root, the liquid's on its smallest, whichever
// algorithm made the split.
void expectrecords(const Textbook& tb, const fltest::Flash& f, double t, double p, const std::string& at) {
  Vec tmp;
  const double zv = tb.lnphi(f.y, t, p, false, tmp), zl = tb.lnphi(f.x, t, p, true, tmp);
  EXPECT_NEAR(f.a.vaprec[0], zv, 1e-9 * zv) << at << " vapour Z";
  EXPECT_NEAR(f.a.liqrec[0], zl, 1e-9 * zl) << at << " liquid Z";
}

// The flash of z at T, P under the flash algorithm option (0 the general
// flash, 2 the two-phase flash first), with its trace at print level 1.
std::vector<std::string> flash(fltest::Flash& f, int32_t option, const std::string& trace) {
  simdb::runswitch(41) = option;
  f.a.gtol = 1e-6;
  f.a.ieos = 1;
  f.a.kxopt = 1;
  f.a.print = 1;
  const auto lines = gbtest::unitlines(f.a.unit, trace, [&] { isoflash::FLASTP(f.a); });
  simdb::runswitch(41) = 0;
  return lines;
}

TEST_F(OneStable, UnstableOnePhaseAnswersSplit) {
  open(description(), "cmo");
  pick(1);
  const Textbook tb(eostest::kPr, kTc, kPc, kW, std::vector<Vec>(3, Vec(3, 0.0)));
  struct Case {
    Vec z;
    double t, p;
    int32_t option;  // flash algorithm option: 0 the general flash, 2 the two-phase flash first
    bool splits;     // by the textbook's tangent plane at the feed
  };
  const Case cases[] = {
      {{0.05, 0.90, 0.05}, 205.0, 10000.0, 0, true},  {{0.10, 0.85, 0.05}, 245.0, 17000.0, 0, true},
      {{0.10, 0.85, 0.05}, 270.0, 20000.0, 0, true},  {{0.15, 0.80, 0.05}, 280.0, 20000.0, 0, true},
      {{0.10, 0.85, 0.05}, 220.0, 9000.0, 2, true},   {{0.10, 0.85, 0.05}, 250.0, 15000.0, 2, true},
      {{0.10, 0.85, 0.05}, 270.0, 20000.0, 2, true},  {{0.10, 0.85, 0.05}, 550.0, 10000.0, 0, false},
      {{0.10, 0.85, 0.05}, 550.0, 10000.0, 2, false},
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa z1 " + std::to_string(c.z[0]) +
                           " option " + std::to_string(c.option);
    ASSERT_EQ(tb.mintpd(c.z, c.t, c.p) < -1e-6, c.splits) << at;
    simdb::runswitch(41) = c.option;
    fltest::Flash f(c.z, c.t, c.p);
    f.a.gtol = 1e-6;
    f.a.ieos = 1;
    f.a.kxopt = 1;
    isoflash::FLASTP(f.a);
    simdb::runswitch(41) = 0;
    EXPECT_EQ(f.a.iffail, 0) << at;
    const bool two = f.a.fvapor > 0.0 && f.a.fvapor < 1.0;
    EXPECT_EQ(two, c.splits) << at;
    if (!two || !c.splits) continue;
    // The split: the balance, equal fugacities on each phase's own root,
    // and no trial phase below the tangent plane at the liquid.
    Vec ll, lv;
    tb.lnphi(f.x, c.t, c.p, true, ll);
    tb.lnphi(f.y, c.t, c.p, false, lv);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR((1.0 - f.a.fvapor) * f.x[i] + f.a.fvapor * f.y[i], c.z[i], 1e-9) << at << " balance " << i;
      EXPECT_NEAR(std::log(f.x[i]) + ll[i], std::log(f.y[i]) + lv[i], 1e-6) << at << " fugacity " << i;
    }
    EXPECT_GE(tb.mintpd(f.x, c.t, c.p), -1e-7) << at;
    expectrecords(tb, f, c.t, c.p, at);
  }
}

// Near the critical points of methane-rich feeds the two-phase flash
// settled on two phases of K-values within 0.7..1.03 whose tangent plane
// lies 1e-3 to 1e-2 RT above the textbook cubic's Gibbs energy of other
// trial phases, and answered them with IFFAIL 0. The answer must be the
// stable split: equal fugacities of each component on each phase's root of
// lower Gibbs energy, the component balances, and no trial phase below the
// tangent plane at either phase. The Gibbs flash finds it, from the split
// check (those splits' ln f lie 2e-4 to 1e-3 apart) or from the stability
// check. Stable near-critical splits of K-values as close to 1 are kept as
// the scheme answered them.
TEST_F(OneStable, NearCriticalSplitsAreTheStableOnes) {
  struct Case {
    const eostest::Eos* eos;
    Vec z;
    double t, p;
    int32_t option;
    bool replaced;  // the scheme's split was not the stable one
  };
  const Case cases[] = {
      {&eostest::kPr, {0.05, 0.90, 0.05}, 272.0, 20600.0, 2, true},
      {&eostest::kPr, {0.05, 0.90, 0.05}, 275.0, 21300.0, 2, true},
      {&eostest::kPr, {0.10, 0.85, 0.05}, 282.0, 21500.0, 2, true},
      {&eostest::kPr, {0.15, 0.80, 0.05}, 278.0, 19500.0, 2, true},
      {&eostest::kSrk, {0.05, 0.90, 0.05}, 276.0, 21750.0, 2, true},
      {&eostest::kSrk, {0.15, 0.80, 0.05}, 286.0, 21250.0, 2, true},
      {&eostest::kPr, {0.05, 0.85, 0.10}, 288.0, 24750.0, 0, false},
      {&eostest::kPr, {0.15, 0.80, 0.05}, 262.0, 18500.0, 2, false},
  };
  const eostest::Eos* current = nullptr;
  for (const Case& c : cases) {
    const std::string at = std::string(c.eos->name) + " " + std::to_string(c.t) + " K " + std::to_string(c.p) +
                           " kPa z1 " + std::to_string(c.z[0]) + " option " + std::to_string(c.option);
    if (current != c.eos) {
      if (current != nullptr) PACLOS();
      open(description(*c.eos), c.eos->name);
      pick(1);
      current = c.eos;
    }
    const Textbook tb(*c.eos, kTc, kPc, kW, std::vector<Vec>(3, Vec(3, 0.0)));
    fltest::Flash f(c.z, c.t, c.p);
    const auto trace = flash(f, c.option, (dir / "trace.txt").string());
    EXPECT_EQ(f.a.iffail, 0) << at;
    ASSERT_TRUE(f.a.fvapor > 0.0 && f.a.fvapor < 1.0) << at << " FV " << f.a.fvapor;
    EXPECT_EQ(gbtest::count(trace, "SPLIT UNSTABLE: THE GIBBS FLASH ANSWERS IT") +
                  gbtest::count(trace, "SLOW SPLIT FINISHED"),
              c.replaced ? 1 : 0)
        << at;
    Vec lx, ly;
    tb.lnphi(f.x, c.t, c.p, tb.gibbsroot(f.x, c.t, c.p), lx);
    tb.lnphi(f.y, c.t, c.p, tb.gibbsroot(f.y, c.t, c.p), ly);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR((1.0 - f.a.fvapor) * f.x[i] + f.a.fvapor * f.y[i], c.z[i], 1e-9) << at << " balance " << i;
      EXPECT_NEAR(std::log(f.x[i]) + lx[i], std::log(f.y[i]) + ly[i], 1e-6) << at << " fugacity " << i;
    }
    EXPECT_GE(tb.mintpd(f.x, c.t, c.p), -1e-8) << at << " liquid";
    EXPECT_GE(tb.mintpd(f.y, c.t, c.p), -1e-8) << at << " vapour";
    expectrecords(tb, f, c.t, c.p, at);
  }
}

// Carbon dioxide and propane (k_ij 0.13) below 205 K split into a
// carbon-dioxide-rich and a propane-rich liquid. The Gibbs flash must find
// and settle that split: its trial phase and the split's lighter side are
// evaluated on their root of lower Gibbs energy, so a carbon-dioxide-rich
// liquid that also has a vapour root (below about 1500 kPa) is no longer
// taken for a gas (the analysis called the feed stable, or the Gibbs
// energy of the split jumped between the roots and the minimisation did
// not converge). Each split is checked with the textbook cubic: the
// balance, equal fugacities on each phase's root of lower Gibbs energy, a
// Gibbs energy below the feed's, no trial phase below its tangent plane.
TEST_F(OneStable, GibbsFlashSettlesTwoLiquids) {
  const Textbook tb = carbondioxidepropane();
  struct Case {
    double z1, t, p;
  };
  const Case cases[] = {{0.80, 190.0, 500.0}, {0.80, 200.0, 1500.0}, {0.60, 185.0, 1000.0},
                        {0.95, 180.0, 750.0}, {0.70, 195.0, 3000.0}};
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa z1 " + std::to_string(c.z1);
    const Vec z{c.z1, 1.0 - c.z1};
    ASSERT_LT(tb.mintpd(z, c.t, c.p), -1e-3) << at;
    gbtest::Gibbs g;
    g.run(z, c.t, c.p);
    EXPECT_EQ(g.iffail, 0) << at;
    ASSERT_TRUE(g.fvapor > 0.0 && g.fvapor < 1.0) << at << " FV " << g.fvapor;
    EXPECT_TRUE(tb.gibbsroot(g.x, c.t, c.p) && tb.gibbsroot(g.y, c.t, c.p)) << at << " two liquids";
    expectliquids(tb, z, c.t, c.p, g.fvapor, g.x, g.y, 1e-6, at);
    EXPECT_LT(g.fvapor * tb.gibbs(g.y, c.t, c.p) + (1.0 - g.fvapor) * tb.gibbs(g.x, c.t, c.p), tb.gibbs(z, c.t, c.p))
        << at;
    EXPECT_GE(tb.mintpd(g.x, c.t, c.p), -1e-7) << at;
  }
}

// The T-P flash of the same feeds with the set's vapour-liquid K-values.
// Where the carbon-dioxide-rich liquid has a single root the K/R scheme
// answers the split itself, that liquid in the vapour's place (the set's
// vapour routines evaluate it on its one root, so its properties are the
// liquid's). Where it also has a vapour root, the set would evaluate the
// vapour of the split on that root, a gas of other enthalpy and volume: the
// flash must fail there, not answer one liquid (a feed the textbook's
// tangent plane shows unstable) nor that split, under either algorithm.
TEST_F(OneStable, TwoLiquidsTheSetCannotCarryFail) {
  const Textbook tb = carbondioxidepropane();
  struct Case {
    double z1, t, p;
    int32_t option;
    bool answered;
  };
  const Case cases[] = {
      {0.80, 190.0, 500.0, 0, false},  {0.90, 195.0, 1000.0, 0, false}, {0.95, 180.0, 750.0, 2, false},
      {0.80, 190.0, 500.0, 2, false},  {0.80, 195.0, 2000.0, 0, true},  {0.70, 195.0, 3000.0, 2, true},
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa z1 " + std::to_string(c.z1) +
                           " option " + std::to_string(c.option);
    const Vec z{c.z1, 1.0 - c.z1};
    ASSERT_LT(tb.mintpd(z, c.t, c.p), -1e-3) << at;
    fltest::Flash f(z, c.t, c.p);
    flash(f, c.option, (dir / "trace.txt").string());
    EXPECT_EQ(f.a.iffail, c.answered ? 0 : 1) << at;
    if (!c.answered) continue;
    ASSERT_TRUE(f.a.fvapor > 0.0 && f.a.fvapor < 1.0) << at;
    // Both phases on a single root of the textbook cubic, so that the
    // vapour's largest and the liquid's smallest root are the same.
    Vec tmp;
    for (const Vec* w : {&f.x, &f.y})
      EXPECT_NEAR(tb.lnphi(*w, c.t, c.p, true, tmp), tb.lnphi(*w, c.t, c.p, false, tmp), 1e-9) << at;
    expectliquids(tb, z, c.t, c.p, f.a.fvapor, f.x, f.y, 1e-5, at);
    EXPECT_GE(tb.mintpd(f.x, c.t, c.p), -1e-6) << at;
  }
}

}  // namespace

// The compressibility factors of every answer, whichever algorithm made it:
// each present phase's record holds the Z of its own composition on its
// real root (the vapour's the textbook's largest, the liquid's its
// smallest). The schemes left the Z of their last K-value call, made on
// the compositions of an earlier step: a one-phase liquid of carbon
// dioxide and propane kept a Z 0.085 off, low-temperature splits of the
// methane mixture a vapour Z 0.02 off. Two liquids of carbon dioxide and
// propane at 200 K have no vapour root: the lighter one's Z stays that of
// its only real root, not of a pseudo root.
TEST_F(OneStable, RecordsHoldTheAnswersOwnZ) {
  struct Case {
    const char* system;  // "co2c3" (k_ij 0.13, PR) or the methane mixture under PR or SRK
    const eostest::Eos* eos;
    Vec z;
    double t, p;
    int32_t option;
    double fv;  // the answer's vapour fraction: 0 or 1 one phase, else a split
  };
  const Case cases[] = {
      {"co2c3", &eostest::kPr, {0.8, 0.2}, 310.0, 6500.0, 2, 0.0},
      {"co2c3", &eostest::kPr, {0.1, 0.9}, 370.0, 5000.0, 2, 1.0},
      {"co2c3", &eostest::kPr, {0.8, 0.2}, 200.0, 22000.0, 0, 0.5},
      {"cmo", &eostest::kPr, {0.10, 0.85, 0.05}, 200.0, 6500.0, 0, 0.5},
      {"cmo", &eostest::kSrk, {0.10, 0.85, 0.05}, 200.0, 7000.0, 0, 0.5},
      {"cmo", &eostest::kSrk, {0.30, 0.60, 0.10}, 340.0, 22000.0, 2, 1.0},
      {"cmo", &eostest::kSrk, {0.30, 0.60, 0.10}, 350.0, 22000.0, 0, 0.5},
  };
  std::string current;
  for (const Case& c : cases) {
    const std::string at = std::string(c.system) + " " + c.eos->name + " " + std::to_string(c.t) + " K " +
                           std::to_string(c.p) + " kPa z1 " + std::to_string(c.z[0]) + " option " +
                           std::to_string(c.option);
    const bool co2c3 = std::string(c.system) == "co2c3";
    if (current != std::string(c.system) + c.eos->name) {
      if (!current.empty()) PACLOS();
      current = std::string(c.system) + c.eos->name;
      if (co2c3) {
        open(gbtest::description(eostest::kCo2C3), "co2c3");
        pick(gbtest::ownset(eostest::kPr));
      } else {
        open(description(*c.eos), c.eos->name);
        pick(1);
      }
    }
    const Textbook tb = co2c3 ? Textbook::binary(eostest::kPr, eostest::kCo2C3)
                              : Textbook(*c.eos, kTc, kPc, kW, std::vector<Vec>(3, Vec(3, 0.0)));
    fltest::Flash f(c.z, c.t, c.p);
    flash(f, c.option, (dir / "trace.txt").string());
    ASSERT_EQ(f.a.iffail, 0) << at;
    if (c.fv == 0.0 || c.fv == 1.0)
      EXPECT_EQ(f.a.fvapor, c.fv) << at;
    else
      EXPECT_TRUE(f.a.fvapor > 0.0 && f.a.fvapor < 1.0) << at << " FV " << f.a.fvapor;
    // Relative 1e-5: the library's cubic against the textbook's, whose roots
    // agree to 2e-6.
    Vec tmp;
    if (f.a.fvapor > 0.0) {
      const double zv = tb.lnphi(f.y, c.t, c.p, false, tmp);
      EXPECT_NEAR(f.a.vaprec[0], zv, 1e-5 * zv) << at << " vapour Z";
    }
    if (f.a.fvapor < 1.0) {
      const double zl = tb.lnphi(f.x, c.t, c.p, true, tmp);
      EXPECT_NEAR(f.a.liqrec[0], zl, 1e-5 * zl) << at << " liquid Z";
    }
  }
}

// A split of K-values close to 1 whose Gibbs energy lies above that of the
// feed as one phase is no equilibrium, even where the stability analysis
// finds no other split: the stable liquid carbon dioxide/propane 0.5/0.5
// at 290 K and 5000 kPa (one liquid in the reference flashes), handed over
// as two almost equal phases. The check answers the one phase.
TEST_F(OneStable, NarrowSplitAboveTheOnePhaseGivesWay) {
  const Textbook tb = carbondioxidepropane();
  const Vec z{0.5, 0.5}, x{0.49, 0.51}, y{0.51, 0.49};
  const double t = 290.0, p = 5000.0;
  ASSERT_GE(tb.mintpd(z, t, p), -1e-9);
  ASSERT_GT(0.5 * tb.gibbs(x, t, p) + 0.5 * tb.gibbs(y, t, p), tb.gibbs(z, t, p));
  fltest::Flash f(z, t, p);
  f.a.ieos = 1;
  f.a.fvapor = f.a.fliqhc = f.a.ftotlq = 0.5;
  for (std::size_t i = 0; i < 2; ++i) {
    f.x[i] = x[i];
    f.y[i] = y[i];
    f.k[i] = y[i] / x[i];
  }
  isoflash::FLONESTABLE(f.a);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_TRUE(f.a.fvapor == 0.0 || f.a.fvapor == 1.0) << f.a.fvapor;
  EXPECT_EQ(f.a.fvapor + f.a.fliqhc, 1.0);
}
