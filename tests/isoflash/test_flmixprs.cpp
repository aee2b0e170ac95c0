// The pseudo-critical phase check: the reduced vapour pressure against the
// Lee-Kesler correlation written out here and the worked values, and the
// check on a mixture of a built database.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "isoflash/flmixprs.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"

namespace {

// Lee and Kesler (1975), AIChE J. 21, 510: ln Pr_sat = f0(Tr) + omega f1(Tr).
double lee_kesler(double tr, double omega) {
  const double f0 = 5.92714 - 6.09648 / tr - 1.28862 * std::log(tr) + 0.169347 * std::pow(tr, 6);
  const double f1 = 15.2518 - 15.6875 / tr - 13.4721 * std::log(tr) + 0.43577 * std::pow(tr, 6);
  return f0 + omega * f1;
}

TEST(Flredpvap, WorkedValues) {
  struct Case {
    double tr, omega, pvr, tol;
  };
  const Case cases[] = {
      {0.5, 0.0, 0.004654, 5e-7},                         // f0 = -5.36997
      {0.5, 0.0, std::exp(lee_kesler(0.5, 0.0)), 1e-15},  //
      {0.7, 0.3, std::exp(lee_kesler(0.7, 0.3)), 1e-15},  // ln Pr = -1 - omega near Tr 0.7
      {1.0, 0.0, std::exp(7e-6), 1e-12},                  // the subcritical form at Tr = 1
      {1.0, 0.4, std::exp(7e-6 + 7e-5 * 0.4), 1e-12},     //
      {2.0, 0.3, 6873.4, 0.05},                           // ln Pvr = 0.5 x 17.67084
      {2.0, 0.3, std::exp(0.5 * (8.16249 + 31.6945 * 0.3)), 1e-9},
      {100.0, 2.0, std::exp(50.0), 0.0},  // capped at ln Pvr = 50
      {0.05, 0.0, 0.0, 0.0},              // ln Pvr below -50
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(isoflash::FLREDPVAP(c.tr, c.omega), c.pvr, c.tol * std::max(1.0, c.pvr)) << c.tr << " " << c.omega;
  }
  EXPECT_LT(lee_kesler(0.05, 0.0), -50.0);
  EXPECT_NEAR(std::exp(lee_kesler(0.7, 0.3)), std::pow(10.0, -1.3), 0.01);  // the acentric factor's definition
}

class Mixprs : public eostest::EosRouteTest {};

TEST_F(Mixprs, MixtureOfTheDatabase) {
  open(eostest::description(eostest::kC2Nc7), "mix");
  const std::vector<double> x{0.6, 0.4};
  const double tpc = 0.6 * 305.32 + 0.4 * 540.2, ppc = 0.6 * 4872.0 + 0.4 * 2740.0, w = 0.6 * 0.099 + 0.4 * 0.35;
  struct Case {
    int32_t option;
    double t, p;
    double result;
  };
  // 300 K, Tr = 0.751: Pvr = 0.0918; 2000 kPa gives Pr = 0.498 (liquid), 200 kPa 0.0498 (vapour).
  const Case cases[] = {{2, 300.0, 2000.0, 1.0}, {2, 300.0, 200.0, 0.0}, {1, 300.0, 2000.0, -5.0}};
  for (const Case& c : cases) {
    double result = -5.0, pr = 0.0, pvr = 0.0;
    isoflash::FLMIXPRS(c.option, 0, 0, 2, 2, x, c.t, c.p, 1.0, 0.0, result, pr, pvr);
    EXPECT_DOUBLE_EQ(pr, c.p / ppc);
    EXPECT_NEAR(pvr, std::exp(lee_kesler(c.t / tpc, w)), 1e-14);
    EXPECT_EQ(result, c.result) << c.p;
  }
  // The free-water component is left out of the averages.
  const int32_t kept = propmethods::THSETHEAD.fwpos;
  propmethods::THSETHEAD.fwpos = 2;
  double result = 0.0, pr = 0.0, pvr = 0.0;
  isoflash::FLMIXPRS(2, 0, 0, 2, 2, x, 250.0, 1000.0, 1.0, 0.0, result, pr, pvr);
  propmethods::THSETHEAD.fwpos = kept;
  EXPECT_DOUBLE_EQ(pr, 1000.0 / 4872.0);
  EXPECT_NEAR(pvr, std::exp(lee_kesler(250.0 / 305.32, 0.099)), 1e-14);
  // Above print level 0 the two trace lines.
  const std::filesystem::path file = dir / "mixprs.txt";
  ASSERT_EQ(platform::open_sequential(72, file.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted,
                                      false),
            0);
  isoflash::FLMIXPRS(2, 0, 72, 2, 2, x, 250.0, 1000.0, 1.0, 0.0, result, pr, pvr);
  isoflash::FLMIXPRS(2, 1, 72, 2, 2, x, 250.0, 1000.0, 1.0, 0.0, result, pr, pvr);
  platform::close_unit(72, true);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(" PHASE CHECKS      TCT=", 0), 0u);
  EXPECT_NE(lines[0].find("   PCT="), std::string::npos);
  EXPECT_EQ(lines[1].rfind(" TR=", 0), 0u);
  EXPECT_NE(lines[1].find("   PR="), std::string::npos);
  EXPECT_NE(lines[1].find("   PRS="), std::string::npos);
}

}  // namespace
