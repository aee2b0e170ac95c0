// The stream-vector T-P flash where a component forms a liquid of its own
// beside the answer. A cold sour gas (nitrogen, carbon dioxide, hydrogen
// sulfide, methane, ethane, propane, n-butane, n-pentane; 0.01/0.05/0.15/
// 0.65/0.07/0.04/0.02/0.01) under Peng-Robinson, k_ij of
// data/cubic_kij.tsv and methane/hydrogen sulfide 0.08: at 162.8 to 175 K
// and 80 to 180 kPa the flash answered vapour beside a liquid of some 0.5
// hydrogen sulfide with status 0, where a liquid of 0.88 hydrogen sulfide
// lies 0.015 to 0.064 below their plane (at 169.348 K, 128.44 kPa the
// equation gives vapour 0.7872, liquid 0.1475 and a second liquid 0.0653).
// Each answer of status 0 is checked on the equation written out in
// cubicpoint.h: balanced, equal fugacities, no trial below its plane
// (tangentpoint.h); a set without a liquid-liquid method cannot give the
// three phases and must fail. Under NRTL with its liquid-liquid method
// (tests/flashdrv/data/eawnrtl.json, weeanrtl.json) ethyl acetate/water
// and water/ethanol/ethyl acetate feeds inside the liquid-liquid gap were
// answered as one liquid equal to the feed; each answer of status 0 is
// checked on the NRTL written out in nrtlmulti.h. The gas plant's fuel
// and sales gases carry water (5.8e-12 and 8.8e-5), and their answers,
// with or without free water, were not tested for a phase below their
// plane: at 105 to 126 K one liquid (or vapour and liquid) with status 0
// where a liquid of 0.92 to 0.98 carbon dioxide lies 0.07 to 0.92 below;
// their vapour and hydrocarbon liquid are checked with the water left out,
// on the cubic without water. Where no second liquid forms, the test must
// leave a right split standing: a cold lean condensate under SRK with its
// k_ij, and a heavy well fluid's enthalpy flash whose pressure search
// passes splits beside free water. A carbon-dioxide-rich mix under SRK,
// answered as a vapour beside a liquid of carbon dioxide with a liquid of
// ethane and propane below their plane, must fail; the sour gas's two
// liquids under the set with its liquid-liquid method, with a liquid of
// carbon dioxide below them, likewise; the gas plant's wells under its set
// with a liquid-liquid method, once answered as one liquid beside a liquid
// of water below it, must answer the vapour and that liquid.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "nrtlmulti.h"
#include "satpointcheck.h"
#include "simdb/runswitches.h"
#include "tangentpoint.h"
#include "uflfixture.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// The sour gas's components at their gas plant positions (gasplantpr.h).
const std::vector<std::size_t> kSourKeys{0, 1, 2, 4, 5, 6, 8, 10};
const Vec kSour{0.01, 0.05, 0.15, 0.65, 0.07, 0.04, 0.02, 0.01};
constexpr double kC1H2s = 0.08;
// Methane's constants for this gas: Tc (K), Pc (kPa), acentric factor.
constexpr double kC1[3] = {190.555, 4598.837, 0.01131};

