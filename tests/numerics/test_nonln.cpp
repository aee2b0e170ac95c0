// The bounded least-squares solver: published test problems with known
// minima (Rosenbrock's function as two residuals, with and without a bound
// that puts the minimum on it), an affine problem against the normal
// equations solved here, a constant variable, a singular Jacobian, the four
// derivative options, the checks of the arguments with their report texts,
// and the linear least-squares kernel against the normal equations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/nonln.h"
#include "platform/units.h"

namespace {

using numerics::NONLN;
using Vec = std::vector<double>;

// ---- Test problems.

// Every point FUNC was called at, with the residuals it returned.
struct Call {
  int32_t iflag;
  Vec x, f;
};
std::vector<Call> g_calls;

// An iteration that a fault makes endless must fail fast, not fill the
// memory: the record stops at kMaxCalls calls, and every solver test has
// kTimeLimit seconds before the process ends with a message.
constexpr std::size_t kMaxCalls = 100000;
constexpr unsigned kTimeLimit = 30;

void logcall(int32_t iflag, std::span<const double> x, std::span<const double> f) {
  if (g_calls.size() < kMaxCalls) g_calls.push_back({iflag, Vec(x.begin(), x.end()), Vec(f.begin(), f.end())});
}

void timeout(int) {
  static const char text[] = "solver test exceeded its time limit: the iteration does not end\n";
  [[maybe_unused]] const auto w = ::write(2, text, sizeof text - 1);
  ::_exit(1);
}

class TimeLimit : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    std::signal(SIGALRM, timeout);
    ::alarm(kTimeLimit);
  }
  void OnTestEnd(const testing::TestInfo&) override { ::alarm(0); }
};
const bool kTimeLimited = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
  return true;
}();

// Rosenbrock's function as two residuals (More, Garbow and Hillstrom 1981,
// problem 1): F1 = 10 (x2 - x1^2), F2 = 1 - x1; minimum 0 at (1, 1).
void rosenbrock(int32_t& iflag, int32_t m, int32_t, std::span<const double> x, std::span<double> f,
                std::span<double> df) {
  f[0] = 10.0 * (x[1] - x[0] * x[0]);
  f[1] = 1.0 - x[0];
  if (iflag != 1) {
    df[0] = -20.0 * x[0];
    df[1] = -1.0;
    df[static_cast<std::size_t>(m)] = 10.0;
    df[static_cast<std::size_t>(m) + 1] = 0.0;
  }
  logcall(iflag, x, f);
}

// The same residuals with a wrong derivative dF1/dx2 (11 in place of 10).
void rosenbrockwrong(int32_t& iflag, int32_t m, int32_t n, std::span<const double> x, std::span<double> f,
                     std::span<double> df) {
  rosenbrock(iflag, m, n, x, f, df);
  if (iflag != 1) df[static_cast<std::size_t>(m)] = 11.0;
}

// An affine problem F = A x - b, three equations, two variables.
const double kA[3][2] = {{1.0, 2.0}, {3.0, -1.0}, {0.5, 4.0}};
const double kB[3] = {1.0, 2.0, -3.0};
void affine(int32_t& iflag, int32_t m, int32_t, std::span<const double> x, std::span<double> f,
            std::span<double> df) {
  for (std::size_t k = 0; k < 3; ++k) {
    f[k] = kA[k][0] * x[0] + kA[k][1] * x[1] - kB[k];
    if (iflag != 1)
      for (std::size_t j = 0; j < 2; ++j) df[j * static_cast<std::size_t>(m) + k] = kA[k][j];
  }
  logcall(iflag, x, f);
}

// A singular Jacobian: both residuals depend on x1 + x2 only; every point
// of the line x1 + x2 = 2 solves the problem.
void singular(int32_t& iflag, int32_t m, int32_t, std::span<const double> x, std::span<double> f,
              std::span<double> df) {
  f[0] = x[0] + x[1] - 2.0;
  f[1] = 2.0 * (x[0] + x[1]) - 4.0;
  if (iflag != 1) {
    df[0] = df[static_cast<std::size_t>(m)] = 1.0;
    df[1] = df[static_cast<std::size_t>(m) + 1] = 2.0;
  }
  logcall(iflag, x, f);
}

