// The split evaluations of the liquid-fraction loop: the free-water split
// in its three modes against the balances written out here, and the
// single-precision balance adjustment against a bisected root.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "isoflash/flsplit.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace {

using Vec = std::vector<double>;
using isoflash::FLWATSPLIT;

// The tolerances at their defaults, and the free-water words of a test
// set, given back afterwards.
class Split : public ::testing::Test {
 protected:
  propmethods::ThSetHead kept{};
  simdb::FlashTol tols{};
  void SetUp() override {
    kept = propmethods::THSETHEAD;
    tols = simdb::FLASHTOL;
    simdb::FLASHTOLINIT();
  }
  void TearDown() override {
    propmethods::THSETHEAD = kept;
    simdb::FLASHTOL = tols;
  }
  // Free water at position w, the saturated liquid and vapour holding xwd and ywd.
  static void water(int32_t w, double xwd, double ywd) {
    propmethods::THSETHEAD.fwpos = w;
    propmethods::THSETHEAD.xwsol = xwd;
    propmethods::THSETHEAD.kwpure = ywd;
  }
};

struct Fractions {
  double ftotlq = 0.0, fliqhc = 0.0, fwater = 0.0, fvapor = 0.0, gflsh = -7.0;
};

Fractions split(int32_t ifixlw, const Vec& z, const Vec& k, Fractions f, Vec& x, Vec& y, double zwater) {
  x.assign(z.size(), -1.0);
  y.assign(z.size(), -1.0);
  const auto n = static_cast<int32_t>(z.size());
  FLWATSPLIT(n, n, ifixlw, zwater, f.ftotlq, f.fliqhc, f.fwater, f.fvapor, f.gflsh, z, x, y, k);
  return f;
}

double sum(const Vec& v) {
  double s = 0.0;
  for (double e : v) s += e;
  return s;
}

TEST_F(Split, NoFreeWaterComponent) {
  water(0, 0.0, 0.0);
  const Vec z{0.5, 0.3, 0.2, 0.0}, k{3.0, 0.8, 0.1, 5.0};
  Vec x, y;
  const Fractions f = split(0, z, k, {.fliqhc = 0.4, .fwater = 0.2}, x, y, 0.0);
  EXPECT_EQ(f.fwater, 0.0);
  EXPECT_DOUBLE_EQ(f.ftotlq, 0.4);
  EXPECT_DOUBLE_EQ(f.fvapor, 0.6);
  for (std::size_t i = 0; i < z.size(); ++i) {
    EXPECT_DOUBLE_EQ(x[i], z[i] / (0.6 * k[i] + 0.4));
    EXPECT_DOUBLE_EQ(y[i], k[i] * x[i]);
  }
  EXPECT_DOUBLE_EQ(f.gflsh, sum(y) - sum(x));
  EXPECT_EQ(x[3], 0.0);
  // Too much liquid gives a positive residual, too little a negative one.
  EXPECT_GT(split(0, z, k, {.fliqhc = 0.95}, x, y, 0.0).gflsh, 0.0);
  EXPECT_LT(split(0, z, k, {.fliqhc = 0.05}, x, y, 0.0).gflsh, 0.0);
}

