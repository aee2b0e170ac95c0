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

class OneStable : public gbtest::GibbsTest {};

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
  }
}

// Near the critical points of methane-rich feeds the two-phase flash
// settled on two phases of K-values within 0.7..1.03 whose tangent plane
// lies 1e-3 to 1e-2 RT above the textbook cubic's Gibbs energy of other
// trial phases, and answered them with IFFAIL 0. The answer must be the
// stable split: equal fugacities of each component on each phase's root of
// lower Gibbs energy, the component balances, and no trial phase below the
// tangent plane at either phase. Stable near-critical splits of K-values
// as close to 1 are kept as the scheme answered them.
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
    EXPECT_EQ(gbtest::count(trace, "SPLIT UNSTABLE: THE GIBBS FLASH ANSWERS IT"), c.replaced ? 1 : 0) << at;
    Vec lx, ly;
    tb.lnphi(f.x, c.t, c.p, tb.gibbsroot(f.x, c.t, c.p), lx);
    tb.lnphi(f.y, c.t, c.p, tb.gibbsroot(f.y, c.t, c.p), ly);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR((1.0 - f.a.fvapor) * f.x[i] + f.a.fvapor * f.y[i], c.z[i], 1e-9) << at << " balance " << i;
      EXPECT_NEAR(std::log(f.x[i]) + lx[i], std::log(f.y[i]) + ly[i], 1e-6) << at << " fugacity " << i;
    }
    EXPECT_GE(tb.mintpd(f.x, c.t, c.p), -1e-8) << at << " liquid";
    EXPECT_GE(tb.mintpd(f.y, c.t, c.p), -1e-8) << at << " vapour";
  }
}

}  // namespace
