// The stages of the flash with free water on scripted K-values, without a
// database: the three-phase split recovering manufactured fractions, the
// two-phase results' TETA range and region switch, and the water check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamgr/msgargs.h"
#include "isoflash/flalgos.h"
#include "isoflash/flfreew.h"
#include "isoflash/fls3rg.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace {

using Vec = std::vector<double>;
using isoflash::FLALGOS;
using isoflash::TpFlashArgs;

// The K-values every evaluation returns.
Vec g_k;
void scripted(int32_t, int32_t n, std::span<const double>, std::span<const double>, std::span<double> k, double,
              double, double&, double&, int32_t&, int32_t, int32_t, int32_t& flag, int32_t, int32_t& status) {
  for (int32_t i = 0; i < n; ++i) k[static_cast<std::size_t>(i)] = g_k[static_cast<std::size_t>(i)];
  flag = 0;
  status = 0;
}

// Feed vectors and flash arguments for n components, the last one water.
struct Case {
  Vec z, x, y, k, xs, ys, xk, tc, rec{0.0};
  std::vector<int32_t> flags;
  TpFlashArgs a;
  explicit Case(Vec feed) : z(std::move(feed)) {
    const std::size_t n = z.size();
    for (auto* v : {&x, &y, &k, &xs, &ys, &xk}) v->assign(n, 0.0);
    tc.assign(n, 500.0);
    flags.assign(n, 1);
    a.ncomp = a.nflash = static_cast<int32_t>(n);
    a.z = z;
    a.x = x;
    a.y = y;
    a.k = k;
    a.xstor = xs;
    a.ystor = ys;
    a.xkstor = xk;
    a.flags = flags;
    a.vaprec = a.liqrec = rec;
    a.tc = tc;
    a.t = 300.0;
    a.p = 1000.0;
    a.trate = 1.0;
  }
};

class FreeWaterStages : public ::testing::Test {
 protected:
  void SetUp() override {
    simdb::FLASHTOLINIT();
    FLALGOS.kcalc = scripted;
    propmethods::THSETHEAD.fwpos = 3;
    propmethods::THSETHEAD.xwsol = 0.001;
    propmethods::THSETHEAD.kwpure = 0.02;
  }
  void TearDown() override {
    FLALGOS = isoflash::FlAlgos{};
    propmethods::THSETHEAD.fwpos = 0;
    propmethods::THSETHEAD.xwsol = propmethods::THSETHEAD.kwpure = 0.0;
  }
};

// Two hydrocarbons and water. The vapour holds y = (y1, y2, YWD), the
// liquid x = y/K with x(water) = XWD (K(water) = YWD/XWD); y1 follows from
// sum x = 1. The feed is made of the three phases at fractions given.
TEST_F(FreeWaterStages, ThreePhaseSplitRecoversManufacturedFractions) {
  const double ywd = 0.02, xwd = 0.001, k1 = 5.0, k2 = 0.2;
  // y1 + y2 = 1 - YWD and y1/k1 + y2/k2 = 1 - XWD.
  const double y2 = ((1.0 - xwd) - (1.0 - ywd) / k1) / (1.0 / k2 - 1.0 / k1), y1 = 1.0 - ywd - y2;
  struct Fractions {
    double v, l, w;
  };
  for (const Fractions f : {Fractions{0.3, 0.5, 0.2}, Fractions{0.7, 0.05, 0.25}, Fractions{0.1, 0.85, 0.05}}) {
    SCOPED_TRACE(f.v);
    const Vec y{y1, y2, ywd}, x{y1 / k1, y2 / k2, xwd};
    Case c({f.v * y[0] + f.l * x[0], f.v * y[1] + f.l * x[1], f.v * y[2] + f.l * x[2] + f.w});
    g_k = {k1, k2, ywd / xwd};
    c.k = g_k;
    isoflash::FwState s(3);
    s.zc = c.z;
    s.y = {0.4, 0.4, 0.2};
    s.x = {0.3, 0.6, 0.1};
    s.zw = {0.0, 0.0, 1.0};
    s.thetax = 0.4;
    s.thetaz = 0.1;
    int32_t ierr = -1;
    isoflash::FLAS3W(c.a, s, 1, ierr);
    EXPECT_EQ(ierr, 0);
    // The Newton tolerance of the default tolerances, 1e-8.
    EXPECT_NEAR(s.thetay, f.v, 1e-8);
    EXPECT_NEAR(s.thetax, f.l, 1e-8);
    EXPECT_NEAR(s.thetaz, f.w, 1e-8);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.y[i], y[i], 1e-8) << i;
      EXPECT_NEAR(s.x[i], x[i], 1e-8) << i;
    }
  }
}

