// The liquid density of a composition by the component correlations (code
// 1) in a database that holds none: the route fails (status 1, density
// missing) instead of ending the run, and the next request, by the
// corresponding-states correlation of its own data, is served.
#include <gtest/gtest.h>

#include <vector>

#include "eosroutefix.h"
#include "platform/stop.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"

namespace {

using eostest::json;

class LiquidDensityNoData : public eostest::EosRouteTest {
 protected:
  void TearDown() override {
    platform::set_stop_action(nullptr);
    eostest::EosRouteTest::TearDown();
  }
};

TEST_F(LiquidDensityNoData, CorrelationRouteFailsAndTheNextIsServed) {
  const json keys = {"C3", "NC5"};
  json comps = json::array();
  for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
  const json sets = json::array(
      {json{{"name", "IDEAL"}, {"incomplete", true}, {"codes", {{"8", 1}}}},
       json{{"name", "COSTALD"},
            {"codes", {{"8", 303}}},
            {"method_data", json::array({{{"records", {8}}, {"liquid_density", {{"method", 303}, {"library", keys}}}}})}}});
  open(json{{"name", "LDNONE"}, {"components", comps}, {"method_sets", sets}}, "ld");
  platform::set_stop_action(platform::throw_on_stop);
  const std::vector<double> x{0.3, 0.7};
  struct Case {
    int32_t set, status;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0}}) {
    SCOPED_TRACE(c.set);
    int32_t a = 0, b = 0, d = 0, e = 0;
    propmethods::THSETSELECT(a, b, d, e, c.set);
    double rho = 0.0;
    int32_t status = -1;
    ASSERT_NO_THROW(propmethods::LIQMOLDENS(2, 300.0, 1000.0, x, rho, status));
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_GT(rho, 0.0);
    } else {
      EXPECT_EQ(rho, propmethods::kDensMissing);
    }
  }
}

}  // namespace
