// The two-phase flash by K-value and vapour-fraction iteration on scripted
// K-values: the K-values of each call are those whose Rachford-Rice root
// is a vapour fraction chosen by the test (feed 0.5, 0.5 of two components,
// K1 = 1.5, K2 = 1 - 0.5/(1 + V) written out), so that the oscillation
// reactions, the endings at a bound, the critical region, the pseudo-root
// restart and the failures meet the sequences of their edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flfixture.h"
#include "flscript.h"
#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/flwork.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace {

using namespace fltest;
using isoflash::flmsgcnt;
using Vec = std::vector<double>;

const Vec kFeed{0.5, 0.5, 0.0, 0.0};

// K-values whose split of the feed has the vapour fraction v: with K1 =
// 1.5, 0.5 (0.5)/(1 + 0.5 v) + 0.5 (K2 - 1)/(1 + v (K2 - 1)) = 0 gives
// K2 = 1 - 0.5/(1 + v).
Vec kfor(double v) { return {1.5, 1.0 - 0.5 / (1.0 + v), 1.0, 1.0}; }

// The vapour fraction of each K-value call (from 1).
flscript::KScript fractions(std::function<double(int)> v) {
  return [v](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    const Vec kv = kfor(v(call));
    std::copy(kv.begin(), kv.end(), k.begin());
  };
}

std::vector<std::string> g_sink;
void sink(std::string_view s) { g_sink.emplace_back(s); }

class TwoPhaseFlash : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    FLALGOS = isoflash::FlAlgos{};
    isoflash::set_flsink_observer(sink);
    g_sink.clear();
  }
  void TearDown() override {
    isoflash::set_flsink_observer(nullptr);
    FlashTest::TearDown();
  }
  // FLASHN on the feed with K-values computed afresh (KXOPT 1).
  static void flash(Flash& f, int32_t print = 0) {
    f.a.kxopt = 1;
    f.a.print = print;
    isoflash::FLASHN(f.a, 1);
  }
  static int sunk(const std::string& part) {
    return static_cast<int>(std::count_if(g_sink.begin(), g_sink.end(),
                                          [&](const std::string& s) { return s.find(part) != std::string::npos; }));
  }
};

TEST_F(TwoPhaseFlash, ConvergesOnTheKValues) {
  flscript::use(fractions([](int) { return 0.3; }));
  Flash f(kFeed);
  flash(f, 3);
  EXPECT_EQ(f.a.iffail, 0);
  // The first pass always evaluates again: two calls, KXOPT 2 on exit.
  EXPECT_EQ(flscript::KCALLS.size(), 2u);
  EXPECT_EQ(flscript::KCALLS[0].code, 0);
  EXPECT_EQ(flscript::KCALLS[1].code, 1);
  EXPECT_EQ(f.a.kxopt, 2);
  EXPECT_NEAR(f.a.fvapor, 0.3, 1e-12);
  EXPECT_EQ(f.a.fliqhc, 1.0 - f.a.fvapor);
  EXPECT_EQ(f.a.ftotlq, f.a.fliqhc);
  EXPECT_EQ(f.a.fwater, 0.0);
  // The split: x = z/(1 + V (K - 1)), y = K x; the residual of a solved
  // flash is 0 at every print level (here 3).
  const Vec k = kfor(0.3);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(f.x[i], kFeed[i] / (1 + 0.3 * (k[i] - 1)), 1e-12);
    EXPECT_NEAR(f.y[i], k[i] * f.x[i], 1e-12);
  }
  EXPECT_EQ(f.a.gflsh, 0.0);
  EXPECT_EQ(count(lines(), " SUM Y - SUM X ="), 1);
}

