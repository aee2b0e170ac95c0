// The numerical steps of the stability analysis: the symmetric solve and the
// trust-region step against small systems solved here, the split for given
// K-values against the Rachford-Rice root found by bisection here, the
// trial-phase minimisation's exits and the Gibbs-energy minimisation of a
// split, on the reference binaries.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "gbcase.h"
#include "isoflash/rrsolve.h"
#include "isoflash/gbeos.h"
#include "isoflash/stabl.h"

namespace {

using gbtest::Textbook;
using gbtest::Vec;

Vec times(const Vec& a, const Vec& x) {
  const std::size_t n = x.size();
  Vec r(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) r[i] += a[i * n + j] * x[j];
  return r;
}

TEST(GbSolve, LdltModesSolveASymmetricSystem) {
  const Vec a{4.0, 1.0, -2.0, 1.0, 5.0, 0.5, -2.0, 0.5, 6.0}, b{1.0, -2.0, 3.0};
  Vec f = a, x = b;
  isoflash::LDLTSOLVE(3, 3, f, x, 3);  // both
  const Vec r = times(a, x);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i], b[i], 1e-14);
  Vec g = a, y = b;
  isoflash::LDLTSOLVE(3, 3, g, y, 1);  // factorise: D on the diagonal, here d1 = 4
  EXPECT_EQ(g[0], 4.0);
  EXPECT_DOUBLE_EQ(g[3], 0.25);  // L(2,1) = 1/4
  isoflash::LDLTSOLVE(3, 3, g, y, 2);
  EXPECT_EQ(x, y);
}

struct Step {
  Vec s;
  double mu, snorm;
  int32_t status;
};
Step trstep(const Vec& h, const Vec& b, double delta, double tol) {
  const std::size_t n = b.size();
  Step r{Vec(n), 0.0, 0.0, -1};
  Vec a(n * n), w2(n), w3(n);
  r.status = isoflash::TRSTEP(static_cast<int32_t>(n), static_cast<int32_t>(n), h, a, b, delta, tol, r.mu, r.s, w2, w3,
                              r.snorm);
  return r;
}

