// A cold natural gas through the stream-vector flash at given T and P: the
// sample gas plant's six-component gas (nitrogen, carbon dioxide, methane,
// ethane, propane and n-pentane; 0.01/0.02/0.79/0.08/0.06/0.04) under its
// Peng-Robinson set. Below 116.5 K at 4.93 kPa, and at 100 K from 0.15 to
// 20,000 kPa, a liquid nearly pure in carbon dioxide lies below every
// vapour-liquid split of the gas and below the gas as one liquid: the
// equilibrium has a third phase, which a set without a liquid-liquid
// method does not answer. The flash answered those states with status 0
// (a split, or one liquid, whose plane the carbon dioxide liquid lies 0.25
// to 5 below); each must now be a stable answer or a failure. An answer is
// checked on the Peng-Robinson equation written out in cubicpoint.h (each
// phase on its root of lower Gibbs energy): the components balance, the
// phases' fugacities are equal, and no trial phase (nearly pure in each
// component, or from the Wilson K-values) minimised by successive
// substitution lies below the answer's tangent plane. Under a set whose
// liquid-liquid method is its vapour-liquid one the same gas is answered
// in three phases, the carbon dioxide liquid beside the hydrocarbon liquid,
// and the check of the answer must leave them standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;
using ColdGasTest = vfltest::VflashTest;
using tangentpoint::leastdistance;

// The gas in the gas plant's component order (N2, CO2, H2S, H2O, C1, ...).
Vec coldgas() {
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = 0.02, z[4] = 0.79, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  return z;
}

// States of the gas: T (K), P (kPa) and whether a stable answer exists
// there as one or two phases (the flash must then give it; where none
// exists an answer cannot pass the checks and the flash fails).
struct State {
  double t, p;
  bool answered;
};
const State kStates[] = {
    // At 4.93 kPa: splits below their plane from 60 K (and below) to 116 K,
    // stable ones from 116.5 K.
    {60.0, 4.93, false},
    {80.0, 4.93, false},
    {100.0, 4.93, false},
    {116.0, 4.93, false},
    {117.0, 4.93, true},
    {140.0, 4.93, true},
    {180.0, 4.93, true},
    // At 100 K: stable splits up to 0.1 kPa, splits below their plane from
    // 0.15 kPa, one liquid below its plane from some 50 kPa to 20,000 kPa.
    {100.0, 0.01, true},
    {100.0, 0.1, true},
    {100.0, 0.5, false},
    {100.0, 30.0, false},
    {100.0, 100.0, false},
    {100.0, 5000.0, false},
};

TEST_F(ColdGasTest, AnswerIsStableOrFails) {
  open("GASPLANT");
  const Vec z = coldgas();
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  for (const State& s : kStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, z);
    const Products o = flash(f, 1, 1);
    if (!answers(o, s.answered)) continue;
    ASSERT_EQ(o.wat[0], 0.0f);
    Vec x(13, 0.0), y(13, 0.0);
    for (std::size_t i = 0; i < 13; ++i) {
      EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i], f[10 + i], 1e-6 * f[0]) << i;
      if (o.vap[0] > 0.0f) y[i] = o.vap[10 + i] / o.vap[0];
      if (o.liq[0] > 0.0f) x[i] = o.liq[10 + i] / o.liq[0];
    }
    if (o.vap[0] > 0.0f && o.liq[0] > 0.0f) {
      const Vec lx = eq.lnphi(x, s.t, s.p), ly = eq.lnphi(y, s.t, s.p);
      for (std::size_t i = 0; i < 13; ++i) {
        if (z[i] > 0.0) {
          EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-4) << i;
        }
      }
    }
    EXPECT_GT(leastdistance(eq, o.vap[0] > 0.0f ? y : x, s.t, s.p), -1e-5);
  }
}

// The gas alone (the six components of the component library, whose
// constants and interaction parameters gasplantpr.h holds) under a
// Peng-Robinson set with the same method for its liquid-liquid K-values.
class ColdGasThreePhaseTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    UflshTest::SetUpTestSuite();
    eostest::json comps = eostest::json::array();
    for (const char* k : {"N2", "CO2", "C1", "C2", "C3", "NC5"}) comps.push_back({{"id", k}, {"library", k}});
    const eostest::json data{{"records", {1, 2}}, {"eos", "PR"}, {"kij", "library"}};
    const eostest::json set{{"name", "PR"}, {"codes", {{"1", 102}, {"2", 102}}}, {"options", {{"1", 2}}},
                            {"method_data", eostest::json::array({data})}};
    dbs["COLDGAS"] = builtdb::write(
        eostest::json{{"name", "COLDGAS"}, {"components", comps}, {"method_sets", eostest::json::array({set})}}.dump(),
        (dir / "coldgas").string());
  }
};

// At 100 K and 4.93 kPa: vapour, hydrocarbon liquid and the carbon dioxide
// liquid (the product vector of the second liquid), balanced, at equal
// fugacities, and no trial below their plane.
TEST_F(ColdGasThreePhaseTest, SecondLiquidOfCarbonDioxideIsAnswered) {
  open(std::string("COLDGAS"));
  const cubicpoint::Cubic eq = gasplantpr::cubic({0, 1, 4, 5, 6, 10});  // the gas plant's positions of the six
  const Vec z{0.01, 0.02, 0.79, 0.08, 0.06, 0.04};
  const double t = 100.0, p = 4.93;
  const Vector f = feed(1.0, t, p, z);
  const Products o = flash(f, 1, 1);
  ASSERT_EQ(o.status, flashdrv::kUflOk);
  ASSERT_GT(o.vap[0], 0.0f);
  ASSERT_GT(o.liq[0], 0.0f);
  ASSERT_GT(o.wat[0], 0.0f);
  Vec y(6), x(6), x2(6);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-6 * f[0]) << i;
    y[i] = o.vap[10 + i] / o.vap[0];
    x[i] = o.liq[10 + i] / o.liq[0];
    x2[i] = o.wat[10 + i] / o.wat[0];
  }
  EXPECT_GT(x2[1], 0.99);  // the carbon dioxide liquid
  const Vec ly = eq.lnphi(y, t, p), lx = eq.lnphi(x, t, p), lx2 = eq.lnphi(x2, t, p);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-4) << i;
    EXPECT_NEAR(std::log(x2[i]) + lx2[i], std::log(y[i]) + ly[i], 1e-4) << i;
  }
  EXPECT_GT(leastdistance(eq, y, t, p), -1e-5);
}

}  // namespace