// Powell's badly scaled function (More, Garbow and Hillstrom 1981, problem
// 3): F1 = 1e4 x1 x2 - 1, F2 = exp(-x1) + exp(-x2) - 1.0001; minimum 0 at
// (1.098159e-5, 9.106146).
void powell(int32_t& iflag, int32_t, int32_t, std::span<const double> x, std::span<double> f, std::span<double>) {
  f[0] = 1e4 * x[0] * x[1] - 1.0;
  f[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
  logcall(iflag, x, f);
}

// Stops by IFLAG 10 at its third residual-only call.
void stopper(int32_t& iflag, int32_t m, int32_t n, std::span<const double> x, std::span<double> f,
             std::span<double> df) {
  rosenbrock(iflag, m, n, x, f, df);
  int32_t ones = 0;
  for (const Call& c : g_calls) ones += c.iflag == 1 ? 1 : 0;
  if (iflag == 1 && ones == 3) iflag = 10;
}

// Residuals far too large at the start.
void huge(int32_t&, int32_t, int32_t, std::span<const double> x, std::span<double> f, std::span<double>) {
  f[0] = 1e11 * (x[0] + 1.0);
  f[1] = x[1];
}

// ---- A solver call with its report read back.

struct Solve {
  int32_t m, n, ideriv = 2, iprint = -1, maxit = 50, ifail = -99;
  Vec xl, xu, x, f;
  double ssq = -1.0;
  std::vector<int32_t> iwork;
  Vec work;
  int32_t liwork, lwork;
  std::string report;

  Solve(int32_t m_, int32_t n_, Vec start, Vec lo, Vec hi)
      : m(m_), n(n_), xl(std::move(lo)), xu(std::move(hi)), x(std::move(start)), f(static_cast<std::size_t>(m_)),
        iwork(static_cast<std::size_t>(numerics::nliworklen(n_))),
        work(static_cast<std::size_t>(numerics::nlworklen(m_, n_))), liwork(static_cast<int32_t>(iwork.size())),
        lwork(static_cast<int32_t>(work.size())) {}

  void solve(numerics::NlFunc func, int32_t digits = 20) {
    g_calls.clear();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nonln" + std::to_string(::getpid()))).string();
    ASSERT_EQ(platform::open_sequential(71, path, platform::FileStatus::Unknown, platform::FileForm::Formatted,
                                        false),
              0);
    NONLN(m, n, xl, xu, ideriv, func, digits, iprint, 71, maxit, x, f, ssq, iwork, liwork, work, lwork, ifail);
    platform::close_unit(71, true);
    std::ifstream in(path);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
  }
  bool says(const std::string& text) const { return report.find(text) != std::string::npos; }
};

const double kBig = 1e10;

// ---- The linear least-squares kernel.

// The normal equations (A^T A) x = A^T b of an m x n matrix by columns,
// solved by Gaussian elimination written out here.
Vec normal(const Vec& a, const Vec& b, int m, int n) {
  std::vector<Vec> g(static_cast<std::size_t>(n), Vec(static_cast<std::size_t>(n) + 1, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < m; ++k) g[i][j] += a[i * m + k] * a[j * m + k];
    for (int k = 0; k < m; ++k) g[i][n] += a[i * m + k] * b[k];
  }
  for (int i = 0; i < n; ++i)
    for (int r = i + 1; r < n; ++r) {
      const double f = g[r][i] / g[i][i];
      for (int c = i; c <= n; ++c) g[r][c] -= f * g[i][c];
    }
  Vec x(static_cast<std::size_t>(n));
  for (int i = n - 1; i >= 0; --i) {
    double s = g[i][n];
    for (int c = i + 1; c < n; ++c) s -= g[i][c] * x[c];
    x[i] = s / g[i][i];
  }
  return x;
}

TEST(Nllsq, AgreesWithTheNormalEquations) {
  const int m = 5, n = 3;
  const Vec a0{1, 2, 0, -1, 3, 0.5, -1, 4, 2, 1, 2, 2, -3, 0.5, 1};  // three columns of five
  const Vec b{1, -2, 0.5, 3, 1};
  Vec a = a0, r(6), xs(3);
  int32_t info = -1;
  numerics::NLLSQ(a, r, xs, b, m, n, 1e-28, info);
  ASSERT_EQ(info, 0);
  const Vec want = normal(a0, b, m, n);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(xs[i], want[i], 1e-12) << i;
  // R(1,1) is the squared norm of the first column.
  EXPECT_DOUBLE_EQ(r[0], 1 + 4 + 0 + 1 + 9);
  // A column that depends on the earlier ones: INFO names it.
  Vec dep = a0;
  for (int k = 0; k < m; ++k) dep[2 * m + k] = 2 * a0[k] - a0[m + k];
  numerics::NLLSQ(dep, r, xs, b, m, n, 1e-20, info);
  EXPECT_EQ(info, 3);
}

// ---- Published problems with known minima.

TEST(Nonln, RosenbrockByEveryDerivativeOption) {
  for (int32_t option : {0, 1, 2, 3}) {
    Solve r(2, 2, {-1.2, 1.0}, {-kBig, -kBig}, {kBig, kBig});
    r.ideriv = option;
    if (option == 1) r.work[0] = r.work[1] = 1e-7;
    r.solve(rosenbrock, 10);
    EXPECT_LE(r.ifail, 0) << option;
    EXPECT_NEAR(r.x[0], 1.0, 1e-6) << option;
    EXPECT_NEAR(r.x[1], 1.0, 1e-6) << option;
    EXPECT_LT(r.ssq, 1e-12) << option;
    EXPECT_GT(r.maxit, 1) << option;
    // The residuals returned are those of the point returned.
    EXPECT_DOUBLE_EQ(r.f[1], 1.0 - r.x[0]) << option;
  }
}

TEST(Nonln, RosenbrockWithItsMinimumOnABound) {
  // x1 <= 0.5: the minimum of 100 (x2 - x1^2)^2 + (1 - x1)^2 lies on the
  // bound, at x2 = x1^2 = 0.25 with the sum of squares (1 - 0.5)^2 = 0.25.
  Solve r(2, 2, {-1.2, 1.0}, {-kBig, -kBig}, {0.5, kBig});
  r.iprint = 1;
  r.solve(rosenbrock);
  EXPECT_TRUE(r.ifail == -1 || r.ifail == -3) << r.ifail;
  EXPECT_DOUBLE_EQ(r.x[0], 0.5);
  EXPECT_NEAR(r.x[1], 0.25, 1e-9);
  EXPECT_NEAR(r.ssq, 0.25, 1e-12);
  EXPECT_TRUE(r.says("NORMAL TERMINATION WITH CODE")) << r.report;
  EXPECT_TRUE(r.says("(VAR. ON UPPER BOUND)")) << r.report;
}

TEST(Nonln, AffineProblemIsSolvedByItsFirstTrial) {
  Solve r(3, 2, {0.0, 0.0}, {-10.0, -10.0}, {10.0, 10.0});
  r.solve(affine);
  EXPECT_LE(r.ifail, 0);
  Vec a(6);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 2; ++j) a[j * 3 + k] = kA[k][j];
  const Vec want = normal(a, Vec(kB, kB + 3), 3, 2);
  EXPECT_NEAR(r.x[0], want[0], 1e-12);
  EXPECT_NEAR(r.x[1], want[1], 1e-12);
  // Calls: the start, its Jacobian, then the first trial, already at the solution.
  ASSERT_GE(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[2].iflag, 1);
  EXPECT_NEAR(g_calls[2].x[0], want[0], 1e-12);
  EXPECT_NEAR(g_calls[2].x[1], want[1], 1e-12);
}

