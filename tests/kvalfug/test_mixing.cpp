// The mixing rules: abar and the composition matrices against differences of
// n a and n abar in the mole numbers, the temperature derivatives against
// differences in T, and the reductions between the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eoscase.h"
#include "kvalfug/eosmix.h"
#include "kvalfug/tmexppair.h"

namespace {

using kvtest::EosStore;

// Three components (CO2, propane, n-heptane under Peng-Robinson) and pair
// parameters with a temperature dependence k = a + b/T + c/T^2.
const kvtest::EosCase kCase{kvtest::kPR, {304.12, 369.83, 540.2}, {7374.0, 4248.0, 2740.0}, {0.225, 0.152, 0.35}, 0.0};

struct PairData {
  std::vector<double> k1, dk1, d2k1, k2, dk2, d2k2, e, f;
};

// Pair factors at t: k = a + b/T + c/T^2 with the coefficients given per pair.
PairData pairs_at(double t, const std::vector<double>& a1, const std::vector<double>& a2) {
  PairData d;
  for (std::size_t p = 0; p < 3; ++p) {
    const double b1 = 30.0 * (p + 1), c1 = -2000.0 * p, b2 = -20.0 * p, c2 = 1500.0;
    d.k1.push_back(a1[p] + b1 / t + c1 / (t * t));
    d.dk1.push_back(-(b1 / (t * t) + 2 * c1 / (t * t * t)));
    d.d2k1.push_back(2 * b1 / (t * t * t) + 6 * c1 / (t * t * t * t));
    d.k2.push_back(a2[p] + b2 / t + c2 / (t * t));
    d.dk2.push_back(-(b2 / (t * t) + 2 * c2 / (t * t * t)));
    d.d2k2.push_back(2 * b2 / (t * t * t) + 6 * c2 / (t * t * t * t));
  }
  d.e = {0.3, 0.25, 0.4};
  d.f = {0.2, 0.35, 0.3};
  return d;
}

using MixFn = std::function<void(double t, const std::vector<double>& y, int level, EosStore& s)>;

// A rule on the case: which routine, and which pair sets.
MixFn rule(const std::string& name, std::vector<double> a1, std::vector<double> a2) {
  return [=](double t, const std::vector<double>& y, int level, EosStore& s) {
    const auto pure = kCase.pure(t);
    const PairData d = pairs_at(t, a1, a2);
    const kvalfug::EosPure pu{.sqrta = pure.sqrta, .dadt = pure.da, .d2adt2 = pure.d2a, .b = pure.b};
    const kvalfug::EosPairs pp{.k1 = d.k1, .dk1 = d.dk1, .d2k1 = d.d2k1, .k2 = d.k2, .dk2 = d.dk2,
                               .d2k2 = d.d2k2, .e = d.e, .f = d.f};
    if (name == "Q") kvalfug::TMMIXQ(pu, pp, level, 3, y, s.mix);
    if (name == "BLEND") kvalfug::TMMIXBLEND(pu, pp, level, 3, y, s.mix);
    if (name == "C") kvalfug::TMMIXC(pu, pp, level, 3, y, s.mix);
    if (name == "B") kvalfug::TMMIXB(pu, pp, level, 3, y, s.mix);
    if (name == "EXP") kvalfug::TMMIXEXP(pu, pp, level, 3, y, t, s.mix);
  };
}

std::vector<double> fractions(std::vector<double> n) {
  double s = 0.0;
  for (double v : n) s += v;
  for (double& v : n) v /= s;
  return n;
}

// Every derivative item of the block against differences.
void check_block(const MixFn& mix, double t, const std::vector<double>& y) {
  EosStore s(3), hi(3), lo(3);
  mix(t, y, 4, s);
  const double h = 1e-6;
  for (std::size_t j = 0; j < 3; ++j) {
    std::vector<double> np = y, nm = y;
    np[j] += h;
    nm[j] -= h;
    const double sp = 1.0 + h, sm = 1.0 - h;  // total moles
    mix(t, fractions(np), 1, hi);
    mix(t, fractions(nm), 1, lo);
    EXPECT_NEAR(s.abar[j], (sp * hi.mix.a - sm * lo.mix.a) / (2 * h), 1e-7 * std::fabs(s.mix.a)) << "abar " << j;
    for (std::size_t r = 0; r < 3; ++r)
      EXPECT_NEAR(s.amat[j * 3 + r], (sp * hi.abar[r] - sm * lo.abar[r]) / (2 * h), 1e-6 * std::fabs(s.mix.a))
          << "A(" << r << "," << j << ")";
  }
  const double ht = 1e-3;
  mix(t + ht, y, 3, hi);
  mix(t - ht, y, 3, lo);
  EXPECT_NEAR(s.mix.dadt, (hi.mix.a - lo.mix.a) / (2 * ht), 1e-7 * std::fabs(s.mix.a) / t) << "da/dT";
  EXPECT_NEAR(s.mix.d2adt2, (hi.mix.dadt - lo.mix.dadt) / (2 * ht), 1e-6 * std::fabs(s.mix.a) / (t * t)) << "d2a/dT2";
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(s.dabar[i], (hi.abar[i] - lo.abar[i]) / (2 * ht), 1e-7 * std::fabs(s.mix.a) / t) << "dabar/dT " << i;
  // The co-volume is linear.
  EXPECT_NEAR(s.mix.b, y[0] * s.bbar[0] + y[1] * s.bbar[1] + y[2] * s.bbar[2], 1e-16);
  EXPECT_EQ(s.bmat[2 * 3 + 1], s.bbar[1]);
}

}  // namespace

