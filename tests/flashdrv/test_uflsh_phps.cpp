// The stream-vector flash at a given enthalpy (types 3 and 2) and entropy
// (types 9 and 8) on the two cubic reference binaries: the enthalpy and
// entropy differences between the states of
// tests/flashdrv/data/cubic_ph_ps_flash.csv at one pressure, and round
// trips: an isothermal flash's enthalpy (entropy) flashed from another
// start temperature returns the state's temperature; on an ideal set and a
// Chao-Seader set of three components, the entropy of two-phase states.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "flashdrv/specentropy.h"
#include "propmethods/phaseentropy.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

struct Row {
  std::string system, eos, state;
  double p, t, h, s;
  Vec z;
};
std::vector<Row> rows() {
  std::ifstream in(builtdb::source("tests/flashdrv/data/cubic_ph_ps_flash.csv"));
  std::vector<Row> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() < 9) continue;
    out.push_back({f[0], f[1], f[5], std::stod(f[2]), std::stod(f[4]), std::stod(f[7]), std::stod(f[8]),
                   cubicref::numbers(f[3])});
  }
  return out;
}

constexpr double kRate = 3.0;

// The molar enthalpy of the products (kJ/kmol) from their enthalpy flows.
double enthalpy(const Products& o) {
  return fromset5((static_cast<double>(o.vap[3]) + o.liq[3] + o.wat[3]) / 1000.0, 26) / kRate;
}

// The molar entropy of the products (nc components): the set's phase
// entropies of their compositions.
double entropy(const Products& o, int32_t nc = 2) {
  const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
  double s = 0.0;
  for (const Vector* v : {&o.vap, &o.liq}) {
    if ((*v)[0] <= 0.0f) continue;
    Vec c(static_cast<std::size_t>(nc));
    for (int32_t i = 0; i < nc; ++i) c[static_cast<std::size_t>(i)] = (*v)[static_cast<std::size_t>(10 + i)] / (*v)[0];
    double si = 0.0, ds = 0.0, z = 0.5;
    int32_t st = 0;
    if (v == &o.vap) {
      propmethods::VAPENTROPY(nc, t, p, c, si, ds, z, 0, 0, st);
    } else {
      propmethods::LIQENTROPY(nc, t, p, c, si, ds, z, 0, 0, std::vector<int32_t>(static_cast<std::size_t>(nc), 0), st);
    }
    s += fromset5((*v)[0], 31) / kRate * si;
  }
  return s;
}

double temperature(const Products& o) { return fromset5(o.vap[1], 1); }

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
}

TEST_F(UflshTest, EnthalpyAndEntropyFlashesReturnTheStateTemperature) {
  int states = 0;
  for (const eostest::System* sys : systems) {
    open(*sys);
    const Row* previous = nullptr;
    double hprev = 0.0, sprev = 0.0;
    const std::vector<Row> all = rows();
    for (const Row& r : all) {
      if (r.system != sys->name) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p) + " " + r.state);
      const int32_t set = r.eos == "PR" ? 1 : 2;
      selectset(set);
      const Products iso = flash(feed(kRate, r.t, r.p, r.z), 1, set);
      ASSERT_EQ(iso.status, 0);
      const double h = enthalpy(iso), s = entropy(iso);
      if (previous != nullptr && previous->eos == r.eos && previous->p == r.p && previous->z == r.z) {
        // The differences to the previous state at this pressure.
        EXPECT_NEAR(h - hprev, r.h - previous->h, 1e-5 * std::fabs(r.h - previous->h) + 0.05);
        EXPECT_NEAR(s - sprev, r.s - previous->s, 1e-5 * std::fabs(r.s - previous->s) + 1e-4);
      }
      previous = &r;
      hprev = h;
      sprev = s;
      // From 15 K above: the adiabatic flash solving T and the isentropic one.
      const Products adia = flash(feed(kRate, r.t + 15.0, r.p, r.z, h * kRate), 3, set);
      ASSERT_EQ(adia.status, 0);
      EXPECT_NEAR(temperature(adia), r.t, 0.05);
      EXPECT_NEAR(enthalpy(adia), h, 1e-4 * std::max(std::fabs(h), 5000.0));
      flashdrv::SPECENTROPY = static_cast<float>(toset5(s, 29) * feed(kRate, r.t, r.p, r.z)[0]);
      const Products isen = flash(feed(kRate, r.t - 15.0, r.p, r.z), 9, set);
      ASSERT_EQ(isen.status, 0);
      EXPECT_NEAR(temperature(isen), r.t, 0.05);
      EXPECT_NEAR(flashdrv::SPECENTROPY, toset5(s, 29), 1e-6 * std::fabs(toset5(s, 29)));
      ++states;
    }
  }
  EXPECT_EQ(states, 140);
}

}  // namespace