// The sour gas's database: the library's constants (methane's above),
// Peng-Robinson with the gas plant's k_ij and methane/hydrogen sulfide
// kC1H2s.
eostest::json sourgas() {
  const char* ids[] = {"N2", "CO2", "H2S", "H2O", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5"};
  eostest::json comps = eostest::json::array();
  for (std::size_t k : kSourKeys)
    comps.push_back(k == 4 ? eostest::json{{"id", "C1"}, {"tc", kC1[0]}, {"pc", kC1[1]}, {"omega", kC1[2]},
                                           {"zc", 0.286}, {"mw", 16.043}}
                           : eostest::json{{"id", ids[k]}, {"library", ids[k]}});
  const std::vector<Vec> kij = gasplantpr::kij();
  eostest::json pairs = eostest::json::object();
  for (std::size_t i = 0; i < kSourKeys.size(); ++i)
    for (std::size_t j = i + 1; j < kSourKeys.size(); ++j)
      pairs[std::string(ids[kSourKeys[i]]) + "/" + ids[kSourKeys[j]]] =
          kSourKeys[i] == 2 && kSourKeys[j] == 4 ? kC1H2s : kij[kSourKeys[i]][kSourKeys[j]];
  const eostest::json data{{"records", {1}}, {"eos", "PR"}, {"kij", pairs}};
  const eostest::json set{{"name", "PR"}, {"codes", {{"1", 102}}}, {"options", {{"1", 2}}},
                          {"method_data", eostest::json::array({data})}};
  return {{"name", "SOUR"}, {"components", comps}, {"method_sets", eostest::json::array({set})}};
}

// The same equation written out.
cubicpoint::Cubic sourcubic() {
  cubicpoint::Cubic eq = gasplantpr::cubic(kSourKeys);
  eq.tc[3] = kC1[0], eq.pc[3] = kC1[1], eq.omega[3] = kC1[2];
  eq.kij[2][3] = eq.kij[3][2] = kC1H2s;
  return eq;
}

// A lean condensate: methane to n-pentane of the component library, n-heptane
// and n-decane by their constants (Tc K, Pc kPa, acentric factor, molar
// mass), under Soave-Redlich-Kwong with the k_ij of data/cubic_kij.tsv
// (published for Peng-Robinson; the same values serve here).
const char* const kCondKeys[] = {"C1", "C2", "C3", "NC4", "NC5", "NC7", "NC10"};
const Vec kCond{0.86, 0.06, 0.03, 0.02, 0.012, 0.01, 0.008};
constexpr double kCondHeavy[2][4] = {{540.3, 2733.748, 0.3457, 100.205}, {617.6, 2107.6, 0.49, 142.286}};
// The k_ij of data/cubic_kij.tsv by pair (i < j in kCondKeys' order); a
// pair the file lacks is 0.
const std::vector<Vec> kCondKij{{0.0, -0.0059, 0.0119, 0.0185, 0.023, 0.03, 0.0411},
                                {-0.0059, 0.0, 0.0011, 0.0089, 0.0078, 0.0033, 0.0144},
                                {0.0119, 0.0011, 0.0, 0.0033, 0.0267, 0.0056, 0.0},
                                {0.0185, 0.0089, 0.0033, 0.0, 0.0174, 0.0033, 0.0078},
                                {0.023, 0.0078, 0.0267, 0.0174, 0.0, 0.0074, 0.0},
                                {0.03, 0.0033, 0.0056, 0.0033, 0.0074, 0.0, 0.0},
                                {0.0411, 0.0144, 0.0, 0.0078, 0.0, 0.0, 0.0}};

// A database of the components comps with one SRK set, its k_ij by pair
// (i < j in keys' order; a pair of 0 left out).
eostest::json srkdb(const char* name, const eostest::json& comps, const char* const* keys,
                    const std::vector<Vec>& kij) {
  eostest::json pairs = eostest::json::object();
  for (std::size_t i = 0; i < kij.size(); ++i)
    for (std::size_t j = i + 1; j < kij.size(); ++j)
      if (kij[i][j] != 0.0) pairs[std::string(keys[i]) + "/" + keys[j]] = kij[i][j];
  const eostest::json data{{"records", {1}}, {"eos", "SRK"}, {"kij", pairs}};
  const eostest::json set{{"name", "SRK"}, {"codes", {{"1", 101}}}, {"options", {{"1", 2}}},
                          {"method_data", eostest::json::array({data})}};
  return {{"name", name}, {"components", comps}, {"method_sets", eostest::json::array({set})}};
}

eostest::json cond7() {
  eostest::json comps = eostest::json::array();
  for (std::size_t i = 0; i < 7; ++i) {
    const double* h = i >= 5 ? kCondHeavy[i - 5] : nullptr;
    comps.push_back(h ? eostest::json{{"id", kCondKeys[i]}, {"tc", h[0]}, {"pc", h[1]}, {"omega", h[2]}, {"mw", h[3]}}
                      : eostest::json{{"id", kCondKeys[i]}, {"library", kCondKeys[i]}});
  }
  return srkdb("COND7", comps, kCondKeys, kCondKij);
}

// The same equation written out (the library's constants of
// data/components.tsv for methane to n-pentane).
cubicpoint::Cubic condcubic() {
  cubicpoint::Cubic eq;
  eq.pr = false;
  eq.tc = {190.56, 305.32, 369.83, 425.12, 469.70, kCondHeavy[0][0], kCondHeavy[1][0]};
  eq.pc = {4599.0, 4872.0, 4248.0, 3796.0, 3370.0, kCondHeavy[0][1], kCondHeavy[1][1]};
  eq.omega = {0.011, 0.099, 0.152, 0.200, 0.252, kCondHeavy[0][2], kCondHeavy[1][2]};
  eq.kij = kCondKij;
  return eq;
}

// A carbon-dioxide-rich mix (CO2/N2/C1/C2/C3 0.8/0.02/0.1/0.05/0.03) under
// Soave-Redlich-Kwong with the k_ij of data/cubic_kij.tsv, the constants of
// data/components.tsv. At 152 to 177.5 K and 300 to 1,500 kPa the flash
// answered a vapour beside a liquid of 0.85 carbon dioxide with status 0,
// where a liquid of ethane, propane and methane (0.31/0.36/0.19, 0.14
// carbon dioxide at 160.3 K, 667.9 kPa) lies 0.02 to 0.42 below their
// plane: the pure liquids of ethane and propane lie 1.2 to 1.4 above it.
// A set without a liquid-liquid method cannot give the three phases.
const char* const kCo2Keys[] = {"CO2", "N2", "C1", "C2", "C3"};
const Vec kCo2Mix{0.80, 0.02, 0.10, 0.05, 0.03};
const std::vector<Vec> kCo2Kij{{0.0, -0.0122, 0.0978, 0.13, 0.1315},
                               {-0.0122, 0.0, 0.0289, 0.0533, 0.0878},
                               {0.0978, 0.0289, 0.0, -0.0059, 0.0119},
                               {0.13, 0.0533, -0.0059, 0.0, 0.0011},
                               {0.1315, 0.0878, 0.0119, 0.0011, 0.0}};

eostest::json co2mix() {
  eostest::json comps = eostest::json::array();
  for (const char* k : kCo2Keys) comps.push_back({{"id", k}, {"library", k}});
  return srkdb("CO2MIX", comps, kCo2Keys, kCo2Kij);
}

cubicpoint::Cubic co2cubic() {
  cubicpoint::Cubic eq;
  eq.pr = false;
  eq.tc = {304.12, 126.20, 190.56, 305.32, 369.83};
  eq.pc = {7374.0, 3398.0, 4599.0, 4872.0, 4248.0};
  eq.omega = {0.225, 0.037, 0.011, 0.099, 0.152};
  eq.kij = kCo2Kij;
  return eq;
}

class SecondLiquidTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    UflshTest::SetUpTestSuite();
    dbs["SOUR"] = builtdb::write(sourgas().dump(), (dir / "sour").string());
    // The same with the liquid-liquid method the vapour-liquid one.
    eostest::json ll = sourgas();
    ll["method_sets"][0]["codes"]["2"] = 102;
    ll["method_sets"][0]["method_data"][0]["records"] = {1, 2};
    dbs["SOURLL"] = builtdb::write(ll.dump(), (dir / "sourll").string());
    // The gas plant's hydrocarbons (its components but water) under
    // Peng-Robinson with the component library's k_ij, the liquid-liquid
    // method the vapour-liquid one.
    eostest::json comps = eostest::json::array();
    for (const char* k : {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "NC8"})
      comps.push_back({{"id", k}, {"library", k}});
    const eostest::json data{{"records", {1, 2}}, {"eos", "PR"}, {"kij", "library"}};
    const eostest::json set{{"name", "PR"}, {"codes", {{"1", 102}, {"2", 102}}}, {"options", {{"1", 2}}},
                            {"method_data", eostest::json::array({data})}};
    dbs["DRYLL"] = builtdb::write(
        eostest::json{{"name", "DRYLL"}, {"components", comps}, {"method_sets", eostest::json::array({set})}}.dump(),
        (dir / "dryll").string());
    dbs["COND7"] = builtdb::write(cond7().dump(), (dir / "cond7").string());
    // The carbon-dioxide mix with a stream of its set, for VFLASH.
    eostest::json co2 = co2mix();
    eostest::json composition = eostest::json::object();
    for (std::size_t i = 0; i < kCo2Mix.size(); ++i) composition[kCo2Keys[i]] = kCo2Mix[i];
    const eostest::json stream{{"id", "CO2MIX"}, {"method_set", 1}, {"temperature", 170.0},
                               {"pressure", 2000.0}, {"flow", 1.0}, {"composition", composition}};
    co2["cases"] = eostest::json::array({eostest::json{{"streams", eostest::json::array({stream})}}});
    dbs["CO2MIX"] = builtdb::write(co2.dump(), (dir / "co2mix").string());
    for (const char* k : {"eawnrtl", "weeanrtl"}) {
      std::ifstream in(builtdb::source(std::string("tests/flashdrv/data/") + k + ".json"));
      dbs[k] = builtdb::write(eostest::json::parse(in).dump(), (dir / k).string());
    }
  }
};

