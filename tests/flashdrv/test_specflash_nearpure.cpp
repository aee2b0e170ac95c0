// Enthalpy, entropy and vapour-fraction flashes of nearly pure feeds and
// of a narrow-boiling pair, whose targets lie inside the jump of the
// property between the bubble and the dew point (a band of a tenth of a
// kelvin or less, where the enthalpy rises by the whole latent heat). The
// targets are set from the export's own bubble and dew points; each answer
// is checked on the published cubic equation written out in the test
// (cubicpoint.h): equal fugacities of its two phases, each phase stable
// (no trial phase below its tangent plane), the component balance, and the
// held enthalpy, entropy or vapour fraction met by its phase amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "nearpure.h"

namespace {

using namespace nearpure;
using ufltest::Vec;

// Two components of the component library (isobutane and n-butane, or
// n-butane and isopentane) under Peng-Robinson (set 1, the library's k_ij)
// and Soave-Redlich-Kwong (set 2, all k_ij 0), with a stream of each set.
eostest::json pair(const char* name, const char* first, const char* second) {
  eostest::json comps =
      eostest::json::array({{{"id", first}, {"library", first}}, {{"id", second}, {"library", second}}});
  eostest::json sets = eostest::json::array(), streams = eostest::json::array();
  for (const char* eos : {"PR", "SRK"}) {
    const int code = std::string(eos) == "PR" ? 102 : 101;
    eostest::json data{{"records", {1, 6, 7, 9, 10, 11}}, {"eos", eos}, {"kij", "library"}};
    sets.push_back({{"name", eos},
                    {"codes", {{"1", code}, {"6", code}, {"7", code}, {"9", code}, {"10", code}, {"11", code}}},
                    {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
                    {"method_data", eostest::json::array({data})}});
    streams.push_back({{"id", eos}, {"method_set", static_cast<int>(sets.size())}, {"temperature", 350.0},
                       {"pressure", 1500.0}, {"flow", 1.0}, {"composition", {{first, 0.5}, {second, 0.5}}}});
  }
  return {{"name", name},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", eostest::json::array({eostest::json{{"set", 1}, {"types", {110}}, {"library", true}}})},
          {"cases", eostest::json::array({eostest::json{{"streams", streams}}})}};
}

class NarrowBandTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs["BUTANES"] = builtdb::write(pair("BUTANES", "IC4", "NC4").dump(), (dir / "butanes").string());
    dbs["C4C5"] = builtdb::write(pair("C4C5", "NC4", "IC5").dump(), (dir / "c4c5").string());
  }
};

// Propane with traces of ethane or n-butane and carbon dioxide with a trace
// of methane on the gas plant's Peng-Robinson set (the set of its stream
// WELL-01): at 500 kPa propane with 0.1 % ethane boils from 274.83 to
// 274.91 K, at 7.7 kPa from 184.82 to 184.98 K; carbon dioxide with 1e-4
// methane at 88.155 kPa within 0.01 K of 182.68 K; and isobutane with
// 0.1 % of n-butane, n-butane with 0.1 % of isobutane under
// Soave-Redlich-Kwong.
TEST_F(NarrowBandTest, NearlyPureFeedsInsideTheirLatentHeat) {
  const Row rows[] = {
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 7.7083, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 9, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 274.86, 2, 0.75},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 274.86, 8, 0.25},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 12, 0.5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 500.0, 3, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 1500.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kCo2, kC1, 1e-4, true, 88.155, 3, 0.5},
      {"BUTANES", "SRK", 0, 1, 1e-3, false, 500.0, 3, 0.5},
      {"BUTANES", "SRK", 1, 0, 1e-3, false, 340.0, 2, 0.25},
  };
  std::string db;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.db) + " type " + std::to_string(r.type) + " minor " + std::to_string(r.minor) +
                 " x " + std::to_string(r.trace) + " at " + std::to_string(r.fixed) + " frac " +
                 std::to_string(r.frac));
    if (db != r.db) open(db = r.db);
    run(r, db == "GASPLANT" ? 13 : 2);
  }
}

// The rows on the gas plant's set.
void gasplantrows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " minor " + std::to_string(r.minor) + " x " +
                 std::to_string(r.trace) + " at " + std::to_string(r.fixed) + " frac " + std::to_string(r.frac));
    run(r, 13);
  }
}

// Propane with 1e-6 of ethane or n-butane near the ends of the jump (a
// band of 1.6e-4 K with 1e-6 ethane at 500 kPa, where a plain isothermal
// flash finds one phase), by enthalpy and by entropy, solving T and P;
// propane with 0.1 % ethane at 50 and 1,000 kPa, and its vapour fraction 0
// with the bubble and dew points as the search's limits. The last three
// lie at 1 % of the jump from either end, where the plain isothermal flash
// at the converged T finds one liquid or a split of other amounts and the
// held split stands only on a feed stable beside its phases.
TEST_F(NarrowBandTest, NearlyPureFeedsNearTheEndsOfTheJump) {
  open("GASPLANT");
  gasplantrows({
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 500.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 150.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 221.9, 8, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-6, true, 500.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-6, true, 258.9, 2, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 1000.0, 3, 0.05},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 1000.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 50.0, 3, 0.95},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 500.0, 12, 0.0},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 1000.0, 3, 0.01},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-5, true, 300.0, 9, 0.99},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-5, true, 2500.0, 3, 0.99},
  });
}

