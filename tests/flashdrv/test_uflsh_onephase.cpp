// Bubble and dew points asked for where the feed has no second phase: the
// stream-vector flash must fail there, not answer a point whose K-values
// only happen to be self-consistent, while a true point next to a narrow
// two-phase region is still answered. One phase or two is decided in the
// test by a tangent-plane analysis on the set's own fugacity coefficients
// (substitution from Wilson-estimated vapour-like and liquid-like trial
// phases), independent of the flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "uflfixture.h"

namespace {

using namespace ufltest;

// ln phi on the root of lower Gibbs energy.
Vec lnphi(const Vec& c, double t, double p) {
  const Vec v = ufltest::lnphi(true, c, t, p), l = ufltest::lnphi(false, c, t, p);
  double gv = 0.0, gl = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    gv += c[i] * v[i];
    gl += c[i] * l[i];
  }
  return gv <= gl ? v : l;
}

// The smallest tangent-plane distance tm = 1 - sum W found from the two
// Wilson trials (W = z K and z / K), each by substitution ln W_i = ln z_i
// + ln phi_i(z) - ln phi_i(w): below 0 the feed splits.
double tpdmin(const Vec& z, double t, double p, const Vec& tc, const Vec& pc, const Vec& om) {
  const std::size_t n = z.size();
  const Vec fz = lnphi(z, t, p);
  double best = 1e30;
  for (const double dir : {1.0, -1.0}) {
    Vec w(n);
    for (std::size_t i = 0; i < n; ++i)
      w[i] = z[i] * std::exp(dir * (std::log(pc[i] / p) + 5.373 * (1.0 + om[i]) * (1.0 - tc[i] / t)));
    double tm = 0.0;
    for (int it = 0; it < 2000; ++it) {
      double sum = 0.0;
      for (const double v : w) sum += v;
      Vec c(n);
      for (std::size_t i = 0; i < n; ++i) c[i] = w[i] / sum;
      const Vec fw = lnphi(c, t, p);
      double change = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double nw = std::exp(std::log(z[i]) + fz[i] - fw[i]);
        change = std::max(change, std::fabs(std::log(nw / w[i])));
        w[i] = nw;
      }
      tm = 1.0;
      for (const double v : w) tm -= v;
      if (change < 1e-12) break;
    }
    best = std::min(best, tm);
  }
  return best;
}

// Methane, propane and n-butane of the component library (0.34/0.33/0.33)
// under the Peng-Robinson K-values of the library's interaction
// coefficients: set 1 with the equation-of-state word of the K-value
// option, set 2 without it.
class OnePhaseTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflone");
    dbs["CCC"] = builtdb::write(R"({"name": "CCC",
      "components": [{"id": "C1", "library": "C1"}, {"id": "C3", "library": "C3"}, {"id": "NC4", "library": "NC4"}],
      "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 102},
                       "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]},
                      {"name": "PRK", "codes": {"1": 102},
                       "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})",
                                (dir / "ccc").string());
  }
  void SetUp() override {
    builtdb::open(dbs["CCC"]);
    opened = true;
  }
  // Critical constants and acentric factors of data/components.tsv.
  const Vec tc{190.56, 369.83, 425.12}, pc{4599.0, 4248.0, 3796.0}, om{0.011, 0.152, 0.200};
  const Vec z{0.34, 0.33, 0.33};
};

// At 400 K the gas is one phase at every pressure from 3000 to 12000 kPa
// (above the mixture's cricondentherm, near 377 K). Without the
// equation-of-state word the search used to end on self-consistent
// K-values within 0.1 to 0.6 % of each other and answer dew pressures of
// 9192 to 10112 kPa, depending on the start.
TEST_F(OnePhaseTest, NoDewPressureWhereTheGasHasOnePhase) {
  for (double p = 3000.0; p <= 12000.0; p += 500.0) {
    EXPECT_GT(tpdmin(z, 400.0, p, tc, pc, om), -1e-9) << p << " kPa";
  }
  for (const int32_t set : {1, 2}) {
    for (const double start : {10.0, 100.0, 1000.0, 3000.0, 10000.0}) {
      const Products o = flash(feed(1.0, 400.0, start, z), 4, set);
      EXPECT_EQ(o.status, flashdrv::kUflFailed) << "set " << set << " from " << start << " kPa, answered "
                                                 << fromset5(o.vap[2], 4) << " kPa";
    }
  }
}

