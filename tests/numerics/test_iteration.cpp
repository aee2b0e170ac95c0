// The root-search step and its three-point fit, the acceleration factor,
// the linear solver and the vector sums, against closed forms and the
// formulas written out here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "numerics/vecnormchk.h"
#include "numerics/flaccel.h"
#include "numerics/linin.h"
#include "numerics/vecsum.h"
#include "numerics/xextrp.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace {

using numerics::XEXTRP;

class Iteration : public ::testing::Test {
 protected:
  void SetUp() override { simdb::FLASHTOLINIT(); }
};

// The first step is dxmax whatever the error; the caller gives it its direction.
TEST_F(Iteration, FirstStepIsTheLimit) {
  for (double e : {-3.0, 0.0, 2.0}) {
    std::array<double, 3> eh{}, vh{};
    double dx = 0.0;
    XEXTRP(1, e, 10.0, eh, vh, 0.5, dx);
    EXPECT_EQ(dx, 0.5) << e;
    EXPECT_EQ(eh, (std::array<double, 3>{e, e, e}));
  }
}

// The near case: the new point lies across the root from the oldest point
// and within a tenth of the spacing of it; the step is a probe of 1e-6
// (FLASHTOL entry 23) times the larger of the oldest value and the
// spacing, towards the oldest point.
TEST_F(Iteration, NearCaseProbesTowardsTheOldestPoint) {
  struct Case {
    double oldest, middle, x, want;
  };
  for (const Case& c : {Case{1.0, 2.0, 1.05, -1e-6}, Case{3.0, 5.0, 3.1, -3e-6}, Case{0.5, -2.0, 0.3, 2.5e-6}}) {
    std::array<double, 3> eh{-1.0, 1.0, 0.5}, vh{c.oldest, c.middle, 0.5 * (c.oldest + c.middle)};
    double dx = 0.0;
    XEXTRP(4, 0.1, c.x, eh, vh, 10.0, dx);
    EXPECT_NEAR(dx, c.want, 1e-20) << c.oldest;
    EXPECT_EQ(vh[2], c.x);  // the point is kept as the newest
  }
}

// The second trial steps to the root of the secant through the two points,
// on either side of the root (the history then holds the second point
// twice: a step of 0 there would stall the search). Where both errors are
// positive and the second is the larger, the step back stops at 0.8 of the
// way to the first point (the secant root 1.4286 lies beyond it).
TEST_F(Iteration, SecondStepGoesToTheSecantRoot) {
  const auto f = [](double x) { return x * x - 2.0; };
  const auto secant = [&](double x1, double x2) { return x2 - f(x2) * (x2 - x1) / (f(x2) - f(x1)); };
  struct Case {
    double x1, x2, want;
  };
  for (const Case& c : {Case{1.0, 1.4, secant(1.0, 1.4)}, Case{2.0, 1.5, secant(2.0, 1.5)},
                        Case{1.4, 1.0, secant(1.4, 1.0)}, Case{1.5, 2.0, 2.0 + 0.8 * (1.5 - 2.0)}}) {
    std::array<double, 3> eh{}, vh{};
    double dx = 0.0;
    XEXTRP(1, f(c.x1), c.x1, eh, vh, 1.0, dx);
    XEXTRP(2, f(c.x2), c.x2, eh, vh, 1.0, dx);
    EXPECT_NEAR(c.x2 + dx, c.want, 1e-12) << c.x1 << " " << c.x2;
  }
}

// A search driven by XEXTRP alone finds the roots of smooth functions; an
// exact root as the newest point (error 0) still gives a step.
TEST_F(Iteration, SearchConvergesAndAnExactRootStillSteps) {
  struct Case {
    double (*f)(double);
    double x0, dxmax, root;
  };
  const Case cases[] = {{[](double x) { return x * x - 2.0; }, 1.0, 0.4, std::sqrt(2.0)},
                        {[](double x) { return std::exp(x) - 3.0; }, 0.2, 0.5, std::log(3.0)},
                        {[](double x) { return 1.0 / x - 0.25; }, 1.0, 2.0, 4.0}};
  for (const Case& c : cases) {
    std::array<double, 3> eh{}, vh{};
    double x = c.x0, dx = 0.0;
    int n = 1;
    for (; n <= 60; ++n) {
      const double e = c.f(x);
      if (std::fabs(e) < 1e-13) break;
      XEXTRP(n, e, x, eh, vh, c.dxmax, dx);
      // The caller sets the direction of the first step: towards a smaller |f|.
      if (n == 1 && (c.f(x + dx) * e > 0.0 && std::fabs(c.f(x + dx)) > std::fabs(e))) dx = -dx;
      x += dx;
    }
    EXPECT_NEAR(x, c.root, 1e-10 * c.root);
    EXPECT_LT(n, 40);
  }
  std::array<double, 3> eh{-1.0, 1.0, 1.0}, vh{1.0, 2.0, 1.8};
  double dx = 0.0;
  XEXTRP(4, 0.0, 1.5, eh, vh, 1.0, dx);
  EXPECT_NE(dx, 0.0);
}