TEST_F(FreeWaterStages, ThreePhaseSplitRefusesKValuesNearOne) {
  Case c({0.4, 0.4, 0.2});
  g_k = {1.005, 1.005, 1.005};
  isoflash::FwState s(3);
  s.zc = c.z;
  s.y = s.x = {0.4, 0.4, 0.2};
  s.zw = {0.0, 0.0, 1.0};
  int32_t ierr = 0;
  isoflash::FLAS3W(c.a, s, 1, ierr);
  EXPECT_EQ(ierr, 22);
  // A hydrocarbon liquid without a positive fraction ends before any evaluation.
  s.x = {0.0, -1.0, 0.0};
  isoflash::FLAS3W(c.a, s, 1, ierr);
  EXPECT_EQ(ierr, 21);
}

// Region 2 with scripted K = (3, 0.5) and no water in the feed: the
// Rachford-Rice root of z1 = -b (1 + t a)/(a - b) (a = 2, b = -0.5) is t.
TEST_F(FreeWaterStages, TwoPhaseResultsAcceptTetaWithinItsRange) {
  struct Row {
    double teta;
    int32_t path;
    const char* text;
  };
  const Row rows[] = {{-0.19, isoflash::kFwSolved, ""},
                      {0.4, isoflash::kFwSolved, ""},
                      {1.21, isoflash::kFwFailed, "ABOVE 1.20"},
                      {-0.21, isoflash::kFwFailed, "BELOW -0.20"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.teta);
    const double z1 = 0.5 * (1.0 + 2.0 * r.teta) / 2.5;
    Case c({z1, 1.0 - z1, 0.0});
    g_k = {3.0, 0.5, 20.0};
    isoflash::FwState s(3);
    s.zc = c.z;
    s.threshold = 0;  // the failure carries its text
    c.a.fvapor = c.a.fliqhc = 0.5;
    c.y = {0.5, 0.5, 0.0};
    c.x = {0.5, 0.5, 0.0};
    int32_t region = isoflash::kRegionYX, path = 0;
    double teta = 0.0;
    isoflash::FLWTWO(c.a, s, teta, region, path);
    EXPECT_EQ(path, r.path);
    if (path == isoflash::kFwSolved) {
      const double v = std::clamp(r.teta, 0.0, 1.0);
      EXPECT_NEAR(c.a.fvapor, v, 1e-9);
      EXPECT_NEAR(c.a.fliqhc, 1.0 - v, 1e-9);
    } else {
      EXPECT_NE(std::string(datamgr::MSGARGS.line.sv()).find(r.text), std::string::npos);
      // The fractions of entry stand, whatever the print level.
      EXPECT_EQ(c.a.fvapor, 0.5);
      EXPECT_EQ(c.a.fliqhc, 0.5);
    }
  }
}

TEST_F(FreeWaterStages, AHydrocarbonLiquidOfWaterIsReadAsWater) {
  for (const double xw : {0.999999, 0.9999989}) {
    Case c({0.3, 0.3, 0.4});
    g_k = {1e3, 1e3, 0.05};
    isoflash::FwState s(3);
    s.zc = c.z;
    s.xd = {0.0, 1.0 - xw, xw};
    c.y = {0.5, 0.48, 0.02};
    c.x = {0.0, 1.0 - xw, xw};
    int32_t region = isoflash::kRegionYX, path = 0;
    double teta = 0.0;
    isoflash::FLWTWO(c.a, s, teta, region, path);
    EXPECT_EQ(region, xw >= 0.999999 ? isoflash::kRegionYZ : isoflash::kRegionYX) << xw;
  }
}

// No water component in range, or a failed first K-value evaluation: IFFAIL 1.
TEST_F(FreeWaterStages, AFlashWithoutWaterOrKValuesFails) {
  for (const int32_t water : {0, 4, 3}) {
    propmethods::THSETHEAD.fwpos = water;
    Case c({0.4, 0.4, 0.2});
    c.a.fvapor = 0.25;
    FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double>, double,
                       double, double&, double&, int32_t&, int32_t, int32_t, int32_t&, int32_t, int32_t& status) {
      status = 1;
    };
    isoflash::FLS3W1(c.a, 2);
    EXPECT_EQ(c.a.iffail, 1) << water;
    EXPECT_EQ(c.a.fvapor, 0.25) << water;
  }
}

}  // namespace
