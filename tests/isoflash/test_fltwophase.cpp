// The aids of the two-phase flashes on scripted K-values and a scripted
// fixed-vapour-fraction flash: the K-value range check, the repeat detector,
// the single-phase K-value convergence and the pure-component flash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "flfixture.h"
#include "flscript.h"
#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "propmethods/methoddata.h"

namespace {

using isoflash::FLALGOS;
using isoflash::flmsgcnt;
using Vec = std::vector<double>;

// The debug unit of the traced calls: a file of the test's own, removed
// when the unit is closed.
constexpr int32_t kUnit = 61;

class TwoPhaseAids : public ::testing::Test {
 protected:
  void SetUp() override {
    isoflash::FLWORK(0, 0);
    const std::string trace = (std::filesystem::temp_directory_path() /
                               ("fltwophase-" + std::to_string(::getpid()) + ".trace")).string();
    ASSERT_EQ(platform::open_sequential(kUnit, trace, platform::FileStatus::Unknown, platform::FileForm::Formatted,
                                        false),
              0);
  }
  void TearDown() override {
    platform::close_unit(kUnit, false);
    FLALGOS = isoflash::FlAlgos{};
    isoflash::set_flsink_observer(nullptr);
    isoflash::FLWORK(0, 0);
  }
};

TEST_F(TwoPhaseAids, RangeCheckCodes) {
  struct Case {
    Vec z, k;
    int32_t icrit;
  };
  const Case cases[] = {
      {{0.0, 0.0}, {1.0, 1.0}, 0},          // nothing present: Kmin stays 1e34, above the range
      {{0.5, 0.5}, {0.95, 1.05}, 1},        // straddles 1
      {{0.5, 0.5}, {1.0, 1.0}, 2},          // exactly 1
      {{0.5, 0.5}, {1.05, 1.05}, 3},        // equal, not 1
      {{0.5, 0.5}, {0.92, 0.95}, 4},        // all below 1
      {{0.5, 0.5}, {1.0, 1.05}, 5},         // at or above 1
      {{0.5, 0.5}, {0.85, 1.05}, 0},        // one below the range
      {{0.5, 0.0}, {1.05, 30.0}, 3},        // an absent component does not count
      {{0.5, 0.5}, {1.0, 1.1000001}, 0},    // above the range
  };
  for (const Case& c : cases) {
    int32_t icrit = -1;
    isoflash::FLSKVC(0, 0, 2, 0, 0.9, 1.1, c.z, c.k, icrit);
    EXPECT_EQ(icrit, c.icrit) << c.k[0] << " " << c.k[1];
  }
}

std::vector<std::string> g_sink;
void sink(std::string_view s) { g_sink.emplace_back(s); }

TEST_F(TwoPhaseAids, RepeatDetector) {
  isoflash::set_flsink_observer(sink);
  std::vector<double> h(6, 0.0);
  int32_t flag = 5, det = 5;
  auto osc = [&](int32_t count, int32_t next, double v) {
    isoflash::FLSOSC(1, "FLASHN", flag, count, next, det, v, h, kUnit, 1, 1);
  };
  isoflash::FLSOSC(0, "FLASHN", flag, 0, 0, det, 0.0, h, 0, 0, 1);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(det, 0);
  EXPECT_EQ(h, Vec(6, 1e10));
  // No check before the count reaches the next check, however the values repeat.
  for (int32_t c = 1; c <= 3; ++c) osc(c, 10, 0.4);
  EXPECT_EQ(h, Vec({1e10, 1e10, 1e10, 0.4, 0.4, 0.4}));
  for (int32_t c = 4; c <= 9; ++c) osc(c, 10, 0.4);
  EXPECT_EQ(flag, 0);
  // Equal within 5e-10 relative to the new value: a repeat of all the same values.
  g_sink.clear();
  osc(10, 10, 0.4 * (1 + 4e-10));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(det, 1);
  EXPECT_EQ(flmsgcnt(5), 1);
  ASSERT_EQ(g_sink.size(), 3u);  // the last two places and the value
  EXPECT_NE(g_sink[0].find("TETASV(5)="), std::string::npos);
  // A flagged repeat is not checked again; the history still moves.
  osc(11, 10, 0.7);
  EXPECT_EQ(det, 1);
  EXPECT_EQ(h.back(), 0.7);
  // Beyond 5e-10 relative: no repeat.
  flag = 0;
  osc(12, 10, 0.7 * (1 + 6e-10));
  EXPECT_EQ(flag, 0);
  // A value of exactly 0 repeats only exactly.
  h.assign(6, 1e-30);
  osc(13, 10, 0.0);
  EXPECT_EQ(flag, 0);
  osc(14, 10, 0.0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(det, 2);
  EXPECT_EQ(flmsgcnt(5), 1);  // only the first detection warns
}

TEST_F(TwoPhaseAids, RepeatWarningLimit) {
  isoflash::set_flsink_observer(sink);
  g_sink.clear();
  std::vector<double> h{0.2, 0.3, 0.2, 0.3, 0.2, 0.3};
  int32_t flag = 0, det = 0;
  flmsgcnt(5) = 49;
  isoflash::FLSOSC(1, "FLASHC", flag, 10, 10, det, 0.2, h, kUnit, 1, 1);
  EXPECT_EQ(flmsgcnt(5), 50);
  EXPECT_EQ(g_sink.size(), 7u);  // an oscillation: all six places and the value
  flag = det = 0;
  flmsgcnt(5) = 50;
  isoflash::FLSOSC(1, "FLASHC", flag, 10, 10, det, 0.3, h, kUnit, 1, 1);
  EXPECT_EQ(flmsgcnt(5), 51);
  EXPECT_EQ(g_sink.size(), 7u);  // counted, not issued
  flag = det = 0;
  flmsgcnt(5) = 0;
  isoflash::FLSOSC(1, "FLASHC", flag, 10, 10, det, 0.2, h, 0, 0, 1);  // below the threshold
  EXPECT_EQ(g_sink.size(), 7u);
}

// ---- The single-phase K-value convergence.

struct Sngl {
  fltest::Flash f;
  int32_t ierr = 0;
  double dkmax = -1.0;
  explicit Sngl(Vec z) : f(std::move(z)) {}
  void run(int32_t phase, int32_t passes = 10) {
    isoflash::FLSNGL({.phase = phase, .passes = passes, .a = f.a, .z = f.z, .realroot = 0, .threshold = 1,
                      .feedmin = 1e-4, .tol = 1e-4, .ierr = ierr, .dkmax = dkmax});
  }
};

TEST_F(TwoPhaseAids, SingleVapourWithAZeroK) {
  Sngl s({0.5, 0.5});
  s.f.k = {2.0, 0.0};
  flscript::use(flscript::constant({2.0, 0.0}));
  s.run(2);
  // Converged at the first pass: one evaluation.
  ASSERT_EQ(flscript::KCALLS.size(), 1u);
  EXPECT_EQ(flscript::KCALLS[0].code, 1);
  // The vapour is the feed; the incipient liquid is z/K, 1e30 for K = 0, normalised.
  EXPECT_EQ(flscript::KCALLS[0].y, Vec({0.5, 0.5}));
  EXPECT_DOUBLE_EQ(flscript::KCALLS[0].x[0], 0.25 / (0.25 + 1e30));
  EXPECT_DOUBLE_EQ(flscript::KCALLS[0].x[1], 1e30 / (0.25 + 1e30));
  EXPECT_EQ(s.dkmax, 0.0);
  EXPECT_EQ(s.ierr, 0);
}

TEST_F(TwoPhaseAids, SingleLiquidConvergesOnTheChange) {
  // Each evaluation moves K by the factor 1 + 0.1^call: the relative change
  // 0.1^c/(1 + 0.1^c) falls below 1e-4 at the fourth call.
  Sngl s({0.25, 0.75});
  s.f.k = {3.0, 0.5};
  flscript::use([](int call, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    for (double& v : k) v *= 1.0 + std::pow(0.1, call);
  });
  s.run(1);
  ASSERT_EQ(flscript::KCALLS.size(), 4u);
  EXPECT_NEAR(s.dkmax, 1e-4 / (1 + 1e-4), 1e-15);
  // The liquid is the feed, the incipient vapour K z normalised (first call: K = 3, 0.5).
  EXPECT_EQ(flscript::KCALLS[0].x, Vec({0.25, 0.75}));
  EXPECT_DOUBLE_EQ(flscript::KCALLS[0].y[0], 0.75 / 1.125);
  EXPECT_DOUBLE_EQ(flscript::KCALLS[0].y[1], 0.375 / 1.125);
  // The pass limit: two passes, not converged, no error.
  Sngl t({0.25, 0.75});
  t.f.k = {3.0, 0.5};
  flscript::KCALLS.clear();
  t.run(1, 2);
  EXPECT_EQ(flscript::KCALLS.size(), 2u);
  EXPECT_EQ(t.ierr, 0);
}

TEST_F(TwoPhaseAids, SingleFailedEvaluationKeepsItsKValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (bool status : {true, false}) {
    Sngl s({0.5, 0.5});
    s.f.k = {2.0, 0.5};
    flmsgcnt(5) = 0;
    flscript::use([&](int call, std::span<const double>, std::span<const double>, std::span<double> k,
                      int32_t& st) {
      k[0] = 2.0 + call;
      k[1] = call == 2 && !status ? nan : 0.5;
      if (call == 2 && status) st = 1;
    });
    s.run(1);
    EXPECT_EQ(flscript::KCALLS.size(), 2u);
    EXPECT_EQ(s.ierr, 50);
    EXPECT_EQ(flmsgcnt(5), 1);
    // The K-values of the pass before the failure.
    EXPECT_EQ(s.f.k, Vec({3.0, 0.5}));
  }
}

// ---- The pure-component flash.

// The method set's constants of the pure component (Tc K, Pc kPa, w).
double g_const[3] = {0.0, 0.0, 0.0};
std::vector<int32_t> g_asked;
void spethparm(std::span<int32_t> rec, int32_t len, double& v) {
  EXPECT_EQ(len, 43);
  g_asked.push_back(rec[29]);
  EXPECT_EQ(rec[8], 2 * 10000);  // component 2
  v = g_const[rec[29] - 1];
}

struct Pure {
  const char* what;
  double t, p, tc, pc, w;
  std::vector<int32_t> modes;  // the fixed-fraction solves made
  int32_t solved;              // what the pressure solve answers: 1 fails, 0 solves
  double psolved;              // the saturation pressure it gives
  double fvapor;
  int32_t iffail;
  int kcalls;
};

TEST_F(TwoPhaseAids, PureComponentDecisions) {
  const Pure cases[] = {
      {"above Tc", 350.0, 20000.0, 305.32, 4872.0, 0.099, {}, 0, 0.0, 1.0, 0, 1},
      {"above Pc", 300.0, 5000.0, 305.32, 4872.0, 0.099, {}, 0, 0.0, 0.0, 0, 1},
      {"below the solved pressure", 250.0, 1000.0, 305.32, 4872.0, 0.099, {2}, 0, 1300.0, 1.0, 0, 1},
      {"at the solved pressure", 250.0, 1300.0, 305.32, 4872.0, 0.099, {2}, 0, 1300.0, 0.0, 0, 1},
      {"above the solved pressure", 250.0, 1500.0, 305.32, 4872.0, 0.099, {2}, 0, 1300.0, 0.0, 0, 1},
      {"pressure solve fails, temperature solve fails", 250.0, 1000.0, 305.32, 4872.0, 0.099, {2, 1}, 1, 0.0,
       1.0, 1, 0},
      {"estimate 1e-5: only the temperature solve", 20.0, 1000.0, 305.32, 4872.0, 0.099, {1}, 0, 0.0, 0.0, 0, 1},
  };
  for (const Pure& c : cases) {
    SCOPED_TRACE(c.what);
    fltest::Flash f({0.0, 1.0}, c.t, c.p);
    g_const[0] = c.tc;
    g_const[1] = c.pc;
    g_const[2] = c.w;
    g_asked.clear();
    flscript::use(flscript::constant({1.7, 1.7}), [&](int32_t mode, double& t, double& p, int32_t& iffail) {
      if (mode == 2) {
        iffail = c.solved;
        p = c.psolved;
      } else {
        iffail = c.solved;
        t = 300.0;  // the temperature solve of the last case puts T below its solution: liquid
      }
    });
    FLALGOS.spethparm = spethparm;
    FLALGOS.spethpc = spethparm;  // asked with kind 2: the critical pressure
    isoflash::FLSNPC(2, f.a);
    EXPECT_EQ(f.a.iffail, c.iffail);
    if (c.iffail == 0) {
      EXPECT_EQ(f.a.fvapor, c.fvapor);
      EXPECT_EQ(f.a.fliqhc, 1.0 - c.fvapor);
    }
    EXPECT_EQ(static_cast<int>(flscript::KCALLS.size()), c.kcalls);
    ASSERT_EQ(flscript::LCALLS.size(), c.modes.size());
    for (std::size_t i = 0; i < c.modes.size(); ++i) EXPECT_EQ(flscript::LCALLS[i].mode, c.modes[i]);
    // The starting points: the Edmister saturation pressure at T and its
    // inverse, the saturation temperature at P.
    const double psat = c.pc * std::pow(10.0, 7.0 / 3.0 * (1 + c.w) * (1 - c.tc / c.t));
    for (const flscript::LCall& l : flscript::LCALLS) {
      const double tsat = c.tc / (1 + 3 * std::log10(c.pc / c.p) / (7 * (1 + c.w)));
      EXPECT_DOUBLE_EQ(l.mode == 2 ? l.p : l.t, l.mode == 2 ? psat : tsat) << l.mode;
    }
    if (c.kcalls > 0) {
      EXPECT_EQ(f.k[1], 1.7);  // the K-values of the chosen state
      EXPECT_EQ(flscript::KCALLS[0].x[1], 1.0);
    }
  }
}

TEST_F(TwoPhaseAids, PureComponentWithoutItsConstants) {
  // Neither the method set nor the component data (no database) give a
  // critical temperature: no decision, IFFAIL 1, no K-value call.
  fltest::Flash f({0.0, 1.0}, 300.0, 1000.0);
  flscript::use(flscript::constant({1.7, 1.7}));
  // The method set has none either (no database is open here).
  FLALGOS.spethparm = [](std::span<int32_t>, int32_t, double& v) { v = -1.5e35; };
  FLALGOS.spethpc = FLALGOS.spethparm;
  isoflash::FLSNPC(2, f.a);
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_TRUE(flscript::KCALLS.empty());
}

TEST_F(TwoPhaseAids, PureComponentAtTheSaturationPressureOfTheFixedFractionFlash) {
  // The library's fixed-vapour-fraction flash solves K = 1 of the pure
  // component, whose scripted K-value is psat/P with psat = 1300 kPa: the
  // feed is vapour below that pressure and liquid above it.
  g_const[0] = 305.32;
  g_const[1] = 4872.0;
  g_const[2] = 0.099;
  FLALGOS.spethparm = [](std::span<int32_t> rec, int32_t, double& v) { v = g_const[rec[29] - 1]; };
  FLALGOS.spethpc = FLALGOS.spethparm;
  for (const auto& [p, fvapor] : {std::pair{1000.0, 1.0}, std::pair{1299.0, 1.0}, std::pair{1301.0, 0.0}}) {
    SCOPED_TRACE(p);
    fltest::Flash f({1.0, 0.0}, 250.0, p);
    flscript::use([](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
      k[0] = 1300.0 / flscript::KP;
      k[1] = 1e-3;
    });
    isoflash::FLSNPC(1, f.a);
    EXPECT_EQ(f.a.iffail, 0);
    EXPECT_EQ(f.a.fvapor, fvapor);
    EXPECT_NEAR(flscript::KCALLS.size() > 0 ? flscript::KP : 0.0, p, 1e-9 * p);  // the last call: the state chosen
  }
}

TEST_F(TwoPhaseAids, PureComponentAtItsCriticalPointLosesNoNumber) {
  // T equal to Tc and P equal to Pc: the estimates are Pc and Tc, no number is lost.
  g_const[0] = 305.32;
  g_const[1] = 4872.0;
  g_const[2] = 0.099;
  FLALGOS.spethparm = [](std::span<int32_t> rec, int32_t, double& v) { v = g_const[rec[29] - 1]; };
  FLALGOS.spethpc = FLALGOS.spethparm;
  fltest::Flash g({1.0, 0.0}, 305.32, 4872.0);
  flscript::use(flscript::constant({1.7, 1.7}), [](int32_t mode, double& t, double& p, int32_t& iffail) {
    EXPECT_TRUE(std::isfinite(mode == 2 ? p : t));
    EXPECT_DOUBLE_EQ(mode == 2 ? p : t, mode == 2 ? 4872.0 : 305.32);
    iffail = mode == 2 ? 1 : 0;
    t = 305.32;
  });
  isoflash::FLSNPC(1, g.a);
  EXPECT_EQ(g.a.iffail, 0);
  EXPECT_EQ(g.a.fvapor, 0.0);  // T at the solved saturation temperature: liquid
}

}  // namespace
