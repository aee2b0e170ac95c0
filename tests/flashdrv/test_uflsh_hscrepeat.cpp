// The stream-vector flash on hard-sphere-chain sets answers a request the
// same way whatever was asked before: the dew and bubble pressures of a
// methane/propane/n-butane gas near the mixture's critical point (400 K,
// 0.34/0.33/0.33 from 10,000 kPa), where the liquid's packing-fraction
// search lands on the vapour's root, and at 390 K from 5000 kPa, below the
// narrow band of pressures where the gas splits (a tangent-plane analysis
// on the set's fugacities finds it between about 6000 and 8000 kPa), whose
// lower dew pressure is found.
#include <gtest/gtest.h>

#include "uflfixture.h"

namespace {

using namespace ufltest;

// Sets 1 and 2: every method of the set code 125 or 127, both the SAFT form
// of the hard-sphere chain, with the library's parameters, and the
// library's correlations for the rest.
std::string description() {
  eostest::json keys = eostest::json::array({"C1", "C3", "NC4"});
  eostest::json comps = eostest::json::array(), sets = eostest::json::array(), corr = eostest::json::array();
  for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
  for (int code : {125, 127}) {
    eostest::json codes = eostest::json::object();
    for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) codes[r] = code;
    sets.push_back({{"name", "HSC" + std::to_string(code)},
                    {"codes", codes},
                    {"options", {{"1", 100000}, {"10", 3}, {"11", 3}}},
                    {"method_data", eostest::json::array({{{"records", {1, 6, 7, 8, 9, 10, 11}},
                                                           {"method", {{"code", code}, {"keys", keys}}}}})}});
    corr.push_back({{"set", sets.size()},
                    {"types", {110, 211, 903, 1001, 1231, 1121, 1122, 1221, 1222, 1223}},
                    {"library", true}});
  }
  eostest::json stream{{"id", "FEED"}, {"temperature", 400.0}, {"pressure", 10000.0}, {"flow", 1.0},
                       {"composition", {{"C1", 0.34}, {"C3", 0.33}, {"NC4", 0.33}}}};
  return eostest::json{{"name", "HSR"},
                       {"components", comps},
                       {"method_sets", sets},
                       {"correlations", corr},
                       {"cases", eostest::json::array({{{"streams", eostest::json::array({stream})}}})}}
      .dump();
}

class HscRepeat : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflhsr");
    db = builtdb::write(description(), (dir / "hsr").string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override { builtdb::open(db); }
  void TearDown() override { PACLOS(); }
};

bool same(const Products& a, const Products& b) {
  return a.status == b.status && a.vap == b.vap && a.liq == b.liq && a.wat == b.wat && a.k == b.k;
}

}  // namespace

TEST_F(HscRepeat, NearCriticalSaturationPressureIsOneAnswerWhateverCameBefore) {
  const Vec z{0.34, 0.33, 0.33};
  // Another request in between: a two-phase flash of a heavier mixture.
  const Vector other = feed(1.0, 250.0, 3000.0, {0.05, 0.45, 0.5});
  int found = 0;
  for (const Vector& f : {feed(1.0, 400.0, 10000.0, z), feed(1.0, 390.0, 5000.0, z)}) {
    for (int32_t set : {1, 2}) {
      for (int32_t type : {4, 6}) {  // dew and bubble pressure at T
        SCOPED_TRACE(std::to_string(fromset5(f[1], 1)) + " K set " + std::to_string(set) + " type " +
                     std::to_string(type));
        const Products first = flash(f, type, set);
        EXPECT_TRUE(same(flash(f, type, set), first));
        flash(other, 1, set);
        EXPECT_TRUE(same(flash(f, type, set), first));
        if (first.status != 0) continue;
        ++found;
        // A point found is a true one: the incipient phase (x = z/K at a dew
        // point, y = z K at a bubble point) differs from the feed, and the two
        // phases' fugacities are equal at the point's T and P.
        const double t = fromset5(first.vap[1], 1), p = fromset5(first.vap[2], 4);
        Vec inc(3);
        double sum = 0.0, apart = 0.0;
        for (int i = 0; i < 3; ++i) {
          inc[i] = type == 4 ? z[i] / first.k[i] : z[i] * first.k[i];
          sum += inc[i];
        }
        for (int i = 0; i < 3; ++i) {
          inc[i] /= sum;
          apart = std::fmax(apart, std::fabs(inc[i] - z[i]));
        }
        EXPECT_GT(apart, 1e-3);
        const Vec& y = type == 4 ? z : inc;
        const Vec& x = type == 4 ? inc : z;
        const Vec lv = lnphi(true, y, t, p), ll = lnphi(false, x, t, p);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(lv[i] + std::log(y[i]), ll[i] + std::log(x[i]), 1e-4) << i;
      }
    }
  }
  EXPECT_GE(found, 2);  // the dew pressure at 390 K on both sets
}