namespace {

using namespace ufltest;

TEST_F(UflshTest, EnthalpyAndEntropyFlashesSolvingPressureReturnTheStatePressure) {
  // Two-phase states, where the enthalpy and entropy depend on the pressure.
  open(eostest::kCo2C3);
  struct Case {
    double t, p;
  } cases[] = {{260.0, 1000.0}, {290.0, 2500.0}};
  const Vec z{0.5, 0.5};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa");
    const Products iso = flash(feed(kRate, c.t, c.p, z), 1, 1);
    ASSERT_EQ(iso.status, 0);
    const Products adia = flash(feed(kRate, c.t, 0.9 * c.p, z, enthalpy(iso) * kRate), 2, 1);
    EXPECT_EQ(adia.status, 0);
    EXPECT_NEAR(fromset5(adia.vap[2], 4), c.p, 1e-3 * c.p);
    EXPECT_NEAR(temperature(adia), c.t, 1e-3);
    flashdrv::SPECENTROPY = static_cast<float>(toset5(entropy(iso), 29) * feed(kRate, c.t, c.p, z)[0]);
    const Products isen = flash(feed(kRate, c.t, 1.1 * c.p, z), 8, 1);
    EXPECT_EQ(isen.status, 0);
    EXPECT_NEAR(fromset5(isen.vap[2], 4), c.p, 1e-3 * c.p);
  }
}

}  // namespace