// Just below the cricondentherm (near 377.1 K; the isothermal flash finds
// no second phase at 377.2 K) the two-phase region at a fixed temperature
// is a band of pressures that closes within a kelvin: at 376.5 K the
// tangent-plane analysis finds it between about 6000 and 6890 kPa. Its
// upper dew pressure is answered: equal fugacities of every component in
// the gas and the incipient liquid, the gas stable just above the point
// and split (by the analysis and by the isothermal flash) just below it.
TEST_F(OnePhaseTest, DewPressureNextToTheCricondenthermIsAnswered) {
  const double t = 376.5;
  const Products none = flash(feed(1.0, 377.2, 6450.0, z), 1, 1);
  ASSERT_EQ(none.liq[0], 0.0f);
  const Products o = flash(feed(1.0, t, 7000.0, z), 4, 1);
  ASSERT_EQ(o.status, flashdrv::kUflOk);
  const double p = fromset5(o.vap[2], 4);
  EXPECT_GT(p, 6880.0);
  EXPECT_LT(p, 6900.0);
  // The incipient liquid x = z / K sums to 1; its fugacities, and the
  // gas's, from the set's equation on their own roots, agree within the
  // K-values' own convergence (5e-4 in ln K seen here, where the flash's
  // K-values settle slowly).
  Vec x(3);
  double sum = 0.0;
  for (std::size_t i = 0; i < 3; ++i) sum += x[i] = z[i] / o.k[i];
  EXPECT_NEAR(sum, 1.0, 1e-5);
  const Vec lv = ufltest::lnphi(true, z, t, p), ll = ufltest::lnphi(false, x, t, p);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::log(z[i]) + lv[i], std::log(x[i]) + ll[i], 1e-3) << i;
  EXPECT_GT(std::fabs(x[0] - z[0]), 0.01);  // not the trivial solution
  EXPECT_GT(tpdmin(z, t, p * 1.002, tc, pc, om), -1e-9);
  EXPECT_LT(tpdmin(z, t, p * 0.99, tc, pc, om), -1e-6);
  const Products inside = flash(feed(1.0, t, p * 0.99, z), 1, 1);
  EXPECT_GT(inside.liq[0], 0.0f);
  EXPECT_GT(inside.vap[0], 0.0f);
}

// The gas plant's WELL-01 (N2 to C7+, water fourth) at 40000 kPa goes from
// one liquid-like phase straight to one vapour-like phase near 568.2 K.
// The search, which takes free water into account, used to answer that
// temperature as the dew point (K-values 1.011 to 1.015, settled).
class GasPlantOnePhaseTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflonegp");
    std::ifstream in(builtdb::source("data/samples/gasplant.json"));
    dbs["GASPLANT"] = builtdb::write(eostest::json::parse(in).dump(), (dir / "gasplant").string());
  }
  void SetUp() override {
    builtdb::open(dbs["GASPLANT"]);
    opened = true;
  }
  // Critical constants (kPa) and acentric factors of data/components.tsv,
  // for the Wilson trial phases of the tangent-plane analysis.
  const Vec tc{126.20, 304.12, 373.40, 647.14, 190.56, 305.32, 369.83, 407.85, 425.12, 460.39, 469.70, 507.60, 568.70};
  const Vec pc{3398, 7374, 8963, 22064, 4599, 4872, 4248, 3640, 3796, 3381, 3370, 3025, 2490};
  const Vec om{0.037, 0.225, 0.090, 0.344, 0.011, 0.099, 0.152, 0.186, 0.200, 0.229, 0.252, 0.300, 0.399};
  // The hydrocarbon phases' feed: z without its water (fourth).
  static Vec dry(Vec z) {
    const double w = z[3];
    z[3] = 1e-12;
    for (double& c : z) c /= 1.0 - w;
    return z;
  }
};

