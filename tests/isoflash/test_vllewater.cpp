// The vapour-liquid-liquid flash on methane, n-pentane, water and n-octane
// under Peng-Robinson (the builder's component constants), with the
// liquid-liquid K-value method equal to the vapour-liquid one: a flash whose
// K-values all come to 1 has found no split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;

class VlleWater : public eostest::EosRouteTest {
 protected:
  void TearDown() override {
    simdb::runswitch(41) = 0;
    eostest::EosRouteTest::TearDown();
  }
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    openbuilt(R"({"name": "VLPR", "components": [{"id": "C1", "library": "C1"}, {"id": "NC5", "library": "NC5"},
                   {"id": "WATER", "library": "H2O"}, {"id": "NC8", "library": "NC8"}],
                 "method_sets": [{"name": "PR-LLE", "codes": {"1": 102, "2": 102},
                                  "method_data": [{"records": [1, 2], "eos": "PR"}]}]})",
              "vlpr");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
};

// At 475 K and 10077 kPa the least-squares stage leaves the vapour and the
// hydrocarbon liquid as one phase (every ratio near 1), and the two-phase
// loop then brings every K-value to 1: the split of the feed into two
// copies of itself at a fraction of 0.5. That is no answer: the stage
// fails, and the T-P flash answers by the general flash, whose phases, when
// it reports two, differ and balance the feed.
TEST_F(VlleWater, KValuesAllOneAreNoSplit) {
  const Vec z{0.4, 0.2, 0.1, 0.3};
  {
    fltest::Flash f(z, 475.0, 10076.9);
    f.x = f.y = z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLAS3P(f.a, 2);
    EXPECT_EQ(f.a.iffail, 1) << "vapour fraction " << f.a.fvapor;
  }
  simdb::runswitch(41) = 2;  // the specific algorithms
  fltest::Flash f(z, 475.0, 10076.9);
  f.x = f.y = z;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  isoflash::FLASTP(f.a);
  ASSERT_EQ(f.a.iffail, 0);
  if (f.a.fvapor <= 0.0 || f.a.fvapor >= 1.0) return;  // one phase
  double apart = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    apart = std::max(apart, std::fabs(f.y[i] - f.x[i]));
    EXPECT_NEAR(f.a.fvapor * f.y[i] + (1.0 - f.a.fvapor) * f.x[i], z[i], 1e-9) << i;
  }
  EXPECT_GT(apart, 1e-6) << "vapour fraction " << f.a.fvapor;
}

}  // namespace