TEST(GbTrustRegion, StepsOfSmallSystems) {
  const Vec h{2.0, 0.5, 0.5, 1.0}, b{0.1, -0.2};
  // The Newton step fits: mu 0 and s = H^-1 b (solved here by Cramer's rule).
  const double det = 2.0 * 1.0 - 0.25;
  const Step fit = trstep(h, b, 1.0, 0.1);
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(fit.mu, 0.0);
  EXPECT_NEAR(fit.s[0], (0.1 * 1.0 - 0.5 * -0.2) / det, 1e-15);
  EXPECT_NEAR(fit.s[1], (2.0 * -0.2 - 0.5 * 0.1) / det, 1e-15);
  // It does not: |s| on the radius within the tolerance, (H + mu I) s = b.
  for (double tol : {0.1, 1e-6}) {
    const Step on = trstep(h, b, 0.05, tol);
    EXPECT_EQ(on.status, 0);
    EXPECT_GT(on.mu, 0.0);
    EXPECT_LE(std::fabs(0.5 * (on.snorm * on.snorm / 0.0025 - 1.0)), tol);
    const Vec hs = times(h, on.s);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(hs[i] + on.mu * on.s[i], b[i], 1e-14);
  }
  // Indefinite H = diag(1, -1), b = (1, 0.5): the first shift is
  // 1.2 SS/SQ of the unshifted solve, s = (1, -0.5): 1.2 x 1.25/0.75 = 2, and
  // H + 2 I is positive definite: with a loose tolerance that is the step.
  const Step ind = trstep({1.0, 0.0, 0.0, -1.0}, {1.0, 0.5}, 10.0, 1e9);
  EXPECT_DOUBLE_EQ(ind.mu, 2.0);
  EXPECT_DOUBLE_EQ(ind.s[0], 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(ind.s[1], 0.5);
  // A tolerance nothing meets: 50 shift updates, then the last step.
  const Step cap = trstep(h, b, 0.05, -1.0);
  EXPECT_EQ(cap.status, 1);
  EXPECT_NEAR(cap.snorm, 0.05, 1e-12);
  // A singular H takes a shift that makes it diagonally dominant and still
  // ends on the radius.
  const Step sing = trstep({1.0, 1.0, 1.0, 1.0}, {1.0, 0.0}, 0.5, 0.1);
  EXPECT_EQ(sing.status, 0);
  EXPECT_LE(std::fabs(0.5 * (sing.snorm * sing.snorm / 0.25 - 1.0)), 0.1);
}

struct Split {
  Vec x, y;
  double v;
  int32_t iter, status;
};
Split rr(const Vec& z, const Vec& k) {
  Split r{Vec(z.size()), Vec(z.size()), -1.0, 0, -1};
  isoflash::FLRRSOLV(static_cast<int32_t>(z.size()), z, k, 1e-12, r.x, r.y, r.v, r.iter, r.status);
  return r;
}

TEST(GbRachfordRice, CasesAndRandomSplits) {
  struct Case {
    Vec z, k;
    int32_t status;
    double v;
  };
  for (const Case& c : {Case{{0.3, 0.7}, {1.0, 1.0}, 1, 0.5}, Case{{0.5, 0.5}, {2.0, 0.5}, 0, 0.5},
                        Case{{0.5, 0.5}, {3.0, 1.5}, 2, 1.0}, Case{{0.5, 0.5}, {0.9, 0.2}, 3, 0.0},
                        Case{{0.5, 0.5, 0.0}, {2.0, 0.5, 0.0}, 0, 0.5},
                        Case{{0.5, 0.5, 0.0}, {2.0, 0.5, 1e6}, 0, 0.5}}) {
    const Split s = rr(c.z, c.k);
    EXPECT_EQ(s.status, c.status) << c.k[0];
    EXPECT_DOUBLE_EQ(s.v, c.v) << c.k[0];
    for (std::size_t i = 0; i < c.z.size(); ++i) EXPECT_TRUE(std::isfinite(s.x[i]) && std::isfinite(s.y[i])) << i;
    if (c.status == 1 || c.status == 2) {
      EXPECT_EQ(s.y, c.z);
    }
    if (c.status == 1 || c.status == 3) {
      EXPECT_EQ(s.x, c.z);
    }
  }
  EXPECT_EQ(rr({0.5, 0.5}, {2.0, 0.5}).iter, 1);  // the first Newton step is 0
  // Random splits against the root of sum z (K - 1)/(1 + V (K - 1)) by bisection.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 50; ++trial) {
    Vec z(4), k(4);
    double s = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
      z[i] = u(gen) + 0.01;
      s += z[i];
      k[i] = std::exp(6.0 * u(gen) - 3.0);
    }
    for (double& e : z) e /= s;
    auto f = [&](double v) {
      double r = 0.0;
      for (std::size_t i = 0; i < 4; ++i) r += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
      return r;
    };
    if (!(f(0.0) > 0.0 && f(1.0) < 0.0)) continue;
    double lo = 0.0, hi = 1.0;
    for (int it = 0; it < 200; ++it) (f(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    const Split sp = rr(z, k);
    EXPECT_EQ(sp.status, 0);
    EXPECT_NEAR(sp.v, 0.5 * (lo + hi), 1e-10);
  }
}

class GbMinimiseTest : public gbtest::GibbsTest {
 protected:
  // The tangent plane at the normalised feed z (root of lower Gibbs energy).
  static Vec plane(const Vec& z, double t, double p) {
    Vec lp(z.size()), d(z.size());
    double zf = 0.0;
    int32_t st = 0;
    isoflash::EOSPHASE(static_cast<int32_t>(z.size()), 1, 0, st, t, p, zf, z, lp, {});
    for (std::size_t i = 0; i < z.size(); ++i) d[i] = std::log(z[i]) + lp[i];
    return d;
  }
};

TEST_F(GbMinimiseTest, TrialPhaseExits) {
  open(eostest::description(eostest::kC2Nc7), "t");
  select(gbtest::ownset(eostest::kPr));
  const cubicref::Flash f = gbtest::reference("C2-NC7", "PR", 350.0, 1000.0, 0.6);
  ASSERT_EQ(f.state, "2PH");
  const Vec d = plane(f.z, f.t, f.p);
  // The vapour-root composition furthest below the feed's tangent plane, by
  // a scan with the textbook cubic.
  const Textbook tb = Textbook::binary(eostest::kPr, eostest::kC2Nc7);
  Vec lz, deepest;
  tb.lnphi(f.z, f.t, f.p, tb.gibbsroot(f.z, f.t, f.p), lz);
  double lowest = 0.0;
  for (double w1 = 0.001; w1 < 1.0; w1 += 0.001) {
    const Vec w{w1, 1.0 - w1};
    Vec lw;
    tb.lnphi(w, f.t, f.p, false, lw);
    double tpd = 0.0;
    for (std::size_t i = 0; i < 2; ++i) tpd += w[i] * (std::log(w[i]) + lw[i] - std::log(f.z[i]) - lz[i]);
    if (tpd < lowest) lowest = tpd, deepest = w;
  }
  ASSERT_LT(lowest, -0.01);
  struct Case {
    Vec w;
    int32_t endcode, unstable;
  };
  // A trial clearly below the feed's plane stops at once; one next to the
  // feed collapses onto it.
  for (const Case& c : {Case{deepest, 1, 1}, Case{{0.601, 0.399}, 2, 0}}) {
    Vec w = c.w;
    int32_t endcode = -1, unstable = -1;
    double tpd = 0.0;
    isoflash::TPDMIN(2, 0, endcode, unstable, f.t, f.p, w, f.z, d, tpd, 0);
    EXPECT_EQ(endcode, c.endcode) << c.w[0];
    EXPECT_EQ(unstable, c.unstable) << c.w[0];
    if (c.unstable == 1) {
      EXPECT_LT(tpd, -1e-7);
    }
  }
  // A stable feed (a vapour of one root at 500 K): every trial ends without
  // instability, at or above the plane. The same feed at 450 K is a vapour
  // whose heptane-rich liquid lies 0.12 below its plane: the liquid-like
  // trial finds it on its own root.
  const Vec z{0.2, 0.8};
  for (const double t : {500.0, 450.0}) {
    const bool stable = t > 475.0;
    ASSERT_EQ(tb.mintpd(z, t, 1000.0) >= -1e-9, stable) << t;
    const Vec dz = plane(z, t, 1000.0);
    for (const Vec& start : {Vec{0.9, 0.1}, Vec{0.01, 0.99}}) {
      Vec w = start;
      int32_t endcode = -1, unstable = -1;
      double tpd = 0.0;
      isoflash::TPDMIN(2, 0, endcode, unstable, t, 1000.0, w, z, dz, tpd, 0);
      if (stable || start[0] > 0.5) {
        EXPECT_EQ(unstable, 0) << t << " K from " << start[0];
        EXPECT_GE(tpd, -1e-7) << t << " K from " << start[0];
      } else {
        EXPECT_EQ(unstable, 1) << t << " K from " << start[0];
        EXPECT_LT(tpd, -1e-3) << t << " K from " << start[0];
      }
    }
  }
}

TEST_F(GbMinimiseTest, SecondOrderMinimisationOfASplit) {
  open(eostest::description(eostest::kC2Nc7), "s");
  select(gbtest::ownset(eostest::kPr));
  for (const cubicref::Flash& f : cubicref::flashes()) {
    if (f.system != "C2-NC7" || f.eos != "PR" || f.state != "2PH") continue;
    const std::string at = std::to_string(f.t) + " K " + std::to_string(f.p) + " kPa";
    // From the answer's vapour taken 0.02 of the feed larger or smaller (at
    // most 0.99 of each feed amount).
    const double beta = f.beta > 0.5 ? f.beta - 0.02 : f.beta + 0.02;
    Vec l(2), v(2);
    for (std::size_t i = 0; i < 2; ++i) {
      v[i] = std::min(beta * f.y[i], 0.99 * f.z[i]);
      l[i] = f.z[i] - v[i];
    }
    int32_t idum = -1, status = 0;
    double zl = 0.0, zv = 0.0;
    isoflash::SOLMIN(2, idum, f.t, f.p, l, v, f.z, zl, zv, 0.0, 0, status);
    EXPECT_EQ(status, 0) << at;
    EXPECT_EQ(idum, 0);
    const double fv = v[0] + v[1];
    EXPECT_NEAR(fv, f.beta, 1e-7 / std::fabs(f.y[0] - f.x[0])) << at;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_GT(l[i], 0.0) << at;
      EXPECT_GT(v[i], 0.0) << at;
      EXPECT_NEAR(l[i] + v[i], f.z[i], 1e-15) << at;
      EXPECT_NEAR(v[i] / fv, f.y[i], 1e-7) << at;
    }
    // At the minimum: no step, status as it came.
    const Vec l0 = l, v0 = v;
    status = 5;
    isoflash::SOLMIN(2, idum, f.t, f.p, l, v, f.z, zl, zv, 0.0, 0, status);
    EXPECT_EQ(status, 5) << at;
    EXPECT_EQ(l, l0) << at;
  }
}

TEST_F(GbMinimiseTest, StepsThatCannotBeEvaluatedEndTheMinimisation) {
  // Every trial step from amounts the equation cannot take is rejected; the
  // rejections are bounded, and the amounts of the last accepted step return.
  open(eostest::description(eostest::kC2Nc7), "n");
  select(gbtest::ownset(eostest::kPr));
  const Vec z{0.6, 0.4};
  Vec l{0.7, 0.2}, v{-0.1, 0.2};
  int32_t idum = 0, status = 0;
  double zl = 0.0, zv = 0.0;
  isoflash::SOLMIN(2, idum, 350.0, 1000.0, l, v, z, zl, zv, 0.0, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(v, (Vec{-0.1, 0.2}));
}

}  // namespace