// The phases of an answer with an amount (vapour first), normalised, and
// whether each is a liquid; the components balanced against the feed.
struct Phases {
  std::vector<Vec> c;
  std::vector<bool> liquid;
};
Phases phases(const Products& o, const Vector& f, std::size_t n) {
  Phases r;
  for (int k = 0; k < 3; ++k) {
    const Vector& v = k == 0 ? o.vap : k == 1 ? o.liq : o.wat;
    if (!(v[0] > 0.0f)) continue;
    Vec c(n);
    for (std::size_t i = 0; i < n; ++i) c[i] = v[10 + i] / v[0];
    r.c.push_back(c);
    r.liquid.push_back(k > 0);
  }
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-6 * f[0]) << i;
  return r;
}

// States of the sour gas (T K, P kPa) answered with a second liquid below
// their plane: the equilibrium has three phases there.
struct Tp {
  double t, p;
};
const Tp kSourStates[] = {{162.8, 128.44}, {165.0, 80.0},  {165.0, 128.44}, {169.348, 128.44},
                          {169.348, 180.0}, {172.0, 128.44}, {172.0, 180.0}, {175.0, 180.0}};

TEST_F(SecondLiquidTest, SourGasBesideHydrogenSulfideLiquidFails) {
  open(std::string("SOUR"));
  const cubicpoint::Cubic eq = sourcubic();
  const std::size_t n = kSour.size();
  for (const Tp& s : kSourStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, kSour);
    const Products o = flash(f, 1, 1);
    // Three phases on the equation: never the status 0 of one or two.
    if (!answers(o, false)) continue;
    const Phases ph = phases(o, f, n);
    EXPECT_GT(tangentpoint::leastdistance(eq, ph.c[0], s.t, s.p), -1e-5);
  }
}

