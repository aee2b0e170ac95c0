// The root finder of the vapour-fraction flash on analytic functions: the
// points it asks for, its final state and the number of calls, worked out
// by hand from its rules (ends first, then the midpoints of ever finer
// levels until a sign change, then secant steps within the bracket).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "flashdrv/fracfl.h"

namespace {

using flashdrv::FRACROOT;

struct Search {
  int32_t state = 0;
  std::vector<double> points;  // the x of every evaluation, in order
  double x = 0.0;
};

Search search(const std::function<double(double)>& f, double lower, double upper, double tol, int32_t limit) {
  Search r;
  double x = 0.0, fx = 0.0;
  FRACROOT(r.state, lower, upper, tol, x, fx, limit);
  while (r.state == flashdrv::kFrEvaluate && r.points.size() < 200) {
    r.points.push_back(x);
    fx = f(x);
    FRACROOT(r.state, lower, upper, tol, x, fx, limit);
  }
  r.x = x;
  return r;
}

TEST(FracRoot, EdgeCasesOfTheSearch) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<double(double)> f;
    double lower, upper, tol;
    int32_t limit;
    int32_t state;
    std::vector<double> points;  // empty: not compared
    double x;                    // NaN: not compared
  } cases[] = {
      {"tolerance met at the lower limit: one evaluation", [](double x) { return x - 1.0; }, 1.0, 3.0, 1e-9, 50, 2,
       {1.0}, 1.0},
      {"limit 1, a sign change between the ends", [](double x) { return x - 0.5; }, 0.0, 1.0, 1e-9, 1, 4,
       {0.0, 1.0}, nan},
      {"limit 2, a sign change between the ends", [](double x) { return x - 0.5; }, 0.0, 1.0, 1e-9, 2, 4,
       {0.0, 1.0}, nan},
      {"limit 1, no sign change", [](double x) { return x + 1.0; }, 0.0, 1.0, 1e-9, 1, 3, {0.0, 1.0}, nan},
      {"a negative limit counts as its size", [](double x) { return x - 0.5; }, 0.0, 1.0, 1e-9, -1, 4,
       {0.0, 1.0}, nan},
      {"same-sign ends: midpoint, quarter points, then eighth points",
       [](double x) { return (x - 0.1) * (x - 0.15); }, 0.0, 1.0, 1e-12, 6, 4,
       {0.0, 1.0, 0.5, 0.25, 0.75, 0.125}, nan},
      {"no sign change anywhere ends at the limit", [](double x) { return 1.0 + x * x; }, 0.0, 1.0, 1e-9, 6, 3,
       {0.0, 1.0, 0.5, 0.25, 0.75, 0.125}, nan},
      // The secant through the ends lands on the root; the step from a
      // zero value is zero, which ends the search (no tolerance can be met).
      {"a zero secant step ends the search", [](double x) { return x - 0.5; }, 0.0, 1.0, -1.0, 50, 2,
       {0.0, 1.0, 0.5}, 0.5},
      {"ends given the other way round", [](double x) { return x - 0.5; }, 1.0, 0.0, 1e-12, 50, 2, {1.0, 0.0, 0.5},
       0.5},
      {"a function that is not a number ends at the limit", [nan](double) { return nan; }, 0.0, 1.0, 1e-9, 20, 4,
       {}, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Search r = search(c.f, c.lower, c.upper, c.tol, c.limit);
    EXPECT_EQ(r.state, c.state);
    if (!c.points.empty()) {
      EXPECT_EQ(r.points, c.points);
    }
    if (!std::isnan(c.x)) {
      EXPECT_EQ(r.x, c.x);
    }
    EXPECT_LE(r.points.size(), static_cast<std::size_t>(std::abs(c.limit)) + 1);
  }
}

// Within a bracket the search converges on a smooth function to the tolerance.
TEST(FracRoot, ConvergesInsideABracket) {
  for (double root : {0.013, 0.5, 0.987}) {
    const Search r = search([root](double x) { return std::tanh(4.0 * (x - root)); }, 0.0, 1.0, 1e-10, 60);
    EXPECT_EQ(r.state, 2) << root;
    EXPECT_NEAR(r.x, root, 1e-9) << root;
  }
}

}  // namespace
