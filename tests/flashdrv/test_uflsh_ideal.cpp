// Bubble and dew points of the stream-vector flash under ideal K-values
// K = Psat(T)/P (Raoult's law) on the C2-NC7 binary, Psat by the set's own
// correlation (DIPPR equation 101 with the constants of Perry's Chemical
// Engineers' Handbook 8th ed., Table 2-8), evaluated here: bubble P = sum
// z Psat and dew P = 1/sum(z/Psat) in closed form, bubble and dew T by a
// bisection on those sums.
#include <gtest/gtest.h>

#include <cmath>

#include "uflfixture.h"

namespace {

using namespace ufltest;

// ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5.
struct Dippr101 {
  double c[5];
  double kpa(double t) const {
    return 1e-3 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
  }
};
const Dippr101 kPsat[2] = {{{51.857, -2598.7, -5.1283, 1.4913e-05, 2}}, {{87.829, -6996.4, -9.8802, 7.2099e-06, 2}}};

// The set of ideal K-values (number 4 of the database).
constexpr int32_t kIdealSet = 4;

class Raoult : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflraoult");
    eostest::json d = dbdescription(eostest::kC2Nc7);
    d["method_sets"].push_back({{"name", "RAOULT"}, {"codes", {{"1", 1}}}});
    eostest::json entries = eostest::json::array();
    const double range[2][2] = {{90.35, 305.32}, {182.57, 540.2}};
    for (int i = 0; i < 2; ++i) {
      const Dippr101& p = kPsat[i];
      entries.push_back({{"component", i == 0 ? "ETHANE" : "HEPTANE"}, {"form", 20}, {"unit", "K"}, {"log", 1},
                         {"basis", 1}, {"factor", 0.001}, {"aux", 0.0}, {"tmin", range[i][0]}, {"tmax", range[i][1]},
                         {"coefficients", {p.c[0], p.c[1], p.c[2], p.c[3], p.c[4]}}});
    }
    d["correlations"].push_back({{"type", 1001}, {"set", 1}, {"entries", entries}});
    dbs[eostest::kC2Nc7.name] = builtdb::write(d.dump(), (dir / "raoult").string());
  }
};

double bubblep(const Vec& z, double t) { return z[0] * kPsat[0].kpa(t) + z[1] * kPsat[1].kpa(t); }
double dewp(const Vec& z, double t) { return 1.0 / (z[0] / kPsat[0].kpa(t) + z[1] / kPsat[1].kpa(t)); }

// T at which f(T) = p, f rising with T, by bisection on [lo, hi].
template <class F>
double solvet(F f, double p, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST_F(Raoult, BubbleAndDewPointsMeetTheClosedForms) {
  open(eostest::kC2Nc7);
  for (const Vec& z : {Vec{0.6, 0.4}, Vec{0.2, 0.8}}) {
    for (double t : {230.0, 260.0}) {
      SCOPED_TRACE("z1=" + std::to_string(z[0]) + " T=" + std::to_string(t));
      const double pb = bubblep(z, t), pd = dewp(z, t);
      // Bubble and dew pressures at T (started 20 % away).
      Products o = flash(feed(1.0, t, 1.2 * pb, z), 6, kIdealSet);
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(fromset5(o.liq[2], 4), pb, 1e-6 * pb);
      o = flash(feed(1.0, t, 0.8 * pd, z), 4, kIdealSet);
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(fromset5(o.vap[2], 4), pd, 1e-6 * pd);
      // The bubble temperature at half the bubble pressure and the dew
      // temperature at twice the dew pressure, by the bisection on the
      // closed forms (within the correlations' ranges).
      const double tb = solvet([&](double x) { return bubblep(z, x); }, 0.5 * pb, 190.0, 300.0);
      const double td = solvet([&](double x) { return dewp(z, x); }, 2.0 * pd, 190.0, 305.0);
      o = flash(feed(1.0, tb - 20.0, 0.5 * pb, z), 7, kIdealSet);
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(fromset5(o.liq[1], 1), tb, 1e-4);
      o = flash(feed(1.0, td + 20.0, 2.0 * pd, z), 5, kIdealSet);
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(fromset5(o.vap[1], 1), td, 1e-4);
      // The incipient phase from the K-values: sum 1 (the split residual 0).
      EXPECT_NEAR(z[0] / o.k[0] + z[1] / o.k[1], 1.0, 1e-5);
    }
  }
}

}  // namespace