TEST(Nonln, ConstantVariableKeepsItsValue) {
  // x2 held at 1 by equal bounds: the minimum over x1 of Rosenbrock's sum
  // at x2 = 1 is at x1 = 1 (a local one lies near -1).
  Solve r(2, 2, {0.5, 1.0}, {-kBig, 1.0}, {kBig, 1.0});
  r.iprint = 1;
  r.solve(rosenbrock);
  EXPECT_TRUE(r.ifail == -1 || r.ifail == -3) << r.ifail;
  EXPECT_NEAR(r.x[0], 1.0, 1e-7);
  EXPECT_EQ(r.x[1], 1.0);
  for (const Call& c : g_calls) EXPECT_EQ(c.x[1], 1.0);
  EXPECT_TRUE(r.says("(VAR. KEPT CONSTANT)")) << r.report;
}

TEST(Nonln, SingularJacobianRaisesMuBeforeTheFirstTrial) {
  Solve r(2, 2, {0.0, 0.0}, {-10.0, -10.0}, {10.0, 10.0});
  r.iprint = 20;  // a block per iteration and a line per Marquardt trial
  r.solve(singular);
  EXPECT_LE(r.ifail, 0);
  EXPECT_NEAR(r.x[0] + r.x[1], 2.0, 1e-9);
  // Column 2 depends on column 1 at MU = 0, so the first trial has MU = 1e-6.
  EXPECT_TRUE(r.says("MARQUARDT'S MODIFICATION")) << r.report;
  EXPECT_TRUE(r.says("     0   1.0000000E-06")) << r.report;
}

