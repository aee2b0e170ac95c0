// The amine absorption model: its fixed constants against handbook values
// at 25 C, the speciation against closed forms and its own balances, the
// K-values of carbon dioxide in water against a published Henry's constant,
// the derivatives and heats, the root finder and the stored layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "kvalfug/spliq.h"
#include "meacase.h"

namespace {

using kvalfug::SpliqData;

constexpr double kT25 = 298.15;
using aminetest::kMwMEA;
using aminetest::kMwWater;

// The MEA system with a constant of the temperature table:
// Ka = 10^-9.50 (MEAH+ acid constant at 25 C, Bates and Pinching, J. Res.
// Natl. Bur. Stand. 46 (1951) 349) held constant in T, and Kb from kb0.
SpliqData mea(double kb0 = 0.0) {
  SpliqData d = aminetest::mea_system();
  d.ka = {std::log(std::pow(10.0, -9.50)), 0, 0, 0, 0};
  d.kb = {kb0, 0, 0, 0, 0};
  d.q = 1.0;
  return d;
}

const std::vector<double> kPS{3.17, 6400.0, 2000.0, 0.05}, kDPS{0.19, 150.0, 50.0, 0.004};  // kPa, kPa/K

TEST(Amine, FixedConstantsAt25CAgreeWithHandbookValues) {
  // pK at 25 C: water 13.995 (Harned and Owen, The Physical Chemistry of
  // Electrolytic Solutions, 3rd ed. 1958); carbonic acid 6.35 and 10.33
  // (Harned and Davis 1943, Harned and Scholes 1941, as tabulated in the CRC
  // Handbook of Chemistry and Physics, "Dissociation constants of inorganic
  // acids and bases"); hydrogen sulphide 7.0 (same table: 7.05; 6.97 to 7.0
  // elsewhere). The second H2S constant is left out: published values range
  // from 12.9 to 19.
  const std::array<double, 7> k = kvalfug::spliqfixed(1.8 * kT25);
  EXPECT_NEAR(-std::log10(k[0]), 13.995, 0.02);
  EXPECT_NEAR(-std::log10(k[1]), 6.35, 0.03);
  EXPECT_NEAR(-std::log10(k[2]), 10.33, 0.03);
  EXPECT_NEAR(-std::log10(k[3]), 7.0, 0.06);
  // Henry's constants, bar per molality, against the solubilities of
  // Sander, Atmos. Chem. Phys. 15 (2015) 4399: CO2 3.3e-4, H2S 1.0e-3
  // mol/(m3 Pa), i.e. 1/(0.033) and 1/(0.10) bar L/mol (1 L of water ~ 1 kg).
  EXPECT_NEAR(k[6], 1.0 / 0.033, 0.03 / 0.033);
  EXPECT_NEAR(k[5], 1.0 / 0.10, 0.03 / 0.10);
  // Exponents beyond +-50 give the stated limits.
  const std::array<double, 5> lo{-60, 0, 0, 0, 0}, hi{60, 0, 0, 0, 0};
  EXPECT_EQ(kvalfug::spliqconst(lo, 500.0), 1.9305019305019306e-22);
  EXPECT_EQ(kvalfug::spliqconst(hi, 500.0), 5.18e21);
}

TEST(Amine, RootFinderConvergesAndReportsNoSignChange) {
  int32_t st = -1;
  double r = 0.0;
  const auto f = [](double x) { return x * x * x - 2.0 * x - 5.0; };
  const double x = kvalfug::SPLIQROOT(1e-10, 100, st, 0.0, 4.0, r, f);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(x, 2.0945514815423265, 1e-8);  // the classical root of x^3 - 2x - 5
  EXPECT_NEAR(r, f(x), 0.0);
  EXPECT_EQ(kvalfug::SPLIQROOT(1e-10, 100, st, 3.0, 4.0, r, f), 4.0);
  EXPECT_EQ(st, 2);
  kvalfug::SPLIQROOT(1e-14, 3, st, 0.0, 4.0, r, [](double v) { return std::tanh(50.0 * (v - 1.234567)); });
  EXPECT_EQ(st, 1);
}

// The speciation of a CO2-loaded MEA solution closes its carbon, amine and
// charge balances at the root of the charge balance.
TEST(Amine, SpeciationClosesTheBalances) {
  const std::array<double, 7> k = kvalfug::spliqfixed(1.8 * kT25);
  const std::span<const double, 5> K(k.data(), 5);
  const std::array<double, 1> m{5.0}, Ka{std::pow(10.0, -9.5)}, Kb{0.03};
  for (double mC : {0.5, 2.0, 3.0}) {
    std::array<double, 1> carb{}, prot{}, fr{};
    kvalfug::SpliqSpecies sp{};
    const auto bal = [&](double pH) { return kvalfug::SPLIQBAL(pH, K, m, Ka, mC, Kb, 0.2, true, 1, 1, carb, sp, prot, fr); };
    int32_t st = -1;
    double r = 0.0;
    const double pH = kvalfug::SPLIQROOT(1e-9, 100, st, 0.0, -std::log10(k[0]), r, bal);
    EXPECT_EQ(st, 0) << mC;
    bal(pH);
    EXPECT_NEAR(sp[2] + sp[3] + sp[4] + carb[0], mC, 1e-6 * mC) << mC;
    EXPECT_NEAR(fr[0] + prot[0] + carb[0], m[0], 1e-9) << mC;
    EXPECT_NEAR(sp[5] + sp[6] + sp[7], 0.2, 1e-6) << mC;
    EXPECT_NEAR(sp[0] + prot[0] - sp[1] - sp[3] - 2 * sp[4] - sp[6] - 2 * sp[7] - carb[0], 0.0, 1e-6) << mC;
    EXPECT_NEAR(fr[0] * sp[3] / carb[0], Kb[0], 1e-9 * Kb[0]) << mC;
    EXPECT_NEAR(fr[0] * sp[0] / prot[0], Ka[0], 1e-9 * Ka[0]) << mC;
  }
}

// MEA in water alone: a weak base, [OH-]^2/(m - [OH-]) = Kw/Ka; the amine
// K-value is its vapour pressure over P times its free fraction, water's
// PS/P whatever the speciation.
TEST(Amine, WeakBaseAgreesWithTheClosedForm) {
  const SpliqData d = mea();
  const std::vector<double> x{0.9, 0.0, 0.0, 0.1};
  std::vector<double> K(4, -1.0), dK(4, -1.0);
  kvalfug::SpliqHeats h;
  kvalfug::SPLIQMETH(1, 150.0, kPS, kDPS, kT25, x, K, dK, d, h);
  const double m = 0.1 / (0.9 * kMwWater + 0.1 * kMwMEA);
  const double kbase = kvalfug::spliqfixed(1.8 * kT25)[0] / std::pow(10.0, -9.5);
  const double oh = 0.5 * (-kbase + std::sqrt(kbase * kbase + 4.0 * kbase * m));
  EXPECT_NEAR(K[3], kPS[3] / 150.0 * (m - oh) / m, 1e-5 * K[3]);
  EXPECT_EQ(K[0], kPS[0] / 150.0);
  EXPECT_GT(K[1], 0.0);  // the position is set: rC = 0.001 without CO2
  EXPECT_EQ(dK[0], -1.0);  // mode 1 writes no derivatives
  EXPECT_EQ(h.qco2, 0.0);
  EXPECT_EQ(h.qh2s, 0.0);
  EXPECT_EQ(h.o4 + h.o5, 0.0);
}

// Carbon dioxide in water (no amine in the liquid): the K-value is the
// Henry's constant over P, reduced by the dissociated fraction, and its
// heat of solution follows the van 't Hoff slope of the Henry's constant.
TEST(Amine, CarbonDioxideInWaterFollowsHenrysLaw) {
  SpliqData d = mea();
  const double xa = 5e-4;
  const std::vector<double> x{1.0 - xa, xa, 0.0, 0.0};
  std::vector<double> K(4, -1.0), dK(4, 0.0);
  kvalfug::SpliqHeats h;
  const double P = 101.325;
  kvalfug::SPLIQMETH(2, P, kPS, kDPS, kT25, x, K, dK, d, h);
  // Sander (2015): 3.3e-4 mol/(m3 Pa) = 0.033 mol/(kg bar); about 0.4 % is
  // dissociated at this loading (pH near 3.95).
  const double expect = (1.0 / 0.033) / (kMwWater * P / 100.0);
  EXPECT_NEAR(K[1], expect, 0.03 * expect);
  EXPECT_GT(K[2], 0.0);  // H2S position set without H2S: rS = 0.001
  EXPECT_EQ(dK[0], kDPS[0] / P);
  // Heat of solution over R: Sander lists d ln kH/d(1/T) = 2400 K for CO2
  // (about 20 kJ/mol); the model's Henry correlation gives some 20 % less.
  EXPECT_NEAR(h.qco2 / 1.8, 2400.0, 0.25 * 2400.0);
}

// Mode 2 temperature derivatives against a central difference of the
// K-values (the model differences over 0.011 K, so a few per mil apart),
// on a loaded solution with carbamate (a temperature-table amine) and with
// the loading correlation's amine constant, for every written component.
TEST(Amine, TemperatureDerivativesAgreeWithACentralDifference) {
  for (int32_t form : {0, 1}) {
    SpliqData d = mea(std::log(0.03));
    d.form[0] = form;
    const std::vector<double> x{0.85, 0.04, 0.01, 0.10};
    // The vapour pressures follow T linearly through kPS and kDPS.
    const auto kv = [&](double T, int mode, std::vector<double>& dK) {
      std::vector<double> ps(4), K(4, 0.0);
      for (int i = 0; i < 4; ++i) ps[i] = kPS[i] + (T - 330.0) * kDPS[i];
      kvalfug::SpliqHeats h;
      kvalfug::SPLIQMETH(mode, 200.0, ps, kDPS, T, x, K, dK, d, h);
      return K;
    };
    std::vector<double> dK(4, 0.0), unused(4, 0.0);
    kv(330.0, 2, dK);
    const std::vector<double> kp = kv(330.2, 1, unused), km = kv(329.8, 1, unused);
    for (int i = 0; i < 4; ++i) {
      const double fd = (kp[i] - km[i]) / 0.4;
      EXPECT_NEAR(dK[i], fd, 0.01 * std::abs(fd)) << form << " " << i;
    }
  }
}

// The heat of absorption of CO2 in the loaded amine goes into HEX-type
// terms only in mode 2, and the correction factor follows the switches.
TEST(Amine, HeatsAndSwitches) {
  SpliqData d = mea(std::log(0.03));
  const std::vector<double> x{0.85, 0.04, 0.01, 0.10};
  std::vector<double> K(4, 0.0), dK(4, 0.0);
  kvalfug::SpliqHeats h;
  kvalfug::SPLIQMETH(2, 200.0, kPS, kDPS, 320.0, x, K, dK, d, h);
  EXPECT_EQ(h.corr, 1);
  EXPECT_GT(h.qco2, 0.0);  // absorption releases heat
  EXPECT_GT(h.o4, 0.0);
  EXPECT_NE(h.o5, 0.0);
  const double k1 = K[1];
  // Switch A: the fixed heat of the formula and E = 1 when q = 1.
  d.swA = 1;
  kvalfug::SPLIQMETH(1, 200.0, kPS, kDPS, 320.0, x, K, dK, d, h);
  EXPECT_EQ(h.corr, 2);
  EXPECT_DOUBLE_EQ(K[1], k1);
  EXPECT_DOUBLE_EQ(h.qco2, (467.0 * 0.10 + 807.2) * 44.01 / 1.9872);
  EXPECT_EQ(h.qh2s, 0.0);
  // q = 0.5: y = 0.5, z = 3.4782608695652177 (0.500001) + 0.5, E = exp(8 y^2/z^2).
  d.q = 0.5;
  kvalfug::SPLIQMETH(1, 200.0, kPS, kDPS, 320.0, x, K, dK, d, h);
  const double z = 3.4782608695652177 * 0.500001 + 0.5;
  EXPECT_NEAR(K[1], k1 * std::exp(2.0 / (z * z)), 1e-12 * K[1]);
  // Switch C: exp(-1.31643 xa/X1) 1086.3 44.01/1.9872.
  d = mea(std::log(0.03));
  d.swC = 1;
  kvalfug::SPLIQMETH(1, 200.0, kPS, kDPS, 320.0, x, K, dK, d, h);
  EXPECT_DOUBLE_EQ(h.qco2, std::exp(-1.31643 * 0.4) * 1086.3 * 44.01 / 1.9872);
}

TEST(Amine, EdgeCases) {
  // A solvent-free liquid leaves the K-values as they were.
  const SpliqData d = mea();
  std::vector<double> K(4, -1.0), dK(4, -1.0);
  kvalfug::SpliqHeats h;
  kvalfug::SPLIQMETH(2, 200.0, kPS, kDPS, 320.0, std::vector<double>{0.0, 0.6, 0.4, 0.0}, K, dK, d, h);
  EXPECT_EQ(K, std::vector<double>(4, -1.0));
  // Without a CO2 position its K-value is not written and o4 is 0.
  SpliqData e = mea();
  e.co2 = 0;
  kvalfug::SPLIQMETH(2, 200.0, kPS, kDPS, 320.0, std::vector<double>{0.8, 0.05, 0.05, 0.1}, K, dK, e, h);
  EXPECT_EQ(K[1], -1.0);
  EXPECT_EQ(h.o4, 0.0);
  EXPECT_GT(K[2], 0.0);
  // A loading-correlation amine has no carbamate, and an amine constant
  // that underflows leaves the amine wholly protonated (finite answers).
  e = mea(std::log(0.03));
  e.form[0] = 1;
  std::fill(K.begin(), K.end(), 0.0);
  kvalfug::SPLIQMETH(1, 200.0, kPS, kDPS, 320.0, std::vector<double>{0.85, 0.04, 0.01, 0.1}, K, dK, e, h);
  for (double k : K) EXPECT_TRUE(std::isfinite(k) && k > 0.0);
  e = mea();
  e.ka[0] = -800.0;
  kvalfug::SPLIQMETH(1, 200.0, kPS, kDPS, 320.0, std::vector<double>{0.85, 0.04, 0.01, 0.1}, K, dK, e, h);
  for (double k : K) EXPECT_TRUE(std::isfinite(k)) << k;
  EXPECT_DOUBLE_EQ(K[3], 0.1 * kPS[3] / 200.0);  // free fraction held at 0.1
}

TEST(Amine, StoredLayoutWrittenAndReadBack) {
  SpliqData d = mea(1.5);
  d.n = 2;
  d.form[1] = 1;
  d.pos[1] = 3;
  d.swA = 4;
  d.swB = 5;
  d.swC = 6;
  d.kb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  d.ka = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  d.q = 0.7;
  std::vector<int32_t> ints;
  std::vector<double> reals;
  kvalfug::spliqwrite(d, 4, ints, reals);
  ASSERT_EQ(ints.size(), 14u);
  EXPECT_EQ(ints, (std::vector<int32_t>{4, 2, 0, 1, 2, 1, 3, 6, 0, 0, 4, 5, 4, 3}));
  ASSERT_EQ(reals.size(), 25u);
  EXPECT_EQ(reals[20], kMwWater);
  EXPECT_EQ(reals[24], 0.7);
  const SpliqData b = kvalfug::spliqread(ints, reals, 4);
  EXPECT_EQ(b.form, d.form);
  EXPECT_EQ(b.pos, d.pos);
  EXPECT_EQ(std::vector({b.co2, b.water, b.h2s, b.swA, b.swB, b.swC}),
            std::vector({d.co2, d.water, d.h2s, d.swA, d.swB, d.swC}));
  EXPECT_EQ(std::vector({b.kb, b.ka, b.mw}), std::vector({d.kb, d.ka, d.mw}));
  EXPECT_EQ(b.q, 0.7);
  EXPECT_THROW(kvalfug::spliqread(ints, reals, 3), std::invalid_argument);  // amine at 4 > nc
  ints[1] = 6;
  EXPECT_THROW(kvalfug::spliqread(ints, reals, 4), std::invalid_argument);
}

}  // namespace