TEST_F(GasPlantOnePhaseTest, NoDewTemperatureOfADenseFeedWithOnePhase) {
  const Vec z{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615, 0.07839054, 0.03672278,
              0.01028614, 0.01260505, 0.00644022, 0.00522858, 0.00611313, 0.01134046};
  for (const double t : {560.0, 568.1, 568.3, 575.0}) {
    const Products o = flash(feed(1.0, t, 40000.0, z), 1, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    EXPECT_TRUE(o.vap[0] == 0.0f || o.liq[0] + o.wat[0] == 0.0f) << "two phases at " << t << " K";
  }
  for (const double start : {300.0, 500.0, 568.0, 600.0}) {
    const Products o = flash(feed(1.0, start, 40000.0, z), 5, 1);
    EXPECT_EQ(o.status, flashdrv::kUflFailed) << "from " << start << " K, answered " << fromset5(o.vap[1], 1);
  }
}

// WELL-01 at its own 303.57 K (a gas condensate with free water): the
// hydrocarbon phases split up to a saturation pressure between 15000 and
// 15500 kPa and are one phase above it, so no bubble pressure lies near
// 17,200 kPa. The search used to close there on the jump between a
// liquid-like and a vapour-like answer (K-values within 2 % of 1 beside
// water's 0.27) and answer it or fail depending on the last bits of the
// single-precision component rates, that is on the feed rate. The bubble
// temperature at the stream's 7432 kPa is a true point (the dry feed
// splits from between 217.38 and 217.8 K up) and stays answered at every
// rate.
TEST_F(GasPlantOnePhaseTest, BubblePointsDoNotDependOnTheFeedRate) {
  const Vec z{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615, 0.07839054, 0.03672278,
              0.01028614, 0.01260505, 0.00644022, 0.00522858, 0.00611313, 0.01134046};
  const Vec d = dry(z);
  EXPECT_LT(tpdmin(d, 303.57, 15000.0, tc, pc, om), -1e-3);
  for (const double p : {15500.0, 16500.0, 17200.0, 18500.0}) EXPECT_GT(tpdmin(d, 303.57, p, tc, pc, om), -1e-6) << p;
  EXPECT_GT(tpdmin(d, 217.38, 7432.0, tc, pc, om), -1e-6);
  EXPECT_LT(tpdmin(d, 217.8, 7432.0, tc, pc, om), -1e-4);
  for (const double r : {1.0, 374.3, 1e4}) {
    const Products o = flash(feed(r, 303.57, 7432.0, z), 6, 1);
    EXPECT_EQ(o.status, flashdrv::kUflFailed) << "rate " << r << " answered " << fromset5(o.liq[2], 4) << " kPa";
    EXPECT_NEAR(fromset5(o.vap[2], 4), 7432.0, 1e-3) << r;  // the feed's own pressure, no trial point
  }
  for (const double r : {1.0, 374.3, 1e4}) {
    const Products o = flash(feed(r, 303.57, 7432.0, z), 7, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk) << r;
    const double t = fromset5(o.liq[1], 1);
    EXPECT_GT(t, 217.38) << r;
    EXPECT_LT(t, 217.8) << r;
    EXPECT_EQ(o.vap[0], 0.0f) << r;
    EXPECT_GT(o.wat[0], 0.0f) << r;
  }
}

// The sales gas (the plant's dried gas) at 7500 kPa is one phase from 200
// to 240 K: it has no bubble temperature there. From the stream's own 342.2
// K and from 334.3 K the search used to answer 222.2 and 227.4 K.
TEST_F(GasPlantOnePhaseTest, NoBubbleTemperatureOfTheSalesGasAboveItsCricondenbar) {
  const Vec z{0.0153002, 0.02936569, 0.00731327, 8.784e-05, 0.83532377, 0.08131621, 0.02633375,
              0.0023011, 0.00232387, 0.00020686, 0.00011279, 1.435e-05, 3.1e-07};
  for (const double t : {200.0, 222.2, 227.4, 240.0}) EXPECT_GT(tpdmin(dry(z), t, 7500.0, tc, pc, om), -1e-6) << t;
  for (const double start : {334.322, 342.202}) {
    const Products o = flash(feed(4990.5131, start, 7500.0, z), 7, 1);
    EXPECT_EQ(o.status, flashdrv::kUflFailed) << "from " << start << " K, answered " << fromset5(o.liq[1], 1);
  }
}

}  // namespace