TEST(Mixing, EveryRuleGivesExactDerivativesOfItsOwnExpression) {
  const std::vector<double> a1 = {0.05, -0.02, 0.1}, a2 = {0.12, 0.04, -0.03};
  for (const char* name : {"Q", "C", "B", "EXP"}) {
    SCOPED_TRACE(name);
    for (const auto& y : {std::vector<double>{0.3, 0.45, 0.25}, std::vector<double>{0.7, 0.05, 0.25}})
      check_block(rule(name, name == std::string("Q") ? std::vector<double>{0.95, 1.02, 0.9} : a1, a2), 350.0, y);
  }
}

TEST(Mixing, AsymmetricAndExponentialRulesReduceToTheQuadraticRuleWhenK1EqualsK2) {
  const std::vector<double> k = {0.05, -0.02, 0.1};
  // The quadratic rule with k = 1 - k1.
  std::vector<double> oneminus;
  const double t = 330.0;
  const PairData d = pairs_at(t, k, k);
  for (double v : d.k1) oneminus.push_back(1.0 - v);
  const auto pure = kCase.pure(t);
  const kvalfug::EosPure pu{.sqrta = pure.sqrta, .dadt = pure.da, .d2adt2 = pure.d2a, .b = pure.b};
  const std::vector<double> zero(3, 0.0), y = {0.3, 0.45, 0.25};
  EosStore q(3);
  kvalfug::TMMIXQ(pu, {.k1 = oneminus, .dk1 = zero, .d2k1 = zero}, 1, 3, y, q.mix);
  for (const char* name : {"C", "B", "EXP"}) {
    // Constant pair factors: both sets equal (their T terms too).
    EosStore s(3);
    const kvalfug::EosPairs pp{.k1 = d.k1, .dk1 = zero, .d2k1 = zero, .k2 = d.k1, .dk2 = zero, .d2k2 = zero,
                               .e = d.e, .f = d.f};
    if (name == std::string("C")) kvalfug::TMMIXC(pu, pp, 1, 3, y, s.mix);
    if (name == std::string("B")) kvalfug::TMMIXB(pu, pp, 1, 3, y, s.mix);
    if (name == std::string("EXP")) kvalfug::TMMIXEXP(pu, pp, 1, 3, y, t, s.mix);
    EXPECT_NEAR(s.mix.a, q.mix.a, 1e-12 * q.mix.a) << name;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.abar[i], q.abar[i], 1e-12 * q.mix.a) << name;
  }
  // TMMIXBLEND is TMMIXQ.
  EosStore b(3);
  kvalfug::TMMIXBLEND(pu, {.k1 = oneminus, .dk1 = zero, .d2k1 = zero}, 1, 3, y, b.mix);
  EXPECT_EQ(b.mix.a, q.mix.a);
}

