// Failure exits that ordinary requests do not reach: the polish of a
// bubble point whose Newton steps cannot bring it onto the phase boundary,
// the exit check of the two-phase flash that the T-P flash tries first
// under algorithm option 2, and the exit test's liquid of a component
// between half its critical temperature and its critical temperature.
// Every answer is checked on the Peng-Robinson equation written out in
// cubicpoint.h.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "flashdrv/flashr.h"
#include "gasplantpr.h"
#include "simdb/runswitches.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// The bubble temperature of the liquid z at p on the equation: where the
// incipient vapour's mole numbers sum to 1 (bisection on lo..hi).
double bubblet(const cubicpoint::Cubic& eos, const Vec& z, double p, double lo, double hi) {
  const auto f = [&](double t) { return tangentpoint::stationary(eos, z, t, p, false).sum - 1.0; };
  EXPECT_LT(f(lo), 0.0);
  EXPECT_GT(f(hi), 0.0);
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The equation's K-values of the bubble point of z at t, p: ln phi of the
// liquid less ln phi of its incipient vapour, by substitution.
Vec bubblek(const cubicpoint::Cubic& eos, const Vec& z, double t, double p) {
  const Vec lz = eos.lnphi(z, t, p);
  Vec k{eos.wilson(0, t, p), eos.wilson(1, t, p)}, y(2);
  for (int it = 0; it < 2000; ++it) {
    double s = 0.0;
    for (std::size_t i = 0; i < 2; ++i) s += z[i] * k[i];
    for (std::size_t i = 0; i < 2; ++i) y[i] = z[i] * k[i] / s;
    const Vec ly = eos.lnphi(y, t, p);
    for (std::size_t i = 0; i < 2; ++i) k[i] = std::exp(lz[i] - ly[i]);
  }
  return k;
}

// A state of a T-P flash table: T (K), P (kPa) and whether a stable
// answer of one or two phases exists there.
struct State {
  double t, p;
  bool answered;
};

// The stream-vector flash (type 1, set 1) of z at each state: status 0
// only where an answer exists, and then no trial phase below the plane of
// its vapour (its liquid when it has none) on the equation eq.
void stableorfailed(const cubicpoint::Cubic& eq, const Vec& z, std::span<const State> states) {
  const std::size_t n = z.size();
  for (const State& s : states) {
    SCOPED_TRACE("T " + std::to_string(s.t) + " P " + std::to_string(s.p));
    const Products o = flash(feed(1.0, s.t, s.p, z), 1, 1);
    EXPECT_EQ(o.status == flashdrv::kUflOk, s.answered);
    if (o.status != flashdrv::kUflOk) continue;
    Vec x(n, 0.0), y(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      if (o.vap[0] > 0.0f) y[i] = o.vap[10 + i] / o.vap[0];
      if (o.liq[0] > 0.0f) x[i] = o.liq[10 + i] / o.liq[0];
    }
    EXPECT_GT(tangentpoint::leastdistance(eq, o.vap[0] > 0.0f ? y : x, s.t, s.p), -1e-5);
  }
}

using FailExits = UflshTest;

// FLRPOLISH on the ethane/n-heptane liquid (0.6/0.4) at 1000 kPa under
// Peng-Robinson, given the equation's K-values of its bubble point with a
// temperature beside it (0.2 % above: polished onto the point) or far from
// it (30 % below: the Newton steps, each at most 2 % of T, cannot get
// there in their twelve). A point the routine takes must be the bubble
// point: its T that of the equation within 1e-5, its phases' fugacities
// equal within 1e-4 in ln f on the equation.
TEST_F(FailExits, PolishAnswersOnlyAPointOnThePhaseBoundary) {
  open(eostest::kC2Nc7);
  int32_t h = 0, th = 0, tt = 0, four = 0;
  propmethods::THSETSELECT(h, th, tt, four, 1);  // Peng-Robinson
  const cubicpoint::Cubic eos = cubicpoint::binary(eostest::kC2Nc7);
  const Vec z{0.6, 0.4};
  const double p = 1000.0, tb = bubblet(eos, z, p, 200.0, 400.0);
  const Vec kb = bubblek(eos, z, tb, p);
  ASSERT_GT(std::fabs(std::log(kb[0] / kb[1])), 1.0);  // no trivial point
  struct Row {
    double factor;  // of the start temperature over the bubble point
    bool found;     // the polish gets there
  };
  const Row rows[] = {{1.002, true}, {0.7, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("start at " + std::to_string(row.factor) + " Tb");
    Vec zz = z, x(2), y(2), k = kb;
    const std::vector<double> tc(eostest::kC2Nc7.tc, eostest::kC2Nc7.tc + 2);
    flashdrv::FlashRArgs a;
    a.ncl = a.ncv = 2;
    a.itpfix = 1;
    a.specopt = 103;
    a.z = zz;
    a.x = x;
    a.y = y;
    a.k = k;
    a.t = row.factor * tb;
    a.p = p;
    a.tc = tc;
    const bool ok = flashdrv::FLRPOLISH(a, 0, 0.0);
    EXPECT_EQ(ok, row.found);
    if (!ok) continue;
    EXPECT_NEAR(a.t, tb, 1e-5 * tb);
    Vec inc(2);
    for (std::size_t i = 0; i < 2; ++i) inc[i] = a.y[i];
    EXPECT_LE(eos.lnfgap(z, inc, a.t, p), 1e-4);
  }
}

// The sample gas plant's cold six-component gas (nitrogen, carbon dioxide,
// methane, ethane, propane, n-pentane; 0.01/0.02/0.79/0.08/0.06/0.04)
// under its Peng-Robinson set, flashed at T and P by the stream-vector
// flash with the run's algorithm option 2 (RUNSWITCHES word 41): the
// two-phase flash first, the general flash where it fails. Below 116.5 K
// a liquid nearly pure in carbon dioxide lies below every split of the
// gas that the two-phase flash can find; a set without a liquid-liquid
// method cannot answer it, and the flash must fail there. Where a stable
// answer exists (a split at 0.1 kPa and 100 K, and the states from 130 K)
// the flash gives it: no trial phase below its tangent plane on the
// equation.
class ColdGasOption2 : public vfltest::VflashTest {
 protected:
  static constexpr int kAlgorithmWord = 41;
  void TearDown() override {
    simdb::runswitch(kAlgorithmWord) = 0;
    vfltest::VflashTest::TearDown();
  }
};

TEST_F(ColdGasOption2, TwoPhaseFlashAnswerWithAPhaseBelowItsPlaneFails) {
  open("GASPLANT");
  simdb::runswitch(kAlgorithmWord) = 2;
  Vec z(13, 0.0);
  z[0] = 0.01, z[1] = 0.02, z[4] = 0.79, z[5] = 0.08, z[6] = 0.06, z[10] = 0.04;
  const State states[] = {{100.0, 0.1, true},   {100.0, 0.5, false},  {100.0, 30.0, false},
                          {100.0, 5000.0, false}, {80.0, 4.93, false}, {130.0, 4.93, true},
                          {160.0, 1000.0, true}};
  stableorfailed(gasplantpr::cubic(), z, states);
}

// Methane, water and n-octane (0.2/0.4/0.4) under a Peng-Robinson set
// without free water (water an ordinary component, all k_ij of water 0 as
// in the component library) at T and P by the stream-vector flash. From
// 400 to 450 K (above half water's critical temperature, 647.14 K) and
// 1,000 kPa and more, a water liquid lies below every split of the
// mixture that the K-value routes find (0.26 to 1.6 below the answer's
// plane on the equation): a set without a liquid-liquid method cannot
// answer the three phases, and the flash must fail there. Where a stable
// answer exists (vapour and hydrocarbon liquid at 500 K and 3,000 kPa,
// vapour at 550 K) the flash gives it.
class WaterAsComponent : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    UflshTest::SetUpTestSuite();
    eostest::json comps = eostest::json::array();
    for (const char* k : {"C1", "H2O", "NC8"}) comps.push_back({{"id", k}, {"library", k}});
    const eostest::json data{{"records", {1, 2}}, {"eos", "PR"}, {"kij", "library"}};
    const eostest::json set{{"name", "PR"}, {"codes", {{"1", 102}}}, {"options", {{"1", 2}}},
                            {"method_data", eostest::json::array({data})}};
    dbs["WATER"] = builtdb::write(
        eostest::json{{"name", "WATER"}, {"components", comps}, {"method_sets", eostest::json::array({set})}}.dump(),
        (dir / "water").string());
  }
};

TEST_F(WaterAsComponent, WaterLiquidBelowTheAnswerFailsTheFlash) {
  open(std::string("WATER"));
  const State states[] = {{400.0, 1000.0, false}, {400.0, 10000.0, false}, {450.0, 3000.0, false},
                          {500.0, 3000.0, true},  {550.0, 1000.0, true}};
  // The gas plant's positions of the three components.
  stableorfailed(gasplantpr::cubic({4, 3, 12}), {0.2, 0.4, 0.4}, states);
}

}  // namespace
