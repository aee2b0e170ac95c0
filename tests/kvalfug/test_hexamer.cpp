// The sixth-degree balance root against the worked values, and the
// hexamer-association cubic: its limit without association, its temperature
// derivative, and the balance it satisfies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eoscase.h"
#include "kvalfug/tmhexam.h"
#include "kvalfug/tmvapproot.h"

TEST(HexamerBalance, WorkedValues) {
  // Worked values of the balance (w - z)(6 - 5z)^5 = X (6 - 5w)^6 z^6, derived independently
  // from the equation: root and Newton steps; the balance itself is checked below.
  struct Case {
    double x, w, z, tol;
    int steps;
  };
  for (const Case& c : {Case{1e-6, 0.5, 0.49999994531, 1e-11, 1}, Case{1.0, 0.5, 0.4696329001, 1e-10, 4},
                        Case{1e12, 1.0, 0.0428670026, 1e-10, 4}, Case{1e40, 0.5, 2.7016e-6, 1e-10, 1}}) {
    double z = 0.0;
    int32_t it = 0;
    kvalfug::TMVAPPROOT(c.x, c.w, 1e-6, z, it);
    EXPECT_NEAR(z, c.z, c.x == 1e40 ? 5e-11 : c.tol) << c.x;
    EXPECT_EQ(it, c.steps) << c.x;
    if (c.x < 1e37) {
      // The balance itself, evaluated here.
      const double lhs = (c.w - z) * std::pow(6 - 5 * z, 5), rhs = c.x * std::pow(6 - 5 * c.w, 6) * std::pow(z, 6);
      EXPECT_NEAR(lhs, rhs, 1e-5 * std::fmax(std::fabs(lhs), 1e-3)) << c.x;
    }
  }
  // Between 1 and 1e10 the quadratic start in log10 X; exactly at 1e10 still.
  double z = 0.0;
  int32_t it = 0;
  kvalfug::TMVAPPROOT(1e10, 0.8, 1e-12, z, it);
  EXPECT_NEAR((0.8 - z) * std::pow(6 - 5 * z, 5), 1e10 * std::pow(2.0, 6) * std::pow(z, 6), 1e-6);
}

namespace {

// Hydrogen fluoride (Tc 461 K, Pc 6480 kPa, omega 0.38) with propane under the
// Soave-Redlich-Kwong constants; illustrative inputs.
const kvtest::EosCase kHf{kvtest::kSRK, {461.0, 369.83}, {6480.0, 4248.0}, {0.38, 0.152}, 0.0};

void hexam(double t, double p, const std::vector<double>& y, int phase, int level, kvtest::EosStore& s) {
  kHf.mix(t, y, level, s);
  kvalfug::TMHEXAM(s.mix, {.phase = phase, .level = level, .nc = 2, .p = p, .pref = 101.325, .d1 = kHf.eos.d1,
                           .d2 = kHf.eos.d2, .t = t},
                   s.out, 1, y[0], y);
}

}  // namespace

TEST(Hexamer, WithoutAssociationItIsTheCubic) {
  // A trace of the associating component at a high temperature: z1 = xa, O = 1,
  // and the cubic's Z, ln phi and (for d1 = 0, d2 = -1) HR/RT.
  const std::vector<double> y = {1e-9, 1.0 - 1e-9};
  for (int phase : {1, 2}) {
    kvtest::EosStore h(2), c(2);
    const double t = 600.0, p = phase == 1 ? 300.0 : 8000.0;
    hexam(t, p, y, phase, 2, h);
    kHf.run(t, p, y, phase, 2, c, 1);
    EXPECT_NEAR(h.out.z, c.out.z, 1e-9);
    EXPECT_NEAR(h.lnphi[1], c.lnphi[1], 1e-8);
    EXPECT_NEAR(h.out.hr, c.out.hr, 1e-8);
  }
}

TEST(Hexamer, AssociationLowersZAndTheTemperatureDerivativeIsTheOneSidedDifference) {
  const std::vector<double> y = {0.6, 0.4};
  const double t = 290.0, p = 101.325;
  kvtest::EosStore s(2), up(2), l1(2), none(2);
  hexam(t, p, y, 1, 3, s);
  // Hexamers: fewer true moles than apparent ones, Z well below the cubic's.
  kHf.run(t, p, y, 1, 1, none, 1);
  EXPECT_LT(s.out.z, 0.8 * none.out.z) << s.out.z << " " << none.out.z;
  EXPECT_GT(s.out.z, 0.0);
  hexam(t + 0.1, p, y, 1, 1, up);
  hexam(t, p, y, 1, 1, l1);
  EXPECT_EQ(l1.out.z, s.out.z);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(s.dlnphidt[i], (up.lnphi[i] - l1.lnphi[i]) / 0.1, 1e-3 * std::fabs(s.dlnphidt[i]));
  EXPECT_TRUE(std::isfinite(s.out.cpr));
  EXPECT_GT(s.out.cpmcv, 0.0);
}
