// Water and steam: the edge cases of the routes in one table, the Keenan-Keyes
// terms that the correlation route keeps, POLY2D, the natural-gas water
// content, the derivatives, the fundamental equation at its critical
// inverse temperature, bad input, the call records and the call counter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "propmethods/poly2d.h"
#include "propmethods/wpropsteps.h"
#include "simdb/runswitches.h"
#include "waterref.h"

namespace {

using namespace propmethods;
using watertest::kMw;
using watertest::wprop;

constexpr double kBtuLb = 2.2046218 / 0.94781339 * kMw;  // Btu/lb to kJ/kmol

// The published Antoine segments, evaluated here from their constants.
double antoine(double t, int seg) {
  const double a[3] = {16.33631, 17.13859, 17.25691}, b[3] = {-3853.646, -4631.192, -4700.607},
               c[3] = {-44.48833, 0.0, 0.0};
  return std::exp(a[seg] + b[seg] / (t + c[seg]));
}

double kelvin(double tf) { return (tf + 459.67) / 1.8; }

// The published 32-240 F saturated-liquid polynomial (Btu/lb) at 32 F.
double liquid32() {
  const double c[5] = {108.888, 54.4383, 0.106426, 0.043689, -0.00423157};
  const double y = 0.0183486 * 32.0 - 2.58716;
  return c[0] + y * (c[1] + y * (c[2] + y * (c[3] + y * c[4])));
}

// The highest temperature whose Fahrenheit temperature, as the routine
// computes it, is at most tf (no double lands on 32 F exactly).
double atmost(double tf, double t) {
  while (wpfahrenheit(t) > tf) t = std::nextafter(t, 0.0);
  while (wpfahrenheit(std::nextafter(t, 1e300)) <= tf) t = std::nextafter(t, 1e300);
  return t;
}

// The bounds of each segment and route and the liquid limits.
TEST(Water, EdgeCasesOfTheRoutesAndTheLiquidLimits) {
  const double t32 = atmost(32.0, 273.15);
  const double t32up = std::nextafter(t32, 1e300);
  ASSERT_GT(wpfahrenheit(t32up), 32.0);
  const double t70544 = kelvin(705.44);
  ASSERT_EQ(datamgr::FUZZYCMP(wpfahrenheit(t70544), 705.44), 0);
  const double psi200 = 200.0 / 0.14503801;  // kPa
  struct Case {
    const char* what;
    double got, expected, tol;  // |got - expected| <= tol |expected|
  };
  const std::vector<Case> cases = {
      {"Psat at 100 C, segment 1 (about 100.6 kPa)", wprop(kWpVapPres, 0, 373.15, 1.0, 2).value,
       antoine(373.15, 0), 1e-12},
      {"Psat at 467.01 F from segment 1", wprop(kWpVapPres, 0, kelvin(467.01), 1.0, 2).value,
       antoine(kelvin(467.01), 0), 1e-12},
      {"segment 2 just above 467.01 F agrees to four digits", wprop(kWpVapPres, 0, kelvin(467.0101), 1.0, 2).value,
       antoine(kelvin(467.01), 0), 1e-4},
      {"segment 3 just above 596.23 F agrees to four digits", wprop(kWpVapPres, 0, kelvin(596.2301), 1.0, 2).value,
       antoine(kelvin(596.23), 1), 1e-4},
      {"Psat above 705.4 F is at least 1.1 P", wprop(kWpVapPres, 0, 647.3, 30000.0, 2).value, 33000.0, 1e-12},
      {"Psat below -300 F is exp(-60)", wprop(kWpVapPres, 0, 50.0, 1.0, 2).value, std::exp(-60.0), 1e-12},
      {"Tsat at 1 atm: the inverse Antoine equation in one pass", wprop(kWpSatTemp, 0, 300.0, 101.325, 1).value,
       -3853.646 / (std::log(101.325) - 16.33631) + 44.48833, 1e-12},
      {"Tsat below exp(-8.47) kPa", wprop(kWpSatTemp, 0, 300.0, 0.99 * std::exp(-8.47), 1).value, 199.81, 0.0},
      {"Tsat at exp(10.003) kPa", wprop(kWpSatTemp, 0, 300.0, std::exp(10.003), 1).value, 647.26, 0.0},
      {"Tsat takes P - Pref", wprop(kWpSatTemp, 0, 300.0, 301.325, 2, 0, 200.0).value,
       wprop(kWpSatTemp, 0, 300.0, 101.325, 2).value, 0.0},
      {"Tsat takes the segment of P, not of P - Pref (kept)", wprop(kWpSatTemp, 0, 300.0, 5000.0, 2, 0, 4990.0).value,
       -4631.192 / (std::log(10.0) - 17.13859), 1e-9},
      {"liquid volume at 32 F, w4 = 1", wprop(kWpVolume, 1, t32, 101.325, 2).value, 0.018015 / 0.99975, 1e-15},
      {"liquid volume at 32 F, w4 = 0", wprop(kWpVolume, 0, t32, 101.325, 2).value, 0.018015 / 0.99975, 1e-15},
      {"saturated liquid at 32 F from the 32-240 F polynomial (about 0.02 Btu/lb)", waterliqsat(32.0), liquid32(), 1e-9},
      {"liquid enthalpy just above 32 F, below 200 psia", wprop(kWpEnthalpy, 0, t32up, 101.325, 2).value,
       liquid32() * kBtuLb, 1e-9},
      {"liquid enthalpy at 32 F and below: 1.01 Btu/(lb F) from 32 F", wprop(kWpEnthalpy, 1, t32, 101.325, 2).value,
       1.01 * (wpfahrenheit(t32) - 32.0) * kBtuLb, 1e-12},
      {"the compressed-liquid correction from 200 psia at 32 F",
       wprop(kWpEnthalpy, 0, t32up, psi200 * 1.0001, 2).value - wprop(kWpEnthalpy, 0, t32up, psi200 * 0.9999, 2).value,
       [] {  // X = Y = -2 (to 1e-5): the published 5 x 5 polynomial summed here
         const double c[25] = {2.46539,  1.16853,   -0.038683, 0.0105441,  0.00971641, -2.90171,  -0.90133,
                               0.271326, -0.0114272, -0.0423059, -2.13362,  0.17873,    0.912962,  -0.114262,
                               -0.154591, -1.09785,  0.55839,   0.76726,   -0.124451,  -0.128599, -0.187333,
                               0.204658, 0.193786,  -0.0362644, -0.0320327};
         double h = 0.0;
         for (int j = 0; j < 5; ++j)
           for (int k = 0; k < 5; ++k) h += c[k + 5 * j] * std::pow(-2.0, k) * std::pow(-2.0, j);
         return h * kBtuLb;
       }(),
       2e-3},
      {"liquid below 32 F takes the correlation route whatever w4", wprop(kWpEnthalpy, 1, 270.0, 101.325, 2).value,
       1.01 * (wpfahrenheit(270.0) - 32.0) * kBtuLb, 1e-12},
      {"liquid above 705.44 F takes the correlation route whatever w4",
       wprop(kWpEntropy, 1, 648.0, 30000.0, 2).value, wprop(kWpEntropy, 0, 648.0, 30000.0, 2).value, 0.0},
      {"liquid enthalpy at exactly 705.44 F on the fundamental route",
       wprop(kWpEnthalpy, 1, t70544, 30000.0, 2).value, 902.5 * kBtuLb, 1e-12},
      {"its dH/dT", wprop(kWpEnthalpy, 1, t70544, 30000.0, 2).deriv, 20.6 * 1.8 * 2.2046218 / 0.94781339, 1e-12},
      {"liquid entropy at exactly 705.44 F", wprop(kWpEntropy, 1, t70544, 30000.0, 2).value,
       1.058 * 1.8 * kBtuLb, 1e-12},
      {"steam enthalpy at 32 F on the fundamental route", wprop(kWpEnthalpy, 1, 260.0, 0.1, 1).value,
       (1075.4 + 0.4 * (wpfahrenheit(260.0) - 32.0)) * kBtuLb, 1e-12},
      {"steam entropy at 32 F on the fundamental route", wprop(kWpEntropy, 1, 260.0, 0.1, 1).value,
       (2.187 - 0.0035 * (wpfahrenheit(260.0) - 32.0)) * 1.8 * kBtuLb, 1e-12},
      // Dilute steam below 32 F has its volume at the pressure asked: the
      // ideal gas's within its second virial term (-3 m3/kmol at 260 K,
      // 1.3e-4 of the volume at 0.1 kPa), on both routes.
      {"steam volume below 32 F on the fundamental route", wprop(kWpVolume, 1, 260.0, 0.1, 1).value,
       8.314471 * 260.0 / 0.1, 1e-3},
      {"steam volume below 32 F on the correlation route", wprop(kWpVolume, 0, 250.0, 0.05, 1).value,
       8.314471 * 250.0 / 0.05, 1e-3},
      {"correlation-route steam above Psat is saturated steam", wprop(kWpEnthalpy, 0, 400.0, 1000.0, 1).value,
       wprop(kWpEnthalpy, 0, 400.0, antoine(400.0, 0), 1).value, 1e-9},
      {"correlation-route steam above 705.4 F is capped at exp(8.072) psia",
       wprop(kWpEnthalpy, 0, 700.0, 30000.0, 1).value,
       wprop(kWpEnthalpy, 0, 700.0, std::exp(8.072) / 0.14503801, 1).value, 1e-9},
      {"steam is taken at its own pressure P - Pref", wprop(kWpEntropy, 0, 500.0, 900.0, 1, 0, 400.0).value,
       wprop(kWpEntropy, 0, 500.0, 500.0, 1).value, 1e-12},
      {"the package route answers nothing", wprop(kWpEnthalpy, 2, 373.15, 101.325, 1).value, 0.0, 0.0},
      {"the package route answers nothing (w4 = 3)", wprop(kWpVapPres, 3, 373.15, 101.325, 1).deriv, 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_LE(std::abs(c.got - c.expected), c.tol * std::abs(c.expected)) << c.what;
}

// The correlation route keeps the r^3 and r^12 terms of the virial equation
// with their signs (r < 0 below about 900 K), and drops only terms that
// would underflow.
TEST(Water, SteamVirialKeepsTheSignedTerms) {
  const double tau = 1.0 / 573.15, p = 8000.0 * 0.14503801 / 14.6959;
  const SteamVirial k = steamvirial(tau, p, true);
  ASSERT_LT(k.r, 0.0);
  EXPECT_DOUBLE_EQ(k.r3, k.r * k.r * k.r);
  EXPECT_DOUBLE_EQ(k.r12, std::pow(k.r, 12));
  EXPECT_EQ(steamvirial(tau, 1e-30, true).r3, 0.0);
  // KKSTMVOL is the equation itself: v = R T / p + B0 (1 + g1 r + g2 r^3 - g3 r^12).
  double v = 0.0;
  KKSTMVOL(573.15, p, v);
  EXPECT_NEAR(v / 0.016018461, 4.55504 * 573.15 / p + k.b0 * (1 + k.g1 * k.r + k.g2 * k.r3 - k.g3 * k.r12), 1e-9);
}

TEST(Water, Poly2dPowersAndModes) {
  const std::vector<double> c = {1.0, 2.0, 3.0, 4.0, 5.0};
  double r = -1.0;
  POLY2D(0, 0, 0, 0, 0, 7.0, 0.5, c, 1, 5, r);  // a plain polynomial in Y
  EXPECT_DOUBLE_EQ(r, 1.0 + 2.0 * 0.5 + 3.0 * 0.25 + 4.0 * 0.125 + 5.0 * 0.0625);
  POLY2D(0, 0, 0, 0, 0, 0.0, 0.0, c, 5, 1, r);  // 0^0 = 1, every other power of 0 vanishes
  EXPECT_DOUBLE_EQ(r, 1.0);
  const std::vector<double> d = {1.0, 2.0, 3.0, 4.0};  // 1 + 2X + 3Y + 4XY
  POLY2D(1, 2.0, 3.0, 1.0, -1.0, 0.5, 1.0, d, 2, 2, r);  // X = 2, Y = 2
  EXPECT_DOUBLE_EQ(r, 1.0 + 4.0 + 6.0 + 16.0);
  POLY2D(1, 2.0, 3.0, 1.0, -1.0, 0.5, 1.0, d, 0, 2, r);
  EXPECT_EQ(r, 0.0);
}

// At atmospheric pressure the water content of a saturated gas is the ideal
// y P = Psat: the chart fit reproduces the IAPWS-95 vapour pressure within 8 %.
TEST(Water, NaturalGasWaterContent) {
  const struct {
    double t, psat;  // K, kPa (IAPWS-95, waterref.tsv)
  } rows[] = {{290.0, 1.919999}, {300.0, 3.536807}, {330.0, 17.213152}, {360.0, 62.193565}};
  for (const auto& r : rows) {
    double pp = 0.0;
    GASWATPP(r.t, 101.325, pp);
    EXPECT_NEAR(pp, r.psat, 0.08 * r.psat) << r.t;
    EXPECT_DOUBLE_EQ(wprop(kWpVapPres, 0, r.t, 101.325, 1, 1).value, pp);
  }
  // At the 80 F anchor (1/TR = 0.001852984) the content is the 80 F cubic in
  // ln(psia), exp(c2) lb/MMscf, and a water mole fraction of 1 is 47471.6
  // lb/MMscf (18.015 lb/lbmol over 379.49 scf/lbmol at 60 F and 14.696 psia).
  for (double p : {101.325, 5000.0}) {
    const double l = std::log(p * 14.6959 / 101.325);
    const double c2 = 9.6637 - 0.70826 * l - 0.080418 * l * l + 0.007807 * l * l * l;
    double pp = 0.0;
    GASWATPP(1.0 / (1.8 * 0.001852984), p, pp);
    EXPECT_NEAR(pp, std::exp(c2) * p / 47471.6, 1e-12 * pp) << p;
  }
}

// With the gas water-content switch the saturation temperature is the water
// dew point of the gas: the temperature at which route V (the water content
// of the saturated gas at P) gives back the reduced pressure P - Pref,
// whatever the start value; within 199.81 to 647.26 K. Pure water vapour at
// 1 atm condenses near the normal boiling point, 373.124 K (IAPWS-95), within
// what the 8 % of the chart fit make of it (0.08 / (d ln Psat/dT) = 2.2 K).
TEST(Water, GasSaturationTemperatureIsTheDewPointOfTheGas) {
  const struct {
    double p, pref;  // kPa
  } states[] = {{5000.0, 4990.0}, {5000.0, 4999.9}, {20000.0, 19900.0}, {101.325, 98.0}, {101.325, 0.0}};
  for (const auto& st : states) {
    const double t = wprop(kWpSatTemp, 0, 300.0, st.p, 1, 1, st.pref).value;
    for (double start : {200.0, 280.0, 400.0, 600.0}) {
      EXPECT_EQ(wprop(kWpSatTemp, 0, start, st.p, 1, 1, st.pref).value, t) << st.p << " kPa from " << start;
    }
    const double pk = st.p - st.pref;
    EXPECT_NEAR(wprop(kWpVapPres, 0, t, st.p, 1, 1).value, pk, 1e-12 * pk) << st.p << " kPa at " << t;
  }
  EXPECT_NEAR(wprop(kWpSatTemp, 0, 300.0, 101.325, 1, 1).value, 373.124, 2.2);
  EXPECT_EQ(wprop(kWpSatTemp, 0, 300.0, 5000.0, 1, 1, 5000.0).value, 199.81);
  EXPECT_EQ(wprop(kWpSatTemp, 0, 300.0, 101.325, 1, 1, -1e6).value, 647.26);
}

double central(int32_t iprop, int32_t w4, double t, double p, int32_t phase, double dt) {
  return (wprop(iprop, w4, t + dt, p, phase).value - wprop(iprop, w4, t - dt, p, phase).value) / (2 * dt);
}

// dPsat/dT is the derivative of the equation; dH/dT of both routes agrees
// with a central difference of the enthalpy (the routes take forward
// differences over 1 and 2 F).
TEST(Water, DerivativesAgreeWithCentralDifferences) {
  for (double t : {300.0, 450.0, 520.0, 600.0, 640.0}) {
    const auto ps = wprop(kWpVapPres, 0, t, 1.0, 1);
    EXPECT_NEAR(ps.deriv, central(kWpVapPres, 0, t, 1.0, 1, 1e-3), 1e-6 * ps.deriv) << t;
  }
  for (int32_t w4 : {0, 1}) {
    for (int32_t phase : {1, 2}) {
      const double t = phase == 1 ? 500.0 : 350.0;
      const auto h = wprop(kWpEnthalpy, w4, t, 1000.0, phase);
      EXPECT_NEAR(h.deriv, central(kWpEnthalpy, w4, t, 1000.0, phase, 0.5), 0.01 * h.deriv) << w4 << " " << phase;
    }
  }
  // The correlation route's entropy carries dPsat/dT of its pressure cap.
  EXPECT_DOUBLE_EQ(wprop(kWpEntropy, 0, 450.0, 101.325, 1).deriv, wprop(kWpVapPres, 0, 450.0, 1.0, 1).deriv);
  EXPECT_EQ(wprop(kWpEntropy, 1, 450.0, 101.325, 1).deriv, 0.0);
}

// 1000/T equal to tauc: the first column of the fundamental equation is
// taken with its factor, so the function stays finite and continuous there.
TEST(Water, FundamentalEquationAtTheCriticalInverseTemperature) {
  const double t = 1000.0 / 1.544912;
  ASSERT_EQ(1000.0 / t, 1.544912);
  for (double rho : {0.05, 0.32, 0.7}) {
    double r0 = rho, r1 = rho;
    const double at = STMHELMF(t, r0);
    ASSERT_TRUE(std::isfinite(at));
    EXPECT_NEAR(at, STMHELMF(t * (1 + 1e-9), r1), 1e-5 * std::abs(at));
  }
  EXPECT_TRUE(std::isfinite(wprop(kWpEnthalpy, 1, t, 22000.0, 1).value));
}

// 1000/T = 2.5 (T = 400 K) and rho = 1 g/cm3 are the expansion points of
// the columns of the fundamental equation, where a power 0 of a zero
// difference is formed: the properties there lie on the same smooth surface
// as their neighbours, so each equals the mean of the two neighbouring states
// up to the curvature term of that mean.
TEST(Water, FundamentalEquationIsSmoothThroughItsExpansionPoints) {
  const struct {
    int32_t phase;
    double p;  // kPa
  } states[] = {{kWpLiquid, 1000.0}, {kWpSteam, 101.325}};
  for (const auto& st : states) {
    for (int32_t iprop : {kWpEnthalpy, kWpEntropy}) {  // kJ/kg, kJ/(kg K)
      const double at = wprop(iprop, 1, 400.0, st.p, st.phase).value / kMw;
      const double mean =
          (wprop(iprop, 1, 399.99, st.p, st.phase).value + wprop(iprop, 1, 400.01, st.p, st.phase).value) / (2 * kMw);
      EXPECT_NEAR(at, mean, 1e-3) << "phase " << st.phase << " request " << iprop;
    }
  }
  // STMFUNDPR at exactly 1 g/cm3 against 1 -+ 1e-4 g/cm3: pressure in psia
  // (curvature term about 0.01 psia; a 1e-5 move of the density alone shifts
  // it by 3 to 4 psia), enthalpy in kJ/kg and entropy in kJ/(kg K).
  const double btulb = 2.2046218 / 0.94781339;
  const double unit[] = {1.0, btulb, 1.8 * btulb};
  const double tol[] = {0.05, 1e-3, 1e-6};
  for (double t : {300.0, 350.0, 400.0}) {
    for (int32_t mode = 1; mode <= 3; ++mode) {
      double at = 0.0, below = 0.0, above = 0.0, rho = 1.0, rhob = 1.0 - 1e-4, rhoa = 1.0 + 1e-4;
      STMFUNDPR(t, rho, at, mode);
      STMFUNDPR(t, rhob, below, mode);
      STMFUNDPR(t, rhoa, above, mode);
      const auto m = static_cast<std::size_t>(mode - 1);
      EXPECT_NEAR(at * unit[m], (below + above) / 2 * unit[m], tol[m]) << t << " K, mode " << mode;
    }
  }
}

// The density search converges in a few evaluations and never takes more than 10.
TEST(Water, DensitySearchStaysWithinTenEvaluations) {
  for (const auto& r : watertest::waterref().states) {
    int32_t evals = 0;
    const double pw = r.p * kWpPsiaPerKPa;
    const double tol = pw > 400.0 ? 0.001 : pw > 100.0 ? 0.005 : 0.01;
    const double rho = steamdensity(r.t, r.t, wpfahrenheit(r.t), pw, tol, r.phase, true, evals);
    EXPECT_GE(evals, 1);
    EXPECT_LE(evals, 6) << r.t << " " << r.p;
    EXPECT_NEAR(0.001 / rho, r.v, 2e-2 * r.v);
  }
}

// Bad input: the limits of the routine where they give a value, otherwise
// message 1990020010 naming the routine; never a value that is not finite.
class WaterBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("mevlon_water_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(MEVLON_SOURCE_DIR) / "data" / "novrk.err", dir / "novrk.err",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(platform::open_sequential(kUnit, (dir / "novrk.err").string(), platform::FileStatus::Old,
                                        platform::FileForm::Formatted, true),
              0);
    datamgr::MSGCONTROL("FILE", kUnit);
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    datamgr::MSGINIT();
    platform::close_unit(kUnit, true);
    std::filesystem::remove_all(dir);
  }