// Water (component 3) at saturation: K_w = YWD/XWD, so that the dissolved
// water puts XWD into the liquid and YWD into the vapour.
TEST_F(Split, FreeWaterBalances) {
  const double xwd = 0.002, ywd = 0.03, kw = ywd / xwd;
  water(3, xwd, ywd);
  const Vec k{4.0, 0.3, kw, 0.05};
  struct Case {
    const char* what;
    int32_t ifixlw;
    double zw, fliqhc;
    double fwater, ftotlq, fvapor, fliq;  // expected; fliq the hydrocarbon liquid after the split
  };
  const double fw = (0.3 - ywd * 0.6 - xwd * 0.4) / (1.0 - ywd);
  // FLIQHC 1: the total liquid is held at 1 and the water share set from XWD.
  const double fwfull = (0.3 - xwd) / (1.0 - xwd);
  const Case cases[] = {
      {"free water", 0, 0.3, 0.4, fw, 0.4 + fw, 0.6 - fw, 0.4},
      // 0.002 / (0.6 x 15 + 0.4) = 2.1e-4 is below XWD: the water all dissolves.
      {"dissolved", 0, 0.002, 0.4, 0.0, 0.4, 0.6, 0.4},
      {"liquid held, ifixlw 0", 0, 0.3, 1.0, fwfull, 1.0, 0.0, 1.0 - fwfull},
      {"liquid held, ifixlw 1", 1, 0.3, 0.9, 0.1, 1.0, 0.0, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec z{0.5 * (1 - c.zw), 0.3 * (1 - c.zw), c.zw, 0.2 * (1 - c.zw)};
    Vec x, y;
    const Fractions f = split(c.ifixlw, z, k, {.fliqhc = c.fliqhc}, x, y, c.zw);
    EXPECT_NEAR(f.fwater, c.fwater, 1e-15);
    EXPECT_NEAR(f.ftotlq, c.ftotlq, 1e-15);
    EXPECT_NEAR(f.fvapor, c.fvapor, 1e-15);
    EXPECT_NEAR(f.fliqhc, c.fliq, 1e-15);
    // The dissolved water, max(0, z_w - FWATER), is split with K_w.
    const double zd = std::max(0.0, c.zw - f.fwater);
    EXPECT_NEAR(x[2], zd / std::max(kw * f.fvapor + f.fliqhc, 1e-10), 1e-15);
    EXPECT_NEAR(y[2], kw * x[2], 1e-15);
    if (f.fwater > 0.0 && c.ifixlw == 0 && f.fvapor > 0.0) {
      // The water balance z_w = FWATER + YWD FVAPOR + XWD FLIQHC, and the
      // phases hold their saturation water.
      EXPECT_NEAR(c.zw, f.fwater + ywd * f.fvapor + xwd * f.fliqhc, 1e-15);
      EXPECT_NEAR(x[2], xwd, 1e-15);
      EXPECT_NEAR(y[2], ywd, 1e-15);
    }
    EXPECT_NEAR(f.gflsh, sum(y) - sum(x), 1e-15);
  }
}

TEST_F(Split, AllWaterAndHeldTotalLiquid) {
  water(2, 1.0, 0.5);
  const Vec z{0.0, 1.0};
  Vec x, y;
  // An all-water feed under a saturated liquid of pure water: free water
  // when K_w <= 1, and then the residual (K_w - 1) z_w/FWATER.
  Fractions f = split(0, z, {2.0, 0.5}, {.fliqhc = 0.3}, x, y, 1.0);
  EXPECT_EQ(f.fwater, 1.0);
  EXPECT_EQ(f.ftotlq, 1.0);
  EXPECT_EQ(f.fliqhc, 0.0);
  EXPECT_EQ(f.fvapor, 0.0);
  EXPECT_DOUBLE_EQ(f.gflsh, -0.5);
  f = split(0, z, {2.0, 1.5}, {.fliqhc = 0.3}, x, y, 1.0);
  EXPECT_EQ(f.fwater, 0.0);
  EXPECT_DOUBLE_EQ(f.fvapor, 0.7);

  // ifixlw 2: FTOTLQ and FVAPOR given; FLIQHC what is left beside the water.
  const double xwd = 0.002, ywd = 0.03;
  water(3, xwd, ywd);
  const Vec k{4.0, 0.3, ywd / xwd, 0.05};
  const Vec zz{0.35, 0.21, 0.3, 0.14};
  f = split(2, zz, k, {.ftotlq = 0.5, .fvapor = 0.5}, x, y, 0.3);
  const double fw = (0.3 - (ywd * 0.5 + xwd * 0.5)) / (1.0 - xwd);
  EXPECT_DOUBLE_EQ(f.fwater, fw);
  EXPECT_DOUBLE_EQ(f.fliqhc, 0.5 - fw);
  EXPECT_DOUBLE_EQ(f.gflsh, sum(y) - sum(x));
  // A present free water with no hydrocarbon liquid is kept, and the
  // residual is the liquid beside it.
  f = split(2, zz, k, {.ftotlq = 0.5, .fliqhc = 0.0, .fwater = 0.2, .fvapor = 0.5}, x, y, 0.3);
  EXPECT_EQ(f.fwater, 0.2);
  EXPECT_DOUBLE_EQ(f.fliqhc, 0.3);
  EXPECT_DOUBLE_EQ(f.gflsh, 0.3);
  // Free water above the total liquid is cut to it; the residual is the
  // total liquid less the free water before the cut.
  f = split(2, zz, k, {.ftotlq = 0.1, .fvapor = 0.9}, x, y, 0.3);
  EXPECT_DOUBLE_EQ(f.fwater, 0.1);
  EXPECT_DOUBLE_EQ(f.gflsh, 0.1 - (0.3 - (ywd * 0.9 + xwd * 0.1)) / (1.0 - xwd));
  EXPECT_NEAR(f.fliqhc, 0.0, 1e-16);
}

TEST_F(Split, ResidualHeldWithinLimits) {
  water(0, 0.0, 0.0);
  simdb::flashtol(13) = 1e40;
  Vec x, y;
  const Fractions f = split(1, {0.5, 0.5}, {1e35, 1e35}, {.fliqhc = 1.0}, x, y, 0.0);
  EXPECT_EQ(f.gflsh, 1e30);
  // The default upper limit 1e10 of the K-values.
  simdb::FLASHTOLINIT();
  split(0, {0.5, 0.5}, {1e12, 0.1}, {.fliqhc = 0.5}, x, y, 0.0);
  EXPECT_DOUBLE_EQ(y[0], 1e10 * x[0]);
}

// ---- DRICE.

double rounded(double v) { return static_cast<double>(static_cast<float>(v)); }

struct Drice {
  Vec x, y;
  double l;
};
Drice drice(double start, const Vec& k, const Vec& z, double gtol, int32_t print = 0, int32_t unit = 0) {
  Drice d{Vec(z.size(), 0.0), Vec(z.size(), 0.0), 0.0};
  isoflash::DRICE(start, k, z, d.x, d.y, gtol, static_cast<int32_t>(z.size()), print, unit);
  d.l = isoflash::SLFRAC;
  return d;
}

TEST(Drice, EdgeCases) {
  // All K 1: x = y = z at once, the fraction unchanged.
  const Vec z{0.1, 0.2, 0.3, 0.4};
  Drice d = drice(0.3, {1.0, 1.0, 1.0, 1.0}, z, 1e-12);
  EXPECT_EQ(d.l, 0.3);
  for (std::size_t i = 0; i < z.size(); ++i) {
    EXPECT_EQ(d.x[i], rounded(z[i]));
    EXPECT_EQ(d.y[i], rounded(z[i]));
  }
  // A start outside 0..1 is evaluated as it is; a K-value of 1e12 counts as 1e10.
  d = drice(1.5, {1e12, 0.5}, {0.5, 0.5}, 1e30);
  EXPECT_EQ(d.l, 1.5);
  EXPECT_EQ(d.x[0], 0.0);  // its denominator (1 - L) K + L is negative
  EXPECT_EQ(d.x[1], rounded(0.5 / (-0.5 * 0.5 + 1.5)));
  d = drice(0.5, {1e12, 0.5}, {0.5, 0.5}, 1e30);
  const double x1 = 0.5 / (0.5 * 1e10 + 0.5);
  EXPECT_EQ(d.x[0], rounded(x1));
  EXPECT_EQ(d.y[0], rounded(x1 * 1e10));
  // The first correction brings a start outside 0..1 back into it: K = (2, 0.5)
  // on an even feed has its root at L = 0.5.
  for (double start : {-3.0, 1.5}) {
    d = drice(start, {2.0, 0.5}, {0.5, 0.5}, 1e-12);
    EXPECT_NEAR(d.l, 0.5, 1e-12) << start;
  }
  // A zero derivative (K 1 for every present component) ends the steps.
  d = drice(0.7, {1.0, 3.0}, {1.0, 0.0}, -1.0);
  EXPECT_EQ(d.l, 0.7);
}

// The balance of the single-precision compositions closes within the
// tolerance, at the liquid fraction of the Rachford-Rice root.
TEST(Drice, BalanceOfTheRoundedCompositions) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int c = 0; c < 50; ++c) {
    const std::size_t n = 3 + static_cast<std::size_t>(c % 8);
    Vec z(n), k(n);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      z[i] = unit(gen);
      s += z[i];
      k[i] = std::exp(6.0 * unit(gen) - 3.0);
    }
    for (double& zi : z) zi /= s;
    // The written-out residual sum y - sum x in L, falling in L; skip single phases.
    auto g = [&](double l) {
      double r = 0.0;
      for (std::size_t i = 0; i < n; ++i) r += (k[i] - 1.0) * z[i] / ((1.0 - l) * k[i] + l);
      return r;
    };
    if (!(g(0.0) < 0.0 && g(1.0) > 0.0)) continue;
    double lo = 0.0, hi = 1.0;
    for (int it = 0; it < 100; ++it) (g(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
    const double gtol = 1e-6;
    const Drice d = drice(unit(gen), k, z, gtol);
    SCOPED_TRACE("case " + std::to_string(c));
    EXPECT_NEAR(d.l, 0.5 * (lo + hi), 1e-5);
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(d.x[i], rounded(d.x[i]));
      EXPECT_EQ(d.y[i], rounded(d.y[i]));
      sx += d.x[i];
      sy += d.y[i];
      EXPECT_LT(std::fabs(z[i] - d.l * d.x[i] - (1.0 - d.l) * d.y[i]) / z[i], 1e-6);
    }
    // The sums as stored: the tolerance plus the rounding of n values.
    EXPECT_LT(std::fabs(sy - sx), gtol + 1e-7 * static_cast<double>(n));
  }
}

TEST(Drice, TraceAbovePrintLevelThree) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("drice" + std::to_string(::getpid()) + ".txt");
  ASSERT_EQ(platform::open_sequential(71, file.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted,
                                      false),
            0);
  drice(0.2, {2.0, 0.5}, {0.5, 0.5}, 1e-9, 3, 71);
  drice(0.2, {2.0, 0.5}, {0.5, 0.5}, 1e-9, 4, 71);
  platform::close_unit(71, true);
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  for (const char* label : {"ENTERING DRICE WITH SLFRAC =", "GTOL =", " ITERATION ", "DLFRAC =", "DXI =", "DYI =",
                            "DXSUM =", "DYSUM =", " ADJUSTED SINGLE PREC X AND Y AS FOLLOWS",
                            " COMP   FEED       KVALUE       XLIQ      VAPOR", " MAX DOUBLE REL ERR = ",
                            " MAX SINGLE REL BAL = ", " FOR COMP "}) {
    EXPECT_NE(all.find(label), std::string::npos) << label;
  }
  // One entry line: print level 3 writes nothing.
  EXPECT_EQ(all.find("ENTERING DRICE"), all.rfind("ENTERING DRICE"));
}

}  // namespace
