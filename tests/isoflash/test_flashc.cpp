// The Newton two-phase flash on scripted K-values and a scripted Newton
// step: the K-values after each step are those whose Rachford-Rice root is
// a vapour fraction chosen by the test (feed 0.5, 0.5 of two components,
// K1 = 1.5, K2 = 1 - 0.5/(1 + V)), so that the end tests, the repeat
// reactions and the single-phase pre-check meet their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flfixture.h"
#include "flscript.h"
#include "isoflash/flalgos.h"
#include "isoflash/fltwophase.h"

namespace {

using namespace fltest;
using Vec = std::vector<double>;

const Vec kFeed{0.5, 0.5, 0.0, 0.0};
Vec kfor(double v) { return {1.5, 1.0 - 0.5 / (1.0 + v), 1.0, 1.0}; }

// The vapour fraction after the Newton step of pass p (from 0), the passes
// the step saw, and a pass whose system is singular.
std::function<double(int)> g_after;
std::vector<int32_t> g_steps;
int32_t g_singular = -1;

void step(const isoflash::FlasC1Call& c) {
  g_steps.push_back(c.kxiter);
  if (c.kxiter == g_singular) {
    c.ierr = 1;
    return;
  }
  c.ierr = 0;
  const Vec k = kfor(g_after(c.kxiter));
  std::copy(k.begin(), k.end(), c.k.begin());
}

class NewtonFlash : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    FLALGOS = isoflash::FlAlgos{};
    g_steps.clear();
    g_singular = -1;
  }
  // FLASHC from the K-values of the vapour fraction v0, the steps giving `after`.
  static void flash(Flash& f, double v0, std::function<double(int)> after) {
    flscript::use(flscript::constant(kfor(v0)));
    g_after = std::move(after);
    FLALGOS.flasc1 = step;
    f.a.kxopt = 1;
    isoflash::FLASHC(f.a, 1);
  }
};

TEST_F(NewtonFlash, EndTests) {
  struct Case {
    const char* what;
    std::function<double(int)> after;
    int32_t iffail;
    double fvapor;  // -1: not checked
    std::size_t passes;
  };
  const Case cases[] = {
      {"the step changes nothing: converged", [](int) { return 0.3; }, 0, 0.3, 1},
      // Three fractions at or below 1 - 1.15: all liquid.
      {"-0.2, -0.3, -0.25", [](int p) { return p == 0 ? -0.2 : p == 1 ? -0.3 : p == 2 ? -0.25 : -0.26; }, 0, 0.0, 4},
      {"1.2, 1.3, 1.25", [](int p) { return p == 0 ? 1.2 : p == 1 ? 1.3 : p == 2 ? 1.25 : 1.26; }, 0, 1.0, 4},
      // -0.1 is above 1 - 1.15: the passes go on, then settle at 0.4.
      {"-0.2, -0.3, -0.1, then 0.4", [](int p) { return p == 0 ? -0.2 : p == 1 ? -0.3 : p == 2 ? -0.1 : 0.4; }, 0,
       0.4, 5},
      // Settled outside 0..1: two fractions above 1 within 1e-6 of each other.
      {"settled above 1", [](int p) { return p % 2 ? 1.1 : 1.1 + 1e-8; }, 0, 1.0, 3},
      // A repeat inside 0..1 (checked from pass 10): a failure.
      {"0.4/0.6 repeating", [](int p) { return p % 2 ? 0.4 : 0.6; }, 1, -1.0, 10},
      // A repeat above 1 with every place above 1: vapour.
      {"1.05/1.1 repeating", [](int p) { return p % 2 ? 1.05 : 1.1; }, 0, 1.0, 10},
      {"never settling: 100 passes", [](int p) { return 0.31 + 0.001 * p; }, 1, -1.0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_steps.clear();
    Flash f(kFeed);
    flash(f, 0.3, c.after);
    EXPECT_EQ(f.a.iffail, c.iffail);
    if (c.fvapor >= 0.0) {
      EXPECT_NEAR(f.a.fvapor, c.fvapor, 1e-12);
    }
    EXPECT_EQ(f.a.fliqhc, 1.0 - f.a.fvapor);
    EXPECT_EQ(g_steps.size(), c.passes);
    EXPECT_EQ(f.a.kxopt, 2);
    EXPECT_EQ(f.a.gflsh, 0.0);
    if (c.fvapor == 0.0) {
      EXPECT_EQ(f.x, kFeed);
    }
    if (c.fvapor == 1.0) {
      EXPECT_EQ(f.y, kFeed);
    }
  }
}

TEST_F(NewtonFlash, SingularSystemFailsWithoutEnding) {
  // The singular step of pass 1 ends the call with the split of that pass
  // (1.3 stays: no single-phase ending).
  g_singular = 1;
  Flash f(kFeed);
  flash(f, 0.3, [](int) { return 1.3; });
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_NEAR(f.a.fvapor, 1.3, 1e-12);
}

TEST_F(NewtonFlash, FailedKValuesFail) {
  // K-values that are not to be used (a status above 0) end the flash with
  // IFFAIL 1 and the K-values it held.
  Flash f(kFeed);
  f.k = {2.0, 0.5, 1.0, 1.0};
  flscript::use([](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t& st) {
    k[0] = std::numeric_limits<double>::quiet_NaN();
    st = 1;
  });
  FLALGOS.flasc1 = step;
  f.a.kxopt = 1;
  isoflash::FLASHC(f.a, 1);
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(f.k, Vec({2.0, 0.5, 1.0, 1.0}));
}

TEST_F(NewtonFlash, SinglePhasePreCheck) {
  struct Case {
    const char* what;
    Vec feed, k;
    double p;
    double fvapor;
    std::size_t kcalls, steps;
  };
  const Case cases[] = {
      // Every K-value within 0.99 to 1.01, one side of 1, three evaluations:
      // the pseudo-critical check of the feed (C1 and NC5 at 300 K).
      {"near 1, 300 kPa", kFeed, {1.005, 1.002, 1, 1}, 300.0, 1.0, 3, 0},
      {"near 1, 8000 kPa", kFeed, {1.005, 1.002, 1, 1}, 8000.0, 0.0, 3, 0},
      {"below 1", kFeed, {0.5, 0.2, 1, 1}, 8000.0, 0.0, 3, 0},
      // One present component: no Newton step ever.
      {"one component", {1.0, 0.0, 0.0, 0.0}, {1.7, 0.5, 1, 1}, 300.0, 1.0, 3, 0},
      // K-values that straddle 1 narrowly still go to the split.
      {"straddling narrowly", kFeed, {1.005, 0.995, 1, 1}, 300.0, -1.0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_steps.clear();
    Flash f(c.feed, 300.0, c.p);
    flscript::use(flscript::constant(c.k));
    g_after = [](int) { return 0.0; };
    FLALGOS.flasc1 = step;
    f.a.kxopt = 1;
    isoflash::FLASHC(f.a, 1);
    EXPECT_EQ(flscript::KCALLS.size(), c.kcalls);
    EXPECT_EQ(g_steps.size(), c.steps);
    if (c.fvapor >= 0.0) {
      EXPECT_EQ(f.a.fvapor, c.fvapor);
      EXPECT_EQ(c.fvapor == 1.0 ? f.y : f.x, c.feed);
    }
    EXPECT_EQ(f.flags, std::vector<int32_t>({c.feed[0] > 0 ? 1 : 0, c.feed[1] > 0 ? 1 : 0, 0, 0}));
  }
}

}  // namespace
