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
#include "vflfixture.h"

namespace {

using namespace ufltest;
using ColdGasTest = vfltest::VflashTest;

// The gas in the gas plant's component order (N2, CO2, H2S, H2O, C1, ...).
Vec coldgas() {
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = 0.02, z[4] = 0.79, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  return z;
}

cubicpoint::Cubic equation() { return {gasplantpr::kTc, gasplantpr::kPc, gasplantpr::kOmega, gasplantpr::kij()}; }

// The smallest modified tangent-plane distance 1 + sum W (ln W + ln phi(w)
// - d - 1) against the plane d_i = ln c_i + ln phi_i(c) of the phase c,
// over trials by successive substitution (ln W_i = d_i - ln phi_i(w), 400
// passes) from a phase nearly pure in each component of c (0.98, the rest
// shared evenly) and from the Wilson K-values (c K and c / K).
double leastdistance(const cubicpoint::Cubic& eq, const Vec& c, double t, double p) {
  const std::size_t n = c.size();
  const Vec lc = eq.lnphi(c, t, p);
  Vec d(n, 0.0);
  std::size_t present = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (c[i] > 0.0) {
      d[i] = std::log(c[i]) + lc[i];
      ++present;
    }
  std::vector<Vec> starts;
  for (std::size_t key = 0; key < n; ++key) {
    if (!(c[key] > 0.0)) continue;
    Vec w(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      if (c[i] > 0.0) w[i] = i == key ? 0.98 : 0.02 / static_cast<double>(present - 1);
    starts.push_back(w);
  }
  for (const double dir : {1.0, -1.0}) {
    Vec w(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const double k = eq.pc[i] / p * std::exp(5.373 * (1.0 + eq.w[i]) * (1.0 - eq.tc[i] / t));
      if (c[i] > 0.0) w[i] = c[i] * std::pow(k, dir);
    }
    starts.push_back(w);
  }
  double least = 1e30;
  for (Vec w : starts) {
    double tm = 1e30;
    for (int pass = 0; pass < 400; ++pass) {
      double sum = 0.0;
      for (double v : w) sum += v;
      Vec x(n);
      for (std::size_t i = 0; i < n; ++i) x[i] = w[i] / sum;
      const Vec lw = eq.lnphi(x, t, p);
      tm = 1.0;
      for (std::size_t i = 0; i < n; ++i)
        if (w[i] > 0.0) {
          tm += w[i] * (std::log(w[i]) + lw[i] - d[i] - 1.0);
          w[i] = std::exp(d[i] - lw[i]);
        }
    }
    least = std::min(least, tm);
  }
  return least;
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
  const cubicpoint::Cubic eq = equation();
  for (const State& s : kStates) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Vector f = feed(1.0, s.t, s.p, z);
    const Products o = flash(f, 1, 1);
    if (o.status != flashdrv::kUflOk) {
      EXPECT_EQ(o.status, flashdrv::kUflFailed);
      EXPECT_FALSE(s.answered);
      continue;
    }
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
  const std::size_t keys[] = {0, 1, 4, 5, 6, 10};  // the gas plant's positions of the six
  Vec tc, pc, w;
  const std::vector<Vec> all = gasplantpr::kij();
  std::vector<Vec> kij(6, Vec(6, 0.0));
  for (std::size_t i = 0; i < 6; ++i) {
    tc.push_back(gasplantpr::kTc[keys[i]]);
    pc.push_back(gasplantpr::kPc[keys[i]]);
    w.push_back(gasplantpr::kOmega[keys[i]]);
    for (std::size_t j = 0; j < 6; ++j) kij[i][j] = all[keys[i]][keys[j]];
  }
  const cubicpoint::Cubic eq{tc, pc, w, kij};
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