// One binary value of each asymmetric rule with k1 != k2 and e != f against
// its closed form (m = 1, n = 2, s_i = y_i sqrt(a_i)):
// TMMIXC a = s1^2 + s2^2 + s1 s2 [2 - k1 - k2 + (k1 - k2)(y2 - y1)];
// TMMIXB the same with (x2^e - x1^f), x_i = y_i/(y1 + y2);
// TMMIXEXP a = s1^2 + s2^2 + (2 - k1 - k2) s1 s2 + sum_i s_i C_i^3/Q_i with
// tau21 = k2 - k1 = -tau12, G21 = exp(-e tau21), G12 = exp(-f tau12),
// C1 = y2 cbrt(tau12 G12 sqrt a2), C2 = y1 cbrt(tau21 G21 sqrt a1),
// Q1 = y1 + y2 G12, Q2 = y1 G21 + y2.
TEST(Mixing, AsymmetricRulesOfABinaryAgainstTheirClosedForms) {
  const std::vector<double> sa = {20.0, 35.0}, zero = {0.0, 0.0}, b = {0.03, 0.1}, y = {0.35, 0.65};
  const double k1 = 0.05, k2 = 0.12, e = 0.3, f = 0.7;
  const std::vector<double> vk1 = {k1}, vk2 = {k2}, ve = {e}, vf = {f}, z1 = {0.0};
  const kvalfug::EosPure pu{.sqrta = sa, .dadt = zero, .d2adt2 = zero, .b = b};
  const kvalfug::EosPairs pp{.k1 = vk1, .dk1 = z1, .d2k1 = z1, .k2 = vk2, .dk2 = z1, .d2k2 = z1, .e = ve, .f = vf};
  const double s1 = y[0] * sa[0], s2 = y[1] * sa[1], x1 = y[0] / (y[0] + y[1]), x2 = y[1] / (y[0] + y[1]);
  const double t21 = k2 - k1, t12 = k1 - k2, g21 = std::exp(-e * t21), g12 = std::exp(-f * t12);
  const double c1 = y[1] * std::cbrt(t12 * g12 * sa[1]), c2 = y[0] * std::cbrt(t21 * g21 * sa[0]);
  const double q1 = y[0] + y[1] * g12, q2 = y[0] * g21 + y[1];
  struct Case {
    const char* rule;
    double a;
  };
  for (const Case& c : {Case{"C", s1 * s1 + s2 * s2 + s1 * s2 * (2 - k1 - k2 + (k1 - k2) * (y[1] - y[0]))},
                        Case{"B", s1 * s1 + s2 * s2 +
                                      s1 * s2 * (2 - k1 - k2 + (k1 - k2) * (std::pow(x2, e) - std::pow(x1, f)))},
                        Case{"EXP", s1 * s1 + s2 * s2 + (2 - k1 - k2) * s1 * s2 + s1 * c1 * c1 * c1 / q1 +
                                        s2 * c2 * c2 * c2 / q2}}) {
    EosStore s(2);
    if (c.rule == std::string("C")) kvalfug::TMMIXC(pu, pp, 1, 2, y, s.mix);
    if (c.rule == std::string("B")) kvalfug::TMMIXB(pu, pp, 1, 2, y, s.mix);
    if (c.rule == std::string("EXP")) kvalfug::TMMIXEXP(pu, pp, 1, 2, y, 300.0, s.mix);
    EXPECT_NEAR(s.mix.a, c.a, 1e-12 * c.a) << c.rule;
    EXPECT_NEAR(s.mix.b, y[0] * b[0] + y[1] * b[1], 1e-16) << c.rule;
  }
}

