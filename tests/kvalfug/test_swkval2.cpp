// Correlation sour-water K-values: partial pressures over dilute solutions
// against published Henry's-law constants, water against its published
// vapour pressure, the applicability gates, the 273.15 K floor, absent
// slots and the temperature differences.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dbbuild/sourwater.h"
#include "kvalfug/swkval2.h"
#include "simdb/flashtol.h"

namespace {

// Components: 1 water, 2 ammonia, 3 carbon dioxide, 4 hydrogen sulphide;
// slots 1 NH3, 2 CO2, 3 H2S, 4 water.
constexpr std::array<int32_t, 4> kPositions{2, 3, 4, 1};

struct Result {
  std::array<double, 4> K{}, dK{};
  std::array<int32_t, 6> f{};
};

Result kvalues(double T, double P, const std::array<double, 4>& x, const std::array<double, 4>& y,
               int32_t request = 1, int32_t force = 0, std::array<int32_t, 4> positions = kPositions) {
  static const kvalfug::SwCorrData d = dbbuild::sourwater_corr_data();
  Result r;
  r.K.fill(-1.0);
  r.dK.fill(-1.0);
  r.f.fill(-1);
  kvalfug::SWKVAL2(d, r.f, request, P, T, x, y, r.K, r.dK, positions, force);
  return r;
}

// Saturation pressure of water, kPa (Wagner and Pruss, J. Phys. Chem. Ref.
// Data 22 (1993) 783, eq. 2.5).
double psat_wagner(double T) {
  const double tc = 647.096, pc = 22064.0, t = 1.0 - T / tc;
  const double s = -7.85951783 * t + 1.84408259 * std::pow(t, 1.5) - 11.7866497 * std::pow(t, 3) +
                   22.6807411 * std::pow(t, 3.5) - 15.9618719 * std::pow(t, 4) + 1.80122502 * std::pow(t, 7.5);
  return pc * std::exp(tc / T * s);
}

// The pH search steps with the shared root-search step, which reads the
// flash tolerances that an open sets: set them as the open does.
class SourWaterCorrelation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { simdb::FLASHTOLINIT(); }
};

TEST_F(SourWaterCorrelation, PartialPressuresOverDiluteSolutionsAgainstHenrysLaw) {
  // Sander, Atmos. Chem. Phys. 15 (2015) 4399: NH3 Hcp = 0.59 mol/(m3 Pa),
  // 4200 K; H2S 1.0e-3 mol/(m3 Pa), 2100 K; CO2 3.3e-4 mol/(m3 Pa), 2400 K.
  // The correlation agrees within
  // 15 % at 1e-3 mole fraction.
  struct Case {
    double T;
    int component;  // 2 NH3, 3 CO2, 4 H2S (from 1)
    double hcp, dlnh;
  };
  const Case cases[] = {{298.15, 2, 0.59, 4200.0}, {323.15, 2, 0.59, 4200.0}, {298.15, 4, 1.0e-3, 2100.0},
                        {298.15, 3, 3.3e-4, 2400.0}};
  for (const Case& c : cases) {
    std::array<double, 4> x{0.0, 1e-8, 0.0, 1e-8};
    const auto k = static_cast<std::size_t>(c.component - 1);
    x[k] = 1e-3;
    x[0] = 1.0 - x[1] - x[2] - x[3];
    const Result r = kvalues(c.T, 101.325, x, {0.95, 0.025, 0.0, 0.025});
    const double p_pa = r.K[k] * x[k] * 101325.0;
    const double conc = x[k] / x[0] * 1000.0 / 18.015 * 1000.0;
    const double h = c.hcp * std::exp(c.dlnh * (1.0 / c.T - 1.0 / 298.15));
    EXPECT_NEAR(p_pa / (conc / h), 1.0, 0.15) << c.T << " component " << c.component;
  }
}

TEST_F(SourWaterCorrelation, WaterFollowsItsVapourPressure) {
  for (double T : {298.15, 373.15}) {
    const Result r = kvalues(T, 101.325, {1.0 - 2e-8, 1e-8, 0.0, 1e-8}, {1.0, 0.0, 0.0, 0.0});
    EXPECT_NEAR(r.K[0] * 101.325 / psat_wagner(T), 1.0, 0.05) << T;
  }
}

