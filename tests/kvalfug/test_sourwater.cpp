// Rigorous sour-water model: phase properties against the model's own check
// values and published water data, the activity terms, the speciation's
// balances and temperature cache, and the K-values against published
// Henry's-law constants, with their gates and temperature derivatives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "datamgr/msgstate.h"
#include "dbbuild/sourwater.h"
#include "kvalfug/sourwater.h"

namespace {

using kvalfug::SwData;
using kvalfug::SwProps;
using kvalfug::SwSpecies;

const SwData& data() {
  static const SwData d = dbbuild::sourwater_data();
  return d;
}

SwProps props(double T) {
  SwProps p;
  kvalfug::SWVAPFUG(data(), T, p);
  return p;
}

// Saturation pressure of water, kPa: Wagner and Pruss, J. Phys. Chem. Ref.
// Data 22 (1993) 783, eq. 2.5 (the IAPWS-95 auxiliary equation).
double psat_wagner(double T) {
  const double tc = 647.096, pc = 22064.0, t = 1.0 - T / tc;
  const double s = -7.85951783 * t + 1.84408259 * std::pow(t, 1.5) - 11.7866497 * std::pow(t, 3) +
                   22.6807411 * std::pow(t, 3.5) - 15.9618719 * std::pow(t, 4) + 1.80122502 * std::pow(t, 7.5);
  return pc * std::exp(tc / T * s);
}

constexpr double kMmHgKpa = 101.325 / 760.0;

TEST(SourWaterProps, CheckValuesAndPublishedWater) {
  const SwProps p298 = props(298.15), p373 = props(373.15);
  // The model's own values at 298.15 K and 373.15 K.
  EXPECT_NEAR(p298.V[0], 17.79, 0.005);
  EXPECT_NEAR(p298.Hc[1], 0.9324, 5e-5);
  EXPECT_NEAR(p373.Pw * 760.0, 766.0, 0.5);
  EXPECT_NEAR(p298.Pw * 760.0, 23.40, 0.01);
  // Against the published saturation pressures: the form is good to 2 %.
  for (const auto* p : {&p298, &p373}) {
    EXPECT_NEAR(p->Pw * 760.0 * kMmHgKpa / psat_wagner(p->T), 1.0, 0.02) << p->T;
  }
  // Liquid water, 18.068 cm3/mol at 298.15 K (Kell 1975): within 2 %.
  EXPECT_NEAR(p298.V[0] / 18.068, 1.0, 0.02);
  // Henry's constant of water is its vapour pressure corrected by the
  // pure-water vapour: phi/F of water at its own vapour pressure.
  EXPECT_NEAR(p373.Hc[0], p373.Pw * p373.phiw[0] / p373.Fw[0], 1e-12);
}

TEST(SourWaterProps, VirialOfPureWaterAndFrozenSpecies) {
  const SwProps p = props(373.15);
  // Pure water: the virial equation of water's own coefficients alone,
  // solved here independently: Z = 1 + B/V + C/V^2 at P = Pw.
  const double rt = 82.05 * 373.15, b = p.B[0], c = p.C[0] * p.D[0] * p.D[0];
  double v = rt / p.Pw;
  for (int i = 0; i < 50; ++i) v = rt / p.Pw * (1.0 + b / v + c / (v * v));
  const double z = 1.0 + b / v + c / (v * v);
  EXPECT_NEAR(p.Vwv, v, 1e-4 * v);
  EXPECT_NEAR(p.Zwv, z, 1e-5);
  EXPECT_NEAR(std::log(p.phiw[0]), 2.0 * b / v + 1.5 * 3.0 * c / (v * v) - std::log(z), 1e-5);
  EXPECT_NEAR(p.Fw[0], std::exp(p.Pw * p.V[0] / rt), 1e-12);

  // A species whose exponent reaches 10 keeps its entry phi and F.
  std::vector<double> B = p.B, phi{0.5, 0.5, 0.5, 0.5}, F{2.0, 2.0, 2.0, 2.0};
  B[3 + 4 * 3] = 1e7;  // huge B(4,4): L(4) >= 10
  const std::vector<double> y{0.7, 0.1, 0.1, 0.1};
  double vv = 0.0, zz = 0.0;
  kvalfug::SWVIRIAL(4, 0.5, 373.15, B, p.C, p.D, p.V, y, phi, F, vv, zz);
  EXPECT_EQ(phi[3], 0.5);
  EXPECT_EQ(F[3], 2.0);
  EXPECT_NE(phi[0], 0.5);
}

TEST(SourWaterProps, VirialAboveTheSpinodalLowersThePressure) {
  // At 50 atm water vapour at 373 K has no root: the pressure is capped
  // below the spinodal and the vapour stays a vapour (Z >= 0.27).
  const SwProps p = props(373.15);
  std::vector<double> phi(4, 1.0), F(4, 1.0);
  const std::vector<double> y{1.0, 0.0, 0.0, 0.0};
  double v = 0.0, z = 0.0;
  kvalfug::SWVIRIAL(4, 50.0, 373.15, p.B, p.C, p.D, p.V, y, phi, F, v, z);
  EXPECT_GE(z, 0.27);
  EXPECT_TRUE(std::isfinite(phi[0]) && phi[0] > 0.0);
  // A positive second coefficient (no spinodal): the pressure is not capped.
  std::vector<double> B(16, 30.0), C(4, 0.0);
  kvalfug::SWVIRIAL(4, 2.0, 600.0, B, C, p.D, p.V, y, phi, F, v, z);
  EXPECT_NEAR(z, 1.0 + 30.0 / v, 1e-12);
  EXPECT_NEAR(2.0 * v / (82.05 * 600.0 * z), 1.0, 1e-5);
}

TEST(SourWaterActivity, NoIonsLeavesTheTwoSuffixTerm) {
  const SwProps p = props(330.0);
  const std::vector<double> xm{0.9, 0.06, 0.02, 0.02};
  const std::array<double, 8> xi{};
  const std::array<double, 2> xo{};
  kvalfug::SwGamma g;
  kvalfug::SWACTCO(data(), 330.0, p.V, xm, xi, xo, g);
  const double w = 0.006 * 330.0 - 1.1, u = (2.593 - 1469.0 / 330.0) / w;
  const double v = 1.0 + (w - 1.0) * 0.06, p1 = 0.9 / v, q2 = w * 0.06 / v;
  EXPECT_NEAR(g.lnm[0], u * q2 * (1.0 - p1), 1e-12);
  EXPECT_NEAR(g.lnm[1], u * w * p1 * (1.0 - q2) - u * w, 1e-12);
  EXPECT_EQ(g.lnm[2], 0.0);
  EXPECT_EQ(g.lnm[3], 0.0);
  for (double l : g.lni) EXPECT_EQ(l, 0.0);  // infinite dilution of the ions
  EXPECT_NEAR(g.m[1], std::exp(g.lnm[1]), 1e-15);
}

TEST(SourWaterActivity, DebyeLimitingLawOfDiluteIons) {
  // Dilute 1:1 ions in water at 298.15 K: ln gamma = -3 A_phi z^2 sqrt(I)
  // (molality ionic strength), A_phi = 0.3915 kg^0.5 mol^-0.5 (Archer and
  // Wang, J. Phys. Chem. Ref. Data 19 (1990) 371). Within 1 %.
  const SwProps p = props(298.15);
  const std::vector<double> xm{1.0 - 2e-6, 0.0, 0.0, 0.0};
  std::array<double, 8> xi{};
  xi[2] = 1e-6;  // NH4+
  xi[3] = 1e-6;  // HS-
  const std::array<double, 2> xo{};
  kvalfug::SwGamma g;
  kvalfug::SWACTCO(data(), 298.15, p.V, xm, xi, xo, g);
  const double ionic = 0.5 * 2e-6 / xm[0] * 1000.0 / 18.015;
  EXPECT_NEAR(g.lni[2] / (-3.0 * 0.3915 * std::sqrt(ionic)), 1.0, 1e-2);
  EXPECT_NEAR(g.lni[4], 4.0 * g.lni[2], 1e-12);  // S2-: z^2 = 4
}

// Apparent amounts of the four species from a speciation (fractions times ST).
struct Totals {
  double water, nh3, co2, h2s, oxygen, charge;
};
Totals totals(const SwSpecies& s) {
  const auto& m = s.xm;
  const auto& i = s.xi;
  const auto& o = s.xo;
  Totals t{};
  t.nh3 = s.ST * (m[1] + i[2] + i[7] + o[0] + 2.0 * o[1]);
  t.co2 = s.ST * (m[2] + i[5] + i[6] + i[7] + o[0] + o[1]);
  t.h2s = s.ST * (m[3] + i[3] + i[4]);
  t.oxygen = s.ST * (m[0] + i[1] + 2.0 * m[2] + 3.0 * i[5] + 3.0 * i[6] + 2.0 * i[7] + 2.0 * o[0] + o[1]);
  t.charge = (i[0] + i[2]) - (i[1] + i[3] + 2.0 * i[4] + i[5] + 2.0 * i[6] + i[7]);
  return t;
}

TEST(SourWaterSpeciation, BalancesCloseAtTheConvergedSpeciation) {
  struct Case {
    double T;
    std::vector<double> A;  // water, NH3, CO2, H2S (any basis)
  };
  const Case cases[] = {
      {333.15, {97.0, 2.0, 0.5, 0.5}},      // ammonia in excess
      {298.15, {0.95, 0.01, 0.03, 0.01}},   // carbon dioxide in excess
      {353.15, {0.90, 0.04, 0.0, 0.06}},    // no carbon dioxide: hydrogen sulphide in excess
      {373.15, {0.98, 0.01, 0.004, 0.006}},
  };
  for (const Case& c : cases) {
    const SwProps p = props(c.T);
    SwSpecies s;
    kvalfug::EQPH(false, 0.0, data(), p, c.T, c.A, s, false);
    const double sum = std::accumulate(c.A.begin(), c.A.end(), 0.0);
    const Totals t = totals(s);
    EXPECT_NEAR(t.nh3, c.A[1] / sum, 1e-8) << c.T;
    EXPECT_NEAR(t.co2, c.A[2] / sum, 1e-8) << c.T;
    EXPECT_NEAR(t.h2s, c.A[3] / sum, 1e-8) << c.T;
    EXPECT_NEAR(t.oxygen, (c.A[0] + 2.0 * c.A[2]) / sum, 2e-6) << c.T;
    EXPECT_NEAR(t.charge, 0.0, 2e-6 * (s.xi[0] + s.xi[2])) << c.T;
    double all = std::accumulate(s.xm.begin(), s.xm.end(), 0.0);
    all = std::accumulate(s.xi.begin(), s.xi.end(), all);
    all = std::accumulate(s.xo.begin(), s.xo.end(), all);
    EXPECT_NEAR(all, 1.0, 2e-6) << c.T;
    // The same liquid on another basis gives the same speciation.
    std::vector<double> scaled = c.A;
    for (double& a : scaled) a *= 7.0;
    SwSpecies s7;
    kvalfug::EQPH(false, 0.0, data(), p, c.T, scaled, s7, false);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(s7.xm[k], s.xm[k], 1e-12 + 1e-9 * s.xm[k]) << c.T;
    if (c.A[2] == 0.0) {
      EXPECT_EQ(s.xm[2], 0.0);
      EXPECT_EQ(s.xi[5] + s.xi[6] + s.xi[7] + s.xo[0] + s.xo[1], 0.0);
    }
  }
}

TEST(SourWaterSpeciation, WaterDissociationAtItsPublishedConstant) {
  // A trace of solutes: H+ and OH- come from water, pKw(298.15) = 13.995
  // (Bandura and Lvov, J. Phys. Chem. Ref. Data 35 (2006) 15): the molal
  // product of the two ions, corrected by their activity, within 0.02.
  const SwProps p = props(298.15);
  SwSpecies s;
  const std::vector<double> A{1.0, 1e-9, 1e-9, 1e-9};
  kvalfug::EQPH(false, 0.0, data(), p, 298.15, A, s, false);
  const double mh = s.xi[0] / s.xm[0] * 1000.0 / 18.015, moh = s.xi[1] / s.xm[0] * 1000.0 / 18.015;
  EXPECT_NEAR(-std::log10(mh * moh * s.g.gi[0] * s.g.gi[1]), 13.995, 0.02);
}

TEST(SourWaterSpeciation, TemperatureCacheOfTheConstants) {
  const SwProps p = props(320.0);
  SwSpecies s;
  const std::vector<double> A{0.95, 0.03, 0.01, 0.01};
  kvalfug::EQPH(false, 0.0, data(), p, 320.0, A, s, false);
  const auto k = kvalfug::SWKEQ.K;
  EXPECT_EQ(kvalfug::EQPHSTATE.T, 320.0);
  kvalfug::EQPH(false, 0.0, data(), p, 320.005, A, s, false);
  EXPECT_EQ(kvalfug::EQPHSTATE.T, 320.0);  // within 0.01 K: reused
  EXPECT_EQ(kvalfug::SWKEQ.K, k);
  kvalfug::EQPH(false, 0.0, data(), p, 320.01, A, s, false);
  EXPECT_EQ(kvalfug::EQPHSTATE.T, 320.01);
  EXPECT_NE(kvalfug::SWKEQ.K, k);
  // Other coefficients at the cached temperature are not served from it.
  SwData d = data();
  d.rA[0] += 100.0;
  kvalfug::EQPH(false, 0.0, d, p, 320.01, A, s, false);
  EXPECT_NE(kvalfug::SWKEQ.K[0], k[0]);
}

TEST(SourWaterSpeciation, FirstEstimatePh) {
  // The estimate's pH is held within 5..12; a caller's pH stands.
  SwSpecies s;
  std::array<double, 9> lnk{};
  kvalfug::SWEQK(data(), 298.15, lnk);
  EXPECT_NEAR(lnk[0], -32.23, 0.01);  // the water constant from its heat and entropy
  const SwProps p = props(298.15);
  kvalfug::EQPH(false, 0.0, data(), p, 298.15, std::vector<double>{0.9, 0.09, 0.005, 0.005}, s, false);
  EXPECT_EQ(kvalfug::SWINIT(false, 0.0, std::vector<double>{0.6, 0.39, 1e-5, 1e-5}, s), 12.0);
  EXPECT_EQ(kvalfug::SWINIT(false, 0.0, std::vector<double>{0.9, 1e-9, 0.0, 0.1}, s), 5.0);
  EXPECT_EQ(kvalfug::SWINIT(true, 8.5, std::vector<double>{0.9, 0.09, 0.005, 0.005}, s), 8.5);
}

// Sour-water K-values of a four-component liquid (water, NH3, CO2, H2S at
// positions 1 to 4) at T (K) and P (kPa).
struct KResult {
  std::array<double, 4> K{}, dK{};
};
KResult kvalues(double T, double P, const std::array<double, 4>& x, const std::array<double, 4>& y,
                int32_t request = 1, int32_t force = 0) {
  KResult r;
  r.K.fill(-1.0);
  r.dK.fill(-1.0);
  const std::array<int32_t, 4> order{1, 2, 3, 4}, pos{1, 2, 3, 4};
  kvalfug::SWKVAL(data(), T, P, x, y, 4, force, order, pos, r.K, r.dK, request);
  return r;
}

// A water dissociation constant at the top of its range (reaction 1's A
// far below its stored value) leaves the ammonia balance of GPSWAT
// unsettled after 50 Newton steps: the K-value evaluation fails with status
// 1, writes no K-value and issues message 1990020004, in a child process
// that goes on to evaluate with the stored data (the failure used to end
// the process).
TEST(SourWaterK, UnsettledSpeciationFailsTheEvaluationAndTheRunGoesOn) {
  const auto child = [] {
    SwData d = data();
    d.rA[0] = -1e9;
    const std::array<double, 4> x{0.9, 0.05, 0.03, 0.02}, y{0.2, 0.3, 0.3, 0.2};
    const std::array<int32_t, 4> order{1, 2, 3, 4}, pos{1, 2, 3, 4};
    std::array<double, 4> K{-1.0, -1.0, -1.0, -1.0}, dK{};
    const int32_t status = kvalfug::SWKVAL(d, 333.15, 200.0, x, y, 4, 0, order, pos, K, dK, 1);
    // The message file is not open here: the line shows the number.
    const std::string key(datamgr::MSGSTATE.lines[0].sv());
    const KResult next = kvalues(333.15, 200.0, x, y);
    const bool ok = status == 1 && K == std::array<double, 4>{-1.0, -1.0, -1.0, -1.0} &&
                    key.find("1990020004") != std::string::npos && next.K[1] > 0.0;
    std::fprintf(stderr, "status %d message %s%s\n", status, key.c_str(), ok ? " went on" : "");
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "went on");
}

TEST(SourWaterK, PartialPressuresOverDiluteSolutionsAgainstHenrysLaw) {
  // Henry's-law solubilities compiled by Sander, Atmos. Chem. Phys. 15
  // (2015) 4399: NH3 Hcp = 0.59 mol/(m3 Pa), d ln H/d(1/T) = 4200 K; H2S
  // 1.0e-3 mol/(m3 Pa), 2100 K; CO2 3.3e-4 mol/(m3 Pa), 2400 K. The solution at 1e-3 mole fraction is
  // 0.0556 mol/kg (about mol/L); the partial pressure of the apparent
  // solute is its concentration over H. The model agrees within 10 %.
  struct Case {
    double T;
    int solute;   // 1 NH3, 2 CO2, 3 H2S
    double hcp;   // mol/(m3 Pa) at 298.15 K
    double dlnh;  // K
  };
  const Case cases[] = {{298.15, 1, 0.59, 4200.0}, {323.15, 1, 0.59, 4200.0}, {298.15, 3, 1.0e-3, 2100.0},
                        {298.15, 2, 3.3e-4, 2400.0}};
  for (const Case& c : cases) {
    std::array<double, 4> x{0.0, 1e-8, 0.0, 1e-8};
    x[static_cast<std::size_t>(c.solute)] = 1e-3;
    x[0] = 1.0 - x[1] - x[2] - x[3];
    const std::array<double, 4> y{0.95, 0.025, 0.0, 0.025};
    const KResult r = kvalues(c.T, 101.325, x, y);
    const auto k = static_cast<std::size_t>(c.solute);
    const double p_pa = r.K[k] * x[k] * 101325.0;
    const double conc = x[k] / x[0] * 1000.0 / 18.015 * 1000.0;  // mol/m3 of water
    const double h = c.hcp * std::exp(c.dlnh * (1.0 / c.T - 1.0 / 298.15));
    EXPECT_NEAR(p_pa / (conc / h), 1.0, 0.10) << c.T << " solute " << c.solute;
  }
}

TEST(SourWaterK, WaterFollowsItsVapourPressure) {
  // Nearly pure water at 373.15 K and 1 atm: K of water = Pw/P; the model's
  // vapour pressure is within 1 % of Wagner and Pruss.
  const KResult r = kvalues(373.15, 101.325, {1.0 - 2e-8, 1e-8, 0.0, 1e-8}, {1.0, 0.0, 0.0, 0.0});
  EXPECT_NEAR(r.K[0] * 101.325 / psat_wagner(373.15), 1.0, 0.01);
}

TEST(SourWaterK, ApplicabilityGates) {
  const std::array<double, 4> y{0.6, 0.2, 0.1, 0.1};
  // No ammonia; neither acid gas; water below 0.5 without the force flag.
  for (const auto& x : {std::array<double, 4>{0.98, 1e-10, 0.01, 0.01}, std::array<double, 4>{0.98, 0.02, 0.0, 0.0},
                        std::array<double, 4>{0.45, 0.35, 0.1, 0.1}}) {
    EXPECT_EQ(kvalues(320.0, 200.0, x, y).K[0], -1.0);
  }
  // The force flag runs the model below 0.5 water.
  EXPECT_GT(kvalues(320.0, 200.0, {0.45, 0.35, 0.1, 0.1}, y, 1, 1).K[0], 0.0);
  // No liquid water above 647.3 K: the model's forms end there.
  EXPECT_EQ(kvalues(650.0, 20000.0, {0.97, 0.02, 0.005, 0.005}, y).K[0], -1.0);
  // Ammonia with hydrogen sulphide and no carbon dioxide: the route runs.
  const KResult r = kvalues(320.0, 200.0, {0.97, 0.02, 0.0, 0.01}, y);
  for (double k : r.K) EXPECT_GT(k, 0.0);
  EXPECT_EQ(r.dK[0], -1.0);  // request 1: no derivatives written
}

TEST(SourWaterK, AbsentSpeciesHasKOne) {
  // A species whose liquid fraction reaches the driver as 0: K = 1, dK/dT = 0.
  std::array<double, 4> ks{}, dks{};
  const std::array<double, 4> x{0.97, 0.02, 0.0, 0.01}, y{0.6, 0.3, 0.0, 0.1};
  kvalfug::SWKDRIVER(data(), 330.0, 0.8, x, y, ks, dks, 2);
  EXPECT_EQ(ks[2], 1.0);
  EXPECT_EQ(dks[2], 0.0);
  EXPECT_NE(ks[1], 1.0);
}

TEST(SourWaterK, NoSpeciesInTheVapourGivesTheLimit) {
  // With the species' vapour fraction going to 0 the K-values tend to a
  // limit; at 0 they are that limit, not a division by zero.
  const std::array<double, 4> x{0.95, 0.03, 0.01, 0.01};
  const KResult zero = kvalues(330.0, 150.0, x, {0.0, 0.0, 0.0, 0.0});
  const KResult tiny = kvalues(330.0, 150.0, x, {1e-9, 1e-10, 1e-11, 1e-11});
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(std::isfinite(zero.K[k]));
    EXPECT_NEAR(zero.K[k] / tiny.K[k], 1.0, 1e-6) << k;
  }
}

TEST(SourWaterK, TemperatureDerivativesAgainstDifferences) {
  const std::array<double, 4> x{0.95, 0.03, 0.01, 0.01}, y{0.5, 0.3, 0.1, 0.1};
  const double T = 340.0, P = 150.0;
  const KResult r = kvalues(T, P, x, y, 2);
  const KResult up = kvalues(T + 0.1, P, x, y), lo = kvalues(T - 0.4, P, x, y), hi = kvalues(T + 0.6, P, x, y);
  // The second pass starts from the first pass's speciation, converged to
  // 1e-4 in the constants: a fresh speciation at T + 0.1 K differs by about
  // 0.2 % of K, i.e. 2 % of the change over 0.1 K.
  for (std::size_t k = 0; k < 4; ++k) {
    // The forward difference over 0.1 K of fresh evaluations.
    EXPECT_NEAR(r.dK[k], (up.K[k] - r.K[k]) * 10.0, 3e-2 * std::abs(r.dK[k])) << k;
    // A central difference about T + 0.1 K over 1 K.
    EXPECT_NEAR(r.dK[k], (hi.K[k] - lo.K[k]) / 1.0, 4e-2 * std::abs(r.dK[k])) << k;
  }
}

}  // namespace