namespace {

using namespace ufltest;

// Propane alone (the CO2-C3 database, feed of its second component) under
// Peng-Robinson, whose critical point is the component's own Tc 369.83 K,
// Pc 4248 kPa. Above both the fluid is one phase at any enthalpy; below,
// an enthalpy between the saturated liquid's and vapour's is met at the
// saturation temperature with the lever-rule vapour fraction and equal
// fugacities of the two phases.
TEST_F(UflshTest, PureComponentEnthalpyAndEntropyFlashes) {
  open(eostest::kCo2C3);
  selectset(1);
  const Vec z{0.0, 1.0};
  const auto vapourfraction = [](const Products& o) {
    return static_cast<double>(o.vap[0]) / (static_cast<double>(o.vap[0]) + o.liq[0]);
  };
  // Supercritical states, each from 25 K above and below.
  const struct {
    double t, p;
  } supercritical[] = {{372.0, 5000.0}, {380.0, 4500.0}, {375.0, 6000.0}};
  for (const auto& c : supercritical) {
    SCOPED_TRACE(std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa");
    const Products iso = flash(feed(kRate, c.t, c.p, z), 1, 1);
    ASSERT_EQ(iso.status, 0);
    const double h = enthalpy(iso), s = entropy(iso);
    for (double dt : {25.0, -25.0}) {
      const Products adia = flash(feed(kRate, c.t + dt, c.p, z, h * kRate), 3, 1);
      ASSERT_EQ(adia.status, 0);
      EXPECT_NEAR(temperature(adia), c.t, 0.05);
      EXPECT_NEAR(enthalpy(adia), h, 1e-4 * std::max(std::fabs(h), 5000.0));
      // One fluid: no split into a vapour and a liquid.
      EXPECT_TRUE(adia.vap[0] == 0.0f || adia.liq[0] == 0.0f) << vapourfraction(adia);
      flashdrv::SPECENTROPY = static_cast<float>(toset5(s, 29) * feed(kRate, c.t, c.p, z)[0]);
      const Products isen = flash(feed(kRate, c.t + dt, c.p, z), 9, 1);
      ASSERT_EQ(isen.status, 0);
      EXPECT_NEAR(temperature(isen), c.t, 0.05);
      EXPECT_NEAR(entropy(isen), s, 1e-4 * std::fabs(s));
      EXPECT_TRUE(isen.vap[0] == 0.0f || isen.liq[0] == 0.0f) << vapourfraction(isen);
    }
  }
  // Inside the two-phase region at 1000 kPa: the saturated liquid and vapour
  // (bubble and dew points), then 30 % of the way from one to the other.
  const double p = 1000.0;
  const Products bubble = flash(feed(kRate, 290.0, p, z), 7, 1), dew = flash(feed(kRate, 290.0, p, z), 5, 1);
  ASSERT_EQ(bubble.status, 0);
  ASSERT_EQ(dew.status, 0);
  const double tsat = temperature(bubble), hl = enthalpy(bubble), hv = enthalpy(dew);
  EXPECT_NEAR(temperature(dew), tsat, 1e-3);
  for (double dt : {20.0, -20.0}) {
    const Products adia = flash(feed(kRate, tsat + dt, p, z, (0.3 * hv + 0.7 * hl) * kRate), 3, 1);
    ASSERT_EQ(adia.status, 0);
    EXPECT_NEAR(temperature(adia), tsat, 1e-3);
    EXPECT_NEAR(vapourfraction(adia), 0.3, 1e-3);
    // Equal fugacities of propane in the two phases: ln phi_V = ln phi_L.
    const double t = temperature(adia);
    EXPECT_NEAR(lnphi(true, z, t, p)[1], lnphi(false, z, t, p)[1], 1e-3);
  }
}

}  // namespace

namespace {

using namespace ufltest;

// A database of methane, propane and n-butane (comps) with the project's
// published correlations and the one method set given, opened; its folder.
std::filesystem::path openthree(const std::string& name, const eostest::json& comps, const eostest::json& set) {
  const std::filesystem::path dir = builtdb::temp_folder(name + "flash");
  const eostest::json d{
      {"name", "THREE"},
      {"components", comps},
      {"method_sets", eostest::json::array({set})},
      {"correlations", eostest::json::array({{{"set", 1}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}}})},
      {"cases", eostest::json::array({{{"streams", eostest::json::array({{{"id", "S1"}, {"method_set", 1},
                                                                          {"temperature", 300.0}, {"pressure", 1000.0},
                                                                          {"flow", 1.0},
                                                                          {"composition", {{"C1", 0.6}, {"C3", 0.25},
                                                                                           {"NC4", 0.15}}}}})}}})}};
  builtdb::open(builtdb::write(d.dump(), (dir / name).string()));
  selectset(1);
  return dir;
}

// The two-phase T-P answer of the feed z at (t, p): its entropy rises
// through t and, flashed from 15 K below, is met at t.
void expectentropymet(double t, double p, const Vec& z) {
  SCOPED_TRACE(std::to_string(t) + " K " + std::to_string(p) + " kPa");
  const Products iso = flash(feed(kRate, t, p, z), 1, 1);
  ASSERT_EQ(iso.status, 0);
  ASSERT_GT(iso.vap[0], 0.0f);
  ASSERT_GT(iso.liq[0], 0.0f);
  const double s = entropy(iso, 3);
  EXPECT_GT(entropy(flash(feed(kRate, t + 0.5, p, z), 1, 1), 3), s);
  EXPECT_LT(entropy(flash(feed(kRate, t - 0.5, p, z), 1, 1), 3), s);
  flashdrv::SPECENTROPY = static_cast<float>(toset5(s, 29) * feed(kRate, t, p, z)[0]);
  const Products isen = flash(feed(kRate, t - 15.0, p, z), 9, 1);
  ASSERT_EQ(isen.status, 0);
  EXPECT_NEAR(temperature(isen), t, 0.05);
  EXPECT_NEAR(entropy(isen, 3), s, 1e-4 * std::fabs(s));
}

// Methane, propane and n-butane on an ideal set (codes 1: K-values Ps/P,
// the ideal-gas vapour and the ideal liquid of the departure option) with
// the project's published correlations. Through the two-phase region at a
// fixed pressure the equilibrium entropy rises with T (dS/dT = Cp/T), so
// the entropy of a T-P answer, flashed from 15 K below, is met at that
// temperature alone. The states are ones the isentropic flash once
// answered far away, its liquids lying above their vapours in entropy
// (answers, in the order of the table: 70.9, 825.1, 90.5, 2719.5 and
// 287.4 K).
TEST(IdealSetEntropyFlash, TwoPhaseEntropyIsMetAtTheStateTemperature) {
  eostest::json comps = eostest::json::array(), codes = eostest::json::object();
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) codes[r] = 1;
  const std::filesystem::path dir =
      openthree("ideals", comps, {{"name", "IDEAL"}, {"codes", codes}, {"options", {{"10", 3}, {"11", 3}}}});
  const Vec rich{0.6, 0.25, 0.15}, lean{0.2, 0.4, 0.4};
  const struct {
    double t, p;
    const Vec& z;
  } cases[] = {{150.0, 300.0, rich}, {190.0, 300.0, rich}, {190.0, 1500.0, rich}, {250.0, 3500.0, lean},
               {310.0, 8000.0, lean}};
  for (const auto& c : cases) expectentropymet(c.t, c.p, c.z);
  PACLOS();
  std::filesystem::remove_all(dir);
}

