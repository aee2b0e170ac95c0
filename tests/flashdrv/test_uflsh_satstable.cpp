// Bubble and dew points whose feed phase splits: K-values of an incipient
// phase with equal fugacities are no saturation point when the feed itself
// lies below the tangent plane of another phase. The request fails there;
// points of a stable feed phase are answered as before. Each verdict is the
// tangent-plane distance of trial phases on the set's own fugacities,
// written out below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "kvalfug/kcalc.h"
#include "propmethods/thsethead.h"
#include "uflfixture.h"
#include "watersat.h"

namespace {

using namespace ufltest;
using eostest::json;

// Constants of data/components.tsv (Poling, Prausnitz and O'Connell, The
// Properties of Gases and Liquids, 5th ed., App. A): Tc (K), Pc (kPa),
// acentric factor; the Chao-Seader solubility parameter ((cal/cm3)^0.5)
// and liquid molar volume (cm3/mol) of the Chao and Seader table (AIChE J.
// 7 (1961) 598).
struct Comp {
  const char* key;
  double tc, pc, omega, delta, v;
};
const Comp kC1{"C1", 190.56, 4599.0, 0.011, 5.68, 52.0};
const Comp kC2{"C2", 305.32, 4872.0, 0.099, 6.05, 68.0};
const Comp kC3{"C3", 369.83, 4248.0, 0.152, 6.40, 84.0};
const Comp kNc4{"NC4", 425.12, 3796.0, 0.200, 6.73, 101.4};
const Comp kNc8{"NC8", 568.70, 2490.0, 0.399, 7.551, 163.5};
const Comp kH2o{"H2O", 647.14, 22064.0, 0.344, 0.0, 0.0};  // no Chao-Seader set

// Sets 1 to 5 of a water-free database: Chao-Seader (K method 103),
// Grayson-Streed (104), the pair-parameter equation of state (110),
// Peng-Robinson (102) and SRK (101). The liquid correlation type words are
// 100 m + 10: Chao-Seader methane m = 5, the simple fluid 3;
// Grayson-Streed methane 2, the simple fluid 0. A database with water holds
// one set, Peng-Robinson with free water.
json cubicset(const char* eos, bool water) {
  json s{{"name", eos},
         {"codes", {{"1", std::string(eos) == "PR" ? 102 : 101}}},
         {"method_data", json::array({json{{"records", {1}}, {"eos", eos}, {"kij", "library"}}})}};
  if (water) {
    s["options"] = {{"1", 100000}};
    s["set_options"] = {{"1", 4}};
  }
  return s;
}
json description(const std::vector<Comp>& cs) {
  json comps = json::array(), keys = json::array(), a = json::array(), b = json::array(), tcs = json::array(),
       tgs = json::array();
  for (const Comp& c : cs) {
    comps.push_back({{"id", c.key}, {"library", c.key}});
    keys.push_back(c.key);
    a.push_back(c.delta);
    b.push_back(c.v / 1000.0);
    const bool methane = std::string(c.key) == "C1";
    tcs.push_back(methane ? 510 : 310);
    tgs.push_back(methane ? 210 : 10);
  }
  json sets = json::array();
  if (std::string(cs.back().key) == "H2O") {
    sets.push_back(cubicset("PR", true));
    return {{"name", "SATSTAB"}, {"components", comps}, {"method_sets", sets}};
  }
  for (int code : {103, 104}) {
    sets.push_back({{"name", code == 103 ? "CS" : "GS"},
                    {"codes", {{"1", code}}},
                    {"options", {{"1", 2}}},
                    {"method_data", json::array({json{{"records", {1}},
                                                      {"method", {{"code", code}, {"a", a}, {"b", b},
                                                                  {"eta", code == 103 ? tcs : tgs}}}}})}});
  }
  sets.push_back({{"name", "BWRS"},
                  {"codes", {{"1", 110}}},
                  {"method_data", json::array({json{{"records", {1}}, {"method", {{"code", 110}, {"keys", keys}}}}})}});
  sets.push_back(cubicset("PR", false));
  sets.push_back(cubicset("SRK", false));
  return {{"name", "SATSTAB"}, {"components", comps}, {"method_sets", sets}};
}

void select(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
}

// K-values of the set at T and P for a vapour y and a liquid x (the K-value
// entry every flash calls: K_i = phi_i^L(x) / phi_i^V(y), or the method's
// liquid and vapour models for the correlation methods).
Vec kvalues(const Vec& y, const Vec& x, double t, double p) {
  const auto n = static_cast<int32_t>(x.size());
  Vec k(x.size());
  double zv = 1.0, zl = 0.0;
  int32_t phasesel = 12, pkgstat = 0, status = 0;
  kvalfug::KCALC(n, n, y, x, k, t, p, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  EXPECT_EQ(status, 0);
  return k;
}

// The least modified tangent-plane distance of the feed z on its own phase
// (vapour for a dew point, liquid for a bubble point) against trial phases
// of the other kind: at a stationary trial w, W_i = z_i phi_i(z) / phi_i(w),
// that is z_i / K_i(w, z) for a liquid trial of a vapour feed and
// z_i K_i(z, w) for a vapour trial of a liquid feed, and the distance is
// 1 - sum W. Successive substitution (at most 300 passes each) from the
// Wilson K-values and from each component nearly pure. Below 0: the feed
// phase splits. The incipient phase of a saturation point is a stationary
// trial of distance 0.
double leastdistance(const std::vector<Comp>& cs, const Vec& z, bool vapourfeed, double t, double p) {
  const std::size_t n = z.size();
  std::vector<Vec> starts;
  Vec wilson(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double k = cs[i].pc / p * std::exp(5.373 * (1.0 + cs[i].omega) * (1.0 - cs[i].tc / t));
    wilson[i] = vapourfeed ? z[i] / k : z[i] * k;
  }
  starts.push_back(wilson);
  for (std::size_t j = 0; j < n; ++j) {
    Vec w(n, 0.01 / static_cast<double>(n - 1));
    w[j] = 0.99;
    starts.push_back(w);
  }
  // A trial of the feed's own kind: phi(z) / phi(w) as K(z, x0) / K(w, x0)
  // (vapours) or K(y0, w) / K(y0, z) (liquids) with the other phase z.
  const Vec kfeed = kvalues(z, z, t, p);
  double least = 1e300;
  for (const bool samekind : {false, true})
    for (const Vec& s : starts) {
      Vec big = s;
      double sum = 0.0;
      for (int pass = 0; pass < 300; ++pass) {
        sum = 0.0;
        for (double e : big) sum += e;
        Vec w(n);
        for (std::size_t i = 0; i < n; ++i) w[i] = big[i] / sum;
        const Vec k = vapourfeed == samekind ? kvalues(w, z, t, p) : kvalues(z, w, t, p);
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
          const double next = samekind ? (vapourfeed ? z[i] * k[i] / kfeed[i] : z[i] * kfeed[i] / k[i])
                                       : (vapourfeed ? z[i] / k[i] : z[i] * k[i]);
          change = std::max(change, std::fabs(std::log(next / big[i])));
          big[i] = next;
        }
        if (change < 1e-10) break;
      }
      sum = 0.0;
      for (double e : big) sum += e;
      least = std::min(least, 1.0 - sum);
    }
  return least;
}

class SatStableTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsatst");
    dbs["C2NC8"] = builtdb::write(description({kC2, kNc8}).dump(), (dir / "c2nc8").string());
    dbs["C1C3NC4"] = builtdb::write(description({kC1, kC3, kNc4}).dump(), (dir / "c1c3nc4").string());
    dbs["C1C3NC4W"] = builtdb::write(description({kC1, kC3, kNc4, kH2o}).dump(), (dir / "c1c3nc4w").string());
  }
  void openkey(const std::string& key) {
    if (opened) PACLOS();
    builtdb::open(dbs[key]);
    opened = true;
  }
};

