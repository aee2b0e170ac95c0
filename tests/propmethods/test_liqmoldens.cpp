// The liquid density of a composition on method sets of built databases:
// the correlation codes against their kernels with the stored data, the
// cubic codes against P/(Z R T) with Z of the independent cubic reference,
// and the codes without a route.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eosroutefix.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"

namespace {

using eostest::json;
using propmethods::LIQMOLDENS;

constexpr double R = 8.314471;

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
}

// Propane, n-pentane and n-octane from the project's component file
// (constants as data/components.tsv gives them, in kPa and m3/kmol).
struct Lib {
  const char* key;
  double tc, pc, vc, zc, omega;
};
const Lib kLib[] = {{"C3", 369.83, 4248.0, 0.200, 0.276, 0.152},
                    {"NC5", 469.70, 3370.0, 0.313, 0.270, 0.252},
                    {"NC8", 568.70, 2490.0, 0.492, 0.259, 0.399}};
// V* and omega_SRK: Hankinson and Thomson, AIChE J. 25 (1979) 653.
const double kVstar[] = {0.2001, 0.3113, 0.4904};
const double kOmegaSrk[] = {0.1532, 0.2522, 0.3998};

json correlation_sets() {
  json comps = json::array();
  json keys = json::array();
  for (const Lib& l : kLib) {
    comps.push_back({{"id", l.key}, {"library", l.key}});
    keys.push_back(l.key);
  }
  auto set = [&](const char* name, int code) {
    json s{{"name", name}, {"codes", {{"8", code}}}};
    if (code == 303 || code == 305) {
      s["method_data"] = json::array({{{"records", {8}}, {"liquid_density", {{"method", code}, {"library", keys}}}}});
    }
    return s;
  };
  return json{{"name", "LD"},
              {"components", comps},
              {"method_sets", json::array({set("COSTALD", 303), set("RACKETT", 305), set("NONE", 950)})}};
}

class LiquidMolarDensity : public eostest::EosRouteTest {};

TEST_F(LiquidMolarDensity, CorrelationCodesUseTheStoredData) {
  open(correlation_sets(), "corr");
  // Amounts that sum to 2: the density is that of the normalised composition.
  const std::vector<double> x = {0.4, 1.0, 0.6}, y = {0.2, 0.5, 0.3};
  std::vector<double> w, vs, pc, tc, ws, zra, vc;
  for (int i = 0; i < 3; ++i) {
    w.push_back(kLib[i].omega);
    vs.push_back(kVstar[i]);
    pc.push_back(kLib[i].pc);
    tc.push_back(kLib[i].tc);
    ws.push_back(kOmegaSrk[i]);
    zra.push_back(kLib[i].zc);
    vc.push_back(kLib[i].vc);
  }
  for (double t : {260.0, 330.0}) {
    for (double p : {300.0, 8000.0}) {
      double rho = 0.0, z = 0.0, v = 0.0;
      int32_t st = -1, kst = 0;
      selectset(1);
      LIQMOLDENS(3, t, p, x, rho, st);
      EXPECT_EQ(st, 0);
      propmethods::LDCOSTALD(t, p, 3, y, w, vs, pc, tc, z, ws, kst);
      EXPECT_NEAR(rho, p / (R * t * z), 1e-12 * rho) << t << " " << p;
      selectset(2);
      LIQMOLDENS(3, t, p, x, rho, st);
      EXPECT_EQ(st, 0);
      propmethods::LDRACKETT(3, pc, tc, t, zra, vc, y, v, p);
      EXPECT_NEAR(rho, 1.0 / v, 1e-12 * rho) << t;
    }
  }
  // A code without a liquid-density route.
  selectset(3);
  double rho = 0.0;
  int32_t st = -1;
  LIQMOLDENS(3, 300.0, 500.0, x, rho, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(rho, propmethods::kDensMissing);
}

TEST_F(LiquidMolarDensity, CubicCodesGiveTheReferenceCompressibility) {
  // Sets of the cubic reference binary with the liquid density by the code.
  const eostest::System& s = eostest::kC2Nc7;
  json desc = eostest::description(s);
  json sets = json::array();
  for (int code : {101, 124}) {
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      json m = eostest::methodset(s, *e, code, std::string(e->name) + "-LD-" + std::to_string(code));
      m["codes"]["8"] = code;
      m["method_data"][0]["records"] = {1, 6, 7, 8, 9, 10, 11};
      sets.push_back(m);
    }
  }
  desc["method_sets"] = sets;
  open(desc, "cubic");
  int checked = 0;
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != s.name || r.root != 'L') continue;
    for (int k = 0; k < 4; ++k) {
      if ((k % 2 == 0) != (r.eos == "PR")) continue;
      selectset(k + 1);
      double rho = 0.0;
      int32_t st = -1;
      LIQMOLDENS(2, r.t, r.p, r.x, rho, st);
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(rho, r.p / (R * r.t * r.z), 1e-9 * rho) << r.eos << " " << r.t << " " << r.p;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