TEST(Mixing, QuadraticRuleOfOneComponentIsThePureValue) {
  const kvtest::EosCase c{kvtest::kPR, {369.83}, {4248.0}, {0.152}, 0.0};
  const auto pure = c.pure(300.0);
  const std::vector<double> one = {1.0}, half = {0.5};
  EosStore s(1);
  const kvalfug::EosPure pu{.sqrta = pure.sqrta, .dadt = pure.da, .d2adt2 = pure.d2a, .b = pure.b};
  kvalfug::TMMIXQ(pu, {.k1 = one, .dk1 = one, .d2k1 = one}, 4, 1, half, s.mix);
  EXPECT_DOUBLE_EQ(s.mix.a, pure.a[0]);
  EXPECT_DOUBLE_EQ(s.abar[0], pure.a[0]);
  EXPECT_DOUBLE_EQ(s.amat[0], pure.a[0]);
  EXPECT_DOUBLE_EQ(s.mix.dadt, pure.da[0]);
  EXPECT_EQ(s.mix.b, pure.b[0]);  // b = b1 as a = a1, though y = 0.5
  EXPECT_EQ(s.bbar[0], pure.b[0]);
}

TEST(Mixing, LevelOneWritesNoDerivativeItem) {
  EosStore s(3);
  s.mix.dadt = s.mix.d2adt2 = -7.0;
  s.dabar.assign(3, -7.0);
  s.amat.assign(9, -7.0);
  s.mix.amat = s.amat;
  s.mix.dabardt = s.dabar;
  rule("C", {0.05, -0.02, 0.1}, {0.12, 0.04, -0.03})(350.0, {0.3, 0.45, 0.25}, 1, s);
  EXPECT_EQ(s.mix.dadt, -7.0);
  EXPECT_EQ(s.mix.d2adt2, -7.0);
  EXPECT_EQ(s.dabar[1], -7.0);
  EXPECT_EQ(s.amat[4], -7.0);
}

TEST(ExpPair, ModeTableSignsAndClamp) {
  const std::vector<double> k1 = {0.3}, k2 = {0.1}, dk1 = {1e-3}, dk2 = {-2e-3}, d2k1 = {1e-5}, d2k2 = {2e-5},
                            down = {0.5}, up = {200.0};
  const kvalfug::ExpPairs p{.k1 = k1, .k2 = k2, .dk1 = dk1, .d2k1 = d2k1, .dk2 = dk2, .d2k2 = d2k2,
                            .alpha_down = down, .alpha_up = up};
  int32_t k = -1;
  double r1 = 0, r2 = 0, r3 = 0;
  kvalfug::TMEXPPAIR(1, 1, p, 1, k, r1, r2, r3);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(r1, 0.0);
  EXPECT_EQ(r2, 1.0);
  kvalfug::TMEXPPAIR(2, 1, p, 1, k, r1, r2, r3);  // i > j: tau = K2 - K1, alpha-down
  EXPECT_EQ(k, 1);
  EXPECT_DOUBLE_EQ(r1, -0.2);
  EXPECT_DOUBLE_EQ(r2, std::exp(0.5 * 0.2));
  kvalfug::TMEXPPAIR(1, 2, p, 1, k, r1, r2, r3);  // alpha tau = 40: G = exp(-30)
  EXPECT_DOUBLE_EQ(r2, std::exp(-30.0));
  kvalfug::TMEXPPAIR(1, 2, p, 6, k, r1, r2, r3);
  EXPECT_DOUBLE_EQ(r3, 2.0 - 0.4);
  EXPECT_DOUBLE_EQ(r2, 1e-3);
  EXPECT_DOUBLE_EQ(r1, -3e-5);
  // One component: C = 0, S = x(1) in mode 1, both 0 in modes 2 and 3.
  const std::vector<double> s = {1.3}, da = {0.01}, d2a = {1e-4}, x = {0.8};
  double c = -1, g = -1;
  kvalfug::TMEXPSUM(1, s, da, d2a, p, 1, 1, x, c, g);
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(g, 0.8);
  kvalfug::TMEXPSUM(1, s, da, d2a, p, 3, 1, x, c, g);
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(g, 0.0);
}
