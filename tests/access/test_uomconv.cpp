// The open with converted output: the output conversion words against
// conversions worked out here from the defining constants of the units, and
// the converted component constants of the sample gas plant and of problems
// with more than 300 components and with missing constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "access/openstate.h"
#include "access/rptstate.h"
#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "descjson.h"
#include "mevlon511.h"
#include "simdb/convcomps.h"
#include "simdb/convfactors.h"
#include "simdb/postopen.h"
#include "simdb/runswitches.h"
#include "simdb/workhead.h"

namespace {

using namespace accessif;
using json = descjson::Value;
using simdb::CONVCOMPS;
using simdb::CONVFACTORS;

// Defining values of the units (NIST SP 811, 2008, appendix B; API MPMS
// 11.1 for water at 60 degF, the reference of specific gravity).
constexpr double kLb = 0.45359237;       // kg
constexpr double kFt = 0.3048;           // m
constexpr double kBtu = 1.05505585262;   // kJ
constexpr double kKcal = 4.1868;         // kJ
constexpr double kPsi = 6.894757293168;  // kPa
constexpr double kKgfCm2 = 98.0665;      // kPa
constexpr double kWater60F = 999.016;    // kg/m3
constexpr double kWmkBtu = kBtu * 1000.0 / 3600.0 / kFt * 1.8;  // W/(m K) per Btu/(h ft degF)

const std::string kSource = MEVLON_SOURCE_DIR;

class UomConvTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "mvcXXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
  }
  void TearDown() override {
    PACLOS();
    std::filesystem::remove_all(dir);
  }
  // Writes the database of the description and opens it through the open
  // worker with a conversion option.
  void open(const std::string& description, int32_t convopt) {
    const std::string db = dbbuild::write_database(
        dbbuild::parse_description(description, kSource + "/data/components.tsv"), (dir / "db").string(),
        {kSource + "/data/uom", kSource + "/data/novrk.err", std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"});
    int32_t iout = 0;
    PAOPENWORK(db, (dir / "db" / "novrk").string(), iout, convopt);
  }
  static std::string sample() {
    std::ifstream in(kSource + "/data/samples/gasplant.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A problem of n components C001, C002 ... whose constants grow with the
  // position (component 2 has none), and no streams or units.
  static std::string numbered(int n) {
    json comps = json::array();
    for (int p = 1; p <= n; ++p) {
      char id[16];
      std::snprintf(id, sizeof id, "C%03d", p);
      if (p == 2) {
        comps.push_back(id);
        continue;
      }
      comps.push_back({{"id", id}, {"library", 5000 + p}, {"mw", 10.0 + p}, {"sg", 0.5 + p / 1000.0},
                       {"tb", 100.0 + p},  {"tc", 200.0 + p},   {"pc", 1000.0 + p},       {"vc", 0.1 + p / 1000.0},
                       {"zc", 0.25},       {"omega", p / 1000.0}, {"hform", -1000.0 * p}, {"gform", -500.0 * p}});
    }
    const json d{{"name", "MANY"},
                 {"components", comps},
                 {"method_sets",
                  json::array({json{{"name", "PR"}, {"incomplete", true}, {"codes", {102, 0, 0, 0, 0, 0, 102}}}})},
                 {"cases", json::array({json{{"name", "BASECASE"}}})}};
    return d.dump();
  }
};

double rel(double expected) { return 2e-6 * std::max(std::fabs(expected), 1e-3); }

// The run's sets and the output set as a test states them: set 5 takes the
// units of another set (the sample's own set 5 is that of a new database:
// degC, bar, kg/m3, GJ/h, cP ...).
struct Scenario {
  const char* what;
  int32_t temp, pres, gravity, result;  // the run's four sets
  int32_t set5like;                     // 0: set 5 as stored; else the set whose units set 5 takes
  int32_t petroleum;
  // Each value of the output set and what it is in the run's set.
  double t5, trun, p5, prun;
  // The words that depend on the units of set 5 and the run's sets.
  double time, area, mass, volume, duty, viscosity, tension, conductivity, vpm, density, enthalpy;
};

// Every output conversion word, for set 5 as the sample stores it and for
// set 5 in English units, against values worked out from the defining
// constants: 100 degC = 212 degF = 373.15 K, 1 atm = 101.325 kPa = 1.01325
// bar = 14.69595 psia = 1.033227 kg/cm2 = 0 psig, 1 Btu/h per 10^6 of MM
// Btu/h, water at 60 degF 62.366 lb/ft3.
TEST_F(UomConvTest, OutputFactorsAgreeWithIndependentConversions) {
  open(sample(), 1);
  const double vstd = simdb::WORKHEAD.stdmolvol;
  ASSERT_GT(vstd, 20.0);
  const double ft2 = 1.0 / (kFt * kFt), ft3 = 1.0 / (kFt * kFt * kFt), lb = 1.0 / kLb;
  const double lbft3 = kWater60F * kFt * kFt * kFt / kLb;  // kg/m3 of water in lb/ft3
  const std::vector<Scenario> cases = {
      // Set 5 stored: degC, bar, kg, h, m2, m3, GJ/h, cP, dyn/cm, W/(m K).
      {"stored set 5, run in set 1", 1, 1, 2, 1, 0, 0, 100.0, 373.15, 1.01325, 101.325,
       1.0, 10.76392, 2.2046226, 35.314667, 0.94781715, 1e6, 1.0, 0.5777909, vstd / 1e6,
       kWater60F, 1e6 * 0.001},
      {"stored set 5, run in English units", 2, 2, 2, 2, 0, 0, 100.0, 212.0, 1.01325, 101.325 / kPsi,
       1.0, 10.76392, 2.2046226, 35.314667, 0.94781715, 1e6, 1.0, 0.5777909, vstd / 1e6,
       kWater60F, 1.0 / kBtu * 0.001},
      {"stored set 5, run in metric units", 3, 3, 3, 3, 0, 0, 100.0, 100.0, 1.01325, 101.325 / kKgfCm2,
       1.0, 10.76392, 2.2046226, 35.314667, 0.94781715, 1e6, 1.0, 0.5777909, vstd / 1e6,
       kWater60F, 1.0 / kKcal * 0.001},
      {"stored set 5, psig", 1, 6, 2, 1, 0, 0, -273.15, 0.0, 1.01325, 0.0,
       1.0, 10.76392, 2.2046226, 35.314667, 0.94781715, 1e6, 1.0, 0.5777909, vstd / 1e6,
       kWater60F, 1e6 * 0.001},
      // Set 5 English: degF, psia, lb, h, ft2, ft3, MM Btu/h, cP, dyn/cm, Btu/(h ft degF).
      {"English set 5", 1, 1, 2, 3, 2, 0, 212.0, 373.15, 14.69595, 101.325,
       1.0, ft2 * 10.76392, lb * 2.2046226, ft3 * 35.314667, 0.94781715 * kBtu, 1e6, 1.0,
       0.5777909 / kWmkBtu, ft3 * vstd / lb / 1e6, lbft3, kBtu / kKcal * 0.001},
      {"English set 5, petroleum option 1", 1, 1, 2, 3, 2, 1, 212.0, 373.15, 14.69595, 101.325,
       1.0, ft2 * 10.76392, lb * 2.2046226, ft3 * 35.314667, 0.94781715 * kBtu, 1e6, 1.0,
       0.5777909 / kWmkBtu, ft3 * vstd / lb / 1e6, lbft3, kBtu / kKcal * 0.001 / 1.3406701},
      // Set 5 SI per second: K, kPa, s, Pa s, N/m and 10^6 kJ/s (1 h = 3600 s).
      {"SI set 5", 1, 1, 2, 1, 4, 0, 373.15, 373.15, 101.325, 101.325,
       1.0 / 3600.0, 10.76392, 2.2046226, 35.314667, 0.94781715, 1000.0, 1000.0, 0.5777909,
       vstd / 1e6, kWater60F, 3.6e9 * 0.001},
  };
  const simdb::OutputFactors stored = CONVFACTORS.out;
  const std::array<int32_t, kUomClasses> set5 = [] {
    std::array<int32_t, kUomClasses> a{};
    for (int c = 1; c <= kUomClasses; ++c) a[static_cast<std::size_t>(c - 1)] = uomsetunit(5, c);
    return a;
  }();
  for (const Scenario& s : cases) {
    SCOPED_TRACE(s.what);
    uomctl(kUomTempSet) = s.temp;
    uomctl(kUomPresSet) = s.pres;
    uomctl(kUomGravitySet) = s.gravity;
    uomctl(kUomResultSet) = s.result;
    for (int c = 1; c <= kUomClasses; ++c) {
      uomsetunit(5, c) = s.set5like == 0 ? set5[static_cast<std::size_t>(c - 1)] : uomsetunit(s.set5like, c);
    }
    simdb::PROBOPTIONS.petroleum = s.petroleum;
    simdb::DBUOMFACT();
    const simdb::OutputFactors& f = CONVFACTORS.out;
    EXPECT_NEAR((s.t5 + f.tempoffset) * f.tempfactor, s.trun, 1e-4);
    EXPECT_NEAR((s.p5 + f.presoffset) * f.presfactor, s.prun, 2e-5 * std::max(1.0, s.prun));
    EXPECT_NEAR(f.time, s.time, rel(s.time));
    EXPECT_NEAR(f.area, s.area, rel(s.area));
    EXPECT_NEAR(f.mass, s.mass, rel(s.mass));
    EXPECT_NEAR(f.volume, s.volume, rel(s.volume));
    EXPECT_EQ(f.fluidvolume, f.volume);
    EXPECT_NEAR(f.duty, s.duty, rel(s.duty));
    EXPECT_NEAR(f.viscosity, s.viscosity, rel(s.viscosity));
    EXPECT_NEAR(f.tension, s.tension, rel(s.tension));
    EXPECT_NEAR(f.conductivity, s.conductivity, rel(s.conductivity));
    EXPECT_NEAR(f.volpermass, s.vpm, rel(s.vpm));
    EXPECT_NEAR(f.density, s.density, rel(s.density));
    EXPECT_NEAR(f.enthalpy, s.enthalpy, rel(s.enthalpy));
    // The fixed values, whatever the sets.
    EXPECT_EQ(f.ln10, 2.3026f);
    EXPECT_EQ(f.ft3perm3, 35.314667f);
    EXPECT_EQ(f.rankine0f, 459.67f);
    EXPECT_EQ(f.kelvin0c, 273.15f);
    EXPECT_EQ(f.rperk, 1.8f);
    EXPECT_EQ(f.psiaperatm, 14.6959f);
    EXPECT_EQ(f.gasconst, 1.9872f);
  }
  // The open itself computed the first case's words from the stored sets.
  EXPECT_NEAR((100.0 + stored.tempoffset) * stored.tempfactor, 373.15, 1e-4);
  EXPECT_NEAR(stored.density, kWater60F, rel(kWater60F));
  EXPECT_NEAR(stored.duty, 0.94781715, rel(0.94781715));
}

// The sample's constants as the open converted them into set 5, against the
// description's constants converted here: set 5 as stored (degC, bar,
// kg/m3, m3/kmol, kJ/kmol), then English (degF, psia, lb/ft3, ft3/lbmol,
// Btu/lbmol) by the defining constants.
TEST_F(UomConvTest, SampleComponentsConvertedIntoTheOutputSet) {
  const std::string text = sample();
  const auto comps = dbbuild::parse_description(text, kSource + "/data/components.tsv").components;
  open(text, 1);
  ASSERT_EQ(comps.size(), 13u);
  const auto check = [&](bool english) {
    for (std::size_t i = 0; i < comps.size(); ++i) {
      const auto& c = comps[i];
      SCOPED_TRACE(c.id);
      const auto& t = CONVCOMPS;
      const double tb = english ? c.tb * 1.8 - 459.67 : c.tb - 273.15;
      const double tc = english ? c.tc * 1.8 - 459.67 : c.tc - 273.15;
      const double pc = english ? c.pc / kPsi : c.pc / 100.0;
      const double vc = english ? c.vc / (kFt * kFt * kFt) * kLb : c.vc;
      const double h = english ? 1.0 / (kBtu / kLb) : 1.0;
      const double density = english ? c.sg * kWater60F * kFt * kFt * kFt / kLb : c.sg * kWater60F;
      EXPECT_NEAR(t.mw[i], c.mw, rel(c.mw));
      EXPECT_NEAR(t.sg[i], c.sg, rel(c.sg));
      EXPECT_NEAR(t.api[i], 141.5 / c.sg - 131.5, 1e-3);
      EXPECT_NEAR(t.density[i], density, rel(density));
      EXPECT_NEAR(t.tb[i], tb, 2e-4);
      EXPECT_NEAR(t.tc[i], tc, 2e-4);
      EXPECT_NEAR(t.pc[i], pc, rel(pc));
      EXPECT_NEAR(t.vc[i], vc, rel(vc));
      EXPECT_NEAR(t.zc[i], c.zc, rel(c.zc));
      EXPECT_NEAR(t.omega[i], c.omega, rel(c.omega));
      EXPECT_NEAR(t.hform[i], c.hform * h, 2e-6 * std::fabs(c.hform * h) + 1e-3);
      EXPECT_NEAR(t.gform[i], c.gform * h, 2e-6 * std::fabs(c.gform * h) + 1e-3);
      // And the tables hold what the unit tables' own conversion gives.
      EXPECT_EQ(t.tc[i], static_cast<float>(UOMCONVERT(c.tc, 1, 1, 5)));
      EXPECT_EQ(t.pc[i], static_cast<float>(UOMCONVERT(c.pc, 4, 1, 5)));
      EXPECT_EQ(t.hform[i], static_cast<float>(UOMCONVERT(c.hform, 28, 1, 5)));
      EXPECT_EQ(t.library[i], c.library < -2000000000 ? 0 : c.library);
    }
    EXPECT_NEAR(CONVCOMPS.tb[3], english ? 212.0 : 100.0, 1e-4) << "water boils at 100 degC";
    EXPECT_EQ(CONVCOMPS.library[3], 16020200);
    EXPECT_EQ(CONVCOMPS.mw[13], 0.0f) << "past the components";
  };
  check(false);
  for (int c = 1; c <= kUomClasses; ++c) uomsetunit(5, c) = uomsetunit(2, c);
  simdb::DBUOMCONV();
  check(true);
}

// Only the first 300 of 305 components are converted: components 301 to 305
// leave no value anywhere in the tables. Component 2 has no stored
// constant: 0 in every table.
TEST_F(UomConvTest, ThreeHundredComponentsAtMostAndMissingConstantsGiveZero) {
  open(numbered(305), 1);
  const auto& t = CONVCOMPS;
  for (int p : {1, 3, 150, 300}) {
    SCOPED_TRACE(p);
    const auto i = static_cast<std::size_t>(p - 1);
    EXPECT_EQ(t.library[i], 5000 + p);
    EXPECT_FLOAT_EQ(t.mw[i], 10.0f + p);
    EXPECT_NEAR(t.tb[i], 100.0 + p - 273.15, 1e-4);
    EXPECT_NEAR(t.pc[i], (1000.0 + p) / 100.0, 1e-5);
    EXPECT_NEAR(t.hform[i], -1000.0 * p, 1e-2);
    EXPECT_NEAR(t.density[i], (0.5 + p / 1000.0) * kWater60F, 1e-2);
  }
  const float* tables[] = {t.mw.data(), t.sg.data(), t.api.data(), t.density.data(), t.tb.data(), t.tc.data(),
                           t.pc.data(), t.vc.data(), t.zc.data(),  t.omega.data(),   t.hform.data(), t.gform.data()};
  for (const float* table : tables) {
    EXPECT_EQ(table[1], 0.0f) << "component 2 has no constants";
    for (int i = 0; i < simdb::kConvComps; ++i) {
      for (int p = 301; p <= 305; ++p) {
        ASSERT_NE(table[i], 10.0f + p);
        ASSERT_NE(table[i], static_cast<float>(-1000.0 * p));
      }
    }
  }
  EXPECT_EQ(t.library[1], 0);
  for (int32_t v : t.library) EXPECT_LE(v, 5300);
}

// Without the conversion option, as through the export, nothing is
// converted, and nothing of an earlier open with it is left.
TEST_F(UomConvTest, AnOpenWithoutTheOptionLeavesNothingConverted) {
  open(sample(), 1);
  ASSERT_NE(CONVFACTORS.out.gasconst, 0.0f);
  ASSERT_NE(CONVCOMPS.mw[0], 0.0f);
  // The branch also sets up the converted-output header: the sample's live
  // streams and its eleven units.
  EXPECT_GT(accessif::RPTSTATE.headcounts[0], 0);
  EXPECT_EQ(accessif::RPTSTATE.headcounts[1], 11);
  PACLOS();
  std::filesystem::remove_all(dir / "db");
  open(sample(), 0);
  EXPECT_EQ(CONVFACTORS.out.gasconst, 0.0f);
  EXPECT_EQ(CONVFACTORS.out.density, 0.0f);
  for (float v : CONVCOMPS.mw) ASSERT_EQ(v, 0.0f);
  for (int32_t v : CONVCOMPS.library) ASSERT_EQ(v, 0);
}

}  // namespace