namespace {

// The sample's chilled gas GG-HOT-OUT at 6950 kPa holds free water up to
// its dew temperature (the water's, near 303 K), while its hydrocarbons
// condense only below about 254 K: the dry gas splits at 253.5 K and is
// stable at 254 K. The isothermal flash finds a hydrocarbon liquid on the
// same side, and an enthalpy flash three quarters of the way from the
// bubble- to the dew-point enthalpy answers vapour and free water only, at
// a temperature where the dry gas is stable.
TEST_F(GasPlantOnePhaseTest, HydrocarbonDewOfAWetGasLiesBelowItsWaterDew) {
  const Vec z{0.01501314, 0.02964097, 0.00789874, 0.00060452, 0.82187037, 0.08307767, 0.03165175,
              0.00383709, 0.00469423, 0.00083528, 0.00058866, 0.00023568, 5.189e-05};
  const double p = 6950.0;
  EXPECT_LT(tpdmin(dry(z), 253.5, p, tc, pc, om), -1e-4);
  EXPECT_GT(tpdmin(dry(z), 254.0, p, tc, pc, om), -1e-6);
  const Products below = flash(feed(1.0, 253.5, p, z), 1, 1), above = flash(feed(1.0, 254.0, p, z), 1, 1);
  ASSERT_EQ(below.status, flashdrv::kUflOk);
  ASSERT_EQ(above.status, flashdrv::kUflOk);
  EXPECT_GT(below.liq[0], 0.0f);
  EXPECT_EQ(above.liq[0], 0.0f);
  EXPECT_GT(above.wat[0], 0.0f);
  const Vector f = feed(1.0, 280.15, p, z);
  const Products bubble = flash(f, 7, 1), dew = flash(f, 5, 1);
  ASSERT_EQ(bubble.status, flashdrv::kUflOk);
  ASSERT_EQ(dew.status, flashdrv::kUflOk);
  const double tdew = fromset5(dew.vap[1], 1);
  EXPECT_GT(tdew, 300.0);
  EXPECT_GT(flash(feed(1.0, tdew - 0.5, p, z), 1, 1).wat[0], 0.0f);  // free water below the dew temperature
  const auto enthalpy = [](const Products& o) { return static_cast<double>(o.vap[3]) + o.liq[3] + o.wat[3]; };
  Vector g = f;
  g[3] = static_cast<float>(enthalpy(bubble) + 0.75 * (enthalpy(dew) - enthalpy(bubble)));
  const Products o = flash(g, 3, 1);
  ASSERT_EQ(o.status, flashdrv::kUflOk);
  const double t = fromset5(o.vap[1], 1);
  EXPECT_GT(t, 254.0);
  EXPECT_LT(t, tdew);
  EXPECT_EQ(o.liq[0], 0.0f);
  EXPECT_GT(o.wat[0], 0.0f);
  EXPECT_GT(tpdmin(dry(z), t, p, tc, pc, om), -1e-6);
  EXPECT_NEAR(enthalpy(o), g[3], 1e-4 * std::fabs(g[3]));
}

}  // namespace
