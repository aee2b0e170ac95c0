// The general search of the fixed-fraction flash: FLASHR with its search
// forced, over an isothermal flash whose algorithm is scripted (K-values
// of T alone, ln K = ln c_i + alpha - beta/T), for the dew point of an
// equimolar binary at 1000 kPa: the residual at vapour fraction 1 is
// 1 - sum z/K, written out in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../isoflash/rrroot.h"
#include "flashdrv/flashr.h"
#include "isoflash/flalgos.h"
#include "isoflash/flclose.h"
#include "isoflash/flhist.h"
#include "kvalfug/kwork.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/runswitches.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

// The script: K_i = c_i e^(alpha - beta/T), times `jump` above tjump.
struct Script {
  double c[2] = {4.0, 1.0}, alpha = 0.0, beta = 1000.0, tjump = 1e30, jump = 1.0;
  double ttrivial = 1e30;  // above it the flash finds one phase twice (equal roots, K near 1)
  double tfail = 1e30;     // above it the search's flashes fail
  // The plain flashes (nothing held, as the checks beside a point make
  // them): all vapour, or two phases between twolo and twohi whatever the
  // K-values, or (split) the Rachford-Rice split of the K-values.
  double twolo = 0.0, twohi = 0.0;
  bool split = false;
  std::vector<double> temps;  // T of every flash of the search
  double k(int i, double t) const { return c[i] * std::exp(alpha - beta / t) * (t > tjump ? jump : 1.0); }
  double residual(double t) const { return 1.0 - 0.5 / k(0, t) - 0.5 / k(1, t); }
};
Script g_s;

void scripted(isoflash::TpFlashArgs& a) {
  // The search's flashes iterate on T; the flash that confirms the
  // accepted point (at it, nothing iterated) is not one of them.
  if (a.itpfix != 0) g_s.temps.push_back(a.t);
  const bool trivial = a.t > g_s.ttrivial;
  for (int i = 0; i < 2; ++i) a.k[static_cast<std::size_t>(i)] = trivial ? 1.0 + 1e-4 * (1 - 2 * i) : g_s.k(i, a.t);
  a.vaprec[0] = trivial ? 0.5 : 0.9;
  a.liqrec[0] = trivial ? 0.5 : 0.1;
  a.fvapor = 1.0;
  if (a.itpfix == 0) {
    // Two phases: the Rachford-Rice root of the equimolar feed
    // (rrroot.h), or an even split in the window.
    const double k0 = a.k[0], k1 = a.k[1];
    const bool splits = g_s.split && 0.5 * (k0 + k1) > 1.0 && 0.5 * (1.0 / k0 + 1.0 / k1) > 1.0;
    if (splits) a.fvapor = rrtest::vapour({0.5, 0.5}, {k0, k1});
    if (a.t >= g_s.twolo && a.t <= g_s.twohi) a.fvapor = 0.5;
    for (std::size_t i = 0; i < 2 && a.fvapor < 1.0; ++i) {
      a.x[i] = 0.5 / (1.0 + a.fvapor * (a.k[i] - 1.0));
      a.y[i] = a.k[i] * a.x[i];
    }
  }
  a.fliqhc = a.ftotlq = 1.0 - a.fvapor;
  a.fwater = 0.0;
  a.iffail = a.itpfix != 0 && a.t > g_s.tfail ? 1 : 0;
  isoflash::FLPRESSTEP(a);  // the step table entry as the library's flashes leave it
}

