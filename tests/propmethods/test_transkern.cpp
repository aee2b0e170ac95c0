// The transport kernels from characterisation data: each against its
// published correlation evaluated here, and against low-pressure property
// tables of methane, nitrogen, n-hexane and n-decane within the accuracy of
// the correlation. The tables are Perry's Chemical Engineers' Handbook, 8th ed.
// (2008), Tables 2-312 (vapour viscosity, DIPPR eq. 102), 2-313 (liquid
// viscosity, DIPPR eq. 101), 2-314 (vapour conductivity, DIPPR eq. 102), 2-315
// (liquid conductivity, DIPPR eq. 100) and the liquid densities (DIPPR eq.
// 105); they are fits to measured data and stand in for the measurements. Surface tension: Jasper, J. Phys. Chem. Ref. Data 1
// (1972) 841, linear in t (Lange's Handbook, 16th ed.).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "propmethods/transkern.h"

namespace {

using namespace propmethods;

// Critical constants, boiling points and acentric factors: Poling, Prausnitz,
// O'Connell, The Properties of Gases and Liquids, 5th ed. (2001), Appendix A
// (as data/components.tsv holds them); n-decane from the PSRK appendix
// (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157). SG: GPA 2145-09.
struct Comp {
  double mw, tb, tc, pc, vc, zc, omega;
};
constexpr Comp kC1{16.043, 111.66, 190.56, 4599.0, 0.0986, 0.286, 0.011};
constexpr Comp kN2{28.014, 77.35, 126.20, 3398.0, 0.0901, 0.289, 0.037};
constexpr Comp kC6{86.177, 341.88, 507.60, 3025.0, 0.368, 0.264, 0.300};
constexpr Comp kC10{142.286, 447.25, 617.9, 2099.454, 0.603, 0.2464, 0.49};
constexpr double kSgC6 = 0.66404;

// DIPPR equations of the tables.
double dippr102(double c1, double c2, double c3, double c4, double t) {
  return c1 * std::pow(t, c2) / (1.0 + c3 / t + c4 / (t * t));
}
double dippr101(double c1, double c2, double c3, double c4, double c5, double t) {
  return std::exp(c1 + c2 / t + c3 * std::log(t) + c4 * std::pow(t, c5));
}
double dippr105(double c1, double c2, double c3, double c4, double t) {
  return c1 / std::pow(c2, 1.0 + std::pow(1.0 - t / c3, c4));
}

// Yoon and Thodos, AIChE J. 16 (1970) 300: dilute-gas viscosity, eta in cP,
// eta xi 10^5 = 46.10 Tr^0.618 - 20.40 exp(-0.449 Tr) + 19.40 exp(-4.058 Tr) + 1,
// xi = Tc^(1/6) M^(-1/2) Pc^(-2/3), Pc in atm (the table check below confirms
// the scale independently).
double yoonthodos(const Comp& c, double t) {
  const double tr = t / c.tc;
  const double xi = std::pow(c.tc, 1.0 / 6.0) / (std::sqrt(c.mw) * std::pow(c.pc / 101.325, 2.0 / 3.0));
  return (46.10 * std::pow(tr, 0.618) - 20.40 * std::exp(-0.449 * tr) + 19.40 * std::exp(-4.058 * tr) + 1.0) / xi *
         1e-8;
}

TEST(GasVisc, DiluteGasAgainstYoonThodosAndTables) {
  struct Case {
    Comp c;
    double c1, c2, c3, c4;  // Perry 2-312
  };
  for (const Case& k : {Case{kC1, 5.2546E-07, 0.59006, 105.67, 0}, Case{kN2, 6.5592E-07, 0.6081, 54.714, 0}}) {
    const double mu = GASVISC(300.0, k.c.tc, k.c.pc, k.c.vc, k.c.mw, 0.0);
    // Same equation, exponents 1/6 and 2/3 written 0.16667 and 0.66667.
    EXPECT_NEAR(mu / yoonthodos(k.c, 300.0), 1.0, 2e-5);
    // Yoon-Thodos: a few per cent for non-polar gases.
    EXPECT_NEAR(mu / dippr102(k.c1, k.c2, k.c3, k.c4, 300.0), 1.0, 0.05);
  }
}

// Jossi, Stiel and Thodos, AIChE J. 8 (1962) 59: residual viscosity (cP)
// [(eta - eta0) xi + 1e-4]^(1/4) = 0.1023 + 0.023364 r + 0.058533 r^2 - 0.040758 r^3 + 0.0093324 r^4.
TEST(JstVisc, ResidualTermAndDiluteBranches) {
  const Comp c = kC1;
  const std::vector<double> tc{c.tc}, pc{c.pc}, vc{c.vc}, mw{c.mw}, y{1.0};
  const double xi = std::pow(c.tc, 1.0 / 6.0) / (std::sqrt(c.mw) * std::pow(c.pc / 101.325, 2.0 / 3.0));
  for (double rho : {0.0, 3.0, 12.0}) {
    const double t = 250.0;
    const double tr = t / c.tc;  // below 1.5: Stiel-Thodos eta xi = 34e-5 Tr^0.94 (cP)
    const double eta0 = 34e-5 * std::pow(tr, 0.94) / xi;
    const double r = rho * c.vc;
    const double q = 0.1023 + 0.023364 * r + 0.058533 * r * r - 0.040758 * r * r * r + 0.0093324 * std::pow(r, 4);
    const double eta = eta0 + (std::pow(q, 4) - 1e-4) / xi;
    EXPECT_NEAR(JSTVISC(1, tc, pc, vc, mw, rho, y, t), eta * 1e-3, 1e-15);
  }
  // Tr exactly 1.5 takes eta xi = 17.78e-5 (4.58 Tr - 1.67)^(5/8).
  const double t = 1.5 * c.tc;
  const double eta0 = 17.78e-5 * std::pow(4.58 * 1.5 - 1.67, 0.625) / xi;
  EXPECT_NEAR(JSTVISC(1, tc, pc, vc, mw, 0.0, y, t), (eta0 + (std::pow(0.1023, 4) - 1e-4) / xi) * 1e-3, 1e-15);
}

TEST(GasCond, MethaneAgainstTableAndBounds) {
  const Comp c = kC1;
  const double k = GASCOND(300.0, c.mw, c.tc, c.pc, c.vc, 101.325 / (8.314471 * 300.0));
  const double kt = dippr102(8.3983E-06, 1.4268, -49.654, 0, 300.0);  // Perry 2-314
  EXPECT_NEAR(k / kt, 1.0, 0.10);
  // The molecular-weight groups and the dense terms meet at their bounds
  // within the rounding of their published constants.
  for (double m : {16.0, 38.0, 71.0})
    EXPECT_NEAR(GASCOND(300.0, m, c.tc, c.pc, c.vc, 1.0) / GASCOND(300.0, m + 1e-9, c.tc, c.pc, c.vc, 1.0), 1.0,
                0.05);
  for (double rr : {0.5, 2.0})
    EXPECT_NEAR(GASCOND(300.0, c.mw, c.tc, c.pc, c.vc, rr / c.vc) /
                    GASCOND(300.0, c.mw, c.tc, c.pc, c.vc, (rr + 1e-9) / c.vc),
                1.0, 0.02);
  // Reduced density capped at 2.8.
  EXPECT_EQ(GASCOND(300.0, c.mw, c.tc, c.pc, c.vc, 2.8 / c.vc), GASCOND(300.0, c.mw, c.tc, c.pc, c.vc, 50.0));
  EXPECT_EQ(GASVISC(300.0, c.tc, c.pc, c.vc, c.mw, 2.8 / c.vc), GASVISC(300.0, c.tc, c.pc, c.vc, c.mw, 50.0));
}

TEST(SrkDens, RootOfTheCubicAndIdealGasLimit) {
  const Comp c = kC1;
  for (double p : {1.0, 5000.0, 20000.0}) {
    const double rho = SRKDENS(c.tc, c.pc, 300.0, p);
    const double v = 1.0 / rho;
    // Soave-Redlich-Kwong with alpha = 1: P = RT/(v - b) - a/(v (v + b)), a at T: 0.42748 R^2 Tc^2.5/(Pc sqrt(T)).
    const double r = 8.314471, b = 0.086640349965 * r * c.tc / c.pc;
    const double a = 0.42748023354 * r * r * std::pow(c.tc, 2.5) / (c.pc * std::sqrt(300.0));
    EXPECT_NEAR(r * 300.0 / (v - b) - a / (v * (v + b)), p, 1e-5 * p);
  }
  EXPECT_NEAR(SRKDENS(c.tc, c.pc, 300.0, 1e-3) * 8.314471 * 300.0 / 1e-3, 1.0, 1e-6);
}

TEST(PetSten, HexaneAgainstJasperAndCriticalCap) {
  const double k = std::pow(1.8 * kC6.tb, 0.3333333) / kSgC6;
  const double s = PETSTEN(298.15, kC6.tc, k);
  EXPECT_DOUBLE_EQ(s, 0.001 * std::exp(6.51) * std::pow(1.0 - 298.15 / kC6.tc, 1.2035) / k);
  EXPECT_NEAR(s / ((20.44 - 0.1022 * 25.0) * 1e-3), 1.0, 0.10);
  const double sc = PETSTEN(kC6.tc, kC6.tc, k);
  EXPECT_GT(sc, 0.0);
  EXPECT_DOUBLE_EQ(sc, PETSTEN(2.0 * kC6.tc, kC6.tc, k));
}

TEST(PetLiqCond, BoilingPointAboveCriticalIsMissing) {
  EXPECT_EQ(PETLIQCOND(300.0, 101.325, 600.0, 500.0, 3000.0, 100.0), -1.5e35);
  // Sato-Riedel at low pressure (Poling et al., eq. 10-9.1 form): k = 1.11/sqrt(M) (3 + 20 (1 - Tr)^(2/3))
  // / (3 + 20 (1 - Tbr)^(2/3)) W/(m K); the kernel's British constant 0.616845 x 1.73074 = 1.0676, and at
  // P -> 0 the pressure factor goes to 1.
  const double tr = 298.15 / kC6.tc, tbr = kC6.tb / kC6.tc;
  const double k0 = 0.616845 * 1.73074 / std::sqrt(kC6.mw) * (3.0 + 20.0 * std::pow(1.0 - tr, 2.0 / 3.0)) /
                    (3.0 + 20.0 * std::pow(1.0 - tbr, 2.0 / 3.0));
  EXPECT_NEAR(PETLIQCOND(298.15, 1e-9, kC6.tb, kC6.tc, kC6.pc, kC6.mw), k0, 1e-12);
}

TEST(PetLiqCond, HexaneAndDecaneAgainstTable) {
  // Perry's Table 2-315 (DIPPR eq. 100, k = C1 + C2 T W/(m K)) at 298.15 K and
  // atmospheric pressure. The Sato-Riedel estimate lands within a 10 per cent
  // band here (n-hexane about 9 per cent high, n-decane 6 low), the order of
  // its typical error for hydrocarbon liquids.
  struct Case {
    Comp c;
    double c1, c2;
  };
  for (const Case& k : {Case{kC6, 0.22492, -0.0003533}, Case{kC10, 0.2063, -0.00025}}) {
    const double got = PETLIQCOND(298.15, 101.325, k.c.tb, k.c.tc, k.c.pc, k.c.mw);
    EXPECT_NEAR(got / (k.c1 + k.c2 * 298.15), 1.0, 0.10) << k.c.mw;
  }
}

TEST(PetLiqVisc, HexaneAndDecaneAgainstTables) {
  struct Case {
    Comp c;
    double d1, d2, d3, d4;      // DIPPR 105 density, Perry
    double v1, v2, v3, v4, v5;  // Perry 2-313
  };
  for (const Case& k : {Case{kC6, 0.70824, 0.26411, 507.6, 0.27537, -6.3276, 640, -0.694, 5.6884E+021, -10},
                        Case{kC10, 0.41084, 0.25175, 617.7, 0.28571, -9.6489, 1181.1, -0.24367, 9.0522E+034, -15}}) {
    const Comp& c = k.c;
    const double d60 = dippr105(k.d1, k.d2, k.d3, k.d4, 288.706) * c.mw;
    const double rb = c.tb / c.tc;
    const double a = 0.9076 * (1.0 + rb * std::log(c.pc / 101.325) / (1.0 - rb));
    const double mu = PETLIQVISC(c.mw, c.tc, c.pc, 298.15, c.omega, c.tb, d60, 101.325, a);
    const double mut = dippr101(k.v1, k.v2, k.v3, k.v4, k.v5, 298.15);
    // Letsou-Stiel and the low-temperature forms: about 10 per cent for hydrocarbons.
    EXPECT_NEAR(mu / mut, 1.0, 0.10);
  }
}

// Macleod-Sugden with Quayle's group parachors (Poling et al., 5th ed., Table
// 12-2 as Quayle gives them: CH3 55.5, CH2 40.0): n-hexane 2 x 55.5 + 4 x 40.0.
TEST(ParachorSt, HexaneAgainstJasperAndFilling) {
  const double rhol = dippr105(0.70824, 0.26411, 507.6, 0.27537, 298.15);  // kmol/m3, Perry
  std::vector<double> par{271.0};
  double ex = 4.0, sigma = 0.0;
  const std::vector<double> a{1.0}, b{1.0}, mw{kC6.mw}, x{1.0}, y{1.0};
  PARACHORST(1, 1, a, b, mw, rhol, 0.0, x, y, par, ex, sigma);
  EXPECT_DOUBLE_EQ(sigma, std::pow(271.0 * rhol / 1000.0, 4) / 1000.0);
  EXPECT_NEAR(sigma / ((20.44 - 0.1022 * 25.0) * 1e-3), 1.0, 0.05);
  // Missing parachors and exponent are filled once and kept: above M 142 by
  // 2.92 M + 10; at exactly 142 by the correlation in a and b.
  std::vector<double> miss{-1.5e35, -1.5e35};
  double exm = -1.5e35;
  const std::vector<double> a2{2.0, 2.0}, b2{0.1, 0.1}, mw2{142.0, 170.0}, x2{0.5, 0.5}, y2{0.0, 0.0};
  PARACHORST(2, 2, a2, b2, mw2, 5.0, 0.0, x2, y2, miss, exm, sigma);
  const double w = std::pow(2.0, 0.25) * std::pow(0.1, 5.0 / 6.0);
  EXPECT_NEAR(miss[0], 176.05005 - 747.2807 - 1.74916176 + 1560.4793 * w + 19.309439 * w * w +
                           0.05013801 * w * w * w - 25.691718 / w, 1e-9);
  EXPECT_DOUBLE_EQ(miss[1], 2.92 * 170.0 + 10.0);
  EXPECT_EQ(exm, 4.0);
  const std::vector<double> kept = miss;
  PARACHORST(2, 2, a2, b2, mw2, 5.0, 0.0, x2, y2, miss, exm, sigma);
  EXPECT_EQ(miss, kept);
  // A vapour denser in parachor than the liquid gives 0, not a power of a negative sum.
  PARACHORST(1, 1, a, b, mw, 1.0, 2.0, x, y, par, ex, sigma);
  EXPECT_EQ(sigma, 0.0);
}

TEST(PetVis, ChartRoundTripAndBoilingPointFloor) {
  // At 100 F the ASTM D341 chart returns the 100 F viscosity it was drawn
  // through (to the accuracy of its inverse term); with d = 1000 kg/m3 and no
  // pressure the viscosity in cP equals the kinematic one in cSt.
  double v100 = 0.0, v210 = 0.0;
  PETVIS(4, 600.0, 0.90, 559.67 / 1.8, 900.0, 0.0, 1500.0, 7.0, 1000.0, v100, 0, 0);
  PETVIS(4, 600.0, 0.90, 669.67 / 1.8, 900.0, 0.0, 1500.0, 7.0, 1000.0, v210, 0, 0);
  EXPECT_GT(v100, v210);
  double v150 = 0.0;
  PETVIS(4, 600.0, 0.90, 609.67 / 1.8, 900.0, 0.0, 1500.0, 7.0, 1000.0, v150, 0, 0);
  EXPECT_LT(v150, v100);
  EXPECT_GT(v150, v210);
  // Walther: ln ln(nu + 0.7) linear in ln T between the two points.
  auto z = [](double v) { return std::log(std::log(v * 1000.0 + 0.7)); };
  const double frac = (std::log(609.67) - std::log(559.67)) / (std::log(669.67) - std::log(559.67));
  EXPECT_NEAR(z(v150), z(v100) + frac * (z(v210) - z(v100)), 2e-3);
  // Boiling points below 201 R are raised to it.
  double lo = 0.0, floor = 0.0;
  PETVIS(5, 100.0, 0.6, 300.0, 400.0, 0.0, 3000.0, 7.0, 600.0, lo, 0, 0);
  PETVIS(5, 201.0 / 1.8, 0.6, 300.0, 400.0, 0.0, 3000.0, 7.0, 600.0, floor, 0, 0);
  EXPECT_EQ(lo, floor);
}

TEST(PetLiqVisc, RangeJoinsAndCaps) {
  const Comp c = kC6;
  const double d60 = 664.0, a = 7.0;
  auto mu = [&](double t, double p) { return PETLIQVISC(c.mw, c.tc, c.pc, t, c.omega, c.tb, d60, p, a); };
  // The form below Tr = 0.76 above Tb is anchored to the Letsou-Stiel value there.
  EXPECT_NEAR(mu(0.76 * c.tc - 1e-9, 0.0) / mu(0.76 * c.tc + 1e-9, 0.0), 1.0, 1e-6);
  // Above Tc the reduced temperature is 1.
  EXPECT_EQ(mu(1.2 * c.tc, 1000.0), mu(c.tc, 1000.0));
  // Below the Riedel vapour pressure no correction; above it the viscosity rises.
  EXPECT_EQ(mu(300.0, 0.0), mu(300.0, 1.0));
  EXPECT_GT(mu(300.0, 50000.0), mu(300.0, 1.0));
}

TEST(TransportMix, EmptyCompositionsTakeTheDefaults) {
  int32_t status = 7;
  const std::span<const double> none;
  EXPECT_EQ(PETSTENMIX(300.0, 100.0, none, status), PETSTEN(300.0, 500.0, 12.0));
  EXPECT_EQ(PETLIQCONDMIX(300.0, 100.0, none, status), PETLIQCOND(300.0, 100.0, 400.0, 500.0, 2000.0, 30.0));
  EXPECT_EQ(status, 0);
  const double a = 0.9076 * (1.0 + 0.7 * std::log(2000.0 / 101.325) / 0.3);
  EXPECT_EQ(PETLIQVISCMIX(300.0, 100.0, none, status), PETLIQVISC(30.0, 500.0, 2000.0, 300.0, 0.5, 400.0, 1000.0,
                                                                    100.0, a));
  const double rho = SRKDENS(1.0, 1.0, 300.0, 100.0);
  EXPECT_EQ(GASVISCMIX(300.0, 100.0, none, status), GASVISC(300.0, 1.0, 1.0, 1.0, 1.0, rho));
  EXPECT_EQ(GASCONDMIX(300.0, 100.0, none, status), GASCOND(300.0, 1.0, 1.0, 1.0, 1.0, rho));
}

}  // namespace