// The sour gas under the set with its liquid-liquid method (T K, P kPa):
// vapour and two liquids where those are the equilibrium (169.348 K), a
// failure where a fourth phase, a liquid of carbon dioxide, lies below the
// three (at 98 K the three lie 1.2 above it): the three-phase flash's
// answer is tested with trial phases as its one- and two-phase answers
// are.
struct LlTp {
  double t, p;
  bool answered;
};
// From 90 to 106 K and 50 to 800 kPa the general flash answered two
// liquids (0.83 to 0.85 and the rest) with a liquid of carbon dioxide 0.6
// to 2.2 below their plane; the three-phase flash finds no place for that
// liquid beside them and fails.
const LlTp kSourLlStates[] = {{169.348, 128.44, true}, {98.0, 5.0, false}, {106.0, 2.0, false},
                              {90.0, 50.0, false},    {100.0, 200.0, false}, {106.0, 800.0, false}};

TEST_F(SecondLiquidTest, SourGasInThreePhasesIsStableOrFails) {
  open(std::string("SOURLL"));
  const cubicpoint::Cubic eq = sourcubic();
  const std::size_t n = kSour.size();
  for (const LlTp& s : kSourLlStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, kSour);
    const Products o = flash(f, 1, 1);
    if (!answers(o, s.answered)) continue;
    const Phases ph = phases(o, f, n);
    EXPECT_EQ(ph.c.size(), 3u);
    tangentpoint::expectequilibrium(eq, ph.c, s.t, s.p);
  }
}

// Well 1's gas without its water under that set, below the top of its
// envelope (T K, P kPa): the three-phase flash reached two dense phases
// there with a liquid trial below their plane, which found no place as a
// third liquid, and the flash failed; started again from its own two
// phases and settled, it answers the split. The answer is checked on the
// cubic without water.
const Tp kDryWellStates[] = {{232.0, 9250.0}, {236.0, 9500.0}};

