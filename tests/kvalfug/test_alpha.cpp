// TMALPHA: every alpha form at Tr = 1 and on a table of Tr against the
// published formula evaluated here, derivatives against central differences,
// the spline form through its knots, and the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kvalfug/tmalpha.h"

namespace {

// The reference alpha excludes the critical factor, so a test multiplies it by acrit squared
// before comparing it with the kernel.
struct Form {
  int code;
  double p[3];
  std::function<double(double)> alpha;  // the published formula in Tr
};

// Equals 1 at tr = 1 whatever c1, c2 and l are, because the power is 1 and the exponent vanishes;
// blends of two such terms keep that value.
double twu(double tr, double c1, double c2, double l) { return std::pow(tr, c1) * std::exp(l * (1.0 - std::pow(tr, c2))); }

// Forms with parameter values of the size the methods use.
const std::vector<Form>& forms() {
  // The lambdas capture nothing and repeat the numbers held in p, so a changed parameter must be
  // changed in both places. Forms 15 and 16 pass only 0.2 through p; their triples stand in the
  // lambdas.
  static const std::vector<Form> f = {
      {1, {0.8, 0, 0}, [](double t) { return std::pow(1 + 0.8 * (1 - std::sqrt(t)), 2); }},  // Soave
      {2, {1.1, 0.6, 0.7}, [](double t) { return std::pow(1.1 + 0.6 * (1 - std::pow(t, 0.7)), 2); }},
      {3, {0.5, 0.1, 0}, [](double t) { return 1 + (1 - t) * (0.5 + 0.1 / t); }},
      {4, {0.6, 1.3, 0}, [](double t) { return std::exp(0.6 * (1 - std::pow(t, 1.3))); }},  // Heyen
      {5, {0.4, 0.9, 0}, [](double t) { return std::pow(t, 2 * (0.9 - 1)) * std::exp(0.4 * (1 - std::pow(t, 2 * 0.9))); }},
      {6, {0.3, 0.85, 2.1}, [](double t) { return twu(t, 2.1 * (0.85 - 1), 0.85 * 2.1, 0.3); }},  // Twu 1991
      {7, {0.7, 0, 0}, [](double t) { return std::exp(2 * 0.7 / 1.7 * (1 - std::pow(t, 1.7 / 2))); }},
      {8, {0.5, 1.4, -0.2}, [](double t) { return std::pow(t, -0.2) * std::exp(0.5 * (1 - std::pow(t, 1.4))); }},
      {9, {0.7, -0.3, 0.4}, [](double t) { const double u = 1 - std::sqrt(t); return std::pow(1 + 0.7 * u - 0.3 * u * u + 0.4 * u * u * u, 2); }},  // Mathias-Copeman
      {10, {0.75, 0.05, 0}, [](double t) { return std::pow(1 + 0.75 * (1 - std::sqrt(t)) + 0.05 * (1 - t) * (0.7 - t), 2); }},  // PRSV
      {11, {0.6, 0.3, 0}, [](double t) { return std::exp(0.6 * (1 - t) + 0.3 * std::pow(1 - std::sqrt(t), 2)); }},
      {12, {0, 0, 0}, [](double t) { return 1 / std::sqrt(t); }},  // Redlich-Kwong
      // Generalized two-point forms: published triples (N(M-1), NM, L) of the
      // Soave (15) and Peng-Robinson (16) equations, omega = 0.2.
      {15, {0.2, 0, 0}, [](double t) {
         // Linear in the third parameter of the blend, 0.2, between two twu terms, with one pair
         // of triples up to Tr = 1 and another above. The branches meet in value and slope: for
         // the first term -0.201158 - 0.141599 * 2.29528 and -1.1 + 0.441411 * 1.3 both give
         // -0.52617.
         return t <= 1 ? twu(t, -0.201158, 2.29528, 0.141599) + 0.2 * (twu(t, -0.660145, 2.63165, 0.500315) - twu(t, -0.201158, 2.29528, 0.141599))
                       : twu(t, -1.1, -1.3, 0.441411) + 0.2 * (twu(t, -2.31278, -10.3128, 0.03258) - twu(t, -1.1, -1.3, 0.441411));
       }},
      {16, {0.2, 0, 0}, [](double t) {
         return t <= 1 ? twu(t, -0.171813, 1.77634, 0.125283) + 0.2 * (twu(t, -0.607352, 2.20517, 0.511614) - twu(t, -0.171813, 1.77634, 0.125283))
                       : twu(t, -0.792615, -0.992615, 0.401219) + 0.2 * (twu(t, -1.98471, -9.98471, 0.024955) - twu(t, -0.792615, -0.992615, 0.401219));
       }},
  };
  return f;
}

// sqrta and a carry the factors acrit and acrit squared; da and d2a are derivatives of a with
// respect to T, not Tr.
struct Result {
  double sqrta, a, da, d2a;
};

// Runs the kernel for a single component through arrays of length one. With the default acrit of
// 1, a is alpha itself.
Result alpha(int code, const double* p, double t, double tc, double acrit = 1.0, int level = 3) {
  const double ac[1] = {acrit}, tcv[1] = {tc};
  const int32_t fc[1] = {code};
  // The derivatives start at -99 so that a level that leaves them alone can be told from one that
  // writes zero.
  double sa[1], a[1], da[1] = {-99}, d2a[1] = {-99};
  kvalfug::TMALPHA(ac, std::span<const double>(p, 3), fc, level, 3, 1, t, tcv, sa, a, da, d2a);
  return {sa[0], a[0], da[0], d2a[0]};
}

}  // namespace