// QUADSTEP against the closed forms of the fits: x^2 - 3x + 2 through 2.5,
// 3, 4 has the coefficients (1, -3, 2) and the root 2 nearer to the points;
// 2x^3 - x + 5 through 1, 2, 3 (mode 3) has (2, -1, 5) and answers 0; two
// equal abscissae fall back to the straight line through the middle point
// and the farther one; a bracket whose one side is 100 times steeper gives
// the midpoint of the interval holding the sign change.
TEST_F(Iteration, QuadStepFits) {
  struct Case {
    std::array<double, 3> x;
    double (*f)(double);
    int mode;
    std::array<double, 3> c;
    double root;
  };
  const Case cases[] = {
      {{2.5, 3.0, 4.0}, [](double x) { return x * x - 3.0 * x + 2.0; }, 1, {1.0, -3.0, 2.0}, 2.0},
      {{1.0, 2.0, 3.0}, [](double x) { return 2.0 * x * x * x - x + 5.0; }, 3, {2.0, -1.0, 5.0}, 0.0},
      {{1.0, 1.0, 3.0}, [](double x) { return 2.0 * x - 4.0; }, 1, {0.0, 2.0, -4.0}, 2.0},
  };
  for (const Case& k : cases) {
    const std::array<double, 3> y{k.f(k.x[0]), k.f(k.x[1]), k.f(k.x[2])};
    std::array<double, 3> c{};
    EXPECT_NEAR(numerics::QUADSTEP(y, k.x, k.mode, c), k.root, 1e-12) << k.x[0];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[static_cast<std::size_t>(i)], k.c[static_cast<std::size_t>(i)], 1e-12);
  }
  std::array<double, 3> c{};
  EXPECT_EQ(numerics::QUADSTEP(std::array<double, 3>{100.0, -1.0, -2.0}, std::array<double, 3>{0.0, 1.0, 2.0}, 1, c),
            0.5);
}

// FLACCEL against acc = r/(r - 1), r = dnew/dold, held within [amin, amax];
// amin for r within 1e-10 of 1 (and for dnew = 0, r = 0); 0 for |dold| at
// most 1e-15; then step - acc dnew when that product is below step, else
// step/10.
TEST_F(Iteration, AccelerationFactor) {
  struct Case {
    double amin, amax, dnew, dold, step;
  };
  const Case cases[] = {{0.0, 10.0, 2.0, 1.0, 5.0},   {-5.0, 5.0, 0.9, 1.0, 1.0}, {0.5, 3.0, 0.0, 1.0, 1.0},
                        {0.5, 3.0, 1.0, 1.0, 1.0},    {0.0, 3.0, 1.0, 1e-16, 1.0}, {0.0, 2.0, 1e25, 1e3, 1.0},
                        {1.0, 4.0, -3.0, -2.0, 20.0}, {0.0, 10.0, 2.0, 1.0, 1.0}};
  for (const Case& c : cases) {
    double acc = 0.0;
    const double r = c.dnew / c.dold;
    if (std::fabs(c.dold) > 1e-15) acc = std::fabs(r - 1.0) > 1e-10 ? std::clamp(r / (r - 1.0), c.amin, c.amax) : c.amin;
    const double want = acc * c.dnew < c.step ? c.step - acc * c.dnew : c.step / 10.0;
    double step = c.step, got = -99.0;
    numerics::FLACCEL(c.amin, c.amax, c.dnew, c.dold, step, got);
    EXPECT_NEAR(got, acc, 1e-12) << c.dnew << "/" << c.dold;
    EXPECT_NEAR(step, want, 1e-12) << c.dnew << "/" << c.dold;
  }
}