  // The message text of a call that must stop; empty when it returned.
  static std::string stopped(int32_t iprop, int32_t w4, double t, double p, int32_t phase, int32_t w3 = 0,
                             double pref = 0.0) {
    datamgr::MSGSTATE.filestate = 0;
    try {
      wprop(iprop, w4, t, p, phase, w3, pref);
    } catch (const platform::RunStopped&) {
      std::string text;
      for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) text += std::string(datamgr::MSGSTATE.lines[i].sv());
      return text;
    }
    return {};
  }

  static constexpr int kUnit = 78;
  std::filesystem::path dir;
};

TEST_F(WaterBadInput, NotANumberOrAStateWithoutAValueIsReported) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int32_t iprop, w4;
    double t, p;
    int32_t phase, w3;
    double pref;
  };
  const Case cases[] = {
      {kWpVapPres, 0, nan, 101.325, 1, 0, 0.0},  // NaN would pass the exponent limits as exp(60)
      {kWpEnthalpy, 1, 400.0, nan, 1, 0, 0.0},
      {kWpEnthalpy, 1, 400.0, 101.325, 1, 0, nan},
      {kWpVolume, 1, inf, 101.325, 1, 0, 0.0},
      {kWpEnthalpy, 0, 0.0, 101.325, 1, 0, 0.0},   // the steam equation needs ln T
      {kWpEntropy, 0, -10.0, 101.325, 2, 0, 0.0},
      {kWpVapPres, 0, 300.0, -5.0, 1, 1, 0.0},     // the water content needs ln P
  };
  for (const Case& c : cases) {
    const std::string text = stopped(c.iprop, c.w4, c.t, c.p, c.phase, c.w3, c.pref);
    EXPECT_NE(text.find("WATER PROPERTY " + std::to_string(c.iprop) + " OF PHASE " + std::to_string(c.phase) +
                        " HAS NO FINITE VALUE"),
              std::string::npos)
        << c.iprop << " " << c.t << " " << c.p << ": " << text;
    EXPECT_NE(text.find("CALLED FROM WPROP"), std::string::npos) << text;
  }
  EXPECT_NE(stopped(kWpVapPres, 0, nan, 101.325, 1).find("T = NAN K"), std::string::npos);
}

