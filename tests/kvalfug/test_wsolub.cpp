// Solubility of water in hydrocarbons and the free-water K-value: the two
// solubility correlations written out here against the routines at their
// limits, the K-value's temperature derivative against a central
// difference, and water's vapour pressure in it against the IAPWS
// saturation equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/dmstartup.h"
#include "datamgr/workarray.h"
#include "freewaterguard.h"
#include "iapwsref.h"
#include "kvalfug/kfwater.h"
#include "platform/stop.h"
#include "propmethods/drycells.h"
#include "propmethods/thsethead.h"
#include "simdb/compdir.h"

namespace {

// The composition correlation: ln x_w(s, T).
double lnxw(double s, double T) {
  const double ls = std::log(s), lt = std::log(T);
  return -15.943 / s - 4729.06 / T + 1758.12 / (s * T) - 7.43125 * s + 366.133 * s / T - 8.84834 * ls +
         1.25069 * lt + 0.859272 * ls * lt + 2328.54 * ls / T + 2.04263 * lt / s + 1.01762 * s * lt;
}

struct Solub {
  double xw = -1.0, dxw = -1.0;
  int32_t fb = -1;
};

// One hydrocarbon (position 1) beside water (position 2).
Solub wsolub(double T, double q1, double q2, double q3, double q4) {
  Solub r;
  const std::vector<double> x{0.99, 0.01};
  kvalfug::WSOLUB(2, 2, T, x, std::vector<double>{q1, 0.0}, std::vector<double>{q2, 0.0},
                  std::vector<double>{q3, 0.0}, std::vector<double>{q4, 0.0}, r.xw, r.dxw, r.fb);
  return r;
}

// The basis z = 1 - ((C/A - 0.5)/(B + 1) + D/A) of one hydrocarbon: q1 = 1,
// q2 = 0, q3 = 2, q4 = 0 give z = -0.5, raised to 0 (s = 0.5); q3 = 0.5,
// q4 = 0.25 give z = 0.75 (s = 1.25). Above 273.15 K (equal counts as
// above) the correlation holds, with its derivative; below it x_w = 1e-6.
TEST(WaterSolubility, CompositionCorrelationOverItsBasisAndTemperature) {
  struct Case {
    double q3, q4, s;
  };
  for (const Case c : {Case{2.0, 0.0, 0.5}, Case{0.5, 0.25, 1.25}}) {
    for (double T : {273.15, 298.15, 373.15, 450.0}) {
      const Solub r = wsolub(T, 1.0, 0.0, c.q3, c.q4);
      EXPECT_EQ(r.fb, 0);
      const double x = std::exp(lnxw(c.s, T));
      EXPECT_NEAR(r.xw, x, 1e-12 * x) << c.s << " " << T;
      const double fd = (std::exp(lnxw(c.s, T + 1e-3)) - std::exp(lnxw(c.s, T - 1e-3))) / 2e-3;
      EXPECT_NEAR(r.dxw, fd, 1e-6 * fd) << c.s << " " << T;
    }
    const Solub cold = wsolub(273.14, 1.0, 0.0, c.q3, c.q4);
    EXPECT_EQ(cold.xw, 1e-6);
    EXPECT_EQ(cold.dxw, 0.0);
  }
}

// Where the correlations pass 1 the solubility stays 1 with no slope:
// the composition form with s = 1.5 passes 1 between 600 and 700 K, the
// temperature-only form exp(6.23685 - 7218.58364/(1.8 T)) at 643 K.
TEST(WaterSolubility, SolubilityStaysAtMostOne) {
  ASSERT_GT(lnxw(1.5, 700.0), 0.0);
  const Solub r = wsolub(700.0, 1.0, 0.0, 0.5, 0.0);
  EXPECT_EQ(r.xw, 1.0);
  EXPECT_EQ(r.dxw, 0.0);
  double xw = 0.0, dxw = -1.0;
  kvalfug::WSOLTEMP(7218.58364 / (1.8 * 6.23685) + 1.0, xw, dxw);
  EXPECT_EQ(xw, 1.0);
  EXPECT_EQ(dxw, 0.0);
  kvalfug::WSOLTEMP(7218.58364 / (1.8 * 6.23685) - 1.0, xw, dxw);
  EXPECT_LT(xw, 1.0);
  EXPECT_GT(dxw, 0.0);
}

// The free-water K-value K = (P_w^sat/P)/x_w: P_w^sat (KWPURE P) against
// the IAPWS saturation equation (Wagner and Pruss 1993) within the 1 % of
// the steam tables' correlation route, and dK/dT against a central
// difference of K, with x_w from the temperature-only form (free-water
// mode 2) and without a solubility term (mode 4).
TEST(WaterSolubility, FreeWaterKValueAndItsTemperatureDerivative) {
  const kvtest::WaterSecond g;
  auto& h = propmethods::THSETHEAD;
  const std::vector<double> x{0.9, 0.1};
  const double P = 800.0;
  const auto kw = [&](double T, double& dKdT) {
    double K = 0, dKdP = 0, dPs = 0, Ps = 0;
    kvalfug::KFWATER(2, x, K, dKdT, dKdP, dPs, 1, T, P, 6, 0, Ps, 0);
    EXPECT_DOUBLE_EQ(h.kwpure * P, Ps);
    EXPECT_DOUBLE_EQ(dKdP, -K / P);
    return K;
  };
  for (int32_t mode : {2, 4}) {
    h.setopt[0] = mode;
    for (double T : {300.0, 373.15, 450.0}) {
      double dKdT = 0.0, unused = 0.0;
      const double K = kw(T, dKdT);
      const double ps = iapwsref::water_psat_kpa(T);
      EXPECT_NEAR(h.kwpure * P, ps, 0.01 * ps) << mode << " " << T;
      double xt = 1.0, dxt = 0.0;
      if (mode == 2) kvalfug::WSOLTEMP(T, xt, dxt);
      EXPECT_DOUBLE_EQ(h.xwsol, xt);
      EXPECT_DOUBLE_EQ(K, h.kwpure / xt);
      const double fd = (kw(T + 1e-3, unused) - kw(T - 1e-3, unused)) / 2e-3;
      EXPECT_NEAR(dKdT, fd, 1e-5 * std::abs(fd)) << mode << " " << T;
    }
  }
}

// The basis divides by B + 1, B = sum x_i q2_i over the hydrocarbons: B = -1 (only from negative stored data) ends
// the run with a report instead of giving a solubility that is not a number; B = -1.5 (a basis
// z = 1 - (1.5/(-0.5) + 0.25) = 3.75, s = 4.25) still gives the correlation's solubility.
TEST(WaterSolubility, HydrocarbonSumBOfMinusOneIsReported) {
  const std::vector<double> x{1.0, 0.0}, q1{1.0, 0.0}, q3{2.0, 0.0}, q4{0.25, 0.0};
  double xw = -1.0, dxw = -1.0;
  int32_t fb = -1;
  platform::set_stop_action(platform::throw_on_stop);
  EXPECT_THROW(kvalfug::WSOLUB(2, 2, 320.0, x, q1, std::vector<double>{-1.0, 0.0}, q3, q4, xw, dxw, fb),
               platform::RunStopped);
  platform::set_stop_action(nullptr);
  kvalfug::WSOLUB(2, 2, 320.0, x, q1, std::vector<double>{-1.5, 0.0}, q3, q4, xw, dxw, fb);
  EXPECT_EQ(fb, 0);
  EXPECT_NEAR(xw, std::min(std::exp(lnxw(4.25, 320.0)), 1.0), 1e-12 * xw);
  EXPECT_TRUE(std::isfinite(dxw)) << dxw;
}

// The free-water K-value on solubility lists stored for the components
// (sectors 31, 29, 30, 32 as q1..q4; a missing value counts as 0): the
// composition correlation above 273.15 K, 1e-6 below it, and the
// temperature-only form when the basis list q1 is missing, whatever the
// other lists hold. One hydrocarbon beside water: q1 = 1, q2 missing,
// q3 = 0.5, q4 = 0.25 give s = 1.25 (as above).
TEST(WaterSolubility, FreeWaterKValueReadsTheStoredSolubilityLists) {
  const kvtest::WaterSecond g;
  auto& h = propmethods::THSETHEAD;
  h.setopt[0] = 0;
  datamgr::DMSTARTUP();
  const simdb::CompDir kept = simdb::COMPDIR;
  const auto lay = [](int sector, double hydrocarbon) {
    const int32_t at = datamgr::ICMGTR(2, 1);
    datamgr::set_dw(int64_t{at} + 1, hydrocarbon);
    datamgr::set_dw(int64_t{at} + 2, 7.0);  // water's own entry is never read
    simdb::COMPDIR.realpos[sector - 1] = at;
  };
  lay(31, 1.0);
  lay(29, -1.5e35);
  lay(30, 0.5);
  lay(32, 0.25);
  const std::vector<double> x{0.99, 0.01};
  const auto xw = [&](double T) {
    double K = 0, dKdT = 0, dKdP = 0, dPs = 0, Ps = 0;
    kvalfug::KFWATER(2, x, K, dKdT, dKdP, dPs, 1, T, 800.0, 6, 0, Ps, 0);
    EXPECT_DOUBLE_EQ(K, h.kwpure / h.xwsol);
    return h.xwsol;
  };
  for (double T : {273.15, 298.15, 373.15}) EXPECT_NEAR(xw(T), std::exp(lnxw(1.25, T)), 1e-12 * xw(T)) << T;
  EXPECT_EQ(xw(273.14), 1e-6);
  lay(31, -1.5e35);
  double xt = 0.0, dxt = 0.0;
  kvalfug::WSOLTEMP(298.15, xt, dxt);
  EXPECT_EQ(xw(298.15), xt);
  simdb::COMPDIR = kept;
  datamgr::DMSTARTUP();
}

}  // namespace
