// The compressibility factors that the fixed-fraction flashes hand back
// (UFLSH bubble and dew points, and an adiabatic flash whose L/F
// iterations run the fixed-fraction flash) under the corresponding-states
// method and Peng-Robinson: each phase's Z, the incipient phase's
// included, is the Z of the phase's own composition at the answer's T and
// P on the set's equation, evaluated here without derivatives; the
// incipient phase, formed from the K-values, sums to 1 and matches the
// feed phase's fugacities.
#include <gtest/gtest.h>

#include <cmath>

#include "vflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// Carbon dioxide and propane under the corresponding-states method (set 1)
// and Peng-Robinson (set 2), with their ideal-gas enthalpies.
std::string database(const std::filesystem::path& dir) {
  json comps = json::array();
  for (const char* k : {"CO2", "C3"}) comps.push_back({{"id", k}, {"library", k}});
  json codes[2] = {json::object(), json::object()};
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) {
    codes[0][r] = 204;
    codes[1][r] = 102;
  }
  const json data[2] = {{{"records", {1, 6, 7, 8, 9, 10, 11}}, {"method", {{"code", 204}, {"keys", {"CO2", "C3"}}}}},
                        {{"records", {1, 6, 7, 8, 9, 10, 11}}, {"eos", "PR"}, {"kij", "library"}}};
  json sets = json::array(), corr = json::array(), streams = json::array();
  for (int s = 0; s < 2; ++s) {
    sets.push_back({{"name", s == 0 ? "LKP" : "PR"},
                    {"codes", codes[s]},
                    {"options", {{"10", 3}, {"11", 3}}},
                    {"method_data", json::array({data[s]})}});
    corr.push_back({{"set", s + 1}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}});
    streams.push_back({{"id", "S" + std::to_string(s + 1)}, {"method_set", s + 1}, {"temperature", 300.0},
                       {"pressure", 1000.0}, {"flow", 1.0}, {"composition", {{"CO2", 0.5}, {"C3", 0.5}}}});
  }
  const json d{{"name", "FIXEDZ"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr},
               {"cases", json::array({{{"streams", streams}}})}};
  return builtdb::write(d.dump(), (dir / "fixedz").string());
}

class FixedZTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("fixedz");
    db = database(dir);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override { builtdb::open(db); }
  void TearDown() override { PACLOS(); }
};

// Z and ln phi of composition c as vapour or liquid on the loaded set, real
// roots, no derivatives asked.
double phasez(bool vapour, const Vec& c, double t, double p, Vec& lnphi) {
  const auto n = static_cast<int32_t>(c.size());
  lnphi.assign(c.size(), 0.0);
  double z = vapour ? 1.0 : 0.0;
  int32_t st = 0, num = 0;
  const std::vector<int32_t> flags(c.size(), 1);
  propmethods::METHODDATA.iseudi = 1;
  if (vapour) {
    kvalfug::FVCALC(n, c, lnphi, t, p, z, 0, flags, 0, st, num);
  } else {
    kvalfug::FLCALC(n, c, lnphi, t, p, z, 0, flags, 0, st, num);
  }
  propmethods::METHODDATA.iseudi = 0;
  EXPECT_EQ(st, 0);
  return z;
}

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
  Vec lv, ll;
  const double zv = phasez(true, y, t, p, lv), zl = phasez(false, x, t, p, ll);
  EXPECT_NEAR(o.vap[6], zv, 2e-6 * zv) << "vapour";
  EXPECT_NEAR(o.liq[6], zl, 2e-6 * zl) << "liquid";
  // Equal fugacities of each component in both phases.
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 2e-5) << i;
}

// Dew (4 P, 5 T) and bubble (6 P, 7 T) points of 0.5/0.5, started at 220 K
// and 500 kPa, on both sets.
TEST_F(FixedZTest, BubbleAndDewPointsCarryTheirPhasesOwnZ) {
  const Vec z{0.5, 0.5};
  for (const int32_t set : {1, 2}) {
    for (const int32_t type : {4, 5, 6, 7}) {
      SCOPED_TRACE("set " + std::to_string(set) + ", type " + std::to_string(type));
      const Vector f = feed(1.0, 220.0, 500.0, z);
      const Products o = flash(f, type, set);
      ASSERT_EQ(o.status, 0);
      selectset(set);
      const bool dew = type <= 5;
      const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
      // The feed phase carries the feed; the incipient phase is z / K
      // (dew) or z K (bubble) and sums to 1.
      const Vec feedphase = composition(dew ? o.vap : o.liq);
      Vec inc(2);
      double sum = 0.0;
      for (std::size_t i = 0; i < 2; ++i) sum += inc[i] = dew ? feedphase[i] / o.k[i] : feedphase[i] * o.k[i];
      EXPECT_NEAR(sum, 1.0, 1e-5);
      expectownz(o, dew ? feedphase : inc, dew ? inc : feedphase, t, p);
    }
  }
}

// An adiabatic flash at the enthalpy flow of 0.1/0.9 split at 270 K and
// 500 kPa, started at 285 K: its L/F iterations end on a fixed-fraction
// flash whose Z the products carried (vapour 0.89852 against 0.89715).
// Its phases' Z are their own, on both sets, as the T-P flash's are.
TEST_F(FixedZTest, AdiabaticFlashThroughFractionIterationsCarriesItsPhasesOwnZ) {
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

}  // namespace