class Search : public UflshTest {
 protected:
  void SetUp() override {
    open(eostest::kC2Nc7);
    g_s = Script{};
    simdb::runswitch(flashdrv::kForceSearchWord) = 1;
  }
  void TearDown() override {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    simdb::runswitch(flashdrv::kForceSearchWord) = 0;
    simdb::runswitch(kAlgorithmWord) = 0;
    UflshTest::TearDown();
  }
  // The isothermal flash's route: the general flash (option 0), or the
  // two-phase flash first (option 2), which leaves JFLNEW at 1.
  static constexpr int kAlgorithmWord = 41, kFlashPrintWord = 2;
  void route(int option) {
    simdb::runswitch(kAlgorithmWord) = option;
    isoflash::FLALGOS.flasht = scripted;
    isoflash::FLALGOS.flashn = [](isoflash::TpFlashArgs& a, int32_t) { scripted(a); };
    // The K-value routine of the script, with which the search confirms
    // the point it accepts.
    isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                                 std::span<double> k, double t, double, double&, double&, int32_t&, int32_t, int32_t,
                                 int32_t&, int32_t, int32_t& status) {
      for (int i = 0; i < 2; ++i) k[static_cast<std::size_t>(i)] = g_s.k(i, t);
      status = 0;
    };
  }
  // The dew-point search from t0.
  // With estimate the start is left to the Wilson estimate.
  flashdrv::FlashRArgs run(double t0, int32_t ieos = 0, int32_t print = 0, int32_t unit = 0, bool estimate = false) {
    proto.ncomp = proto.nflash = 2;
    proto.flags = flags;
    proto.trate = 1.0;
    proto.xstor = xs;
    proto.ystor = ys;
    proto.xkstor = xk;
    proto.vaprec = vr;
    proto.liqrec = lr;
    proto.tc = tc;
    flashdrv::FlashRArgs r;
    r.ncl = r.ncv = 2;
    r.ieos = ieos;
    r.print = print;
    r.unit = unit;
    r.itpfix = 1;
    r.ifixlw = 2;
    r.specopt = 104;
    r.z = z;
    r.x = x;
    r.y = y;
    r.k = k;
    r.t = t0;
    r.p = 1000.0;
    r.tstart = estimate ? 0.0 : t0;
    r.fvapor = 1.0;
    r.tc = tc;
    r.flash = &proto;
    flashdrv::FLASHR(r);
    return r;
  }
  std::vector<double> z{0.5, 0.5}, x = std::vector<double>(2), y = x, k = std::vector<double>(2, 1.0), xs = x,
                                    ys = x, xk = x, vr{1.0}, lr{0.0}, tc{305.32, 540.2};
  std::vector<int32_t> flags{1, 1};
  isoflash::TpFlashArgs proto;
};

// The dew point of the script by bisection.
double dewpoint(const Script& s) {
  double lo = 10.0, hi = 3000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (s.residual(mid) < 0.0 ? lo : hi) = mid;
  }
  return lo;
}

TEST_F(Search, FindsTheDewPoint) {
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;  // the root at 320 K
  const flashdrv::FlashRArgs r = run(280.0);
  EXPECT_EQ(r.iffail, 0);
  EXPECT_NEAR(r.t, dewpoint(g_s), 1e-3);
  EXPECT_NEAR(dewpoint(g_s), 320.0, 1e-9);
  EXPECT_LE(std::fabs(g_s.residual(r.t)), 1e-5);  // GTOL
}