TEST(Nonln, ClosedSearchIntervalMovesWithItsResiduals) {
  // By difference quotients from (0, 1) the search on MU closes its
  // interval several times: the point moves to the recorded step, and the
  // residuals must be evaluated there, or the next difference quotients and
  // the residuals returned belong to another point.
  Solve r(2, 2, {0.0, 1.0}, {-kBig, -kBig}, {kBig, kBig});
  r.ideriv = 0;
  r.maxit = 200;
  r.solve(powell);
  EXPECT_LE(r.ifail, 0);
  // The valley is flat: the sum of squares ends below 1e-12, which leaves
  // x2 good to a few units in 1e-5.
  EXPECT_LT(r.ssq, 1e-12);
  EXPECT_NEAR(r.x[0], 1.098159e-5, 1e-10);
  EXPECT_NEAR(r.x[1], 9.106146, 1e-4);
  EXPECT_DOUBLE_EQ(r.f[0], 1e4 * r.x[0] * r.x[1] - 1.0);
  EXPECT_DOUBLE_EQ(r.f[1], std::exp(-r.x[0]) + std::exp(-r.x[1]) - 1.0001);
  // A closed interval shows as a call at a point already tried in the search.
  int repeated = 0;
  for (std::size_t i = 1; i + 1 < g_calls.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) repeated += g_calls[i].x == g_calls[j].x ? 1 : 0;
  EXPECT_GT(repeated, 0);
}

// An exact solution at the start of an iteration whose step can only raise
// the sum of squares: the call ends there (never dividing by the zero sum).
void exact(int32_t& iflag, int32_t, int32_t, std::span<const double> x, std::span<double> f,
           std::span<double> df) {
  // x1 is constant at 1, started 1e-15 above it: holding it on its bound
  // moves it there and raises F1 from 0 to 1e-3.
  f[0] = 1e12 * (x[0] - (1.0 + 1e-15)) + (x[1] - 0.5);
  if (iflag != 1) {
    df[0] = 1e12;
    df[1] = 1.0;
  }
  logcall(iflag, x, f);
}

