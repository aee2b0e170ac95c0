// The ideal-restart flash on scripted K-values: convergence, the
// pseudo-critical decision when every K-value is 1, the stall at a bound
// with its one fresh start, the K-value floor of the split, the pass limit
// and a failed evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "flfixture.h"
#include "flscript.h"
#include "isoflash/flalgos.h"

namespace {

using namespace fltest;
using Vec = std::vector<double>;

const Vec kFeed{0.5, 0.5, 0.0, 0.0};

class IdealRestart : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    FLALGOS = isoflash::FlAlgos{};
  }
  void TearDown() override {
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
    FlashTest::TearDown();
  }
  // FLASHP with K-values from the script for each call, IFFAIL 7 on entry.
  static void flash(Flash& f, std::function<Vec(int)> k, int32_t kxopt = 1) {
    flscript::use([k](int call, std::span<const double>, std::span<const double>, std::span<double> out, int32_t&) {
      const Vec v = k(call);
      std::copy(v.begin(), v.end(), out.begin());
    });
    Vec scratch(4 * f.z.size(), 0.0);
    f.a.kxopt = kxopt;
    f.a.iffail = 7;
    f.a.print = 1;
    isoflash::FLASHP(f.a, scratch);
  }
  static std::vector<int32_t> codes() {
    std::vector<int32_t> c;
    for (const flscript::KCall& k : flscript::KCALLS) c.push_back(k.code);
    return c;
  }
};

TEST_F(IdealRestart, ConvergesAndKeepsItsIffail) {
  // K = 2 and 0.5: the split of 0.5, 0.5 is V = 0.5, x = 1/3, 2/3.
  Flash f(kFeed);
  flash(f, [](int) { return Vec{2.0, 0.5, 1.0, 1.0}; });
  EXPECT_EQ(f.a.iffail, 7);
  EXPECT_EQ(codes(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(f.a.kxopt, 2);
  EXPECT_NEAR(f.a.fvapor, 0.5, 1e-12);
  EXPECT_NEAR(f.x[0], 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(f.y[0], 2.0 / 3.0, 1e-12);
  EXPECT_EQ(f.a.ftotlq, f.a.fliqhc);
  EXPECT_EQ(f.a.gflsh, 0.0);
}

TEST_F(IdealRestart, AllKValuesOneDecideByThePseudoCriticalMixture) {
  // C1 and NC5 at 300 K: vapour at 300 kPa, liquid at 8000 kPa; exactly 1 or 0.
  for (double p : {300.0, 8000.0}) {
    Flash f(kFeed, 300.0, p);
    flash(f, [](int c) { return c == 1 ? Vec{2.0, 0.5, 1.0, 1.0} : Vec{1.0, 1.0, 1.0, 1.0}; });
    EXPECT_EQ(f.a.iffail, 7);
    EXPECT_EQ(f.a.fvapor, p < 1000.0 ? 1.0 : 0.0);
    EXPECT_EQ(p < 1000.0 ? f.y : f.x, kFeed);
    EXPECT_EQ(count(lines(), "ALL KVALUES=1  IERR=1"), 1);
  }
}

TEST_F(IdealRestart, StallAtABoundRestartsOnce) {
  // A saved two-phase state with K-values below 1: no evaluation at the
  // start; every split is all liquid. Five in a row start over from fresh
  // K-values (one call with code 0); five more end the flash as all liquid.
  const int32_t h = datamgr::ICMGTD(14, 1);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  datamgr::set_dw(int64_t{h} + 10, 0.5);  // FVAPOR
  for (int i = 0; i < 4; ++i) datamgr::set_dw(int64_t{h} + 11 + i, 0.5);
  auto below = [](int c) { return Vec{0.5 + 0.01 * c, 0.2, 1.0, 1.0}; };
  Flash f(kFeed);
  flash(f, below);
  EXPECT_EQ(f.a.iffail, 7);
  EXPECT_EQ(f.a.fvapor, 0.0);
  EXPECT_EQ(f.x, kFeed);
  const std::vector<int32_t> c = codes();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(std::count(c.begin(), c.end(), 0), 1);
  EXPECT_EQ(c[5], 0);  // the fresh start after five splits at 0
  EXPECT_EQ(count(lines(), "***** STARTING OVER WITH IDEAL KVALUES *****"), 1);
  // A fresh start from the beginning has no second one.
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
  Flash g(kFeed);
  flash(g, below);
  EXPECT_EQ(g.a.fvapor, 0.0);
  EXPECT_EQ(codes(), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
}

TEST_F(IdealRestart, ZeroKValueInTheSplit) {
  // K = 0 is used as 1e-12 in the split: y2/x2 = 1e-12 (x, y normalised
  // apart, but both sum to 1 at the split's root).
  Flash f(kFeed);
  flash(f, [](int) { return Vec{2.0, 0.0, 1.0, 1.0}; });
  EXPECT_EQ(f.a.iffail, 7);
  EXPECT_NEAR(f.y[1] / f.x[1], 1e-12, 1e-18);
}

TEST_F(IdealRestart, FailuresSetIffail) {
  // K-values that never settle: 100 iterations.
  Flash f(kFeed);
  flash(f, [](int c) { return Vec{2.0 + 0.01 * c, 0.5, 1.0, 1.0}; });
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_EQ(flscript::KCALLS.size(), 100u);
  // An evaluation that fails.
  Flash g(kFeed);
  flscript::use([](int c, std::span<const double>, std::span<const double>, std::span<double> k, int32_t& st) {
    k[0] = 2.0;
    k[1] = 0.5;
    if (c == 2) st = 1;
  });
  Vec scratch(16, 0.0);
  g.a.kxopt = 1;
  isoflash::FLASHP(g.a, scratch);
  EXPECT_EQ(g.a.iffail, 1);
}

}  // namespace
