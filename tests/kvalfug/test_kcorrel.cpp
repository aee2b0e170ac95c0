// Correlation and free-water K-values: the Wilson estimate against its
// published formula, the 10-psia correlation's cases and derivatives, the
// solubility of water in hydrocarbons and the free-water K-value over the
// free-water modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "freewaterguard.h"
#include "kvalfug/kcorrel.h"
#include "kvalfug/kfwater.h"
#include "propmethods/drycells.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"

namespace {

// Wilson (1968): K = Pc/P exp(5.37 (1 + omega)(1 - Tc/T)). Critical
// constants of methane, n-hexane and water from Poling, Prausnitz and
// O'Connell, The Properties of Gases and Liquids, 5th ed., App. A.
TEST(CorrelationK, WilsonFollowsItsPublishedFormula) {
  kvtest::HeadGuard g;
  const std::vector<double> Tc{190.56, 507.60, 647.14}, Pc{4599.0, 3025.0, 22064.0}, w{0.011, 0.301, 0.344};
  for (double T : {150.0, 300.0, 450.0}) {
    for (int32_t fw : {0, 3}) {
      propmethods::THSETHEAD.fwpos = fw;
      std::vector<double> K(3, -1.0), dK(3, -1.0);
      kvalfug::KWILSON(3, 1, T, 500.0, K, dK, Tc, Pc, w);
      for (int i = 0; i < 3; ++i) {
        if (i + 1 == fw) {
          EXPECT_EQ(K[i], -1.0);
          EXPECT_EQ(dK[i], -1.0);
          continue;
        }
        const auto k = [&](double t) { return Pc[i] / 500.0 * std::exp(5.37 * (1.0 + w[i]) * (1.0 - Tc[i] / t)); };
        EXPECT_NEAR(K[i], k(T), 1e-13 * k(T)) << T << " " << i;
        EXPECT_NEAR(dK[i], (k(T + 1e-3) - k(T - 1e-3)) / 2e-3, 1e-7 * k(T)) << T << " " << i;
      }
    }
  }
  // At T = Tc K = Pc/P; far below Tc the exponent stops at -70; d = 0 leaves dK/dT.
  propmethods::THSETHEAD.fwpos = 0;
  std::vector<double> K(3), dK(3, -1.0);
  kvalfug::KWILSON(3, 0, 190.56, 100.0, K, dK, Tc, Pc, w);
  EXPECT_DOUBLE_EQ(K[0], 45.99);
  EXPECT_EQ(dK[0], -1.0);
  kvalfug::KWILSON(3, 0, 20.0, 100.0, K, dK, Tc, Pc, w);
  EXPECT_DOUBLE_EQ(K[2], std::exp(-70.0) * 220.64);
}

TEST(CorrelationK, TenPsiaCases) {
  // Components: type 1, type 2, type 0, type 3, type 12 (Tc 300 K, Pc 150
  // kPa, boiling point 290 K), type 12 whose vapour-pressure form exceeds
  // 25 psia (falls back to type 0 with the same boiling point).
  const std::vector<int32_t> types{1, 2, 0, 3, 12, 12};
  const std::vector<double> D{0, 0, 0, 0, 0.2, 0.2,              // D0
                              0, 0, 0, 0, 300.0, 300.0,          // D1
                              0, 0, 0, 0, 150.0, 4000.0,         // D2
                              0, 0, 350.0, 0, 290.0, 290.0};     // D3
  std::vector<double> K(6), dK(6);
  const double P = 500.0;
  kvalfug::K10PSIK(types, D, 400.0, P, K, dK);
  EXPECT_DOUBLE_EQ(K[0], 275789.3 / P);
  EXPECT_DOUBLE_EQ(K[1], 27578.93 / P);
  EXPECT_EQ(dK[0], 0.0);
  kvalfug::K10PSIK(types, D, 300.0, P, K, dK);
  EXPECT_DOUBLE_EQ(K[0], 10.0 * K[1]);
  EXPECT_DOUBLE_EQ(K[4], 150.0 / P);  // Tr = 1: PV = Pc
  // The fall-back component equals a type-0 component of its boiling point.
  std::vector<double> K0(1), dK0(1);
  kvalfug::K10PSIK(std::vector<int32_t>{0}, std::vector<double>{0, 0, 0, 290.0}, 300.0, P, K0, dK0);
  EXPECT_DOUBLE_EQ(K[5], K0[0]);
  // Type 3 from its row: ln K10 = c0 + c1 x + c2 x^2 + c3 x^3, x = 1000/TR.
  const double x = 555.5556 / 300.0;
  EXPECT_NEAR(K[3], std::exp(5.6798019 + x * (1.3576294 + x * (-1.57934 + x * 0.17571006))) * 68.94733 / P,
              1e-12 * K[3]);
  // dK/dT against a central difference for every form below the cap.
  for (double T : {250.0, 300.0, 380.0}) {
    std::vector<double> Kp(6), Km(6), u(6);
    kvalfug::K10PSIK(types, D, T, P, K, dK);
    kvalfug::K10PSIK(types, D, T + 1e-4, P, Kp, u);
    kvalfug::K10PSIK(types, D, T - 1e-4, P, Km, u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(dK[i], (Kp[i] - Km[i]) / 2e-4, 1e-6 * std::abs(dK[i]) + 1e-14) << T << i;
  }
  // A very low boiling correlation value clips K10 to 1e-20 and keeps the slope.
  kvalfug::K10PSIK(std::vector<int32_t>{0}, std::vector<double>{0, 0, 0, 3000.0}, 100.0, P, K0, dK0);
  EXPECT_DOUBLE_EQ(K0[0], 1e-20 * 68.94733 / P);
  EXPECT_NE(dK0[0], 0.0);
}

// The water solubility correlations evaluated as published in the test.
TEST(FreeWater, SolubilityCorrelations) {
  double xw = 0, dxw = 0;
  kvalfug::WSOLTEMP(200.0, xw, dxw);
  EXPECT_DOUBLE_EQ(xw, std::exp(-13.76315));
  const auto wt = [](double T) { return std::exp(6.23685 - 7218.58364 / (1.8 * T)); };
  kvalfug::WSOLTEMP(350.0, xw, dxw);
  EXPECT_NEAR(xw, wt(350.0), 1e-15);
  EXPECT_NEAR(dxw, (wt(350.001) - wt(349.999)) / 0.002, 1e-8 * dxw);

  // Two hydrocarbons and water at position 2; q values of the correlation's basis.
  const std::vector<double> x{0.6, 0.1, 0.3}, q1{1.0, 0.0, 2.0}, q2{0.5, 0.0, 1.5}, q3{0.7, 0.0, 0.9},
      q4{0.1, 0.0, 0.05};
  const auto ws = [&](double T) {
    const double A = 0.6 + 0.6, B = 0.3 + 0.45, C = 0.42 + 0.54, D = 0.06 + 0.03;
    const double s = 1.0 - ((C / A - 0.5) / (B + 1.0) + D / A) + 0.5;
    const double ls = std::log(s), lt = std::log(T);
    return std::exp(-15.943 / s - 4729.06 / T + 1758.12 / (s * T) - 7.43125 * s + 366.133 * s / T - 8.84834 * ls +
                    1.25069 * lt + 0.859272 * ls * lt + 2328.54 * ls / T + 2.04263 * lt / s + 1.01762 * s * lt);
  };
  int32_t fb = -1;
  for (double T : {300.0, 400.0, 500.0}) {
    kvalfug::WSOLUB(3, 2, T, x, q1, q2, q3, q4, xw, dxw, fb);
    EXPECT_EQ(fb, 0);
    EXPECT_NEAR(xw, ws(T), 1e-12 * xw) << T;
    EXPECT_NEAR(dxw, (ws(T + 1e-3) - ws(T - 1e-3)) / 2e-3, 1e-6 * dxw) << T;
  }
  kvalfug::WSOLUB(3, 2, 260.0, x, q1, q2, q3, q4, xw, dxw, fb);
  EXPECT_EQ(xw, 1e-6);
  xw = 0.25;
  kvalfug::WSOLUB(3, 2, 300.0, std::vector<double>{0.0, 1.0, 0.0}, q1, q2, q3, q4, xw, dxw, fb);
  EXPECT_EQ(fb, 1);
  EXPECT_EQ(xw, 0.25);
}

// The free-water K-value over the modes. No database is open: the
// solubility lists are missing, so the composition correlation falls back
// to the temperature-only one. Water's vapour pressure at 100 C is 101.42
// kPa (IAPWS-95, Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387);
// the set's words 0 take the steam tables' correlation route (within 1 %).
TEST(FreeWater, KValueOverTheModes) {
  const kvtest::WaterSecond g;
  auto& h = propmethods::THSETHEAD;
  const std::vector<double> x{0.9, 0.1};
  const double T = 373.15, P = 500.0;
  double xt = 0, dxt = 0;
  kvalfug::WSOLTEMP(T, xt, dxt);
  struct Case {
    int32_t fwm, u, hth;
    double xw;
  };
  for (const Case c : {Case{0, 1, 0, xt}, Case{2, 1, 0, xt}, Case{4, 1, 0, 1.0}, Case{0, 0, 1, 1.0},
                       Case{0, 0, 0, xt}}) {
    h.setopt[0] = c.fwm;
    double K = 0, dKdT = 0, dKdP = 0, dPs = 0, Ps = 0;
    kvalfug::KFWATER(2, x, K, dKdT, dKdP, dPs, c.u, T, P, 6, 0, Ps, c.hth);
    EXPECT_NEAR(Ps, 101.42, 1.0) << c.fwm << c.u;
    EXPECT_DOUBLE_EQ(h.xwsol, c.xw) << c.fwm << c.u;
    EXPECT_DOUBLE_EQ(h.kwpure, Ps / P);
    EXPECT_DOUBLE_EQ(K, Ps / P / c.xw);
    EXPECT_DOUBLE_EQ(dKdP, -K / P);
    const double dxw = c.xw == 1.0 ? 0.0 : dxt;
    EXPECT_NEAR(dKdT, (dPs / Ps - dxw / c.xw) * K, 1e-12 * std::abs(dKdT));
  }
  // No hydrocarbon liquid: x_w = 1.
  h.setopt[0] = 0;
  propmethods::DRYCELLS.dryfrac = 0.0;
  double K = 0, dKdT = 0, dKdP = 0, dPs = 0, Ps = 0;
  kvalfug::KFWATER(2, x, K, dKdT, dKdP, dPs, 1, T, P, 6, 0, Ps, 0);
  EXPECT_EQ(h.xwsol, 1.0);
  // Mode 5 skips the steam tables: K = 0 and dK/dT = 0.
  h.setopt[0] = 5;
  propmethods::DRYCELLS.dryfrac = 0.9;
  kvalfug::KFWATER(2, x, K, dKdT, dKdP, dPs, 4, T, P, 6, 0, Ps, 0);
  EXPECT_EQ(Ps, 0.0);
  EXPECT_EQ(K, 0.0);
  EXPECT_EQ(dKdT, 0.0);
  // Water alone above its critical temperature.
  h.setopt[0] = 0;
  kvalfug::KFWATER(1, std::vector<double>{1.0}, K, dKdT, dKdP, dPs, 1, 650.0, P, 6, 0, Ps, 0);
  EXPECT_EQ(K, 1.1);
  EXPECT_EQ(h.kwpure, 1.0);
  EXPECT_EQ(dKdT, 0.0);
}

}  // namespace
