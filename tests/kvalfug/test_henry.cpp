// Henry's-law solutes: the K-values of gases in water from the constants
// the builder stores (Sander's recommended solubilities) against the IAPWS
// guideline's Henry's constants, and the temperature derivatives of the
// kernel against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dbbuild/kvaldata.h"
#include "iapwsref.h"
#include "kvalfug/khenry.h"
#include "platform/stop.h"

namespace {

// K-values of the solute (position 2) dissolved in water (position 1).
struct Dilute {
  std::vector<double> K, dK;
};
Dilute in_water(const dbbuild::HenryGas& g, double T, double P) {
  const std::array<double, 4> c = dbbuild::henry_water_coefficients(g);
  const std::vector<double> coef(c.begin(), c.end()), x{0.9999, 1e-4}, ps{3.17, 0.0}, dps{0.19, 0.0};
  Dilute r{std::vector<double>(2, -1.0), std::vector<double>(2, -1.0)};
  EXPECT_TRUE(kvalfug::HENRYK(2, T, P, r.K, r.dK, 1, x, std::vector<int32_t>{0, 1}, std::vector<int32_t>{20001},
                              coef, ps, dps));
  return r;
}

// The stored constants (Sander, Atmos. Chem. Phys. 15 (2015) 4399, main
// table of the compilation for water as solvent, two significant figures:
// +-2.5 % by rounding alone) give K P = kH at 25 C; the IAPWS guideline's
// kH agrees with them within 3 %. The temperature slope d ln H/d(1/T) of the
// stored van 't Hoff form against the guideline's local slope at 25 C:
// within 10 %, except nitrogen, whose stored slope of 1600 K stands a third
// above the guideline's 1203 K (an enthalpy of solution of some 10 kJ/mol),
// so that its K-values drift from the guideline's by 7 % at 35 C.
TEST(Henry, GasesInWaterAgreeWithTheIapwsGuideline) {
  struct Case {
    const iapwsref::Gas& ref;
    double slope_tol;
  };
  const double T = 298.15, P = 100.0;
  for (const Case c : {Case{iapwsref::kO2, 0.10}, Case{iapwsref::kN2, 0.35}, Case{iapwsref::kCH4, 0.10},
                       Case{iapwsref::kCO2, 0.10}, Case{iapwsref::kH2S, 0.10}}) {
    const dbbuild::HenryGas* g = dbbuild::henry_gas(c.ref.name);
    ASSERT_NE(g, nullptr) << c.ref.name;
    const Dilute d = in_water(*g, T, P);
    const double kh = iapwsref::henry_kpa(c.ref, T);
    EXPECT_NEAR(d.K[1] * P, kh, 0.03 * kh) << c.ref.name;
    EXPECT_EQ(d.K[0], -1.0);  // the solvent keeps its K-value
    // d ln K/d(1/T) = -T^2 (dK/dT)/K, and the guideline's by a central difference.
    const double e = 1e-3;
    const double ref = (std::log(iapwsref::henry_kpa(c.ref, T + e)) - std::log(iapwsref::henry_kpa(c.ref, T - e))) /
                       (1.0 / (T + e) - 1.0 / (T - e));
    const double slope = -T * T * d.dK[1] / d.K[1];
    EXPECT_NEAR(slope, ref, c.slope_tol * std::abs(ref)) << c.ref.name;
  }
}

// dK/dT of every kind of term against a central difference of K: a pair
// with all four coefficients, the log-mean over two solvents, a solute
// without pair data on its own vapour pressure (here PS = PS0 exp(b (T -
// T0)), so DPS = b PS), and K independent of the solvent fractions' scale.
TEST(Henry, TemperatureDerivativesAgreeWithACentralDifference) {
  const std::vector<int32_t> flags{0, 0, 1, 1}, keys{30001, 30002, 40002};
  const std::vector<double> coef{30.0, -4000.0, -2.5, 2e-5, 14.0, -1500.0, 0.3, 0.0, 9.0, -800.0, 0.0, 1e-4};
  const std::vector<double> x{0.25, 0.70, 0.03, 0.02};
  const double P = 300.0;
  const auto at = [&](double T, std::vector<double>& dK, const std::vector<double>& xx) {
    const double ps = 40.0 * std::exp(0.03 * (T - 330.0));
    const std::vector<double> PS{1, 1, 1, ps}, DPS{0, 0, 0, 0.03 * ps};
    std::vector<double> K(4, -1.0);
    kvalfug::HENRYK(4, T, P, K, dK, 1, xx, flags, keys, coef, PS, DPS);
    return K;
  };
  std::vector<double> dK(4, 0.0), unused(4, 0.0);
  for (double T : {280.0, 330.0, 420.0}) {
    const std::vector<double> K = at(T, dK, x);
    const std::vector<double> kp = at(T + 1e-3, unused, x), km = at(T - 1e-3, unused, x);
    for (int i : {2, 3}) {
      const double fd = (kp[i] - km[i]) / 2e-3;
      EXPECT_NEAR(dK[i], fd, 1e-7 * std::abs(fd)) << T << " " << i;
    }
    // Solute 4: water (no pair data) at 0.25/0.95, solvent 2 at 0.70/0.95.
    const double L4 = (0.25 * std::log(40.0 * std::exp(0.03 * (T - 330.0))) +
                       0.70 * (9.0 - 800.0 / T + 1e-4 * P)) / 0.95;
    EXPECT_NEAR(K[3], std::exp(L4) / P, 1e-12 * K[3]) << T;
    // The solute-free fractions: doubling every solvent and solute leaves K.
    std::vector<double> x2(x);
    for (double& v : x2) v *= 2.0;
    const std::vector<double> K2 = at(T, unused, x2);
    EXPECT_NEAR(K2[2], K[2], 1e-13 * K[2]);
  }
}

// A solute without pair data stands on its own vapour pressure, whose logarithm needs a positive value: zero,
// negative or missing (-1.5e35) ends the run with a report instead of giving a K-value that is not a number. A
// solvent absent from the liquid weighs nothing and asks nothing of it: the solute's pair with the other solvent
// alone gives K = exp(c1)/P and dK/dT = 0.
TEST(Henry, SoluteOnANonPositiveVapourPressureIsReported) {
  const std::vector<int32_t> flags{0, 0, 1}, keys{30001};
  const std::vector<double> coef{12.0, 0.0, 0.0, 0.0}, dps(3, 0.0);
  const double T = 320.0, P = 200.0;
  platform::set_stop_action(platform::throw_on_stop);
  for (double ps : {0.0, -3.0, -1.5e35}) {
    const std::vector<double> PS{1.0, 1.0, ps};
    std::vector<double> K(3, -1.0), dK(3, -1.0);
    EXPECT_THROW(kvalfug::HENRYK(3, T, P, K, dK, 1, std::vector<double>{0.5, 0.45, 0.05}, flags, keys, coef, PS, dps),
                 platform::RunStopped)
        << ps;
    EXPECT_TRUE(kvalfug::HENRYK(3, T, P, K, dK, 1, std::vector<double>{0.95, 0.0, 0.05}, flags, keys, coef, PS, dps));
    EXPECT_NEAR(K[2], std::exp(12.0) / P, 1e-14 * K[2]) << ps;
    EXPECT_EQ(dK[2], 0.0) << ps;
  }
  platform::set_stop_action(nullptr);
}

}  // namespace