TEST_F(SecondLiquidTest, GasBelowEnvelopeTopIsSplit) {
  open(std::string("DRYLL"));
  const std::vector<std::size_t> dry{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const cubicpoint::Cubic eq = gasplantpr::cubic(dry);
  const Vec well = vfltest::gasstream("WELL-01").z;
  Vec z;
  for (std::size_t i : dry) z.push_back(well[i] / (1.0 - well[3]));
  for (const Tp& s : kDryWellStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, z);
    const Products o = flash(f, 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    const Phases ph = phases(o, f, z.size());
    ASSERT_GE(ph.c.size(), 2u);
    tangentpoint::expectequilibrium(eq, ph.c, s.t, s.p);
  }
}

// The condensate where no second liquid forms (T K, P kPa): vapour of
// 0.995 methane beside a liquid of 0.62, methane's own liquid not stable
// (its vapour pressure at 160 K lies above the pressure). The exit test
// took the vapour with n-decane's K bounded at 1e-10 (its K is 1.3e-11)
// for its plane, the split's own liquid 0.046 below it, and failed the
// flash on a dense trial near that liquid.
const Tp kCondStates[] = {{160.3125, 1149.5193841289656}};

TEST_F(SecondLiquidTest, CondensateBesideItsOwnLiquidIsSplit) {
  open(std::string("COND7"));
  const cubicpoint::Cubic eq = condcubic();
  for (const Tp& s : kCondStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, kCond);
    const Products o = flash(f, 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    const Phases ph = phases(o, f, kCond.size());
    ASSERT_EQ(ph.c.size(), 2u);
    tangentpoint::expectequilibrium(eq, ph.c, s.t, s.p);
  }
}

// States (T K, P kPa) once answered as a vapour and a liquid with that
// liquid below their plane, and splits at 2,000 kPa that stand (no second
// liquid lies below them).
struct Co2Row {
  double t, p;
  bool answered;
};
const Co2Row kCo2Rows[] = {{152.5, 667.88, false}, {160.3125, 667.88239479064941, false}, {165.0, 1500.0, false},
                           {170.0, 300.0, false},  {177.5, 300.0, false},                 {160.0, 2000.0, true},
                           {170.0, 2000.0, true}};

TEST_F(SecondLiquidTest, CarbonDioxideMixBesideHydrocarbonLiquidFails) {
  open(std::string("CO2MIX"));
  const cubicpoint::Cubic eq = co2cubic();
  for (const Co2Row& r : kCo2Rows) {
    SCOPED_TRACE("T " + std::to_string(r.t) + " P " + std::to_string(r.p));
    const Vector f = feed(1.0, r.t, r.p, kCo2Mix);
    const Products o = flash(f, 1, 1);
    if (!answers(o, r.answered)) continue;
    tangentpoint::expectequilibrium(eq, phases(o, f, kCo2Mix.size()).c, r.t, r.p);
  }
}

// Saturation points of the mix from a missing start (type; the given T K
// of types 4 and 6, the given P kPa of types 5 and 7; splitat the pressure
// or temperature of the bubble point once answered with status 0, 0 for a
// point that stands). Between 156 and 177 K the mix's liquid splits into
// one of carbon dioxide and one of methane, ethane and propane at every
// pressure above its bubble point (0.03 to 0.23 below its plane on the
// cubic): its bubble points there are those of a liquid that does not
// exist, and a set without a liquid-liquid method has none to give. Its
// dew points there, and its bubble point at 180.9 K, stand.
struct Co2SatRow {
  int32_t type;
  double given, splitat;
};
const Co2SatRow kCo2SatRows[] = {{6, 160.3125, 1426.39}, {6, 170.625, 1662.56}, {7, 1600.0, 167.9194},
                                 {6, 180.9375, 0.0},     {4, 170.625, 0.0},     {5, 667.88, 0.0}};

TEST_F(SecondLiquidTest, CarbonDioxideMixBubblePointsBesideSecondLiquidFail) {
  open(std::string("CO2MIX"));
  const cubicpoint::Cubic eq = co2cubic();
  const Vec& z = kCo2Mix;
  for (const Co2SatRow& r : kCo2SatRows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " given " + std::to_string(r.given));
    const bool bypressure = r.type == 4 || r.type == 6, dew = r.type == 4 || r.type == 5;
    if (r.splitat > 0.0) {
      const double t = bypressure ? r.given : r.splitat, p = bypressure ? r.splitat : r.given;
      EXPECT_LT(eq.minstationary(z, t, p), -1e-2) << "the feed at the point once answered";
    }
    const auto [u, v] = satpointcheck::both("CO2MIX", z, r.type, r.given);
    // The set has no entropy data: VFLASH answers with -203.
    constexpr int kAnsweredNoEntropies = -203;
    if (r.splitat > 0.0) {
      EXPECT_EQ(u.status, flashdrv::kUflFailed);
      EXPECT_NE(v.ierr, 0);
      EXPECT_NE(v.ierr, kAnsweredNoEntropies);
      continue;
    }
    ASSERT_EQ(u.status, flashdrv::kUflOk);
    ASSERT_EQ(v.ierr, kAnsweredNoEntropies);
    const double t = fromset5(u.vap[1], 1), p = fromset5(u.vap[2], 4);
    EXPECT_NEAR(v.t, t, 1e-5 * t);
    EXPECT_NEAR(v.p, p, 1e-5 * p);
    // On the boundary, with a stable feed.
    const Vec w = cubicpoint::incipient(z, u.k, dew);
    EXPECT_LE(eq.lnfgap(z, w, t, p), 1e-4) << "T " << t << " P " << p;
    EXPECT_GT(tangentpoint::leastdistance(eq, z, t, p), -1e-5) << "the feed splits at T " << t << " P " << p;
  }
}