TEST(Alpha, EveryFormAgainstItsPublishedFormulaWithExactDerivatives) {
  // An acrit other than 1 exposes a missing or unsquared factor: a must be 2.89 alpha here.
  const double tc = 400.0, acrit = 1.7;
  for (const Form& f : forms()) {
    SCOPED_TRACE(f.code);
    for (double tr : {0.4, 0.7, 0.95, 1.0, 1.05, 1.5, 2.5}) {
      const double t = tr * tc;
      const Result r = alpha(f.code, f.p, t, tc, acrit);
      const double want = f.alpha(tr);
      EXPECT_NEAR(r.a, acrit * acrit * want, 1e-13 * acrit * acrit * want) << tr;
      EXPECT_NEAR(r.sqrta * r.sqrta, r.a, 1e-13 * r.a) << tr;
      // Form 2 is left out because its bracket at Tr = 1 is its first parameter, 1.1, which gives
      // alpha = 1.21.
      if (tr == 1.0 && f.code != 2) {
        EXPECT_NEAR(r.a, acrit * acrit, 1e-15 * acrit * acrit);  // alpha(1) = 1
      }
      if (tr == 1.0 || (f.code >= 15 && std::fabs(tr - 1.0) < 0.1)) continue;  // forms 15, 16 switch sets at Tr = 1
      const double h = 1e-5 * t;
      const Result up = alpha(f.code, f.p, t + h, tc, acrit), dn = alpha(f.code, f.p, t - h, tc, acrit);
      EXPECT_NEAR(r.da, (up.a - dn.a) / (2 * h), 1e-7 * std::fabs(r.a) / tc) << tr;
      // Differencing da once, rather than a twice, avoids dividing rounding error by h squared; it
      // leans on da having been checked just above.
      EXPECT_NEAR(r.d2a, (up.da - dn.da) / (2 * h), 1e-7 * std::fabs(r.a) / (tc * tc)) << tr;
    }
  }
}

