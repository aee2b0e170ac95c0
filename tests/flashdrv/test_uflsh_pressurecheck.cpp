// A P-H flash solving the pressure (UFLSH type 2) whose L/F iterations
// converge twice to a split that the isothermal flash at the answer's state
// does not give: the answer must be the isothermal flash's at its own T and
// P, with the enthalpy asked, or a failure.
#include <gtest/gtest.h>

#include <cmath>

#include "vflfixture.h"

namespace {

using namespace ufltest;
using eostest::json;

// Carbon dioxide and propane under the pair-parameter equation (code 110)
// for K-values, enthalpies and entropies.
std::string database(const std::filesystem::path& dir) {
  const json ids = json::array({"CO2", "C3"});
  json comps = json::array(), codes = json::object();
  for (const char* k : {"CO2", "C3"}) comps.push_back({{"id", k}, {"library", k}});
  for (const char* r : {"1", "6", "7", "10", "11"}) codes[r] = 110;
  const json set{{"name", "PAIR"},
                 {"codes", codes},
                 {"options", {{"6", 3}, {"7", 3}, {"10", 3}, {"11", 3}}},
                 {"method_data", json::array({{{"records", {1, 6, 7, 10, 11}},
                                               {"method", {{"code", 110}, {"keys", ids}}}}})}};
  const json corr = json::array({{{"set", 1}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}}});
  const json streams = json::array({{{"id", "S1"}, {"method_set", 1}, {"temperature", 300.0}, {"pressure", 1000.0},
                                     {"flow", 1.0}, {"composition", {{"CO2", 0.5}, {"C3", 0.5}}}}});
  const json d{{"name", "CO2C3P"}, {"components", comps}, {"method_sets", json::array({set})},
               {"correlations", corr}, {"cases", json::array({{{"streams", streams}}})}};
  return builtdb::write(d.dump(), (dir / "CO2C3P").string());
}

class PressureCheckTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    home = std::filesystem::current_path();
    dir = builtdb::temp_folder("pressurecheck");
    dbs["CO2C3P"] = database(dir);
  }
};

// Enthalpy flow of a flash's products (kJ/h), rebuilt from its phases.
double enthalpy(const Products& o) { return fromset5((static_cast<double>(o.vap[3]) + o.liq[3]) / 1000.0, 26); }

// The liquid's enthalpy at 220 K and 10,000 or 20,000 kPa, asked from 95 %
// of that pressure. Before, the L/F iterations on the vapour fraction took
// their second converged fraction unchecked: 608.43 kPa with 2.44 %
// vapour from 19,000 kPa, where the isothermal flash at 608.43 kPa gives
// 1.07 % and an enthalpy 178 kJ/kmol away.
TEST_F(PressureCheckTest, AnswerIsTheIsothermalFlashAtItsState) {
  open("CO2C3P");
  const Vec z{0.5, 0.5};
  const double t = 220.0;
  for (const double p0 : {10000.0, 20000.0}) {
    SCOPED_TRACE(p0);
    const Products ref = flash(feed(1.0, t, p0, z), 1, 1);
    ASSERT_EQ(ref.status, 0);
    const double h0 = enthalpy(ref);
    Vector f = feed(1.0, t, 0.95 * p0, z);
    f[3] = ref.vap[3] + ref.liq[3];
    const Products o = flash(f, 2, 1);
    if (o.status != 0) continue;  // a failure is an answer
    const double p = fromset5(o.vap[2], 4), fv = fromset5(o.vap[0], 31);
    // The enthalpy of the answer's phases is the one asked (single-precision
    // vectors: 2e-4 of the enthalpy, at least 0.4 kJ/h).
    const double htol = std::max(2e-4 * std::fabs(h0), 0.4);
    EXPECT_NEAR(enthalpy(o), h0, htol);
    // A fresh isothermal flash at the answer's T and P gives its split and
    // its enthalpy.
    const Products tp = flash(feed(1.0, t, p, z), 1, 1);
    ASSERT_EQ(tp.status, 0);
    EXPECT_NEAR(fromset5(tp.vap[0], 31), fv, 1e-3) << p;
    EXPECT_NEAR(enthalpy(tp), h0, htol) << p;
  }
}

}  // namespace