// A request (the flash type: 4 dew pressure, 5 dew temperature, 6 bubble
// pressure, 7 bubble temperature; the start T and P) and, where the feed
// splits at the point the search meets, that point (the T or P it was
// answered with before); a dew point whose first liquid is free water
// (water at index 3) is answered there instead.
struct Case {
  const char* what;
  const char* db;
  int32_t set, type;
  Vec z;
  double t, p;
  double unstableat;  // 0: the point holds
  bool firstwater = false;
};

// Pair-parameter ethane/n-octane 0.9/0.1 at 300 K: an incipient vapour of
// equal fugacities at 4067 kPa, where the isothermal flash splits the liquid
// (vapour fraction 0.23). Chao-Seader ethane/n-octane 0.5/0.5 at 5000 kPa
// and Grayson-Streed methane/propane/n-butane 0.34/0.33/0.33 at 6000 kPa:
// an incipient liquid of equal fugacities at 457.80 and 362.69 K, where the
// vapour splits 55 % and 82 % vapour. Peng-Robinson with free water,
// methane/propane/n-butane/water 0.2/0.35/0.35/0.1 at 250 K: a dew
// pressure of 97.36 kPa (all vapour), where the feed is 80.5 % vapour,
// 9.6 % hydrocarbon liquid and 9.9 % free water; its first liquid is free
// water, at a hundredth of that pressure, where the vapour's water has the
// vapour pressure of water (Wagner and Pruss) within the gas's
// non-ideality. The other rows are points
// of the same sets and feeds whose feed phase is stable, among them an SRK
// dew pressure close to the critical point (methane/propane/n-butane
// 0.6/0.25/0.15 at 300 K), where the isothermal flash names the feed a
// liquid beside a trace of vapour.
const Case kCases[] = {
    {"BWRS bubble P", "C2NC8", 3, 6, {0.9, 0.1}, 300.0, 1000.0, 4067.07},
    {"CS dew T", "C2NC8", 1, 5, {0.5, 0.5}, 400.0, 5000.0, 457.795},
    {"GS dew T", "C1C3NC4", 2, 5, {0.34, 0.33, 0.33}, 400.0, 6000.0, 362.693},
    {"PR dew P, free water", "C1C3NC4W", 1, 4, {0.2, 0.35, 0.35, 0.1}, 250.0, 3000.0, 97.3629, true},
    {"SRK dew P", "C1C3NC4", 5, 4, {0.6, 0.25, 0.15}, 300.0, 6000.0, 0.0},
    {"BWRS bubble P", "C2NC8", 3, 6, {0.5, 0.5}, 300.0, 1000.0, 0.0},
    {"CS dew T", "C2NC8", 1, 5, {0.5, 0.5}, 400.0, 1500.0, 0.0},
    {"GS bubble T", "C1C3NC4", 2, 7, {0.34, 0.33, 0.33}, 300.0, 2000.0, 0.0},
    {"GS dew T", "C1C3NC4", 2, 5, {0.34, 0.33, 0.33}, 300.0, 2000.0, 0.0},
};