// The search traces at the level of its fixed-fraction flash: the run's
// flash print word when positive, else the caller's level; at 0 nothing.
// Either way the lines are the same.
TEST_F(Search, TraceFollowsTheFlashPrintWord) {
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  const std::string path = (dir / "flrtrace.txt").string();
  const auto trace = [&](int32_t word, int32_t print) {
    simdb::runswitch(kFlashPrintWord) = word;
    std::filesystem::remove(path);
    platform::open_sequential(77, path, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    const flashdrv::FlashRArgs r = run(280.0, 0, print, 77);
    platform::close_unit(77, true);
    simdb::runswitch(kFlashPrintWord) = 0;
    EXPECT_EQ(r.iffail, 0);
    std::ifstream in(path);
    std::vector<std::string> lines;
    int search = 0;
    for (std::string l; std::getline(in, l);) {
      lines.push_back(l);
      search += l.find(" FLASHR AT FLASTP") != std::string::npos ? 1 : 0;
    }
    return std::make_pair(lines, search);
  };
  const auto [byword, searchword] = trace(1, 0);
  EXPECT_GE(searchword, 2);  // a line per isothermal flash of the search
  const auto [byarg, searcharg] = trace(0, 1);
  EXPECT_EQ(byarg, byword);
  EXPECT_TRUE(trace(0, 0).first.empty());
}

// Above timing level 1 the call's number goes with its T and P at entry
// (with FLIQHC), after the start estimate and at the exit; the leaving
// lines give the search's trial count, the liquid fraction of its last
// isothermal flash and its last step over the variable.
TEST_F(Search, TimingAndLeavingLines) {
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  const std::string path = (dir / "flrtiming.txt").string();
  const auto trace = [&](int32_t timing, int32_t print) {
    simdb::runswitch(simdb::kTimingLevelWord) = timing;
    std::filesystem::remove(path);
    platform::open_sequential(77, path, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    const flashdrv::FlashRArgs r = run(280.0, 0, print, 77, true);
    platform::close_unit(77, true);
    simdb::runswitch(simdb::kTimingLevelWord) = 0;
    EXPECT_EQ(r.iffail, 0);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return std::make_pair(r, lines);
  };
  // The text after label in the last line that starts with it ("" when
  // none; the search's own step lines start as the leaving line does).
  const auto after = [](const std::vector<std::string>& lines, const std::string& label) {
    for (auto l = lines.rbegin(); l != lines.rend(); ++l)
      if (l->rfind(label, 0) == 0) return l->substr(label.size());
    return std::string();
  };
  const auto [r, lines] = trace(2, 1);
  const std::string enter = after(lines, "  ENTER FLASHR- NNFLSR");
  const std::string calls = enter.substr(0, enter.find(' '));
  ASSERT_FALSE(calls.empty());
  EXPECT_GE(std::stoi(calls), 1);
  EXPECT_EQ(enter, calls + " T280 P1000 FLHC0");
  EXPECT_EQ(after(lines, "   IEG  FLASHR- NNFLSR").rfind(calls + " T", 0), 0u);
  EXPECT_EQ(after(lines, "  LEAVE FLASHR- NNFLSR").rfind(calls + "  FLSHTS=", 0), 0u);
  std::istringstream leaving(after(lines, " FLASHR ITRIAL"));
  int itrial = 0;
  leaving >> itrial;
  EXPECT_GE(itrial, 1);
  const std::string rest = leaving.str();
  ASSERT_NE(rest.find(" TLIQHC"), std::string::npos);
  EXPECT_EQ(std::stod(rest.substr(rest.find(" TLIQHC") + 7)), 0.0);  // the dew point's last flash: all vapour
  const std::string ratio = after(lines, " LEAVING FLASHR  DVAR/VAR");
  ASSERT_FALSE(ratio.empty());
  EXPECT_LT(std::fabs(std::stod(ratio)), 0.1);
  EXPECT_NE(ratio.find(" T" + isoflash::flnum(r.t) + " P1000"), std::string::npos);
  // Timing level 1 counts the calls and writes none of their lines.
  for (const std::string& l : trace(1, 1).second) EXPECT_EQ(l.find("FLASHR- NNFLSR"), std::string::npos) << l;
}

TEST_F(Search, StrictSwitchAsksForASmallerResidualOrLastStep) {
  // The root at 320 K; at t0 the residual is 5e-6, within GTOL (1e-5) but
  // not within GTOL / 10: 1 - 0.625 / k(t0) = 5e-6 with k = 0.625
  // e^(1000/320 - 1000/T) gives 1000 / t0 = 1000 / 320 + ln(1 - 5e-6).
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  const double t0 = 1000.0 / (1000.0 / 320.0 + std::log(1.0 - 5e-6));
  ASSERT_NEAR(g_s.residual(t0), 5e-6, 1e-12);
  struct Restore {
    ~Restore() { simdb::runswitch(flashdrv::kStrictSearchWord) = 0; }
  } restore;
  // Without the switch the first point is accepted.
  flashdrv::FlashRArgs r = run(t0);
  EXPECT_EQ(r.iffail, 0);
  EXPECT_EQ(g_s.temps.size(), 1u);
  EXPECT_EQ(r.t, t0);
  // With it the search steps on and stops after a step below 1e-5 T.
  simdb::runswitch(flashdrv::kStrictSearchWord) = 1;
  g_s.temps.clear();
  r = run(t0);
  EXPECT_EQ(r.iffail, 0);
  ASSERT_GE(g_s.temps.size(), 2u);
  const std::size_t n = g_s.temps.size();
  EXPECT_LE(std::fabs(g_s.temps[n - 1] - g_s.temps[n - 2]), 1e-5 * r.t);
  EXPECT_LE(std::fabs(g_s.residual(r.t)), 1e-5);
  EXPECT_LT(std::fabs(r.t - 320.0), t0 - 320.0);
}

TEST_F(Search, FeedInTheRunsSearchRangeTakesTheGeneralSearch) {
  // The search is not forced; the fast route (on the script's K-values
  // with their dK/dT) never calls the isothermal flash, the general search
  // does.
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k,
                               double t, double, double&, double&, int32_t&, int32_t, int32_t, int32_t&, int32_t,
                               int32_t& status) {
    const propmethods::RealVec dt = kvalfug::kwork(kvalfug::kDkDtVec);
    for (int i = 0; i < 2; ++i) {
      k[static_cast<std::size_t>(i)] = g_s.k(i, t);
      dt.set(static_cast<std::size_t>(i), g_s.k(i, t) * g_s.beta / (t * t));
    }
    status = 0;
  };
  simdb::runswitch(flashdrv::kForceSearchWord) = 0;
  struct Restore {
    ~Restore() { simdb::runswitch(flashdrv::kSearchRangeWord) = 0; }
  } restore;
  struct Case {
    int32_t range;  // first x 10000 + last
    std::vector<double> z;
    bool search;
  };
  const Case cases[] = {{0, {0.5, 0.5}, false},
                        {20002, {0.5, 0.5}, true},
                        {10002, {0.5, 0.5}, true},
                        {20003, {0.5, 0.5}, false},   // ends beyond the flash's components
                        {10001, {0.0, 1.0}, false}};  // no feed in the range
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    simdb::runswitch(flashdrv::kSearchRangeWord) = c.range;
    z = c.z;
    g_s.temps.clear();
    run(300.0);
    EXPECT_EQ(!g_s.temps.empty(), c.search);
  }
}