TEST(Nonln, ExactStartEndsAtOnce) {
  Solve r(1, 2, {1.0 + 1e-15, 0.5}, {1.0, -1.0}, {1.0, 1.0});
  r.solve(exact);
  EXPECT_EQ(r.ifail, -1);
  EXPECT_EQ(r.ssq, 0.0);
  EXPECT_EQ(r.x[0], 1.0 + 1e-15);
  EXPECT_EQ(r.x[1], 0.5);
  EXPECT_EQ(r.f[0], 0.0);
}

// ---- Checks of the arguments and the report of each outcome.

TEST(Nonln, ChecksAndReports) {
  struct Case {
    const char* what;
    int32_t m, n, ideriv, iprint, maxit, liwork, lwork;
    Vec x, xl, xu;
    numerics::NlFunc func;
    int32_t ifail, maxitout;
    const char* text;
  };
  const Vec s{-1.2, 1.0}, lo{-kBig, -kBig}, hi{kBig, kBig};
  const Case cases[] = {
      {"real work 41", 3, 2, 2, 1, 50, 6, 41, {0.1, 0.2}, lo, hi, affine, 1, 0,
       "LENGTH OF REAL WORK SPACE ARRAY EQUALS 41"},
      {"integer work 5", 3, 2, 2, 1, 50, 5, 42, {0.1, 0.2}, lo, hi, affine, 1, 0,
       "LENGTH OF INTEGER WORK SPACE ARRAY EQUALS 5"},
      {"print 205", 2, 2, 2, 205, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "PRINT OPTION EQUALS 205"},
      {"print 240", 2, 2, 2, 240, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "PRINT OPTION EQUALS 240"},
      {"print 250", 2, 2, 2, 250, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "PRINT OPTION EQUALS 250"},
      {"print 35", 2, 2, 2, 35, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "PRINT OPTION EQUALS 35"},
      {"no equations", 0, 2, 2, 1, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "NUMBER OF EQUATIONS EQUALS 0"},
      {"no variables", 2, 0, 2, 1, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "NUMBER OF VARIABLES EQUALS 0"},
      {"option 4", 2, 2, 4, 1, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0, "PARTIAL DERIVATIVES OPTION EQUALS 4"},
      {"start outside", 2, 2, 2, 1, 50, 6, 42, {2.0, 1.0}, lo, {1.0, kBig}, rosenbrock, 1, 0,
       "STARTING POINT NOT BETWEEN LOWER AND UPPER BOUNDS."},
      {"free variables", 1, 2, 2, 1, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0,
       "THE NUMBER OF FREE VARIABLES EXCEEDS THE NUMBER OF EQUATIONS."},
      {"zero step", 2, 2, 1, 1, 50, 6, 42, s, lo, hi, rosenbrock, 1, 0,
       "ONE OR MORE OF THE STEPSIZES FOR NUMERICAL DIFFERENTIATION EQUAL ZERO."},
      {"maxit 0", 2, 2, 2, 1, 0, 6, 42, s, lo, hi, rosenbrock, 4, 0,
       "NO ITERATIONS PERFORMED DUE TO ZERO MAXIMUM NUMBER."},
      {"maxit -1", 2, 2, 2, 1, -1, 6, 42, s, lo, hi, rosenbrock, 4, 0,
       "NO ITERATIONS PERFORMED DUE TO NEGATIVE MAXIMUM NUMBER."},
      {"maxit 2", 2, 2, 2, 1, 2, 6, 42, s, lo, hi, rosenbrock, 4, 2,
       "NO CONVERGENCE AFTER THE MAXIMUM NUMBER OF ITERATIONS."},
      {"large start", 2, 2, 0, 1, 50, 6, 42, s, lo, hi, huge, 2, 0,
       "SUM OF SQUARES AT THE STARTING POINT GREATER THAN 1E20."},
      {"wrong derivatives", 2, 2, 3, 1, 50, 6, 42, s, lo, hi, rosenbrockwrong, 3, 0,
       "ERROR CHECK : PROBABLY THE PARTIAL DERIVATIVES ARE NOT CORRECT."},
      {"user stop", 2, 2, 2, 1, 50, 6, 42, s, lo, hi, stopper, 10, 1, "IFLAG WAS SET BY THE USER"},
      {"converged", 2, 2, 2, 1, 50, 6, 42, s, lo, hi, rosenbrock, 0, -1, "CONVERGENCE."},
  };
  for (const Case& c : cases) {
    // A print option under test has no silent run.
    const bool printcase = std::string(c.text).starts_with("PRINT");
    for (int32_t print : {c.iprint, printcase ? c.iprint : -1}) {
      Solve r(std::max(c.m, 1), std::max(c.n, 1), c.x, c.xl, c.xu);
      r.m = c.m;
      r.n = c.n;
      r.ideriv = c.ideriv;
      r.iprint = print;
      r.maxit = c.maxit;
      r.liwork = c.liwork;
      r.lwork = c.lwork;
      r.work.assign(64, 0.0);
      r.iwork.assign(8, 0);
      const Vec start = r.x;
      r.solve(c.func);
      EXPECT_EQ(r.ifail, c.ifail) << c.what;
      if (c.maxitout >= 0) {
        EXPECT_EQ(r.maxit, c.maxitout) << c.what;
      }
      if (print < 0) {
        EXPECT_EQ(r.report, "") << c.what;  // nothing is written for any outcome
        continue;
      }
      EXPECT_TRUE(r.says(c.text)) << c.what << "\n" << r.report;
      EXPECT_EQ(r.says("ABNORMAL TERMINATION WITH CODE"), c.ifail > 0) << c.what;
      if (c.ifail == 1) {
        EXPECT_EQ(r.x, start) << c.what;  // the start comes back unchanged
      }
      if (c.ifail == 3) {
        EXPECT_TRUE(r.says("PROBABLY NOT CORRECT")) << c.what;
      }
    }
  }
}