TEST_F(SourWaterCorrelation, GatesFlagsAndAbsentSlots) {
  const std::array<double, 4> y{0.6, 0.2, 0.1, 0.1};
  // Water below 0.4 without the force flag; no solute above 1e-9.
  for (const auto& x : {std::array<double, 4>{0.35, 0.35, 0.2, 0.1}, std::array<double, 4>{1.0, 1e-10, 0.0, 1e-10}}) {
    const Result r = kvalues(320.0, 200.0, x, y);
    EXPECT_EQ(r.K, (std::array<double, 4>{-1.0, -1.0, -1.0, -1.0}));
  }
  EXPECT_GT(kvalues(320.0, 200.0, {0.35, 0.35, 0.2, 0.1}, y, 1, 1).K[0], 0.0);
  // No carbon dioxide in either phase: its slot is flagged 0 and its K
  // stays; a slot without a component likewise.
  Result r = kvalues(320.0, 200.0, {0.97, 0.02, 0.0, 0.01}, {0.6, 0.3, 0.0, 0.1});
  EXPECT_EQ(r.f, (std::array<int32_t, 6>{1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(r.K[2], -1.0);
  EXPECT_GT(r.K[1], 0.0);
  r = kvalues(320.0, 200.0, {0.97, 0.02, 0.0, 0.01}, {0.6, 0.3, 0.0, 0.1}, 1, 0, {2, 0, 4, 1});
  EXPECT_EQ(r.f[1], 0);
  EXPECT_EQ(r.K[2], -1.0);
}

TEST_F(SourWaterCorrelation, EvaluatedAtLeastAt273K) {
  const std::array<double, 4> x{0.96, 0.02, 0.01, 0.01}, y{0.3, 0.4, 0.2, 0.1};
  EXPECT_EQ(kvalues(260.0, 150.0, x, y).K, kvalues(273.15, 150.0, x, y).K);
}

TEST_F(SourWaterCorrelation, TemperatureDifferences) {
  const std::array<double, 4> x{0.96, 0.02, 0.01, 0.01}, y{0.3, 0.4, 0.2, 0.1};
  const Result one = kvalues(330.0, 150.0, x, y);
  EXPECT_EQ(one.dK, (std::array<double, 4>{-1.0, -1.0, -1.0, -1.0}));  // request 1: no derivatives
  const Result r = kvalues(330.0, 150.0, x, y, 2), up = kvalues(331.0, 150.0, x, y);
  EXPECT_EQ(r.K, one.K);
  for (std::size_t k = 0; k < 4; ++k) {
    // The change of K over 1 K (the second pass starts from the first's pH).
    EXPECT_NEAR(r.dK[k], up.K[k] - r.K[k], 1e-4 * std::abs(r.dK[k]) + 1e-9 * r.K[k]) << k;
  }
}

TEST_F(SourWaterCorrelation, NoSpeciesInTheVapourGivesTheLimit) {
  const std::array<double, 4> x{0.96, 0.02, 0.01, 0.01};
  const Result zero = kvalues(330.0, 150.0, x, {0.0, 0.0, 0.0, 0.0});
  const Result tiny = kvalues(330.0, 150.0, x, {1e-9, 4e-10, 2e-10, 2e-10});
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(std::isfinite(zero.K[k])) << k;
    EXPECT_NEAR(zero.K[k] / tiny.K[k], 1.0, 1e-6) << k;
  }
}

TEST_F(SourWaterCorrelation, NegativeWaterBalanceGivesNoWaterPressure) {
  // Forced, with almost no water and much carbon dioxide: the free-water
  // balance goes negative and water's partial pressure is 0.
  const Result r = kvalues(320.0, 500.0, {1e-6, 0.4, 0.5, 0.1 - 1e-6}, {0.01, 0.4, 0.5, 0.09}, 1, 1);
  EXPECT_EQ(r.K[0], 0.0);
}

}  // namespace