// NRTL liquids of the two databases (parameters of the descriptions: a_ij
// in K, alpha; vapour pressures of Perry's Table 2-8).
nrtlmulti::Liquid eaw() {
  return {{{0.0, 647.1324117732903}, {808.2094997509072, 0.0}},
          {{0.0, 0.4393}, {0.4393, 0.0}},
          {{66.824, -6227.6, -6.41, 1.7914e-17, 6}, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}}};
}
nrtlmulti::Liquid weea() {  // water, ethanol, ethyl acetate
  return {{{0.0, 624.8658168990696, 808.2094997509072},
           {-29.16657021653474, 0.0, 166.31885910396988},
           {647.1324117732903, 153.78550832574314, 0.0}},
          {{0.0, 0.2937, 0.4393}, {0.2937, 0.0, 0.2988}, {0.4393, 0.2988, 0.0}},
          {{73.649, -7258.2, -7.3037, 4.1653e-06, 2},
           {73.304, -7122.3, -7.1424, 2.8853e-06, 2},
           {66.824, -6227.6, -6.41, 1.7914e-17, 6}}};
}

// Feeds inside the liquid-liquid gap (T K, P kPa, z) that were answered as
// one liquid equal to the feed: the flash must give the model's phases
// there. At 320 K (0.3008) and 322 to
// 325 K the two liquids the three-phase flash reached stopped short of the
// split, a trial near one of them below their plane, and the flash failed.
struct ActRow {
  const char* db;
  double t, p;
  Vec z;
};
const ActRow kActRows[] = {
    {"eawnrtl", 305.0, 50.0, {0.3008, 0.6992}}, {"eawnrtl", 305.0, 50.0, {0.45, 0.55}},
    {"eawnrtl", 310.0, 50.0, {0.3008, 0.6992}}, {"eawnrtl", 320.0, 50.0, {0.3008, 0.6992}},
    {"eawnrtl", 320.0, 50.0, {0.45, 0.55}}, {"eawnrtl", 325.3, 50.0, {0.15, 0.85}},
    {"eawnrtl", 325.3, 50.0, {0.3008, 0.6992}}, {"eawnrtl", 330.0, 101.325, {0.15, 0.85}},
    {"eawnrtl", 330.0, 101.325, {0.3008, 0.6992}}, {"eawnrtl", 320.0, 101.325, {0.3008, 0.6992}},
    {"weeanrtl", 319.0, 50.0, {0.68, 0.02, 0.30}}, {"weeanrtl", 322.0, 50.0, {0.68, 0.02, 0.30}},
    {"weeanrtl", 325.0, 50.0, {0.68, 0.02, 0.30}}, {"weeanrtl", 325.8655, 50.0, {0.68, 0.02, 0.30}},
};

