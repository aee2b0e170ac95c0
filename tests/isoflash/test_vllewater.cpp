// The vapour-liquid-liquid flash on methane, n-pentane, water and n-octane
// under Peng-Robinson (the builder's component constants), with the
// liquid-liquid K-value method equal to the vapour-liquid one: a flash whose
// K-values all come to 1 has found no split; a least-squares stage whose
// solver stops at a small sum of squares goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methoddata.h"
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
    openset(false);
  }
  // The database with its set selected; vp: the components' library vapour
  // pressure correlations too (the flash's first K-value estimate from them).
  void openset(bool vp) {
    if (opened) PACLOS();
    openbuilt(std::string(R"({"name": "VLPR", "components": [{"id": "C1", "library": "C1"}, {"id": "NC5", "library": "NC5"},
                   {"id": "WATER", "library": "H2O"}, {"id": "NC8", "library": "NC8"}],
                 "method_sets": [{"name": "PR-LLE", "codes": {"1": 102, "2": 102},
                                  "method_data": [{"records": [1, 2], "eos": "PR"}]}])") +
                  (vp ? R"(, "correlations": [{"set": 1, "types": [1001], "library": true}]})" : "}"),
              vp ? "vlprvp" : "vlpr");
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

// At 450 K and 22.1 MPa the feed below forms a methane-rich dense phase
// and a water liquid. From the start the two-phase pass gives, the
// least-squares stage's solver stops with code 5 (no lower sum of squares
// found) at a sum of squares near 1e-10, below the level at which the
// stage takes its balance as small; that is no failure: the stage goes on
// and answers the two liquids. Failing there handed the flash to the
// general one, which answered one vapour (unstable: a water trial lies
// 0.21 below its tangent plane), unless a split left in the two-liquid
// record by a flash before gave the stage another start. The answer, the
// same after another request: the phases balance the feed and have equal
// fugacities of every component.
TEST_F(VlleWater, StageSolverStoppedAtASmallSumOfSquaresGoesOn) {
  openset(true);
  const Vec z{0.6, 0.1, 0.2, 0.1};
  const double t = 450.0, p = 22138.963188842066;
  const auto flash = [&](double pressure) {
    fltest::Flash f(z, t, pressure);
    f.x = f.y = z;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    isoflash::FLASTP(f.a);
    return std::pair<int32_t, double>{f.a.iffail, f.a.fvapor};
  };
  const auto lnf = [&](const Vec& x) {
    Vec out(4);
    double zf = 0.0;
    int32_t st = 0, num = 0;
    const std::vector<int32_t> flags(4, 1);
    propmethods::METHODDATA.iseudi = 1;
    kvalfug::FLCALC(4, x, out, t, p, zf, 0, flags, 0, st, num);
    propmethods::METHODDATA.iseudi = 0;
    EXPECT_EQ(st, 0);
    for (std::size_t i = 0; i < 4; ++i) out[i] += std::log(x[i] * p);
    return out;
  };
  simdb::runswitch(41) = 2;  // the specific algorithms
  double first = -1.0;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "fresh" : "after a flash at 17 MPa");
    if (pass == 1) flash(17029.971683724667);
    const auto [iffail, fv] = flash(p);
    ASSERT_EQ(iffail, 0);
    EXPECT_EQ(fv, 0.0);
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    ASSERT_GT(r.fracl1, 0.0);
    ASSERT_GT(r.fracl2, 0.0);
    const Vec x1(r.x1.begin(), r.x1.begin() + 4), x2(r.x2.begin(), r.x2.begin() + 4);
    EXPECT_GT(std::max(x1[2], x2[2]), 0.99);  // one liquid is water
    const Vec f1 = lnf(x1), f2 = lnf(x2);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(r.fracl1 * x1[i] + r.fracl2 * x2[i], z[i], 1e-9) << i;
      EXPECT_NEAR(f1[i], f2[i], 1e-5) << i;
    }
    if (pass == 0) first = r.fracl1;
    else EXPECT_NEAR(r.fracl1, first, 1e-9);
  }
}

}  // namespace
