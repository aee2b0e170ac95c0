// The vapour density of streams of built databases: the cubic codes against
// P/(Z R T) with Z of the independent cubic reference, the ideal gas, free
// water against the IAPWS-95 steam values, and the compressibility factor
// of a user-added method.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "eosroutefix.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapdensity.h"
#include "simdb/srcurrent.h"
#include "userroutine.h"
#include "waterref.h"

namespace {

using eostest::json;
using propmethods::VAPDENSITY;

constexpr double R = 8.314471;

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
}

// Stream word k of the stream VAPDENSITY set up last.
double streamword(int k) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[0]} + k); }

struct Result {
  double rhod = 0, rhov = 0, dryvf = 0, vf = 0;
  int32_t status = -1;
};
Result vapdensity(int32_t stream) {
  Result r;
  VAPDENSITY(stream, r.rhod, r.rhov, r.dryvf, r.vf, r.status);
  return r;
}

class VapourDensity : public eostest::EosRouteTest {};

TEST_F(VapourDensity, CubicCodesGiveTheReferenceCompressibility) {
  const eostest::System& s = eostest::kC2Nc7;
  json desc = eostest::description(s);
  // Sets 1 to 3: PR with codes 102 and 124, SRK with code 101; set 4 the ideal gas.
  const std::pair<const eostest::Eos*, int> cubics[] = {{&eostest::kPr, 102}, {&eostest::kPr, 124}, {&eostest::kSrk, 101}};
  json sets = json::array();
  for (const auto& [e, code] : cubics) {
    json m = eostest::methodset(s, *e, code, std::string(e->name) + "-VD-" + std::to_string(code));
    m["codes"]["9"] = code;
    sets.push_back(m);
  }
  sets.push_back({{"name", "IDEAL"}, {"codes", {{"9", 1}}}});
  desc["method_sets"] = sets;
  std::vector<eostest::Row> rows;
  json streams = json::array();
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != s.name || r.root != 'V') continue;
    rows.push_back(r);
    streams.push_back({{"id", "S" + std::to_string(rows.size())}, {"temperature", r.t}, {"pressure", r.p},
                       {"vapour", r.x}, {"vapour_fraction", 0.8}, {"flow", 1.0}});
  }
  ASSERT_GT(rows.size(), 5u);
  desc["cases"] = json::array({{{"streams", streams}}});
  open(desc, "cubic");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const eostest::Row& r = rows[k];
    const auto stream = static_cast<int32_t>(k + 1);
    for (int32_t set : {1, 2, 3}) {
      if (cubics[set - 1].first->name != r.eos) continue;
      selectset(set);
      const Result v = vapdensity(stream);
      ASSERT_EQ(v.status, 0);
      const double want = r.p / (R * r.t * r.z);
      EXPECT_NEAR(v.rhov, want, 1e-9 * want) << r.eos << " " << r.t << " " << r.p;
      EXPECT_EQ(v.rhod, v.rhov);  // no free water
      EXPECT_NEAR(streamword(9), r.z, 1e-9 * r.z);
      EXPECT_EQ(v.vf, 0.8);
      EXPECT_EQ(v.dryvf, 0.8);
    }
    selectset(4);
    const Result ig = vapdensity(stream);
    EXPECT_NEAR(ig.rhov, r.p / (R * r.t), 1e-12 * ig.rhov);
    EXPECT_NEAR(streamword(9), 1.0, 1e-12);
  }
}

