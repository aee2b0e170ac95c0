// The two Rachford-Rice solvers: the edge cases as tables, random K-values
// and feeds against the root found by bisection here, and K-values that are
// not positive.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "isoflash/rrsolve.h"

namespace {

using Vec = std::vector<double>;
using isoflash::FLASHK;
using isoflash::FLRRSOLV;

// The Rachford-Rice function written out.
double rr(const Vec& z, const Vec& k, double v) {
  double f = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) f += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
  return f;
}

// Its root between the poles of the present components, by bisection
// (the function falls from +infinity to -infinity there).
double bisected(const Vec& z, const Vec& k) {
  double lo = -1e300, hi = 1e300;
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (z[i] <= 0.0) continue;
    if (k[i] > 1.0) lo = std::max(lo, 1.0 / (1.0 - k[i]));
    if (k[i] < 1.0) hi = std::min(hi, 1.0 / (1.0 - k[i]));
  }
  for (int it = 0; it < 400 && hi - lo > 1e-15 * std::max(1.0, std::fabs(lo)); ++it) {
    const double mid = 0.5 * (lo + hi);
    (rr(z, k, mid) > 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

struct Result {
  Vec x, y;
  double v = -9.0;
  int32_t iter = -1, code = -1;
};
Result flashk(const Vec& z, const Vec& k, double tol = 1e-12) {
  Result r{Vec(z.size()), Vec(z.size())};
  FLASHK(static_cast<int32_t>(z.size()), z, k, tol, r.x, r.y, r.v, r.iter, r.code);
  return r;
}
Result rrsolv(const Vec& z, const Vec& k, double tol = 1e-12) {
  Result r{Vec(z.size()), Vec(z.size())};
  FLRRSOLV(static_cast<int32_t>(z.size()), z, k, tol, r.x, r.y, r.v, r.iter, r.code);
  return r;
}

void expect_vec(const Vec& got, const Vec& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " " << i;
}

const double third = 1.0 / 3.0;

TEST(Flashk, EdgeCases) {
  struct Case {
    const char* what;
    Vec z, k;
    double tol;
    int32_t code;
    double v;
    Vec x, y;
  };
  const Case cases[] = {
      {"K within 0.01 of 1", {0.3, 0.7}, {1.005, 0.995}, 1e-12, 1, 0.5, {0.3, 0.7}, {0.3, 0.7}},
      {"no component present", {0.0, 0.0}, {2.0, 0.5}, 1e-12, 1, 0.5, {0.0, 0.0}, {0.0, 0.0}},
      {"no K below 1: vapour", {0.5, 0.5}, {2.0, 1.0}, 1e-12, 2, 1.0, {third, 2 * third}, {0.5, 0.5}},
      {"no K above 1: liquid", {0.5, 0.5}, {0.5, 1.0}, 1e-12, 3, 0.0, {0.5, 0.5}, {third, 2 * third}},
      // Symmetric feed and K: V = 0.5 by symmetry; x = z/(1 + 0.5 (K - 1)).
      {"worked split", {0.5, 0.5}, {2.0, 0.5}, 1e-12, 0, 0.5, {third, 2 * third}, {2 * third, third}},
      // F(-0.45) = 0.05/0.55 - 0.095/1.045 = 0: a negative vapour fraction.
      {"negative flash", {0.05, 0.95}, {2.0, 0.9}, 1e-12, 0, -0.45, {0.05 / 0.55, 0.95 / 1.045},
       {0.1 / 0.55, 0.855 / 1.045}},
      // A step limit of 0 is never met: the 100 steps run out at the root.
      {"100 steps", {0.5, 0.5}, {2.0, 0.5}, 0.0, 4, 0.5, {third, 2 * third}, {2 * third, third}},
      // Absent components with extreme K-values move no bound and come out 0.
      {"absent K 1e6", {0.5, 0.5, 0.0}, {2.0, 0.5, 1e6}, 1e-12, 0, 0.5, {third, 2 * third, 0.0},
       {2 * third, third, 0.0}},
      {"absent K 0", {0.5, 0.5, 0.0}, {2.0, 0.5, 0.0}, 1e-12, 0, 0.5, {third, 2 * third, 0.0},
       {2 * third, third, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = flashk(c.z, c.k, c.tol);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NEAR(r.v, c.v, 1e-12);
    expect_vec(r.x, c.x, 1e-12, "x");
    expect_vec(r.y, c.y, 1e-12, "y");
  }
  // iter is written only when the steps run, and counts them.
  EXPECT_EQ(flashk({0.5, 0.5}, {2.0, 1.0}).iter, -1);
  EXPECT_EQ(flashk({0.5, 0.5}, {2.0, 0.5}, 0.0).iter, 100);
}

TEST(Rrsolv, EdgeCases) {
  struct Case {
    const char* what;
    Vec z, k;
    double tol;
    int32_t code;
    double v;
    Vec x, y;
    int32_t iter;
  };
  const Case cases[] = {
      {"all K 1", {0.3, 0.7}, {1.0, 1.0}, 1e-12, 1, 0.5, {0.3, 0.7}, {0.3, 0.7}, -1},
      // B = 0.25, D = -0.25; the first Newton step from 0.5 is 0.
      {"worked split", {0.5, 0.5}, {2.0, 0.5}, 1e-12, 0, 0.5, {third, 2 * third}, {2 * third, third}, 1},
      // sum z/K = 0.75: beyond the dew point.
      {"vapour", {0.5, 0.5}, {2.0, 4.0}, 1e-12, 2, 1.0, {2 * third, third}, {0.5, 0.5}, -1},
      {"liquid", {0.5, 0.5}, {0.5, 0.25}, 1e-12, 3, 0.0, {0.5, 0.5}, {2 * third, third}, -1},
      {"100 iterations", {0.5, 0.5}, {2.0, 0.5}, 0.0, 4, 0.5, {third, 2 * third}, {2 * third, third}, 100},
      // A present K-value of 0 counts as 1e-30: the component stays liquid, no NaN.
      {"present K 0", {0.5, 0.5}, {3.0, 0.0}, 1e-12, 0, 0.25, {0.5 / 1.5, 0.5 / 0.75}, {1.0, 0.0}, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = rrsolv(c.z, c.k, c.tol);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NEAR(r.v, c.v, 1e-12);
    expect_vec(r.x, c.x, 1e-12, "x");
    expect_vec(r.y, c.y, 1e-12, "y");
    if (c.iter != -2) {
      EXPECT_EQ(r.iter, c.iter);
    }
  }
}

// K-values that are not positive numbers reach the solvers as 1e-30: the
// answer is that of K = 1e-30, never a NaN.
TEST(Flashk, KValuesNotPositive) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vec z{0.4, 0.35, 0.25};
  const Result want = flashk(z, {3.0, 1.5, 1e-30});
  EXPECT_EQ(want.code, 0);
  for (double bad : {0.0, -2.0, nan}) {
    const Result r = flashk(z, {3.0, 1.5, bad});
    EXPECT_EQ(r.code, 0) << bad;
    EXPECT_DOUBLE_EQ(r.v, want.v) << bad;
    for (std::size_t i = 0; i < z.size(); ++i) {
      EXPECT_TRUE(std::isfinite(r.x[i]) && std::isfinite(r.y[i])) << bad;
      EXPECT_DOUBLE_EQ(r.x[i], want.x[i]) << bad;
    }
    const Result s = rrsolv(z, {3.0, 1.5, bad});
    EXPECT_NEAR(s.v, want.v, 1e-12) << bad;
  }
  // A negative feed fraction sets no bound; the root and balances stay finite.
  const Vec zneg{0.6, 0.5, -0.1}, k{3.0, 0.3, 0.5};
  const Result r = flashk(zneg, k);
  EXPECT_EQ(r.code, 0);
  EXPECT_NEAR(rr(zneg, k, r.v), 0.0, 1e-12);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.v * r.y[i] + (1.0 - r.v) * r.x[i], zneg[i], 1e-14) << i;
}

// Random feeds and K-values spread over six decades: FLASHK finds the root
// of the written-out function wherever it lies, FLRRSOLV the same root on
// 0..1 and the single-phase answer beyond.
TEST(Flashk, RandomCasesAgainstBisection) {
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0), lnk(-3.0 * std::log(10.0), 3.0 * std::log(10.0));
  int inside = 0;
  for (int c = 0; c < 400; ++c) {
    const std::size_t n = 2 + static_cast<std::size_t>(c % 19);
    Vec z(n), k(n);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      z[i] = unit(gen);
      s += z[i];
      k[i] = std::exp(lnk(gen));
    }
    for (double& zi : z) zi /= s;
    bool up = false, down = false;
    for (double ki : k) (ki > 1.0 ? up : down) = true;
    if (!up || !down) continue;
    const double root = bisected(z, k);
    SCOPED_TRACE("case " + std::to_string(c) + " root " + std::to_string(root));
    const Result r = flashk(z, k);
    ASSERT_EQ(r.code, 0);
    EXPECT_NEAR(r.v, root, 1e-9 * std::max(1.0, std::fabs(root)));
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_NEAR(r.x[i], z[i] / (1.0 + r.v * (k[i] - 1.0)), 1e-14 * std::fabs(r.x[i]));
      EXPECT_NEAR(r.y[i], k[i] * r.x[i], 1e-15 * r.y[i]);
    }
    const Result q = rrsolv(z, k);
    if (root > 0.0 && root < 1.0) {
      ++inside;
      EXPECT_EQ(q.code, 0);
      EXPECT_NEAR(q.v, root, 1e-9);
    } else {
      EXPECT_EQ(q.code, root >= 1.0 ? 2 : 3);
    }
  }
  EXPECT_GT(inside, 100);
}

}  // namespace
