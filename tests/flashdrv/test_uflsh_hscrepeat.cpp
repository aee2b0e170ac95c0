// The stream-vector flash on hard-sphere-chain sets answers a request the
// same way whatever was asked before: the dew and bubble pressures of a
// methane/propane/n-butane gas near the mixture's critical point (400 K,
// 0.34/0.33/0.33 from 10,000 kPa), where the liquid's packing-fraction
// search lands on the vapour's root, and at 390 K from 5000 kPa, below the
// narrow band of pressures where the gas splits (a tangent-plane analysis
// on the set's fugacities finds it between about 6000 and 8000 kPa), whose
// lower dew pressure is found; and the enthalpy and entropy flashes of a
// methane-rich gas at the enthalpy and entropy of its two-phase split.
#include <gtest/gtest.h>

#include "flashdrv/specentropy.h"
#include "propmethods/phaseentropy.h"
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

double temperature(const Products& o) { return fromset5(o.vap[1], 1); }
double pressure(const Products& o) { return fromset5(o.vap[2], 4); }
double vapourfraction(const Products& o) { return o.vap[0] / (static_cast<double>(o.vap[0]) + o.liq[0] + o.wat[0]); }
Vec composition(const Vector& v) { return {v[10] / v[0], v[11] / v[0], v[12] / v[0]}; }

// The molar enthalpy of the products (kJ/kmol, unit feed) from their enthalpy flows.
double enthalpy(const Products& o) {
  return fromset5((static_cast<double>(o.vap[3]) + o.liq[3] + o.wat[3]) / 1000.0, 26);
}

// The molar entropy of the products (unit feed): the set's phase entropies of their compositions.
double entropy(const Products& o) {
  const double t = temperature(o), p = pressure(o);
  double s = 0.0;
  for (const Vector* v : {&o.vap, &o.liq}) {
    if ((*v)[0] <= 0.0f) continue;
    double si = 0.0, ds = 0.0, z = 0.5;
    int32_t st = 0;
    if (v == &o.vap) {
      propmethods::VAPENTROPY(3, t, p, composition(*v), si, ds, z, 0, 0, st);
    } else {
      propmethods::LIQENTROPY(3, t, p, composition(*v), si, ds, z, 0, 0, std::vector<int32_t>(3, 0), st);
    }
    EXPECT_EQ(st, 0);
    s += fromset5((*v)[0], 31) * si;
  }
  return s;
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

TEST_F(HscRepeat, EnthalpyAndEntropyFlashesOfATwoPhaseStateFindItsSplit) {
  // Methane/propane/n-butane 0.9/0.07/0.03 at 250 K and 10,000 kPa splits.
  // Flashed at its enthalpy and at its entropy from 325 K, the search passes
  // states where the liquid's search at the feed composition finds only the
  // vapour's root (one vapour-like phase just above 250 K, a liquid with
  // K near 1 below); it returns the split at 250 K or fails, never one phase.
  const Vec z{0.9, 0.07, 0.03};
  for (int32_t set : {1, 2}) {
    SCOPED_TRACE("set " + std::to_string(set));
    const Products iso = flash(feed(1.0, 250.0, 10000.0, z), 1, set);
    ASSERT_EQ(iso.status, 0);
    const double v = vapourfraction(iso);
    ASSERT_GT(v, 0.05);
    ASSERT_LT(v, 0.95);
    const double h = enthalpy(iso), s = entropy(iso);
    flashdrv::SPECENTROPY = static_cast<float>(toset5(s, 29) * feed(1.0, 250.0, 10000.0, z)[0]);
    for (int32_t type : {3, 9}) {
      SCOPED_TRACE("type " + std::to_string(type));
      const Products o = flash(feed(1.0, 325.0, 10000.0, z, type == 3 ? h : 0.0), type, set);
      if (o.status != 0) continue;
      EXPECT_NEAR(temperature(o), 250.0, 0.05);
      EXPECT_NEAR(vapourfraction(o), v, 0.01);
      if (o.liq[0] <= 0.0f || o.vap[0] <= 0.0f) {
        ADD_FAILURE() << "one phase answered";
        continue;
      }
      // The phases' fugacities are equal at the answer's T and P.
      const Vec y = composition(o.vap), x = composition(o.liq);
      const Vec lv = lnphi(true, y, temperature(o), pressure(o)), ll = lnphi(false, x, temperature(o), pressure(o));
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(lv[i] + std::log(y[i]), ll[i] + std::log(x[i]), 1e-3) << i;
    }
  }
}

TEST_F(HscRepeat, IsothermalFlashWhereAPhaseHasNoRootOfItsOwn) {
  // States where one phase's packing-fraction search finds only the other
  // phase's root, or none. At 190 K and 15,000 kPa the mixture has one root:
  // both phases are that fluid (their Gibbs energies sum z_i ln phi_i agree)
  // and the flash answers one phase. At 245 K (0.9/0.07/0.03, 10,000 kPa) and
  // 390 K (0.34/0.33/0.33, 7000 kPa) the feed splits: the answer has two
  // phases of equal fugacities whose Gibbs energy lies below the feed's,
  // sum_phases n sum_i w_i (ln w_i + ln phi_i(w)) < sum_i z_i (ln z_i + ln phi_i(z)).
  struct Case {
    double t, p;
    Vec z;
    bool split;
  };
  const Case cases[] = {
      {190.0, 15000.0, {0.34, 0.33, 0.33}, false},
      {245.0, 10000.0, {0.9, 0.07, 0.03}, true},
      {390.0, 7000.0, {0.34, 0.33, 0.33}, true},
  };
  auto gibbs = [](const Vec& w, const Vec& lnphi) {
    double g = 0.0;
    for (int i = 0; i < 3; ++i) g += w[i] * (std::log(w[i]) + lnphi[i]);
    return g;
  };
  for (int32_t set : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.t) + " K set " + std::to_string(set));
      const Vec lv = lnphi(true, c.z, c.t, c.p), ll = lnphi(false, c.z, c.t, c.p);
      const double gfeed = std::fmin(gibbs(c.z, lv), gibbs(c.z, ll));
      const Products o = flash(feed(1.0, c.t, c.p, c.z), 1, set);
      ASSERT_EQ(o.status, 0);
      if (!c.split) {
        EXPECT_NEAR(gibbs(c.z, lv), gibbs(c.z, ll), 1e-9);
        EXPECT_TRUE(o.vap[0] <= 0.0f || o.liq[0] <= 0.0f);
        continue;
      }
      const double v = vapourfraction(o);
      ASSERT_GT(v, 0.01);
      ASSERT_LT(v, 0.99);
      const Vec y = composition(o.vap), x = composition(o.liq);
      const Vec fy = lnphi(true, y, c.t, c.p), fx = lnphi(false, x, c.t, c.p);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(fy[i] + std::log(y[i]), fx[i] + std::log(x[i]), 1e-3) << i;
      EXPECT_LT(v * gibbs(y, fy) + (1.0 - v) * gibbs(x, fx), gfeed - 1e-6);
    }
  }
}