TEST_F(VapourDensity, FreeWaterAtItsPartialPressureFromTheSteamTables) {
  // Ethane and water (position 2, free water) as ideal gas and steam.
  json desc{{"name", "VW"},
            {"components", json::array({{{"id", "ETHANE"}, {"tc", 305.32}, {"pc", 4872.0}, {"omega", 0.099}, {"mw", 30.07}},
                                        {{"id", "WATER"}, {"library", "H2O"}}})},
            {"method_sets", json::array({{{"name", "IG-FW"},
                                          {"incomplete", true},  // no vapour pressures: no K-values asked
                                          {"codes", {{"1", 1}, {"9", 1}}},
                                          {"options", {{"1", 100000}}},
                                          {"set_options", {{"1", 2}}}}})},
            {"cases", json::array({{{"streams", json::array({{{"id", "MIX"}, {"temperature", 473.15}, {"pressure", 200.0},
                                                              {"vapour", {0.5, 0.5}}, {"vapour_fraction", 1.0}, {"flow", 1.0}},
                                                             {{"id", "STEAM"}, {"temperature", 473.15}, {"pressure", 100.0},
                                                              {"vapour", {0.0, 1.0}}, {"vapour_fraction", 1.0}, {"flow", 1.0}}})}}})}};
  open(desc, "water");
  selectset(1);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 2);
  // IAPWS-95 steam at 473.15 K and 100 kPa (the water's partial pressure in both streams).
  double vref = 0.0;
  for (const auto& r : watertest::waterref().states) {
    if (r.phase == propmethods::kWpSteam && r.t == 473.15 && r.p == 100.0) vref = r.v * watertest::kMw;
  }
  ASSERT_GT(vref, 0.0);
  const double rhow = 1.0 / vref;

  const Result mix = vapdensity(1);
  EXPECT_EQ(mix.status, 0);
  const double rhod = 100.0 / (R * 473.15);  // the ethane at its partial pressure
  const double rhov = 1.0 / (0.25 / rhod + 0.25 / rhow);
  EXPECT_NEAR(mix.rhov, rhov, 6e-3 * rhov);
  EXPECT_NEAR(mix.rhod, rhod / 0.5, 1e-12 * rhod);
  EXPECT_NEAR(streamword(9), 200.0 / (R * 473.15 * mix.rhov), 1e-12);
  EXPECT_EQ(mix.dryvf, 0.5);

  const Result steam = vapdensity(2);
  EXPECT_EQ(steam.status, 0);
  EXPECT_EQ(steam.rhod, 0.0);
  EXPECT_NEAR(steam.rhov, rhow, 6e-3 * rhow);
  EXPECT_EQ(steam.dryvf, 0.0);
}

// A user-added method (code 901): methane, propane and n-butane, one stream
// whose amounts sum to 2.
class UserVapourDensity : public VapourDensity {
 protected:
  usertest::Installed installed;
  void SetUp() override {
    VapourDensity::SetUp();
    json comps = json::array();
    for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
    open({{"name", "UV"},
          {"components", comps},
          {"method_sets", json::array({{{"name", "USER"}, {"codes", {{"9", 901}}}}})},
          {"cases", json::array({{{"streams", json::array({{{"id", "GAS"},
                                                            {"temperature", 300.0},
                                                            {"pressure", 2000.0},
                                                            {"vapour", {0.5, 0.5, 1.0}},
                                                            {"vapour_fraction", 0.6},
                                                            {"vapour_z", 0.82},
                                                            {"flow", 1.0}}})}}})}},
         "user");
    selectset(1);
  }
};

using usertest::answer;

TEST_F(UserVapourDensity, DensityFromTheVapourCompressibilityFactor) {
  // Whatever the status, the vapour takes VUSER3 (the liquid's VUSER4 is
  // not its): RHOV = RHOD = P/(R T Z).
  answer.v3 = 0.75f;
  answer.v4 = 0.05f;
  const double want = 2000.0 / (R * 300.0 * 0.75);
  for (int32_t status : {0, 1, 7}) {
    answer.status = status;
    const Result v = vapdensity(1);
    EXPECT_EQ(v.status, 0);
    EXPECT_NEAR(v.rhov, want, 1e-12 * want) << status;
    EXPECT_EQ(v.rhod, v.rhov);
    EXPECT_NEAR(streamword(9), 0.75, 1e-12);
    EXPECT_EQ(v.vf, 0.6);
  }
  usertest::expect_asked(3, 4, 1, {0.25f, 0.25f, 0.5f});
}

// A routine that leaves VUSER3 at 0 (or answers a negative factor) gives no
// vapour density: status 99, both densities missing, and the stream keeps
// its stored compressibility factor (word 9).
TEST_F(UserVapourDensity, NoCompressibilityFactorNoDensity) {
  answer.v4 = 0.05f;
  for (float z : {0.0f, -0.5f}) {
    answer.v3 = z;
    const Result v = vapdensity(1);
    EXPECT_EQ(v.status, 99) << z;
    EXPECT_EQ(v.rhod, propmethods::kDensMissing) << z;
    EXPECT_EQ(v.rhov, propmethods::kDensMissing) << z;
    EXPECT_EQ(streamword(9), 0.82) << z;
  }
}

TEST_F(UserVapourDensity, FatalStatusEndsTheRun) {
  usertest::expect_run_ends([] { vapdensity(1); }, "DENSITY");
  EXPECT_EQ(answer.calls, 1);
}

}  // namespace