// LININ on the 3 x 3 system of rows (2, 1, 1), (4, -6, 0), (-2, 7, 2) and
// right-hand side (5, -2, 9): x = (1, 1, 2), det -16, the first pivot from
// row 2. The singular 2 x 2 of rows (1, 2), (2, 4): ierr 1 and its report.
TEST_F(Iteration, LinearSolverTextbookCases) {
  std::vector<double> a{2, 4, -2, 1, -6, 7, 1, 0, 2, 5, -2, 9};  // by columns, the right-hand side last
  std::array<int32_t, 3> perm{};
  double det = 0.0;
  int32_t ierr = -1;
  numerics::LININ(3, 1, 3, a, det, perm, 0, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(det, -16.0, 1e-12);
  EXPECT_EQ(perm, (std::array<int32_t, 3>{2, 1, 3}));
  EXPECT_NEAR(a[9], 1.0, 1e-14);
  EXPECT_NEAR(a[10], 1.0, 1e-14);
  EXPECT_NEAR(a[11], 2.0, 1e-14);

  const auto file = std::filesystem::temp_directory_path() / ("mevlon_linin_" + std::to_string(::getpid()));
  constexpr int kUnit = 77;
  ASSERT_EQ(platform::open_sequential(kUnit, file.string(), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  std::vector<double> s{1, 2, 2, 4, 3, 6};
  std::array<int32_t, 2> p2{};
  numerics::LININ(2, 1, 2, s, det, p2, 1, kUnit, ierr);
  platform::close_unit(kUnit, true);
  EXPECT_EQ(ierr, 1);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(file);
  const std::string stars = " *********************************************";
  EXPECT_EQ(lines, (std::vector<std::string>{stars, " SINGULAR PIVOT ELEMENT (   2   2) =  0.00E+00 IN SUBROUTINE LININ",
                                             stars}));
}

// Random diagonally dominant systems with two right-hand sides: the
// residual |A x - b| of each solution, with A kept apart, at rounding level.
TEST_F(Iteration, LinearSolverResiduals) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n : {1, 2, 5, 17, 40}) {
    const int lda = n + 3;
    std::vector<double> a(static_cast<std::size_t>(lda * (n + 2)), 0.0);
    auto at = [&](std::vector<double>& m, int i, int j) -> double& { return m[static_cast<std::size_t>(j * lda + i)]; };
    for (int j = 0; j < n + 2; ++j)
      for (int i = 0; i < n; ++i) at(a, i, j) = u(gen) + (i == j ? 2.0 * n : 0.0);
    std::vector<double> orig = a;
    std::vector<int32_t> perm(static_cast<std::size_t>(n));
    double det = 0.0;
    int32_t ierr = -1;
    numerics::LININ(n, 2, lda, a, det, perm, 0, 0, ierr);
    ASSERT_EQ(ierr, 0) << n;
    for (int r = n; r < n + 2; ++r) {
      for (int i = 0; i < n; ++i) {
        double s = -at(orig, i, r);
        for (int k = 0; k < n; ++k) s += at(orig, i, k) * at(a, k, r);
        EXPECT_NEAR(s, 0.0, 1e-12 * n) << n;
      }
    }
  }
}

// The sums and the two normalisations: VECNORM divides whenever the sum is
// not 0, VECNORMCHK only when the sum is neither 0 nor 1 within rounding.
TEST_F(Iteration, VectorSumsAndNormalisation) {
  const std::vector<double> v{0.25, 0.5, 1.25, -1.0};
  EXPECT_EQ(numerics::VECSUM(4, v), 1.0);
  EXPECT_EQ(numerics::VECSUM(3, v), 2.0);
  EXPECT_EQ(numerics::VECSUM(0, v), 0.0);
  EXPECT_EQ(numerics::VECSUMMISS(4, v), 1.0);
  EXPECT_EQ(numerics::VECSUMMISS(2, std::vector<double>{1.0, -1.5e35}), -1.5e35);
  EXPECT_EQ(numerics::VECSUMMISS(0, v), 0.0);

  struct Case {
    std::vector<double> v, bynorm, bychk;
    bool rescaled;  // what VECNORMCHK answers
  };
  // 0.5 and 0.5 - 2^-53 sum to 1 - 2^-53: 1 within the relative 2.22e-16, not exactly.
  const double low = 0.5 - std::ldexp(1.0, -53), sum = 1.0 - std::ldexp(1.0, -53);
  const Case cases[] = {{{2.0, 2.0}, {0.5, 0.5}, {0.5, 0.5}, true},
                        {{1.0, -1.0}, {1.0, -1.0}, {1.0, -1.0}, false},
                        {{0.5, low}, {0.5 / sum, low / sum}, {0.5, low}, false}};
  for (const Case& c : cases) {
    std::vector<double> a = c.v, b = c.v;
    numerics::VECNORM(2, a);
    EXPECT_EQ(numerics::VECNORMCHK(2, b), c.rescaled);
    EXPECT_EQ(a, c.bynorm);
    EXPECT_EQ(b, c.bychk);
  }
  std::vector<double> none{3.0};
  numerics::VECNORM(0, none);
  EXPECT_EQ(none[0], 3.0);
}

}  // namespace
