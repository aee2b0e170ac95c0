// T-P flashes whose stable state holds a liquid the K-value routes do not
// find: methane/water/n-octane under a Peng-Robinson set that treats water
// as an ordinary component (no free water; set 1 without a liquid-liquid
// method, set 2 with the vapour-liquid equation as its liquid-liquid one),
// and cold gases rich in carbon dioxide under the sample gas plant's set.
// Every answer of status 0 is checked on the published equation written
// out in cubicpoint.h, on the constants of gasplantpr.h (Poling, Prausnitz
// and O'Connell, Appendix A; k_ij of Knapp et al.): the components
// balance, the phases' fugacities are equal, and no trial phase lies below
// the tangent plane of its first phase (tangentpoint.h: trials nearly pure
// in each component and from the Wilson K-values). Elsewhere the flash
// must fail with its status.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// The methane/water/n-octane database and the gas plant's.
class WaterStableTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    vfltest::VflashTest::SetUpTestSuite();
    eostest::json comps = eostest::json::array();
    for (const char* k : {"C1", "H2O", "NC8"}) comps.push_back({{"id", k}, {"library", k}});
    const eostest::json data{{"records", {1, 2}}, {"eos", "PR"}, {"kij", "library"}};
    eostest::json set{{"name", "PR"}, {"codes", {{"1", 102}}}, {"options", {{"1", 2}}},
                      {"method_data", eostest::json::array({data})}};
    eostest::json ll = set;
    ll["name"] = "PR-LL";
    ll["codes"]["2"] = 102;
    dbs["WATER"] = builtdb::write(eostest::json{{"name", "WATER"},
                                                {"components", comps},
                                                {"method_sets", eostest::json::array({set, ll})}}
                                      .dump(),
                                  (dir / "water").string());
  }
};

// A state: the database, its set, the gas plant's positions of the feed's
// components, the feed, T (K) and P (kPa).
struct Row {
  const char* db;
  int32_t set;
  std::vector<std::size_t> keys;
  Vec z;
  double t, p;
};

const std::vector<std::size_t> kWater{4, 3, 12};                                    // C1, H2O, NC8
const std::vector<std::size_t> kPlant{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // all
// A cold gas of the plant's components with the fraction co2 of carbon
// dioxide: N2 0.01, C2 0.08, C3 0.06, n-C5 0.04, the rest methane.
Vec coldgas(double co2) {
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = co2, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  z[4] = 1.0 - co2 - 0.19;
  return z;
}

// Methane/water/n-octane at the states where a trial once lay 0.04 to 4.6
// below the answer's plane, under both sets; the cold gases at the states
// of a sweep (20, 25 and 30 % carbon dioxide, 150 to 190 K, 100 to 4,000
// kPa) whose answers failed the checks. The liquid of each such answer
// held a little over half water or carbon dioxide with much of another
// component: that component's own liquid lies below the plane.
const Row kRows[] = {
    {"WATER", 1, kWater, {0.2, 0.4, 0.4}, 330.0, 100.0},   {"WATER", 1, kWater, {0.2, 0.4, 0.4}, 350.0, 100.0},
    {"WATER", 1, kWater, {0.6, 0.3, 0.1}, 350.0, 1000.0},  {"WATER", 1, kWater, {0.6, 0.3, 0.1}, 400.0, 10000.0},
    {"WATER", 2, kWater, {0.2, 0.4, 0.4}, 330.0, 100.0},   {"WATER", 2, kWater, {0.2, 0.4, 0.4}, 350.0, 100.0},
    {"WATER", 2, kWater, {0.6, 0.3, 0.1}, 350.0, 1000.0},  {"WATER", 2, kWater, {0.6, 0.3, 0.1}, 400.0, 10000.0},
    {"GASPLANT", 1, kPlant, coldgas(0.25), 150.0, 100.0}, {"GASPLANT", 1, kPlant, coldgas(0.3), 150.0, 100.0},
    {"GASPLANT", 1, kPlant, coldgas(0.3), 170.0, 500.0},  {"GASPLANT", 1, kPlant, coldgas(0.3), 180.0, 500.0},
};

TEST_F(WaterStableTest, AnswerIsStableOrFails) {
  for (const Row& r : kRows) {
    open(r.db);
    const std::size_t n = r.z.size();
    SCOPED_TRACE(std::string(r.db) + " set " + std::to_string(r.set) + " T " + std::to_string(r.t) + " P " +
                 std::to_string(r.p));
    const cubicpoint::Cubic eq = gasplantpr::cubic(r.keys);
    const Vector f = feed(1.0, r.t, r.p, r.z);
    const Products o = flash(f, 1, r.set);
    // The set with a liquid-liquid method answers the three phases.
    if (r.set == 2) {
      EXPECT_EQ(o.status, flashdrv::kUflOk);
    }
    if (o.status != flashdrv::kUflOk) {
      EXPECT_EQ(o.status, flashdrv::kUflFailed);
      continue;
    }
    std::vector<Vec> phases;
    for (const Vector* v : {&o.vap, &o.liq, &o.wat}) {
      if (!((*v)[0] > 0.0f)) continue;
      Vec c(n);
      for (std::size_t i = 0; i < n; ++i) c[i] = (*v)[10 + i] / (*v)[0];
      phases.push_back(c);
    }
    ASSERT_FALSE(phases.empty());
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-6 * f[0]) << i;
    for (const Vec& c : phases) EXPECT_LE(eq.lnfgap(phases[0], c, r.t, r.p), 1e-4);
    EXPECT_GT(tangentpoint::leastdistance(eq, phases[0], r.t, r.p), -1e-4);
  }
}

}  // namespace