TEST_F(SatStableTest, APointWhoseFeedPhaseSplitsFails) {
  const std::map<std::string, std::vector<Comp>> comps{
      {"C2NC8", {kC2, kNc8}}, {"C1C3NC4", {kC1, kC3, kNc4}}, {"C1C3NC4W", {kC1, kC3, kNc4, kH2o}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.db + " z0 " + std::to_string(c.z[0]) + " at " +
                 std::to_string(c.type % 2 == 0 ? c.t : c.p));
    openkey(c.db);
    const std::vector<Comp>& cs = comps.at(c.db);
    const bool dew = c.type <= 5, bypressure = c.type % 2 == 0;
    const Products o = flash(feed(1.0, c.t, c.p, c.z), c.type, c.set);
    select(c.set);
    if (c.unstableat > 0.0) {
      const double t = bypressure ? c.t : c.unstableat, p = bypressure ? c.unstableat : c.p;
      EXPECT_LT(leastdistance(cs, c.z, dew, t, p), -1e-4) << "the feed phase at the old point";
      if (c.firstwater) {
        ASSERT_EQ(o.status, 0);
        const double p = fromset5(o.vap[2], 4);
        EXPECT_NEAR(c.z[3] * p / testsupport::watersatwp(c.t), 1.0, 0.1) << "P " << p;
      } else {
        EXPECT_EQ(o.status, 1);
      }
      continue;
    }
    ASSERT_EQ(o.status, 0);
    const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
    // The feed phase is stable at the point (no trial lower than its
    // incipient phase, within the point's tolerance), and the incipient
    // phase of the answered K-values sums to 1 and has those K-values with
    // the feed (equal fugacities).
    EXPECT_GT(leastdistance(cs, c.z, dew, t, p), -1e-6);
    const std::size_t n = c.z.size();
    Vec inc(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += inc[i] = dew ? c.z[i] / o.k[i] : c.z[i] * o.k[i];
    EXPECT_NEAR(sum, 1.0, 1e-4);
    for (double& e : inc) e /= sum;
    const Vec k = dew ? kvalues(c.z, inc, t, p) : kvalues(inc, c.z, t, p);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(std::log(k[i] / o.k[i]), 0.0, 1e-4) << i;
  }
}

}  // namespace