TEST_F(Search, FirstStepNearTheRootIsAQuarterOfTheLargestStep) {
  // |GFLSH| = 0.03 at the start: the first step is 30 K / 4, towards the
  // root (residual negative below the dew point: T rises).
  route(0);
  g_s.alpha = std::log(0.625 / 1.03) + 1000.0 / 300.0;
  ASSERT_NEAR(g_s.residual(300.0), -0.03, 1e-12);
  run(300.0);
  ASSERT_GE(g_s.temps.size(), 2u);
  EXPECT_EQ(g_s.temps[0], 300.0);
  EXPECT_DOUBLE_EQ(g_s.temps[1], 307.5);
}

TEST_F(Search, TheEquilibriumCheckLeavesWhatTheCallerReadsAsTheAcceptedPointLeftIt) {
  // An equation-of-state point is confirmed by K-value calls after the
  // search; whatever they write into the K work vectors and the free-water
  // cells (here marks) is put back: the caller reads the accepted point's values.
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  static int checks = 0;
  checks = 0;
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                               std::span<double> k, double t, double, double&, double&, int32_t&, int32_t, int32_t,
                               int32_t&, int32_t, int32_t& status) {
    for (int i = 0; i < 2; ++i) k[static_cast<std::size_t>(i)] = g_s.k(i, t);
    kvalfug::kwork(kvalfug::kDkDtVec).set(0, -1.0);
    kvalfug::kwork(kvalfug::kLnPhiL).set(1, -1.0);
    propmethods::THSETHEAD.xwsol = propmethods::THSETHEAD.kwpure = -1.0;
    ++checks;
    status = 0;
  };
  kvalfug::kwork(kvalfug::kDkDtVec).set(0, 0.25);
  kvalfug::kwork(kvalfug::kLnPhiL).set(1, 0.5);
  propmethods::THSETHEAD.xwsol = 0.75;
  propmethods::THSETHEAD.kwpure = 2.0;
  const flashdrv::FlashRArgs r = run(300.0, 1);
  EXPECT_EQ(r.iffail, 0);
  EXPECT_NEAR(r.t, 320.0, 1e-3);
  EXPECT_GT(checks, 0);  // the check ran
  EXPECT_EQ(kvalfug::kwork(kvalfug::kDkDtVec).get(0), 0.25);
  EXPECT_EQ(kvalfug::kwork(kvalfug::kLnPhiL).get(1), 0.5);
  EXPECT_EQ(propmethods::THSETHEAD.xwsol, 0.75);
  EXPECT_EQ(propmethods::THSETHEAD.kwpure, 2.0);
}

TEST_F(Search, AnAcceptedPointIsRejectedWhenItsKValuesWouldStillMoveFar) {
  // The script's flash solves the dew point at 320 K; the K-value routine
  // that confirms it answers `factor` times the flash's K-values, so that
  // substitution moves ln K by ln factor once. The spread of ln K of the
  // binary is ln 4: the search takes the point while ln factor / ln 4 is
  // within 0.2, and a rejected point fails the search (status 1: no caller
  // takes it). A point the search takes still needs its phases' fugacities
  // equal within 1e-4 in ln f at the end: ln 1.2 off, with no temperature
  // derivative from this K-value routine to polish it by, fails there.
  // A feed of one component has no spread and is not checked.
  struct Case {
    double factor;
    bool pure;
    int32_t status;
  };
  static double factor = 1.0;
  for (const Case c : {Case{1.0, false, 0}, Case{1.2, false, 1}, Case{2.0, false, 1}, Case{1.0 + 1e-9, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.factor) + (c.pure ? " pure" : " binary"));
    g_s = Script{};
    route(0);
    factor = c.factor;
    isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>,
                                 std::span<double> k, double t, double, double&, double&, int32_t&, int32_t, int32_t,
                                 int32_t&, int32_t, int32_t& status) {
      for (int i = 0; i < 2; ++i) k[static_cast<std::size_t>(i)] = factor * g_s.k(i, t);
      status = 0;
    };
    // The root at 320 K: sum z/K = 1 (for the pure feed K of its component 1).
    g_s.alpha = (c.pure ? std::log(0.25) : std::log(0.625)) + 1000.0 / 320.0;
    z = c.pure ? std::vector<double>{1.0, 0.0} : std::vector<double>{0.5, 0.5};
    const flashdrv::FlashRArgs r = run(300.0, 1);
    EXPECT_EQ(r.iffail, c.status);
    if (c.status == 0) {
      EXPECT_NEAR(r.t, 320.0, 1e-3);
    }
  }
}