// Targets at the saturated liquid's own enthalpy, solving P at 0.5 and 0.6
// of the major component's critical temperature (bands of 4e-4 kPa at
// 67 kPa for propane with 1e-6 ethane): the liquid's enthalpy barely
// moves with P, so the search meets the target on the liquid a hair
// below the bubble pressure, where the feed is vapour. Carbon dioxide with
// 1e-4 methane also from starts 5 % and 20 % below and 20 % above the
// bubble pressure.
TEST_F(NarrowBandTest, NearlyPureFeedsAtTheSaturatedLiquid) {
  open("GASPLANT");
  gasplantrows({
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 184.915, 2, 0.0},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 221.898, 2, 0.0},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 221.898, 2, 0.0},
  });
  run({"GASPLANT", "WELL-01", kCo2, kC1, 1e-4, true, 182.472, 2, 0.0}, 13, {-0.2, -0.05, 0.2});
}

// Targets a little below the saturated liquid's enthalpy, solving P, at
// temperatures where the liquid's enthalpy rises with P (shown at 1.2 times
// the bubble pressure): no state at that temperature holds the target, and
// the saturated liquid misses it by more than the flash's own test (1e-5
// of the enthalpy's scale). The search meets the target on the liquid below
// the bubble pressure, where the feed is vapour; the liquid just above it
// misses the target, and the request fails (an answer would have to meet
// its target).
TEST_F(NarrowBandTest, NearlyPureFeedsBelowTheSaturatedLiquidFail) {
  open("GASPLANT");
  const Row rows[] = {
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 221.898, 2, -2e-5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 260.0, 2, -3e-5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-6, true, 260.0, 2, -5e-5},
      {"GASPLANT", "WELL-01", kC3, kC2, 1e-3, true, 260.0, 2, -3e-5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("x " + std::to_string(r.trace) + " at " + std::to_string(r.fixed) + " frac " + std::to_string(r.frac));
    Jump j;
    jump(r, 13, j);
    if (!j.ok) continue;
    const double tol = 1e-5 * std::max(std::fabs(j.target), j.scale);
    VfIn above = j.base;
    above.type = 1;
    above.p = 1.2 * j.bub.p;
    const Vf liquid = vfltest::vflash(above);
    ASSERT_EQ(liquid.ierr, 0);
    EXPECT_EQ(liquid.f[1], 1.0);
    EXPECT_GT(enthalpy(liquid), enthalpy(j.bub));
    EXPECT_LT(j.target, enthalpy(j.bub) - tol);
    for (const double start : {kMissing, j.bub.p}) {
      SCOPED_TRACE("from P " + std::to_string(start));
      j.in.p = start;
      const Vf o = vfltest::vflash(j.in);
      if (o.ierr != 0) continue;
      ADD_FAILURE() << "answered at P " << o.p << " with H " << enthalpy(o) << " for " << j.target << " (" << tol
                    << " its test)";
    }
  }
}

// Propane with 0.1 % n-butane by entropy, solving T and P, from half to
// 0.95 of propane's critical temperature: each answer meets its entropy to
// the flash's own test.
TEST_F(NarrowBandTest, PropaneWithButaneByEntropy) {
  open("GASPLANT");
  gasplantrows({
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 7.66, 9, 0.05},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 150.6, 9, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 2114.0, 9, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 203.4, 8, 0.95},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 295.9, 8, 0.5},
      {"GASPLANT", "WELL-01", kC3, kNc4, 1e-3, true, 351.3, 8, 0.05},
  });
}

// Isobutane and n-butane 0.5/0.5, whose bubble and dew points lie within a
// kelvin, under both equations, at pressures where they boil from 326 K
// to 404 K.
TEST_F(NarrowBandTest, NarrowBoilingPairInsideItsBand) {
  open("BUTANES");
  const Row rows[] = {
      {"BUTANES", "SRK", 0, 1, 0.5, false, 1900.0, 3, 0.5},  {"BUTANES", "SRK", 0, 1, 0.5, false, 3300.0, 3, 0.25},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 2500.0, 9, 0.75}, {"BUTANES", "SRK", 0, 1, 0.5, false, 385.0, 2, 0.5},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 1900.0, 12, 0.5}, {"BUTANES", "PR", 0, 1, 0.5, true, 800.0, 3, 0.5},
      {"BUTANES", "PR", 0, 1, 0.5, true, 800.0, 9, 0.05},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stream) + " type " + std::to_string(r.type) + " at " + std::to_string(r.fixed) +
                 " frac " + std::to_string(r.frac));
    run(r, 2);
  }
}

// Isobutane and n-butane 0.5/0.5 with the target at 95 % of the jump
// solving P under both equations (at 285.67 K the pressure lies in 196.78
// to 203.72 kPa under Peng-Robinson), and at 5 % by entropy at 244.86 and
// 367.29 K (where the pressure's search met a jump in the entropy as the
// liquid's amount crossed 5 % of the feed); n-butane and isopentane 0.5/0.5
// by vapour fraction between their own limits.
TEST_F(NarrowBandTest, NarrowBoilingPairsNearTheEndsOfTheJump) {
  open("BUTANES");
  const Row rows[] = {
      {"BUTANES", "PR", 0, 1, 0.5, true, 285.67, 2, 0.95},   {"BUTANES", "SRK", 0, 1, 0.5, false, 244.86, 2, 0.95},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 367.29, 2, 0.95}, {"BUTANES", "SRK", 0, 1, 0.5, false, 244.86, 8, 0.05},
      {"BUTANES", "SRK", 0, 1, 0.5, false, 367.29, 8, 0.05},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stream) + " type " + std::to_string(r.type) + " at " + std::to_string(r.fixed) +
                 " frac " + std::to_string(r.frac));
    run(r, 2);
  }
  open("C4C5");
  for (const double frac : {0.05, 0.5, 0.95}) {
    SCOPED_TRACE("n-butane and isopentane, frac " + std::to_string(frac));
    run({"C4C5", "PR", 0, 1, 0.5, true, 700.0, 12, frac}, 2);
  }
}

}  // namespace
