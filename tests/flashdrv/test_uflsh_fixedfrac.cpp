// What the fixed-fraction flashes hand back (UFLSH bubble and dew points,
// and an adiabatic flash whose L/F iterations run the fixed-fraction
// flash) under the corresponding-states method and Peng-Robinson: each
// phase's Z, the incipient phase's included, is the Z of the phase's own
// composition at the answer's T and P on the set's equation, evaluated here
// without derivatives; the incipient phase, formed from the K-values, sums
// to 1 and matches the feed phase's fugacities.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "flashdrv/flashg.h"
#include "simdb/runswitches.h"
#include "flgtracefix.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// A binary (keys) under the corresponding-states method (set 1) and
// Peng-Robinson (set 2), with their ideal-gas enthalpies.
std::string database(const std::filesystem::path& dir, const std::string& name, const std::array<std::string, 2>& keys) {
  json comps = json::array(), ids = json::array();
  for (const std::string& k : keys) {
    comps.push_back({{"id", k}, {"library", k}});
    ids.push_back(k);
  }
  json codes[2] = {json::object(), json::object()};
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) {
    codes[0][r] = 204;
    codes[1][r] = 102;
  }
  const json data[2] = {{{"records", {1, 6, 7, 8, 9, 10, 11}}, {"method", {{"code", 204}, {"keys", ids}}}},
                        {{"records", {1, 6, 7, 8, 9, 10, 11}}, {"eos", "PR"}, {"kij", "library"}}};
  json sets = json::array(), corr = json::array(), streams = json::array();
  for (int s = 0; s < 2; ++s) {
    sets.push_back({{"name", s == 0 ? "LKP" : "PR"},
                    {"codes", codes[s]},
                    {"options", {{"10", 3}, {"11", 3}}},
                    {"method_data", json::array({data[s]})}});
    corr.push_back({{"set", s + 1}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}});
    streams.push_back({{"id", "S" + std::to_string(s + 1)}, {"method_set", s + 1}, {"temperature", 300.0},
                       {"pressure", 1000.0}, {"flow", 1.0}, {"composition", {{keys[0], 0.5}, {keys[1], 0.5}}}});
  }
  const json d{{"name", name}, {"components", comps}, {"method_sets", sets}, {"correlations", corr},
               {"cases", json::array({{{"streams", streams}}})}};
  return builtdb::write(d.dump(), (dir / name).string());
}

// Carbon dioxide and propane, ethane and n-octane, opened as the export
// tests open theirs.
class FixedFracTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    home = std::filesystem::current_path();
    dir = builtdb::temp_folder("fixedfrac");
    dbs["CO2C3"] = database(dir, "CO2C3", {"CO2", "C3"});
    dbs["C2NC8"] = database(dir, "C2NC8", {"C2", "NC8"});
  }
};

// The composition of a product vector.
Vec composition(const Vector& v) {
  Vec c(2);
  for (std::size_t i = 0; i < 2; ++i) c[i] = static_cast<double>(v[10 + i]) / v[0];
  return c;
}

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
}

// Each phase's Z word against the Z of its composition (the vectors carry
// Z in single precision: 2e-6 relative). Before, the corresponding-states
// answers carried the Z of the method's temperature-derivative evaluation
// 1 K away: the dew point of 0.5/0.5 at 500 kPa (254.18 K) a vapour Z of
// 0.92148 against 0.92037 and a liquid Z of 0.018550 against 0.018522.
void expectownz(const Products& o, const Vec& y, const Vec& x, double t, double p) {
  double zv = 0.0, zl = 0.0;
  const Vec lv = lnphi(true, y, t, p, &zv), ll = lnphi(false, x, t, p, &zl);
  EXPECT_NEAR(o.vap[6], zv, 2e-6 * zv) << "vapour";
  EXPECT_NEAR(o.liq[6], zl, 2e-6 * zl) << "liquid";
  // Equal fugacities of each component in both phases, to the isothermal
  // flash's own tolerances (its K-values settle to about 2e-5 in ln K).
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 5e-5) << i;
}

