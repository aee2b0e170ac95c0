// The liquid enthalpy of the Chao-Seader code (202) with and without a
// departure asked for, on sets the builder writes for methane, propane and
// n-butane: the code's own route gives a liquid below the ideal gas by its
// latent heat; with the departure option the code has no liquid departure
// (the equation-of-state route does not serve it), and the liquid's
// enthalpy is missing with the no-data status, never the ideal gas's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtdb.h"
#include "descjson.h"
#include "mevlon511.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"

namespace {

using json = descjson::Value;

// Chao-Seader liquid data: solubility parameters ((cal/cm3)^0.5) and liquid
// molar volumes (m3/kmol) of methane, propane and n-butane, Chao and Seader,
// AIChE J. 7 (1961) 598, Table 1.
const std::vector<double> kDelta{5.68, 6.40, 6.73}, kVol{0.0520, 0.0840, 0.1014};

// Set 1: code 202 on its own route; set 2: the same with the liquid
// enthalpy's departure option (digit 3).
json description() {
  json sets = json::array();
  for (const bool departure : {false, true}) {
    json set{{"name", departure ? "CS-DEP" : "CS"},
             {"codes", {{"6", 202}, {"7", 202}}},
             {"method_data", json::array({{{"records", {6, 7}}, {"method", {{"code", 202}, {"a", kDelta}, {"b", kVol}}}}})}};
    if (departure) set["options"] = {{"6", 3}};
    sets.push_back(set);
  }
  json comps = json::array();
  int32_t number = 0;
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}, {"number", ++number}});
  return {{"name", "CSDEP"},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", json::array({{{"set", 1}, {"types", {110, 211}}, {"library", true}}})}};
}

class LiqEnthalpyFail : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(description().dump(), "db");
  }
  static propmethods::LiqEnthalpyOut liq(int32_t set, double t, double p, const std::vector<double>& x) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    propmethods::LiqEnthalpyOut o;
    int32_t pflag = 0;
    propmethods::LIQENTHALPY(static_cast<int32_t>(x.size()), t, p, x, 1, pflag, {}, o);
    return o;
  }
  // The ideal-gas enthalpy of x from the stored correlation, without the
  // dispatchers.
  static double idealgas(double t, const std::vector<double>& x) {
    const auto n = static_cast<int32_t>(x.size());
    std::vector<double> v(x.size()), d(x.size());
    propmethods::XPCALC(110, propmethods::XPSETNUMBER(110), n, 0, 1, 0, t, 101.325, v, d);
    double h = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) h += x[i] * v[i];
    return h;
  }
};

// Propane at its normal boiling point (231.04 K, 101.325 kPa) and a
// liquid mixture at 280 K and 3,000 kPa.
TEST_F(LiqEnthalpyFail, ChaoSeaderWithADepartureAskedForIsMissing) {
  struct State {
    double t, p;
    std::vector<double> x;
  };
  const State states[] = {{231.04, 101.325, {0.0, 1.0, 0.0}}, {280.0, 3000.0, {0.1, 0.4, 0.5}}};
  for (const State& s : states) {
    SCOPED_TRACE("T " + std::to_string(s.t));
    // The code's own route: a liquid below the ideal gas.
    const propmethods::LiqEnthalpyOut own = liq(1, s.t, s.p, s.x);
    EXPECT_EQ(own.status, 0);
    EXPECT_GT(own.h, -1e35);
    EXPECT_LT(own.h, idealgas(s.t, s.x));
    // The departure asked for: no route serves it.
    const propmethods::LiqEnthalpyOut dep = liq(2, s.t, s.p, s.x);
    EXPECT_EQ(dep.status, propmethods::kXpNoData);
    EXPECT_EQ(dep.h, propmethods::kXpMissingValue);
    EXPECT_EQ(dep.dhdt, propmethods::kXpMissingValue);
  }
}

}  // namespace