TEST_F(SecondLiquidTest, FeedInsideLiquidGapIsSplit) {
  for (const ActRow& r : kActRows) {
    SCOPED_TRACE(std::string(r.db) + " T " + std::to_string(r.t) + " z1 " + std::to_string(r.z[0]));
    open(std::string(r.db));
    const nrtlmulti::Liquid m = std::string(r.db) == "eawnrtl" ? eaw() : weea();
    const Vector f = feed(1.0, r.t, r.p, r.z);
    const Products o = flash(f, 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    const Phases ph = phases(o, f, r.z.size());
    ASSERT_GE(ph.c.size(), 2u);  // the feed lies inside the gap: never one phase
    std::vector<Vec> lnf;
    for (std::size_t k = 0; k < ph.c.size(); ++k)
      lnf.push_back(ph.liquid[k] ? m.lnfliq(ph.c[k], r.t) : nrtlmulti::Liquid::lnfvap(ph.c[k], r.p));
    for (std::size_t k = 1; k < lnf.size(); ++k)
      for (std::size_t i = 0; i < r.z.size(); ++i) EXPECT_NEAR(lnf[k][i], lnf[0][i], 1e-4) << k << " " << i;
    EXPECT_GT(m.leastdistance(lnf[0], r.t, r.p, r.z.size() == 2 ? 400 : 100), -1e-4);
  }
}

// Gas plant compositions (T K, P kPa) under its Peng-Robinson set;
// answered whether a stable answer of one or two phases beside free water
// exists (a second liquid of carbon dioxide lies below the plane of every
// other: no answer of a set without a liquid-liquid method).
struct WetRow {
  const char* id;
  double t, p;
  bool answered;
};
const WetRow kWetRows[] = {
    {"FUEL-GAS", 110.0, 171.88, false}, {"FUEL-GAS", 120.0, 171.88, false}, {"FUEL-GAS", 126.0, 171.88, false},
    {"SALES-GAS", 105.0, 100.0, false}, {"SALES-GAS", 110.0, 3000.0, false}, {"SALES-GAS", 115.0, 100.0, false},
    // Stable: one liquid, and a split beside free water whose vapour the
    // free-water route forms with n-octane's K bounded at 1e-10 (its K is
    // 1.7e-15): the check must leave them standing.
    {"FUEL-GAS", 140.0, 500.0, true}, {"SALES-GAS", 120.0, 3000.0, true}, {"WELL-01", 110.0, 100.0, true},
    {"WELL-01", 140.0, 500.0, true},
};

class WetGasTest : public vfltest::VflashTest {
 protected:
  static constexpr int kAlgorithmWord = 41;  // the flash algorithm option
  void TearDown() override {
    simdb::runswitch(kAlgorithmWord) = 0;
    vfltest::VflashTest::TearDown();
  }
};

// Under the default algorithm option (the general flash) and option 2 (the
// specific algorithms: these feeds take the free-water flash).
TEST_F(WetGasTest, PhasesBesideWaterAreStableOrFail) {
  open("GASPLANT");
  // The components but water (position 3), and the cubic of them.
  const std::vector<std::size_t> dry{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const cubicpoint::Cubic eq = gasplantpr::cubic(dry);
  for (const int option : {0, 2}) {
    simdb::runswitch(kAlgorithmWord) = option;
    for (const WetRow& r : kWetRows) {
      SCOPED_TRACE(std::string(r.id) + " T " + std::to_string(r.t) + " P " + std::to_string(r.p) + " option " +
                   std::to_string(option));
      const Vector f = feed(1.0, r.t, r.p, vfltest::gasstream(r.id).z);
      const Products o = flash(f, 1, 1);
      if (!answers(o, r.answered)) continue;
      for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-6 * f[0]) << i;
      }
      // The vapour and the hydrocarbon liquid without their water.
      std::vector<Vec> c;
      for (const Vector* v : {&o.vap, &o.liq}) {
        if (!((*v)[0] > 0.0f)) continue;
        Vec w;
        double sum = 0.0;
        for (std::size_t i : dry) sum += (*v)[10 + i];
        for (std::size_t i : dry) w.push_back((*v)[10 + i] / sum);
        c.push_back(w);
      }
      ASSERT_FALSE(c.empty());
      tangentpoint::expectequilibrium(eq, c, r.t, r.p, 1e-12);
    }
  }
}