// Dew (4 P, 5 T) and bubble (6 P, 7 T) points from a start (K, kPa), with
// the isothermal flash's algorithm word (run-control word 41) as given.
// With the word at 2 the general search of the fixed-fraction flash left
// its interpolation inside the sign change when the step came out below
// 5e-6 of the variable, whatever the residual: dew pressures 0.04 % low
// (sum z/K 0.99962 for ethane/n-octane at 350 K, 220.159 kPa against
// 220.25; 1.00067 for carbon dioxide/propane at 300 K, 2073.38 against
// 2071.35 kPa).
TEST_F(FixedFracTest, BubbleAndDewPointsCarryTheirPhasesOwnZAndFugacities) {
  constexpr int kAlgorithmWord = 41;
  struct Case {
    std::string system;
    int32_t set, type;
    double t, p, z0;
    int32_t algorithm;
  };
  std::vector<Case> cases;
  for (const int32_t set : {1, 2})
    for (const int32_t type : {4, 5, 6, 7}) cases.push_back({"CO2C3", set, type, 220.0, 500.0, 0.5, 0});
  cases.push_back({"CO2C3", 1, 4, 300.0, 500.0, 0.5, 2});
  cases.push_back({"C2NC8", 2, 4, 350.0, 7000.0, 0.9, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system + " set " + std::to_string(c.set) + ", type " + std::to_string(c.type) + " from " +
                 std::to_string(c.t) + " K, " + std::to_string(c.p) + " kPa, algorithm word " +
                 std::to_string(c.algorithm));
    open(c.system);
    simdb::runswitch(kAlgorithmWord) = c.algorithm;
    const Products o = flash(feed(1.0, c.t, c.p, {c.z0, 1.0 - c.z0}), c.type, c.set);
    simdb::runswitch(kAlgorithmWord) = 0;
    ASSERT_EQ(o.status, 0);
    selectset(c.set);
    const bool dew = c.type <= 5;
    const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
    // The feed phase carries the feed; the incipient phase is z / K (dew)
    // or z K (bubble) and sums to 1.
    const Vec feedphase = composition(dew ? o.vap : o.liq);
    Vec inc(2);
    double sum = 0.0;
    for (std::size_t i = 0; i < 2; ++i) sum += inc[i] = dew ? feedphase[i] / o.k[i] : feedphase[i] * o.k[i];
    EXPECT_NEAR(sum, 1.0, 2e-5);
    for (double& v : inc) v /= sum;
    expectownz(o, dew ? feedphase : inc, dew ? inc : feedphase, t, p);
  }
}

// An adiabatic flash at the enthalpy flow of 0.1/0.9 split at 270 K and
// 500 kPa, started at 285 K: its L/F iterations end on a fixed-fraction
// flash whose Z the products carried (vapour 0.89852 against 0.89715).
// Its phases' Z are their own, on both sets, as the T-P flash's are.
TEST_F(FixedFracTest, AdiabaticFlashThroughFractionIterationsCarriesItsPhasesOwnZ) {
  open("CO2C3");
  const Vec z{0.1, 0.9};
  for (const int32_t set : {1, 2}) {
    SCOPED_TRACE("set " + std::to_string(set));
    const Products tp = flash(feed(1.0, 270.0, 500.0, z), 1, set);
    ASSERT_EQ(tp.status, 0);
    Vector f = feed(1.0, 285.0, 500.0, z);
    f[3] = tp.vap[3] + tp.liq[3];
    const Products o = flash(f, 3, set);
    ASSERT_EQ(o.status, 0);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    selectset(set);
    const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
    EXPECT_NEAR(t, 270.0, 0.01);
    expectownz(o, composition(o.vap), composition(o.liq), t, p);
  }
}