// A Chao-Seader set (K-values code 103, enthalpies and entropies code 202)
// of methane, propane and n-butane 0.6/0.25/0.15: its entropy goes with its
// enthalpy, so that at a fixed pressure it rises with T through states where
// the K-values' liquid grows as T rises (20,000 kPa, above 330 K). The
// isentropic flash once answered 332.2 and 308.8 K for the two states at
// 20,000 kPa, its ideal-gas vapour and ideal liquid falling in entropy there.
TEST(ChaoSeaderEntropyFlash, EntropyIsMetAtTheStateTemperature) {
  // Solubility parameters ((cal/cm3)^0.5) and liquid volumes (m3/kmol) of
  // Chao and Seader, AIChE J. 7 (1961) 598, Table 1; the correlation types of
  // methane (510) and of the simple fluid (310).
  const eostest::json delta{5.68, 6.40, 6.73}, vol{0.052, 0.084, 0.1014}, types{510, 310, 310};
  eostest::json comps = eostest::json::array();
  int32_t number = 0;
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}, {"number", ++number}});
  const eostest::json data{{"a", delta}, {"b", vol}, {"eta", types}};
  eostest::json kdata = data, hdata = data;
  kdata["code"] = 103;
  hdata["code"] = 202;
  const std::filesystem::path dir = openthree(
      "css", comps,
      {{"name", "CS"},
       {"codes", {{"1", 103}, {"6", 202}, {"7", 202}, {"10", 202}, {"11", 202}}},
       {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
       {"method_data", eostest::json::array({{{"records", {1}}, {"method", kdata}},
                                             {{"records", {6, 7, 10, 11}}, {"method", hdata}}})}});
  const Vec z{0.6, 0.25, 0.15};
  const struct {
    double t, p;
  } cases[] = {{250.0, 1000.0}, {350.0, 20000.0}, {400.0, 20000.0}};
  for (const auto& c : cases) expectentropymet(c.t, c.p, z);
  PACLOS();
  std::filesystem::remove_all(dir);
}

}  // namespace
