// Internal consistency of the amine absorption model: the speciation at a
// given pH closes its carbon, amine and sulphur balances and reproduces
// every equilibrium constant it was formed from; the charge balance closes
// at its root; the equilibrium loading of carbon dioxide rises with its
// partial pressure and falls with temperature; traces of hydrogen sulphide
// follow Henry's law; and the model's Henry constants of carbon dioxide and
// hydrogen sulphide and its water dissociation constant follow the IAPWS
// formulations over the absorber and stripper range.
//
// No measured CO2-MEA solubility point is compared here: the model's amine
// constants are stored per case, not fixed, and no published set of fitted
// constants with the measured loadings it was fitted to is at hand, so the
// amine parameters below are illustrative (a handbook pKa at 25 C and heats
// of the usual size), and only properties are checked that hold for any
// sound set of constants (the monotony in temperature for exothermic
// absorption, as every alkanolamine shows).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "iapwsref.h"
#include "kvalfug/spliq.h"
#include "meacase.h"

namespace {

using kvalfug::SpliqData;
using kvalfug::SpliqSpecies;

using aminetest::kMwMEA;
using aminetest::kMwWater;
constexpr double kR = 8.314471;  // J/(mol K)

// The MEA system. Ka of MEAH+ 10^-9.50 at 25 C (Bates and Pinching, J.
// Res. Natl. Bur. Stand. 46 (1951) 349) with a protonation heat of 50
// kJ/mol; carbamate reversion constant 0.03 at 25 C with 20 kJ/mol. The
// heats are illustrative: they give the constants the temperature
// dependence of an alkanolamine, not a fit.
SpliqData meaT() {
  SpliqData d = aminetest::mea_system();
  const double ha = 50000.0 / kR, hb = 20000.0 / kR;  // K
  // ln K = ln K25 - (dH/R)(1/T - 1/298.15) with 1/T = 1.8/TR.
  d.ka = {std::log(std::pow(10.0, -9.50)) + ha / 298.15, -1.8 * ha, 0, 0, 0};
  d.kb = {std::log(0.03) + hb / 298.15, -1.8 * hb, 0, 0, 0};
  return d;
}

// The liquid of a solution of w mass fraction MEA in water with loadings
// aC and aS (mol of gas per mol of amine).
std::vector<double> liquid(double w, double aC, double aS) {
  const double nw = (1.0 - w) / kMwWater, na = w / kMwMEA;
  const double n = nw + na * (1.0 + aC + aS);
  return {nw / n, aC * na / n, aS * na / n, na / n};
}

// The constants of a pass at T from the stored coefficients (the model's own form).
double tabled(const std::array<double, 5>& c, double T) {
  const double TR = 1.8 * T;
  return std::exp(c[0] + c[1] / TR + c[2] / (TR * TR) + c[3] / (TR * TR * TR) + c[4] / (TR * TR * TR * TR));
}

struct Speciation {
  SpliqSpecies sp{};
  std::array<double, 1> carb{}, prot{}, fr{};
  double res = 0.0;
};

Speciation speciate(double pH, std::span<const double, 5> K, double m, double Ka, double mC, double Kb, double mS) {
  Speciation s;
  const std::array<double, 1> mm{m}, ka{Ka}, kb{Kb};
  s.res = kvalfug::SPLIQBAL(pH, K, mm, ka, mC, kb, mS, m > 0.0, Kb > 0.0 ? 1 : 0, 1, s.carb, s.sp, s.prot, s.fr);
  return s;
}

// At any pH the species close the three balances and satisfy the seven
// equilibria: K0 = h OH, K1 = h HCO3/CO2, K2 = h CO3/HCO3, K3 = h HS/H2S,
// K4 = h S/HS, Ka = h RNH2/RNH3+, Kb = RNH2 HCO3/RNHCOO-. Trace hydrogen
// sulphide in a basic solution is the hard case: its free molecule lies
// far below the sulphur total.
TEST(AmineBalance, SpeciesCloseTheBalancesAndSatisfyTheEquilibria) {
  const double T = 313.15;
  const std::array<double, 7> k = kvalfug::spliqfixed(1.8 * T);
  const std::span<const double, 5> K(k.data(), 5);
  const SpliqData d = meaT();
  const double Ka = tabled({d.ka[0], d.ka[1], 0, 0, 0}, T), Kb = tabled({d.kb[0], d.kb[1], 0, 0, 0}, T);
  struct Case {
    double pH, m, mC, mS;
  };
  for (const Case c : {Case{3.0, 5.0, 0.5, 0.2}, Case{7.0, 5.0, 3.0, 0.3}, Case{9.0, 5.0, 2.0, 1e-6},
                       Case{10.5, 5.0, 0.1, 1e-10}, Case{11.5, 5.0, 1e-8, 1e-12}, Case{13.0, 0.0, 0.01, 0.01}}) {
    const Speciation s = speciate(c.pH, K, c.m, Ka, c.mC, Kb, c.mS);
    const SpliqSpecies& sp = s.sp;
    const double h = std::pow(10.0, -c.pH);
    const auto rel = [](double a, double b) { return std::abs(a - b) / std::abs(b); };
    EXPECT_LT(rel(sp[2] + sp[3] + sp[4] + s.carb[0], c.mC), 1e-10) << c.pH;
    EXPECT_LT(rel(sp[5] + sp[6] + sp[7], c.mS), 1e-10) << c.pH;
    if (c.m > 0.0) {
      EXPECT_LT(rel(s.fr[0] + s.prot[0] + s.carb[0], c.m), 1e-10) << c.pH;
    }
    EXPECT_LT(rel(h * sp[1], k[0]), 1e-12) << c.pH;
    EXPECT_LT(rel(h * sp[3] / sp[2], k[1]), 1e-12) << c.pH;
    EXPECT_LT(rel(h * sp[4] / sp[3], k[2]), 1e-12) << c.pH;
    EXPECT_LT(rel(h * sp[6] / sp[5], k[3]), 1e-12) << c.pH;
    EXPECT_LT(rel(h * sp[7] / sp[6], k[4]), 1e-12) << c.pH;
    if (c.m > 0.0) {
      EXPECT_LT(rel(h * s.fr[0] / s.prot[0], Ka), 1e-12) << c.pH;
      EXPECT_LT(rel(s.fr[0] * sp[3] / s.carb[0], Kb), 1e-12) << c.pH;
    }
  }
}

// Solved tightly, the charge balance of a loaded solution closes to 1e-10
// mol/kg; the model's own root (tolerance 1e-6 in pH) gives the same free
// carbon dioxide, and so the same K-value, to the accuracy of that pH.
TEST(AmineBalance, ChargeBalanceClosesAtItsRoot) {
  const SpliqData d = meaT();
  const std::vector<double> ps{7.38, 1e4, 1e4, 0.1}, dps(4, 0.0);
  for (double T : {298.15, 313.15, 373.15}) {
    for (const auto& load : {std::array<double, 2>{0.1, 0.0}, {0.45, 0.02}, {0.7, 0.1}}) {
      const std::vector<double> x = liquid(0.30, load[0], load[1]);
      const double SM = x[0] * kMwWater + x[3] * kMwMEA;  // kg of solvent per mol of liquid
      const double m = x[3] / SM, mC = x[1] / SM, mS = x[2] / SM;
      const std::array<double, 7> k = kvalfug::spliqfixed(1.8 * T);
      const std::span<const double, 5> K(k.data(), 5);
      const double Ka = tabled({d.ka[0], d.ka[1], 0, 0, 0}, T), Kb = tabled({d.kb[0], d.kb[1], 0, 0, 0}, T);
      int32_t st = -1;
      double r = 0.0;
      const double pH = kvalfug::SPLIQROOT(
          1e-13, 200, st, 0.0, -std::log10(k[0]), r,
          [&](double p) { return speciate(p, K, m, Ka, mC, Kb, mS).res; });
      ASSERT_EQ(st, 0);
      const Speciation s = speciate(pH, K, m, Ka, mC, Kb, mS);
      const SpliqSpecies& sp = s.sp;
      const double cations = sp[0] + s.prot[0];
      const double anions = sp[1] + sp[3] + 2.0 * sp[4] + sp[6] + 2.0 * sp[7] + s.carb[0];
      EXPECT_NEAR(cations - anions, 0.0, 1e-10) << T << " " << load[0];
      EXPECT_NEAR(s.res, cations - anions, 1e-15);
      // The model's K-value of carbon dioxide is (1/Mw) H c/(mC P/100), P in kPa.
      std::vector<double> Kv(4, 0.0), dK(4, 0.0);
      kvalfug::SpliqHeats heats;
      kvalfug::SPLIQMETH(1, 200.0, ps, dps, T, x, Kv, dK, d, heats);
      const double expect = k[6] / kMwWater * sp[2] / mC / 2.0;
      EXPECT_NEAR(Kv[1], expect, 1e-4 * expect) << T << " " << load[0];
    }
  }
}

// The partial pressure of carbon dioxide over 30 % MEA, p = K x P. At a
// fixed temperature it rises with the loading (so the loading rises with
// the partial pressure), and at a fixed loading it rises with temperature
// (so the loading at a given partial pressure falls with temperature).
TEST(AmineBalance, LoadingRisesWithPartialPressureAndFallsWithTemperature) {
  const SpliqData d = meaT();
  const std::vector<double> dps(4, 0.0);
  const double P = 200.0;
  const auto pco2 = [&](double T, double a) {
    const std::vector<double> x = liquid(0.30, a, 0.0), ps{0.0, 0.0, 0.0, 0.0};
    std::vector<double> K(4, 0.0), dK(4, 0.0);
    kvalfug::SpliqHeats h;
    kvalfug::SPLIQMETH(1, P, ps, dps, T, x, K, dK, d, h);
    return K[1] * x[1] * P;
  };
  const std::vector<double> temps{298.15, 313.15, 333.15, 353.15, 373.15, 393.15};
  std::vector<double> prev(temps.size(), 0.0);
  for (double a = 0.02; a < 0.95; a += 0.02) {
    for (std::size_t i = 0; i < temps.size(); ++i) {
      const double p = pco2(temps[i], a);
      EXPECT_GT(p, prev[i]) << temps[i] << " " << a;
      if (i > 0) {
        EXPECT_GT(p, pco2(temps[i - 1], a)) << temps[i] << " " << a;
      }
      prev[i] = p;
    }
  }
  // The loading in equilibrium with 5 kPa of carbon dioxide, by bisection.
  const auto loading = [&](double T, double p) {
    double lo = 1e-4, hi = 0.99;
    for (int it = 0; it < 60; ++it) {
      const double mid = 0.5 * (lo + hi);
      (pco2(T, mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  };
  double last = 1.0;
  for (double T : temps) {
    const double a = loading(T, 5.0);
    EXPECT_LT(a, last) << T;
    EXPECT_NEAR(pco2(T, a), 5.0, 1e-6);
    last = a;
  }
}

// The heats of absorption over R are the slopes -d ln p/d(1/T) of the
// gases' partial pressures p = K x P at a fixed liquid (Gibbs-Helmholtz),
// here by a central difference of the model's K-values; the model takes
// them from its own two passes 0.011 K apart, so they agree to a few parts
// in 1e4. o4 and o5 weight them by the absorbed amounts.
TEST(AmineBalance, HeatsOfAbsorptionAreTheSlopesOfThePartialPressures) {
  const SpliqData d = meaT();
  const std::vector<double> ps(4, 0.0), dps(4, 0.0);
  const double P = 200.0;
  for (const auto& load : {std::array<double, 2>{0.2, 0.05}, {0.5, 0.02}}) {
    const std::vector<double> x = liquid(0.30, load[0], load[1]);
    const auto K = [&](double T, int mode, kvalfug::SpliqHeats& h) {
      std::vector<double> k(4, 0.0), dK(4, 0.0);
      kvalfug::SPLIQMETH(mode, P, ps, dps, T, x, k, dK, d, h);
      return k;
    };
    for (double T : {313.15, 353.15}) {
      kvalfug::SpliqHeats h, unused;
      K(T, 2, h);
      const double e = 0.05;
      const std::vector<double> kp = K(T + e, 1, unused), km = K(T - e, 1, unused);
      const double dinv = 1.0 / (T + e) - 1.0 / (T - e);
      // Per K; the model's heats are per degree Rankine (1.8 per K).
      const double qc = -std::log(kp[1] / km[1]) / dinv, qs = -std::log(kp[2] / km[2]) / dinv;
      EXPECT_NEAR(h.qco2 / 1.8, qc, 1e-3 * qc) << load[0] << " " << T;
      EXPECT_NEAR(h.qh2s / 1.8, qs, 1e-3 * qs) << load[0] << " " << T;
      EXPECT_GT(h.qco2, 0.0);  // both absorb with release of heat
      EXPECT_GT(h.qh2s, 0.0);
    }
  }
}

// Traces of hydrogen sulphide in a lean basic amine follow Henry's law: the
// K-value tends to its infinite-dilution limit and stops changing with the
// amount, down to the smallest traces.
TEST(AmineBalance, TraceHydrogenSulphideReachesItsInfiniteDilutionLimit) {
  const SpliqData d = meaT();
  const std::vector<double> ps(4, 0.0), dps(4, 0.0);
  const auto kh2s = [&](double aS) {
    const std::vector<double> x = liquid(0.30, 0.1, aS);
    std::vector<double> K(4, 0.0), dK(4, 0.0);
    kvalfug::SpliqHeats h;
    kvalfug::SPLIQMETH(1, 200.0, ps, dps, 313.15, x, K, dK, d, h);
    return K[2];
  };
  const double k0 = kh2s(1e-7);
  for (double aS : {1e-9, 1e-11, 1e-13}) EXPECT_NEAR(kh2s(aS), k0, 1e-5 * k0) << aS;
}

// Henry's constants of the model (bar per molality) against the IAPWS
// guideline's (iapwsref.h), on the molality basis H = kH Mw in the dilute
// limit: the model's correlation follows it within 10 % from 25 to 120 C.
// The water dissociation constant K0 against the IAPWS formulation of Kw on
// the saturated liquid (iapwsref.h): within 0.1 in pK from 25 to 120 C.
TEST(AmineBalance, WaterDissociationFollowsTheIapwsFormulation) {
  EXPECT_NEAR(iapwsref::water_pkw(300.0, 1000.0), 13.906565, 1e-6);  // the release's check value
  for (double T : {298.15, 313.15, 333.15, 353.15, 373.15, 393.15}) {
    const double pk0 = -std::log10(kvalfug::spliqfixed(1.8 * T)[0]);
    EXPECT_NEAR(pk0, iapwsref::water_pkw(T, iapwsref::water_rhosat(T)), 0.1) << T;
  }
}

TEST(AmineBalance, HenrysConstantsFollowTheIapwsCorrelation) {
  for (double T : {298.15, 313.15, 333.15, 353.15, 373.15, 393.15}) {
    const std::array<double, 7> k = kvalfug::spliqfixed(1.8 * T);
    const double hco2 = iapwsref::henry_kpa(iapwsref::kCO2, T) / 100.0 * kMwWater;
    const double hh2s = iapwsref::henry_kpa(iapwsref::kH2S, T) / 100.0 * kMwWater;
    EXPECT_NEAR(k[6], hco2, 0.10 * hco2) << T;
    EXPECT_NEAR(k[5], hh2s, 0.10 * hh2s) << T;
  }
}

}  // namespace