TEST_F(Search, ResidualThatNeverChangesSignFails) {
  route(0);
  g_s.c[0] = g_s.c[1] = 1e6;  // all vapour at every T: the residual stays near 1
  g_s.beta = 0.0;
  const flashdrv::FlashRArgs r = run(300.0);
  EXPECT_EQ(r.iffail, 1);
}

TEST_F(Search, BracketClosedAwayFromTheRootIsNotASolution) {
  // The K-values jump by 6 at 330 K: the residual changes sign there
  // without a root (-0.09 below, +0.85 above). With either route of the
  // isothermal flash the search ends at the jump with status 3, never 0.
  for (int option : {0, 2}) {
    SCOPED_TRACE(option);
    g_s = Script{};
    route(option);
    g_s.alpha = std::log(0.625) + 1000.0 / 340.0;
    g_s.tjump = 330.0;
    g_s.jump = 6.0;
    ASSERT_LT(g_s.residual(329.999), -0.05);
    ASSERT_GT(g_s.residual(330.001), 0.5);
    const flashdrv::FlashRArgs r = run(300.0);
    EXPECT_EQ(r.iffail, 3);
    EXPECT_NEAR(r.t, 330.0, 2.0);
  }
}

TEST_F(Search, TrivialPointsAreSteppedPastNeverUsed) {
  // Above 350 K the flash finds one phase twice (the phase records equal,
  // K within 20 of each other), where the residual is 0 at any T: from
  // 380 K the equation-of-state search steps down past them to the dew
  // point at 320 K instead of taking the first point as solved.
  route(0);
  g_s.alpha = std::log(0.625) + 1000.0 / 320.0;
  g_s.ttrivial = 350.0;
  const flashdrv::FlashRArgs r = run(380.0, 1);
  EXPECT_EQ(r.iffail, 0);
  EXPECT_NEAR(r.t, 320.0, 1e-3);
  ASSERT_GE(g_s.temps.size(), 2u);
  EXPECT_LT(g_s.temps[1], 380.0);  // the first step goes down
}

// A dew point whose search fails (its flashes fail above 350 K; the
// start is 360 K) is looked for once more beside the phase boundary the
// plain flashes find nearest the start, and stands only within ten widths
// of that boundary's bracket. Where the plain flashes split the feed on
// the script's K-values, their boundary is the dew point (320 K): found
// there. Where they see two phases only between 345 and 346 K, the search
// from beside that boundary still ends on the script's dew point, 26 K
// away, where the plain flashes find one phase on both sides: that is no
// phase boundary, and the request fails with one line.
TEST_F(Search, PointAwayFromThePhaseBoundaryOfThePlainFlashesFails) {
  struct Row {
    const char* what;
    bool split;
    double twolo, twohi;
    int32_t iffail;
  };
  const Row rows[] = {{"split on the K-values", true, 0.0, 0.0, 0}, {"two phases at 345 to 346 K", false, 345.0, 346.0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_s = Script{};
    route(0);
    g_s.alpha = std::log(0.625) + 1000.0 / 320.0;  // the root at 320 K
    g_s.tfail = 350.0;
    g_s.split = row.split;
    g_s.twolo = row.twolo;
    g_s.twohi = row.twohi;
    const std::string path = (dir / "flrboundary.txt").string();
    std::filesystem::remove(path);
    platform::open_sequential(77, path, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    const flashdrv::FlashRArgs r = run(360.0, 0, 1, 77);
    platform::close_unit(77, true);
    std::ifstream in(path);
    int bracketed = 0, away = 0;
    for (std::string l; std::getline(in, l);) {
      bracketed += l.find(" FLASHR - PHASE BOUNDARY FROM T=") != std::string::npos;
      away += l.find(" AWAY FROM THE PHASE BOUNDARY AT") != std::string::npos;
    }
    EXPECT_EQ(bracketed, 1);
    EXPECT_EQ(r.iffail, row.iffail);
    EXPECT_EQ(away > 0, row.iffail != 0);
    if (row.iffail == 0) {
      EXPECT_NEAR(r.t, dewpoint(g_s), 1e-3);
    }
  }
}

}  // namespace