// Part of the oscillation control: the sequences of the edge cases.
TEST_F(TwoPhaseFlash, OscillationReactions) {
  struct Case {
    const char* what;
    std::function<double(int)> v;
    int32_t iffail;
    double fvapor;
    std::size_t calls;  // K-value calls of the passes (0: not checked)
  };
  const Case cases[] = {
      // A repeat at KK100 10 with every fraction at or above 1: stuck at 1, all vapour.
      {"1.2/1.3 stuck at 1", [](int c) { return c % 2 ? 1.2 : 1.3; }, 0, 1.0, 0},
      {"-0.2/-0.3 stuck at 0", [](int c) { return c % 2 ? -0.2 : -0.3; }, 0, 0.0, 0},
      // An exact period-2 cycle: the mean 0.5, from which the K-values settle.
      {"0.4/0.6 exact period 2", [](int c) { return c <= 10 ? (c % 2 ? 0.4 : 0.6) : 0.5; }, 0, 0.5, 12},
      // Between below 0 and above 1: an oscillation event at KK100 10, 16,
      // 22, 28, 34; the sixth at 40 fails.
      {"six events", [](int c) { return c % 2 ? -0.2 : 1.3; }, 111, -1.0, 40},
      // A period-3 cycle inside 0..1.
      {"0.2/0.5/0.7 exact period 3", [](int c) { return c <= 10 ? (c % 3 == 1 ? 0.2 : c % 3 == 2 ? 0.5 : 0.7) : 0.45; },
       0, 0.45, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flscript::use(fractions(c.v));
    Flash f(kFeed);
    flash(f);
    EXPECT_EQ(f.a.iffail, c.iffail);
    if (c.fvapor >= 0.0) {
      EXPECT_NEAR(f.a.fvapor, c.fvapor, 1e-12);
    }
    if (c.calls > 0) {
      EXPECT_EQ(flscript::KCALLS.size(), c.calls);
    }
    // Print level 0: no message line, whatever happens.
    EXPECT_TRUE(g_sink.empty());
  }
}

TEST_F(TwoPhaseFlash, ExactCycleTraceAndStuckVapourRefined) {
  flscript::use(fractions([](int c) { return c <= 10 ? (c % 2 ? 0.4 : 0.6) : 0.5; }));
  Flash f(kFeed);
  flash(f, 1);
  EXPECT_EQ(count(lines(), "\"EXACT\" OSCILLATION - NEW TETA =0.5"), 1);
  EXPECT_EQ(sunk("OSCILLATION DETECTED"), 0);  // the warning goes through the numbered message
  EXPECT_EQ(sunk("............. FLASHN ("), 1);
  EXPECT_EQ(sunk("SOLVED AFTER12 ITER"), 1);
  // Beyond the limit of FLMSGCNT word 5 (50 with tracing) the line is not issued.
  flscript::use(fractions([](int c) { return c <= 10 ? (c % 2 ? 0.4 : 0.6) : 0.5; }));
  flmsgcnt(5) = 51;
  g_sink.clear();
  Flash h(kFeed);
  flash(h, 1);
  EXPECT_NEAR(h.a.fvapor, 0.5, 1e-12);
  EXPECT_EQ(sunk("SOLVED AFTER"), 0);
  flmsgcnt(5) = 0;
  // Stuck at 1: all vapour, y = z, x = z/K normalised; the single-phase
  // convergence then evaluates at y = z and the incipient liquid.
  flscript::use(fractions([](int c) { return c % 2 ? 1.2 : 1.3; }));
  Flash g(kFeed);
  flash(g, 1);
  EXPECT_EQ(g.a.fvapor, 1.0);
  EXPECT_EQ(g.a.fliqhc, 0.0);
  EXPECT_EQ(g.y, kFeed);
  ASSERT_GT(flscript::KCALLS.size(), 10u);
  EXPECT_EQ(flscript::KCALLS[10].y, kFeed);
  EXPECT_EQ(sunk("FVAPOR IS \"STUCK\" AT 1.0, SOLVED"), 1);
}

// Fractions above 1 that do not repeat: at the twelfth pass the phase state
// has been the same ten times in a row; the K-values are far from 1, so the
// flash ends (all vapour). The line is counted in FLMSGCNT word 7, issued
// with tracing below 50 and never at print level 0.
TEST_F(TwoPhaseFlash, TenInARow) {
  struct Case {
    int32_t print, word7;
    bool line;
  };
  for (const Case& c : {Case{1, 0, true}, Case{1, 50, false}, Case{0, 0, false}}) {
    flscript::use(fractions([](int n) { return 1.2 + 0.01 * n; }));
    flmsgcnt(7) = c.word7;
    g_sink.clear();
    Flash f(kFeed);
    flash(f, c.print);
    EXPECT_EQ(f.a.iffail, 0);
    EXPECT_EQ(f.a.fvapor, 1.0);
    ASSERT_GT(flscript::KCALLS.size(), 12u);
    EXPECT_EQ(flscript::KCALLS[12].y, kFeed);  // the single-phase convergence follows the twelfth pass
    EXPECT_EQ(sunk("10 IN A ROW"), c.line ? 1 : 0);
    EXPECT_EQ(sunk("PROP STREAM="), c.line ? 1 : 0);
    EXPECT_EQ(flmsgcnt(7), c.word7 + (c.line ? 1 : 0));
  }
}

TEST_F(TwoPhaseFlash, AveragingWeightFloor) {
  // Fractions that never repeat and never settle: averaging from pass 41,
  // its weight halved every eleventh step but never below 0.1; the pass
  // limit of 100 fails.
  flscript::use(fractions([](int c) { return 0.3 + 0.001 * c; }));
  Flash f(kFeed);
  flash(f, 1);
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_EQ(flscript::KCALLS.size(), 100u);
  Vec weights;
  for (const std::string& l : lines()) {
    const auto at = l.find("AVCNEW=");
    if (at != std::string::npos) weights.push_back(std::stod(l.substr(at + 7)));
  }
  EXPECT_EQ(weights, Vec({0.5, 0.25, 0.125, 0.1, 0.1, 0.1}));
  EXPECT_EQ(sunk("FLASHN FAILED AFTER 100 ITER"), 1);
  EXPECT_EQ(sunk("PROP STREAM="), 1);  // the feed record of a failure
}

// The branches of the split's codes: all vapour or all liquid (held at
// exactly 1 or 0, which the repeat detector reads as stuck at KK100 10,
// before the eleventh such pass), every K within 0.01 of 1, and no
// convergence of the split (a tolerance of 0 makes every split end so),
// where the K-values near 1 leave the phase to the pseudo-critical check of
// the feed (C1 and NC5: liquid at 8000 kPa, vapour at 300 kPa at 300 K).
TEST_F(TwoPhaseFlash, SplitCodeBranches) {
  const double small = simdb::FLSMALL;
  struct Case {
    const char* what;
    std::function<Vec(int)> k;
    double flsmall, p;
    int32_t iffail;
    double fvapor;
    std::size_t calls;  // K-value calls of the passes
  };
  // Changing K-values keep the passes going; an absent component does not count.
  const Case cases[] = {
      {"all vapour", [](int c) { return Vec{2.0 + 0.01 * c, 1.5, 0.1, 1}; }, 1e-12, 1000, 0, 1.0, 10},
      {"all liquid", [](int c) { return Vec{0.5 + 0.001 * c, 0.2, 9.0, 1}; }, 1e-12, 1000, 0, 0.0, 10},
      {"all vapour near 1", [](int c) { return Vec{1.05 + 0.001 * c, 1.02, 1, 1}; }, 1e-12, 8000, 0, 1.0, 10},
      {"within 0.01 of 1, 300 kPa", [](int c) { return c == 1 ? Vec{1.5, 0.5, 1, 1} : Vec{1.005, 0.995, 1, 1}; },
       1e-12, 300, 0, 1.0, 2},
      {"within 0.01 of 1, 8000 kPa", [](int c) { return c == 1 ? Vec{1.5, 0.5, 1, 1} : Vec{1.005, 0.995, 1, 1}; },
       1e-12, 8000, 0, 0.0, 2},
      {"split not converging, K far from 1", [](int) { return Vec{2.0, 0.5, 1, 1}; }, 0.0, 1000, 1, -1.0, 2},
      {"split not converging, K near 1, 300 kPa", [](int) { return Vec{1.06, 0.95, 1, 1}; }, 0.0, 300, 0, 1.0, 2},
      {"split not converging, K near 1, 8000 kPa", [](int) { return Vec{1.06, 0.95, 1, 1}; }, 0.0, 8000, 0, 0.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    simdb::FLSMALL = c.flsmall;
    flscript::use([&c](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      const Vec v = c.k(call);
      std::copy(v.begin(), v.end(), k.begin());
    });
    Flash f(kFeed, 300.0, c.p);
    flash(f);
    simdb::FLSMALL = small;
    EXPECT_EQ(f.a.iffail, c.iffail);
    if (c.fvapor >= 0.0) {
      EXPECT_EQ(f.a.fvapor, c.fvapor);
    }
    // A single phase adds the calls of its K-value convergence, which
    // start from the feed as the phase present.
    if (c.iffail != 0) {
      EXPECT_EQ(flscript::KCALLS.size(), c.calls);
    } else {
      ASSERT_GT(flscript::KCALLS.size(), c.calls);
      EXPECT_EQ(c.fvapor == 1.0 ? flscript::KCALLS[c.calls].y : flscript::KCALLS[c.calls].x, kFeed);
    }
    if (c.fvapor == 1.0) {
      EXPECT_EQ(f.y, kFeed);
    }
    if (c.fvapor == 0.0) {
      EXPECT_EQ(f.x, kFeed);
    }
  }
}

TEST_F(TwoPhaseFlash, NegativeLiquidFractionEndsAllVapour) {
  // K-values that settle with the root 1.3: all vapour, x = z/K normalised,
  // then the single-phase convergence (same K-values: one more call).
  flscript::use(fractions([](int) { return 1.3; }));
  Flash f(kFeed);
  flash(f, 1);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(f.a.fvapor, 1.0);
  EXPECT_EQ(f.a.fliqhc, 0.0);
  const Vec k = kfor(1.3);
  const double s = 0.5 / k[0] + 0.5 / k[1];
  EXPECT_DOUBLE_EQ(f.x[0], 0.5 / k[0] / s);
  EXPECT_DOUBLE_EQ(f.x[1], 0.5 / k[1] / s);
  EXPECT_EQ(flscript::KCALLS.size(), 3u);
  EXPECT_EQ(count(lines(), "STOPPED WITH NEGATIVE LIQUID FRACTION, SET TO ALL VAPOR"), 1);
}

TEST_F(TwoPhaseFlash, PseudoRootRestartsWithRealRoots) {
  // With pseudo roots allowed the vapour sits at a pseudo root and the split
  // is 0.5; with real roots only it is 0.4.
  auto script = [](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    const bool real = propmethods::METHODDATA.iseudi == 1;
    if (!real) propmethods::METHODDATA.iseudv = 0;
    const Vec v = kfor(real ? 0.4 : 0.5);
    std::copy(v.begin(), v.end(), k.begin());
  };
  flscript::use(script);
  Flash f(kFeed);
  flash(f, 1);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_NEAR(f.a.fvapor, 0.4, 1e-12);
  std::vector<int32_t> codes;
  for (const flscript::KCall& c : flscript::KCALLS) codes.push_back(c.code);
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(sunk("SOLVED AT VAPOR PSEUDO ROOT"), 1);
  EXPECT_EQ(sunk("SOLVED WITH REAL ROOTS"), 1);
  EXPECT_EQ(propmethods::METHODDATA.iseudi, 0);
  EXPECT_EQ(propmethods::METHODDATA.iseudv, 1);
  // A pseudo root of an absent phase: no restart.
  flscript::use([](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    propmethods::METHODDATA.iseudv = 0;
    const Vec v{0.5, 0.2, 1, 1};  // all liquid
    std::copy(v.begin(), v.end(), k.begin());
  });
  Flash g(kFeed);
  flash(g);
  EXPECT_EQ(g.a.fvapor, 0.0);
  for (const flscript::KCall& c : std::vector<flscript::KCall>(flscript::KCALLS.begin() + 1, flscript::KCALLS.end()))
    EXPECT_EQ(c.code, 1);
}

TEST_F(TwoPhaseFlash, FailedKValuesEndTheFlash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (bool status : {true, false}) {
    flscript::use([status, nan](int call, std::span<const double>, std::span<const double>, std::span<double> k,
                                int32_t& st) {
      const Vec v = kfor(0.3);
      std::copy(v.begin(), v.end(), k.begin());
      if (call == 2) {
        if (status) st = 1;
        else k[1] = nan;
      }
    });
    Flash f(kFeed);
    flash(f);
    EXPECT_EQ(f.a.iffail, 1);
    EXPECT_EQ(flscript::KCALLS.size(), 2u);
    for (double v : f.k) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(TwoPhaseFlash, SavedStateStartsWithoutAKValueCall) {
  const int32_t h = datamgr::ICMGTD(14, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  const Vec k = kfor(0.3);
  for (int i = 0; i < 4; ++i) datamgr::set_dw(int64_t{h} + 11 + i, k[static_cast<std::size_t>(i)]);
  flscript::use(fractions([](int) { return 0.3; }));
  Flash f(kFeed);
  flash(f);
  // The saved K-values make the first pass; the second evaluates; converged.
  EXPECT_EQ(flscript::KCALLS.size(), 1u);
  EXPECT_EQ(flscript::KCALLS[0].code, 0);
  EXPECT_NEAR(f.a.fvapor, 0.3, 1e-12);
  // Saved K-values all within 0.99 to 1.01: evaluated first.
  for (int i = 0; i < 4; ++i) datamgr::set_dw(int64_t{h} + 11 + i, 1.0);
  Flash g(kFeed);
  flash(g);
  EXPECT_EQ(flscript::KCALLS.size(), 3u);
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
}

TEST_F(TwoPhaseFlash, PureFeedGoesToThePureComponentFlash) {
  // Component 2 alone, at 300 K below its saturation pressure (its scripted
  // K-value is 3000 kPa / P): the pure-component flash finds K = 1 at
  // 3000 kPa and leaves the feed all vapour; no split is made.
  flscript::use([](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = 3000.0 / flscript::KP;
  });
  Flash f({0.0, 1.0, 0.0, 0.0}, 300.0, 1000.0);
  flash(f);
  EXPECT_EQ(f.a.iffail, 0);
  EXPECT_EQ(f.a.fvapor, 1.0);
  EXPECT_EQ(f.a.fliqhc, 0.0);
  EXPECT_DOUBLE_EQ(flscript::KP, 1000.0);  // the K-values of the state itself come last
  flscript::use(flscript::constant({1.7, 1.7, 1.7, 1.7}));
  // Above its critical temperature: all vapour with the K-values of that state.
  Flash g({0.0, 1.0, 0.0, 0.0}, 600.0, 1000.0);
  flash(g);
  EXPECT_EQ(g.a.iffail, 0);
  EXPECT_EQ(g.a.fvapor, 1.0);
  EXPECT_EQ(flscript::KCALLS.size(), 1u);
}

}  // namespace