// An adiabatic flash whose temperature iterations settle within five
// tolerances of the enthalpy with ever smaller steps (the isothermal
// flashes from kept K-values scatter by about a tolerance) is checked by an
// isothermal flash with fresh K-values like any converged state; the state
// it stopped on lay 10 tolerances off there (PR, 0.1/0.9 at 500 kPa), and
// the iterations resume from the check. The answer's enthalpy, by an
// isothermal flash at its T and P, meets the specification.
TEST_F(FixedFracTest, AdiabaticFlashSettledByItsStepsIsChecked) {
  open("CO2C3");
  const Vec z{0.1, 0.9};
  constexpr int32_t kSet = 2;
  const Products tp = flash(feed(1.0, 270.0, 500.0, z), 1, kSet);
  ASSERT_EQ(tp.status, 0);
  Vector f = feed(1.0, 285.0, 500.0, z);
  f[3] = tp.vap[3] + tp.liq[3];
  Products o;
  const auto lines = flgtrace::tracelines(dir / "settled.txt", [&] { o = flash(f, 3, kSet); });
  ASSERT_EQ(o.status, 0);
  EXPECT_LT(flgtrace::find(lines, "-551- CHECK SOLN"), lines.size());
  const double target = fromset5((static_cast<double>(f[3])) / 1000.0, 26);
  const Products at = flash(feed(1.0, fromset5(o.vap[1], 1), fromset5(o.vap[2], 4), z), 1, kSet);
  ASSERT_EQ(at.status, 0);
  const double h = fromset5((static_cast<double>(at.vap[3]) + at.liq[3]) / 1000.0, 26);
  // The tolerance 2e-5 |H| (0.15 kJ/kmol) and the single-precision T of
  // the vectors (3e-5 K at dH/dT 2700 kJ/(kmol K)).
  EXPECT_NEAR(h, target, 0.3);
}

// The trace of the same flash under the corresponding-states set, where the
// temperature iterations stall and switch to L/F iterations: the switch's
// lines, the cross-trace of every test (switch word 81), and with the
// timing level on the entry and leave lines with the counts of the call's
// inner flashes and K-value calls.
TEST_F(FixedFracTest, TraceOfAStalledAdiabaticFlash) {
  open("CO2C3");
  const Vec z{0.1, 0.9};
  const Products tp = flash(feed(1.0, 270.0, 500.0, z), 1, 1);
  ASSERT_EQ(tp.status, 0);
  Vector f = feed(1.0, 285.0, 500.0, z);
  f[3] = tp.vap[3] + tp.liq[3];
  simdb::runswitch(flashdrv::kCrossTraceWord) = 1;
  simdb::runswitch(simdb::kTimingLevelWord) = 1;
  Products o;
  const auto lines = flgtrace::tracelines(dir / "stalled.txt", [&] { o = flash(f, 3, 1); });
  simdb::runswitch(flashdrv::kCrossTraceWord) = 0;
  simdb::runswitch(simdb::kTimingLevelWord) = 0;
  ASSERT_EQ(o.status, 0);
  using flgtrace::find;
  const std::size_t back = find(lines, " FLASHG BACK TO 517 DUE TO 2ND DVAR CHECK");
  ASSERT_LT(back, lines.size());
  EXPECT_LT(find(lines, " FLASHG -517- SWITCH FROM ISO TO L/F ITERATIONS", back), lines.size());
  EXPECT_LT(find(lines, " X-NNFLSG"), back);
  EXPECT_LT(find(lines, " -TEMP JERRSV=1 JERR=1 AERROK"), back);
  EXPECT_EQ(find(lines, " ENTER FLASHG - ADIA T=285"), 0u);
  const std::size_t leave = find(lines, " LEAVE FLASHG - ADIA T=");
  ASSERT_LT(leave, lines.size());
  EXPECT_NE(lines[leave].find(" IFFAIL=  0  FLSHRS="), std::string::npos) << lines[leave];
  EXPECT_NE(lines[leave].find("  CP-SEC="), std::string::npos) << lines[leave];
}

}  // namespace