TEST(Nonln, ZeroIterationLimitReturnsTheStart) {
  Solve r(2, 2, {-1.2, 1.0}, {-kBig, -kBig}, {kBig, kBig});
  r.maxit = 0;
  r.solve(rosenbrock);
  EXPECT_EQ(r.ifail, 4);
  EXPECT_EQ(r.maxit, 0);
  EXPECT_DOUBLE_EQ(r.f[0], 10.0 * (1.0 - 1.44));
  EXPECT_DOUBLE_EQ(r.f[1], 2.2);
  EXPECT_DOUBLE_EQ(r.ssq, 4.4 * 4.4 + 2.2 * 2.2);
}

TEST(Nonln, PrintOptionsWriteTheirParts) {
  struct Case {
    int32_t iprint;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      {100, {"SUBROUTINE  NONLN", "NUMBER OF EQUATIONS ....", "MINIMUM LENGTH FOR THIS CASE", "VARIABLES :",
             "STARTING VALUE", "NORMAL TERMINATION"},
       {"FINAL ITERATION POINT", "ITERATION REPORT"}},
      {10, {"NO   ITERATION POINT", "SUM OF SQUARES", "NORMAL TERMINATION"}, {"MARQUARDT'S", "VARIABLES :"}},
      {30, {"ITERATION REPORT FOR NONLN"}, {"SUBROUTINE  NONLN", "TERMINATION", "ERROR CHECK OF THE DERIVATIVES"}},
      {2, {"MATRIX OF PARTIAL DERIVATIVES AT THE FINAL ITERATION POINT :", "FINAL ITERATION POINT :",
           "SUM OF SQUARES AT THE FINAL POINT :", "ERROR CHECK OF THE DERIVATIVES :",
           "PROBABLY THE PARTIAL DERIVATIVES ARE CORRECT."},
       {"ITERATION REPORT"}},
  };
  for (const Case& c : cases) {
    Solve r(2, 2, {-1.2, 1.0}, {-kBig, -kBig}, {kBig, kBig});
    r.ideriv = 3;
    r.iprint = c.iprint;
    r.solve(rosenbrock);
    EXPECT_LE(r.ifail, 0);
    for (const char* t : c.present) EXPECT_TRUE(r.says(t)) << c.iprint << ": " << t << "\n" << r.report;
    for (const char* t : c.absent) EXPECT_FALSE(r.says(t)) << c.iprint << ": " << t;
  }
}