// The gas plant's wells under its Peng-Robinson set with the liquid-liquid
// method the vapour-liquid one (no free water; T K, P kPa): the general
// flash answered the feed as one liquid with status 0, where a liquid rich
// in water lies 0.3 to 1.2 below its plane; the equation gives the vapour
// beside that liquid. Each answer is checked on the cubic with water.
const WetRow kWellLlRows[] = {
    {"WELL-01", 325.0, 15000.0, true}, {"WELL-01", 340.0, 13000.0, true}, {"WELL-05", 315.0, 14000.0, true}};

TEST_F(WetGasTest, WellsUnderLiquidLiquidSetAnswerTheirWater) {
  eostest::json d = vfltest::gasplant();
  eostest::json& set = d["method_sets"][0];
  set["codes"]["2"] = 102;
  set["method_data"][0]["records"] = {1, 2, 6, 7, 8, 9, 10, 11};
  set["options"]["1"] = 2;
  dbs["GASPLANT-LL"] = builtdb::write(d.dump(), (dir / "gasplantll").string());
  open("GASPLANT-LL");
  std::vector<std::size_t> all(13);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const cubicpoint::Cubic eq = gasplantpr::cubic(all);
  for (const WetRow& r : kWellLlRows) {
    SCOPED_TRACE(std::string(r.id) + " T " + std::to_string(r.t) + " P " + std::to_string(r.p));
    const Vector f = feed(1.0, r.t, r.p, vfltest::gasstream(r.id).z);
    const Products o = flash(f, 1, 1);
    if (!answers(o, r.answered)) continue;
    const Phases ph = phases(o, f, all.size());
    EXPECT_GE(ph.c.size(), 2u);  // the water's own liquid beside the vapour
    tangentpoint::expectequilibrium(eq, ph.c, r.t, r.p);
  }
}

// A heavy well fluid of the gas plant's components (nearly free of
// nitrogen, 0.5 % water, 0.32 methane, 0.14 of the C7+ cut): its enthalpy
// flash for the pressure from no start (T K, H kJ/kmol). The search passes splits beside free water whose vapour holds
// 1 to 2.5 % water; the exit test renormalised that vapour without its
// water, put the split's own liquid 0.012 to 0.017 below its plane and
// failed every one. Checked by its identities: the phases' enthalpy is
// the one given, and the T-P flash at the pressure answered gives the
// same phases.
struct WellPh {
  double t, h;
};
const WellPh kWellPh[] = {{344.70288849999997, -16211.410392774269}};
const Vec kHeavyWell{1.8239733009999999e-14, 5.0557590579999999e-07, 0.0019239854160000001, 0.0050220808529999996,
                     6.8503621930000002e-10, 8.9430393099999996e-05, 0.32471256999999998, 0.10634261220000001,
                     0.1816598271, 0.0787031272, 0.071897449000000002, 0.08493068308, 0.14471773769999999};

TEST_F(WetGasTest, WellFluidEnthalpyFlashFromNoPressureAnswers) {
  open("GASPLANT");
  const Vec& z = kHeavyWell;
  for (const WellPh& r : kWellPh) {
    SCOPED_TRACE("T " + std::to_string(r.t) + " H " + std::to_string(r.h));
    vfltest::VfIn in{.id = "WELL-01", .type = 2, .t = r.t, .p = -1.5e35, .h = r.h * 1000.0, .z = z, .iesti = 0};
    in.tol = 1e-6;
    const vfltest::Vf o = vfltest::vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.f[0] * o.h[0] + o.f[1] * o.h[1] + o.f[2] * o.h[2], r.h * 1000.0, 1e-5 * std::fabs(r.h) * 1000.0);
    vfltest::VfIn tp = in;
    tp.type = 1;
    tp.p = o.p;
    const vfltest::Vf q = vfltest::vflash(tp);
    ASSERT_EQ(q.ierr, 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(q.f[k], o.f[k], 1e-5) << k;
      if (!(o.f[k] > 0.0)) continue;
      for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(q.c[k][i], o.c[k][i], 1e-5) << k << " " << i;
    }
  }
}

}  // namespace