TEST(Alpha, EdgeValuesOfTheParts) {
  const double p0[3] = {0, 0, 0};
  const Result soave0 = alpha(1, p0, 300.0, 400.0);
  EXPECT_EQ(soave0.a, 1.0);
  EXPECT_EQ(soave0.da, 0.0);
  const Result rk = alpha(12, p0, 400.0, 400.0);
  EXPECT_DOUBLE_EQ(rk.a, 1.0);
  EXPECT_DOUBLE_EQ(rk.da, -0.5 / 400.0);  // dalpha/dT = -0.5/T at Tr = 1
  // Squared forms: sqrt(alpha) is the absolute value of the bracket.
  const double neg[3] = {3.0, 0, 0};
  const Result sq = alpha(1, neg, 4.0 * 400.0, 400.0);  // bracket 1 + 3 (1 - 2) = -2
  // A signed root would give -2 here, while a would be 4 either way.
  EXPECT_DOUBLE_EQ(sq.sqrta, 2.0);
  // Floor: form 3 far above Tc with a negative bracket, and an unknown form.
  const double f3[3] = {2.0, 0.0, 0};
  // Form 3 at Tr = 5 gives 1 + (1 - 5) * 2 = -7, so alpha is held at 1e-16; acrit = 2 makes that
  // 4e-16 in a and 2e-8 in sqrta. The held value is constant, hence the zero derivatives.
  for (const Result& fl : {alpha(3, f3, 2000.0, 400.0, 2.0), alpha(99, f3, 300.0, 400.0, 2.0)}) {
    EXPECT_EQ(fl.a, 4.0 * 1e-16);
    EXPECT_EQ(fl.sqrta, 2.0 * 1e-8);
    EXPECT_EQ(fl.da, 0.0);
    EXPECT_EQ(fl.d2a, 0.0);
  }
  // Level 1 writes no derivative.
  const Result l1 = alpha(1, neg, 300.0, 400.0, 1.0, 1);
  EXPECT_EQ(l1.da, -99.0);
  EXPECT_EQ(l1.d2a, -99.0);
}

TEST(Alpha, SplineFormPassesThroughItsKnotsAndHoldsItsEndValuesOutside) {
  const double knots[28] = {1.0418, 1.019,  0.998,  0.9789, 0.9614, 0.9457, 0.9316, 0.9193, 0.9089, 0.9003,
                            0.8937, 0.8891, 0.8868, 0.8865, 0.8885, 0.8928, 0.8991, 0.9076, 0.9179, 0.9299,
                            0.9431, 0.9569, 0.9708, 0.9838, 0.9948, 1.0026, 1.0056, 1.002};
  const double p[3] = {0, 0, 0}, tc = 500.0;
  for (int k = 0; k < 28; ++k) {
    // The last knot lies at 0.41201 + 27 * 0.0216849 = 0.9975, so the end value 1.002 already
    // holds at Tr = 1.
    const double tr = 0.41201 + 0.0216849 * k;
    EXPECT_NEAR(alpha(20, p, tr * tc, tc).a, knots[k], 1e-12) << k;
  }
  for (double tr : {0.3, 0.41}) {
    const Result lo = alpha(20, p, tr * tc, tc);
    EXPECT_EQ(lo.a, 1.0418);
    EXPECT_EQ(lo.da, 0.0);
  }
  const Result hi = alpha(20, p, 1.2 * tc, tc);
  EXPECT_EQ(hi.a, 1.002);
  EXPECT_EQ(hi.d2a, 0.0);
  // Derivatives inside, and a natural end: zero curvature at the first knot.
  for (double tr : {0.45, 0.6, 0.83, 0.99}) {
    // Knots are about 10.8 K apart at this tc, and each chosen Tr lies well inside a segment, so T
    // - h and T + h stay on one cubic.
    const double t = tr * tc, h = 1e-4;
    const Result r = alpha(20, p, t, tc), up = alpha(20, p, t + h, tc), dn = alpha(20, p, t - h, tc);
    EXPECT_NEAR(r.da, (up.a - dn.a) / (2 * h), 1e-9);
    EXPECT_NEAR(r.d2a, (up.da - dn.da) / (2 * h), 1e-9);
  }
  // Taken just inside the first knot, since below it the value is held and a zero curvature would
  // say nothing about the spline.
  EXPECT_NEAR(alpha(20, p, (0.41201 + 1e-9) * tc, tc).d2a, 0.0, 1e-9);
}