// ---- The search on MU and the bounds, on one-variable problems.

// A large-residual valley: F1 = 1 + x^2, F2 = x; minimum S = 1 at x = 0,
// where the residuals' own curvature (F1 F1'' = 2) outweighs J^T J = 1: the
// Gauss-Newton step overshoots, and the first trial of an iteration is
// rejected.
void valley(int32_t& iflag, int32_t m, int32_t, std::span<const double> x, std::span<double> f,
            std::span<double> df) {
  f[0] = 1.0 + x[0] * x[0];
  f[1] = x[0];
  if (iflag != 1) {
    df[0] = 2.0 * x[0];
    df[static_cast<std::size_t>(m) - 1] = 1.0;
  }
  logcall(iflag, x, f);
}

// The Marquardt trials of each iteration read from a report of print
// option 20: MU, GAMMA, the actual change DS and the predicted THETA.
struct Trial {
  double mu, gamma, ds, theta;
};
std::vector<std::vector<Trial>> trials(const std::string& report) {
  std::vector<std::vector<Trial>> out;
  std::istringstream in(report);
  bool table = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("NR.") != std::string::npos) {
      out.emplace_back();
      table = true;
      continue;
    }
    int nr = 0;
    Trial t{};
    table = table && std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &nr, &t.mu, &t.gamma, &t.ds, &t.theta) == 5;
    if (table) out.back().push_back(t);
  }
  return out;
}

// The first rejected trial of an iteration estimates MUEST = 0.5 Q / S0 /
// 1e-14 with Q = sum (g_j / D_j)^2, g = 2 J^T F, D_j the column norms: a
// bracket MUHI still at its start 1 above MUEST becomes 0.6 MUEST, the MU
// of the next trial. Started 1.67e-8 from the valley's floor, Q/S0 is about
// 1e-14: MUEST = 0.5 (its steps then change S by some 1e-15, so that the
// search ends by its inner criterion at the start).
TEST(Nonln, MarquardtBracketFromTheEstimate) {
  const double x = 1.67e-8;
  Solve r(2, 1, {x}, {-kBig}, {kBig});
  r.iprint = 20;
  r.solve(valley, 10);
  const double f1 = 1.0 + x * x, f2 = x, j1 = 2.0 * x, j2 = 1.0;
  const double g = 2.0 * (j1 * f1 + j2 * f2), d2 = j1 * j1 + j2 * j2, s0 = f1 * f1 + f2 * f2;
  const double muest = 0.5 * (g * g / d2) / s0 / 1e-14;
  ASSERT_LT(muest, 1.0);
  const auto t = trials(r.report);
  ASSERT_FALSE(t.empty()) << r.report;
  ASSERT_GE(t[0].size(), 2u) << r.report;
  EXPECT_EQ(t[0][0].mu, 0.0);
  EXPECT_NEAR(t[0][1].mu, 0.6 * muest, 1e-7 * muest) << r.report;
  EXPECT_TRUE(r.ifail == -2 || r.ifail == 0) << r.ifail;
}