TEST_F(WaterBadInput, APhaseOtherThanSteamOrLiquidIsReported) {
  for (int32_t phase : {0, 3}) {
    for (int32_t iprop = kWpVolume; iprop <= kWpSatTemp; ++iprop) {
      const std::string text = stopped(iprop, 1, 400.0, 101.325, phase);
      EXPECT_NE(text.find("WATER PROPERTY " + std::to_string(iprop) + " ASKED FOR PHASE " + std::to_string(phase) +
                          ", WHICH IS NEITHER 1"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("CALLED FROM WPROP"), std::string::npos) << text;
    }
  }
}

TEST_F(WaterBadInput, TheLimitsServeWhereTheyGiveAValue) {
  // Pressures at or below zero are taken as 1e-10 psia; T at or below 0 K
  // falls under the -300 F limit and, for the steam volume, the 45 K of the
  // steam equation, whose volume there is not positive: 0.02 ft3/lb.
  EXPECT_EQ(wprop(kWpVapPres, 0, 0.0, 101.325, 1).value, std::exp(-60.0));
  EXPECT_NEAR(wprop(kWpVolume, 1, -5.0, 101.325, 1).value, 0.02 * 0.062428 * kMw, 1e-5);
  EXPECT_DOUBLE_EQ(wprop(kWpEnthalpy, 0, 200.0, 101.325, 2).value, 1.01 * (wpfahrenheit(200.0) - 32.0) * kBtuLb);
  const double h0 = wprop(kWpEnthalpy, 0, 400.0, 0.0, 1).value;
  EXPECT_NEAR(h0, wprop(kWpEnthalpy, 0, 400.0, 1e-10 / 0.14503801, 1).value, 1e-9 * h0);
  EXPECT_TRUE(std::isfinite(wprop(kWpEntropy, 1, 400.0, -3.0, 1).value));
  EXPECT_TRUE(std::isfinite(wprop(kWpVolume, 1, 400.0, -3.0, 2).value));
}

// Far outside every route: each request either gives finite values or stops
// with the message; nothing else.
TEST_F(WaterBadInput, FarOutsideEveryRouteNothingNonFiniteIsPassedOn) {
  int answered = 0, reported = 0;
  for (double t : {1e-3, 45.0, 2000.0, 1e5, 1e8}) {
    for (double p : {1e-12, 1e-3, 1e6, 1e9}) {
      for (int32_t iprop = 1; iprop <= 5; ++iprop) {
        for (int32_t phase : {1, 2}) {
          for (int32_t w4 : {0, 1}) {
            for (int32_t w3 : {0, 1}) {
              datamgr::MSGSTATE.filestate = 0;
              try {
                const auto r = wprop(iprop, w4, t, p, phase, w3);
                EXPECT_TRUE(std::isfinite(r.value) && std::isfinite(r.deriv)) << iprop << " " << t << " " << p;
                ++answered;
              } catch (const platform::RunStopped&) {
                ++reported;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(answered, 0);
  EXPECT_EQ(answered + reported, 5 * 4 * 5 * 2 * 2 * 2);
}

// A record per call above print level 1, the enthalpy traces from level 3;
// the call counter and the timing slot under the run switches.
TEST(Water, CallRecordsAndCounter) {
  const auto file = std::filesystem::temp_directory_path() / ("mevlon_wprop_" + std::to_string(::getpid()));
  constexpr int kUnit = 79;
  ASSERT_EQ(platform::open_sequential(kUnit, file.string(), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  double w = 0.0, d = 0.0, d4 = 0.0;
  WPROP(kWpVapPres, 0, 373.15, 101.325, w, d4, 1, 0, 2, kUnit, 0.0);
  WPROP(kWpEnthalpy, 1, 400.0, 101.325, w, d, 1, 0, 3, kUnit, 0.0);
  WPROP(kWpEnthalpy, 1, 400.0, 101.325, w, d, 1, 0, 1, kUnit, 0.0);
  platform::close_unit(kUnit, true);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(file);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].substr(0, 45), "WPROP-IPROP= 4 T= 373.150 P=  101.325 WATERP=");
  EXPECT_EQ(lines[0].substr(45, 13), " 0.100589E+03");  // the Antoine value 100.5886 kPa
  EXPECT_EQ(lines[0].substr(58, 7), " DWPDT=");
  EXPECT_NEAR(std::stod(lines[0].substr(65, 13)), d4, 1e-6 * d4);
  EXPECT_EQ(lines[1].substr(0, 6), "(1240)");
  EXPECT_EQ(lines[4].substr(0, 6), "(1250)");
  EXPECT_NEAR(std::stod(lines[6].substr(39, 13)), w, 1e-6 * std::abs(w));
  EXPECT_EQ(lines[7].substr(0, 14), "WPROP-IPROP= 2");

  datamgr::TIMETABLE.count[datamgr::kTimeWPROP] = 0;
  simdb::runswitch(simdb::kTimingLevelWord) = 1;
  for (int i = 0; i < 3; ++i) wprop(kWpVapPres, 0, 373.15, 101.325, 1);
  simdb::runswitch(simdb::kTimingLevelWord) = 0;
  wprop(kWpVapPres, 0, 373.15, 101.325, 1);
  EXPECT_EQ(datamgr::TIMETABLE.count[datamgr::kTimeWPROP], 3);
  datamgr::TIMETABLE.count[datamgr::kTimeWPROP] = 0;
}

}  // namespace