// The acceptance window of the search on MU: the ratio DS/THETA of the
// trial that ends an iteration's search lies in [1 - GAMMA0, 1 + GAMMA0/3].
// GAMMA0 is 0.075 in an iteration whose first trial is rejected while MUHI
// is still at its start 1 (the first one here), 0.75 otherwise (the later
// ones, after MUHI moved). The valley from 0.001 converges linearly to its
// floor: NDIGIT 10 asks for steps below 1e-10, so the call ends by the
// unchanged sum of squares (test b, below 1e-12), within 1e-6 of x = 0,
// never by the accuracy test (a), which needs a negligible step.
TEST(Nonln, AcceptanceWindowOfTheSearchOnMu) {
  Solve r(2, 1, {0.001}, {-kBig}, {kBig});
  r.iprint = 20;
  r.solve(valley, 10);
  EXPECT_EQ(r.ifail, 0);
  EXPECT_NEAR(r.x[0], 0.0, 1e-6);
  EXPECT_TRUE(r.says("NO SIGNIFICANT CHANGE OF THE SUM OF SQUARES.")) << r.report;
  const auto t = trials(r.report);
  ASSERT_GE(t.size(), 2u) << r.report;
  for (std::size_t it = 0; it < 2; ++it) {
    ASSERT_GE(t[it].size(), 3u) << it;
    const Trial& first = t[it].front();
    EXPECT_GT(first.ds, 0.25 * first.theta) << it;  // rejected: less than a quarter of the decrease
    const double gamma0 = it == 0 ? 0.075 : 0.75, ratio = t[it].back().ds / t[it].back().theta;
    EXPECT_GE(ratio, 1.0 - gamma0) << it << "\n" << r.report;
    EXPECT_LE(ratio, 1.0 + gamma0 / 3.0) << it << "\n" << r.report;
  }
  // The second iteration ends at a ratio only the wide window takes.
  EXPECT_GT(t[1].back().ds / t[1].back().theta, 1.0 + 0.075 / 3.0) << r.report;
}

// Bounded one-variable problems F1 = x - c + 1, F2 = x - c - 1, whose
// minimum over [lo, hi] is x = c clamped to the box, started on a bound. A
// variable on its bound is held there only when the gradient points out of
// the box; pointing inward it moves off the bound to the minimum. The
// affine problem is solved by the first step; the next step is 0 (the
// gradient vanishes there, or every variable is held), so the call ends by
// the accuracy test: code 0 with the variable free, -1 on its bound.
double g_centre = 0.0;
void pair(int32_t& iflag, int32_t m, int32_t, std::span<const double> x, std::span<double> f, std::span<double> df) {
  f[0] = x[0] - g_centre + 1.0;
  f[1] = x[0] - g_centre - 1.0;
  if (iflag != 1) df[0] = df[static_cast<std::size_t>(m) - 1] = 1.0;
  logcall(iflag, x, f);
}

TEST(Nonln, VariableOnABoundFollowsItsGradient) {
  struct Case {
    const char* what;
    double lo, hi, start, centre;
  };
  const Case cases[] = {{"lower bound, gradient inward", 0.0, 10.0, 0.0, 4.0},
                        {"lower bound, gradient outward", 0.0, 10.0, 0.0, -4.0},
                        {"upper bound, gradient inward", -10.0, 0.0, 0.0, -4.0},
                        {"upper bound, gradient outward", -10.0, 0.0, 0.0, 4.0}};
  for (const Case& c : cases) {
    g_centre = c.centre;
    Solve r(2, 1, {c.start}, {c.lo}, {c.hi});
    r.iprint = 1;
    r.solve(pair, 10);
    const double want = std::clamp(c.centre, c.lo, c.hi);
    const bool bound = want == c.lo || want == c.hi;
    EXPECT_EQ(r.ifail, bound ? -1 : 0) << c.what;
    EXPECT_NEAR(r.x[0], want, 1e-12) << c.what;
    EXPECT_NEAR(r.ssq, 2.0 + 2.0 * (want - c.centre) * (want - c.centre), 1e-12) << c.what;
    EXPECT_TRUE(r.says("REQUIRED ACCURACY ACHIEVED.")) << c.what << "\n" << r.report;
    // Never a point outside the box.
    for (const Call& k : g_calls) {
      EXPECT_GE(k.x[0], c.lo) << c.what;
      EXPECT_LE(k.x[0], c.hi) << c.what;
    }
  }
}

}  // namespace
