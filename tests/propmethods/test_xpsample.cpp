// The sample gas plant's correlations, written by the builder from
// data/samples/gasplant.json and data/correlations.tsv and read back
// through an open of the database: published values reproduced, and the
// caches in the thermodynamic work vectors that the open placed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtdb.h"
#include "dbbuild/dbdesc.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"
#include "simdb/probdims.h"

namespace {

using namespace propmethods;

class SampleCorrelations : public builtdb::GasPlantTest {
 protected:
  // Component number of a key of the description.
  static int32_t number(const std::string& id) {
    for (std::size_t i = 0; i < desc->components.size(); ++i) {
      if (desc->components[i].id == id) return static_cast<int32_t>(i + 1);
    }
    ADD_FAILURE() << id;
    return 0;
  }
  // Value and derivative of a data type for one component at t (K).
  static std::pair<double, double> one(int32_t type, int32_t n, double t) {
    std::vector<double> v(1), d(1);
    XPCALC(type, XPSETNUMBER(type), 1, n, 1, 0, t, 101.325, v, d);
    return {v[0], d[0]};
  }
};

// Perry's DIPPR 101 vapour pressures at each component's normal boiling
// point (data/components.tsv): 101.325 kPa within 1 %. Carbon dioxide has
// none (its tb is the sublimation point, below the triple point 216.58 K
// where the liquid's curve ends) and is left out.
TEST_F(SampleCorrelations, VapourPressureAtTheNormalBoilingPointIsOneAtmosphere) {
  ASSERT_EQ(simdb::probdim(simdb::kPdComponents), 13);
  for (const dbbuild::ComponentDesc& c : desc->components) {
    if (c.id == "CO2") continue;
    const auto [p, dp] = one(kXpVapourPressure, number(c.id), c.tb);
    EXPECT_NEAR(p, 101.325, 0.01 * 101.325) << c.id << " at " << c.tb << " K";
    // Clausius-Clapeyron: d ln P / dT is positive and of the order of 10 / Tb.
    EXPECT_GT(dp / p, 5.0 / c.tb) << c.id;
    EXPECT_LT(dp / p, 15.0 / c.tb) << c.id;
  }
}

// Ideal-gas heat capacities (the derivative of the stored enthalpy) of
// methane, water and n-hexane at 300 K and 1000 K against two published
// references: the TRC equation of Kabo and Roganov (Thermodynamics of
// Organic Compounds in the Gas State, TRC 1994), evaluated here with its
// published constants, and the JANAF values (4th ed. 1998) through the
// NIST WebBook Shomate fits (methane 298-1300 K, water 500-1700 K).
TEST_F(SampleCorrelations, IdealGasHeatCapacityMatchesPublishedValues) {
  constexpr double Rtrc = 8.314462618;
  struct Trc {
    const char* id;
    double a[8];
  };
  const Trc trc[] = {{"C1", {4, 22350000, 2018, 32.767, -31.098, 1346090000, 1229, 473}},
                     {"H2O", {4, 870000, 1646, 3.111, 1.728, -54010000, 559, 304}},
                     {"NC6", {4, 232000, 124, 38.434, 38.156, -79930000, 295, 16}}};
  const auto trccp = [&](const double* a, double t) {
    const double y = t > a[7] ? (t - a[7]) / (t + a[6]) : 0.0;
    return Rtrc * (a[0] + a[1] / (t * t) * std::exp(-a[2] / t) + a[3] * y * y +
                   (a[4] - a[5] / ((t - a[7]) * (t - a[7]))) * std::pow(y, 8));
  };
  for (const Trc& k : trc) {
    for (double t : {300.0, 1000.0}) {
      const double cp = one(kXpIdealGasH, number(k.id), t).second;
      EXPECT_NEAR(cp, trccp(k.a, t), 0.01 * cp) << k.id << " at " << t << " K";
    }
  }
  const auto shomate = [](double a, double b, double c, double d, double e, double t) {
    const double s = t / 1000.0;
    return a + b * s + c * s * s + d * s * s * s + e / (s * s);
  };
  // Methane at 1000 K is left to TRC: Poling's polynomial, at the upper end
  // of its range there, lies 1.25 % above JANAF's 71.79 (and within 0.2 %
  // of TRC's equation).
  const double methane = shomate(-0.703029, 108.4773, -42.52157, 5.862788, 0.678565, 300.0);
  EXPECT_NEAR(one(kXpIdealGasH, number("C1"), 300.0).second, methane, 0.01 * methane);
  const double water = shomate(30.092, 6.832514, 6.793435, -2.53448, 0.082139, 1000.0);
  EXPECT_NEAR(one(kXpIdealGasH, number("H2O"), 1000.0).second, water, 0.01 * water);
  // The ideal-gas enthalpy is 0 at 298.15 K.
  EXPECT_NEAR(one(kXpIdealGasH, number("C1"), 298.15).first, 0.0, 1e-9);
}

// The liquid enthalpy meets the ideal gas less the heat of vaporization at
// the boiling point; the other data types give plausible values.
TEST_F(SampleCorrelations, EveryTypeServesEveryComponent) {
  for (const dbbuild::ComponentDesc& c : desc->components) {
    if (c.id == "CO2") continue;
    const int32_t n = number(c.id);
    const double hl = one(kXpLiquidH, n, c.tb).first, hv = one(kXpVaporization, n, c.tb).first,
                 hig = one(kXpIdealGasH, n, c.tb).first;
    EXPECT_NEAR(hl + hv, hig, 1e-6 * std::abs(hv)) << c.id;
    EXPECT_GT(hv, 1000.0) << c.id;
  }
  // Water at 298.15 K: the CRC Handbook's 997.05 kg/m3 is 55.35 kmol/m3.
  EXPECT_NEAR(one(kXpLiquidDensity, number("H2O"), 298.15).first, 997.05 / 18.015, 0.005 * 55.35);
  const int32_t nc = 13;
  for (int32_t type : {1121, 1122, 1221, 1222, 1223, 1231}) {
    std::vector<double> v(nc), d(nc);
    XPCALC(type, XPSETNUMBER(type), nc, 0, 1, 0, 250.0, 101.325, v, d);
    for (int32_t i = 0; i < nc; ++i) {
      EXPECT_TRUE(std::isfinite(v[static_cast<std::size_t>(i)]) && v[static_cast<std::size_t>(i)] > 0.0)
          << type << " " << desc->components[static_cast<std::size_t>(i)].id;
    }
  }
}

// The caches fill the work vectors the open placed, and the entropy of the
// ideal gas integrates the heat capacity.
TEST_F(SampleCorrelations, CachesAndEntropyOnTheOpenedDatabase) {
  const int32_t c1 = number("C1");
  XPCACHE(1, 400.0, 101.325);
  EXPECT_DOUBLE_EQ(thvec(kThIdealGasH, c1), one(kXpIdealGasH, c1, 400.0).first);
  EXPECT_DOUBLE_EQ(thvec(kThIdealGasCp, c1), one(kXpIdealGasH, c1, 400.0).second);
  PROPREFRESH(1, 150.0, 101.325);
  EXPECT_DOUBLE_EQ(thvec(kThVapPres, c1), one(kXpVapourPressure, c1, 150.0).first);
  EXPECT_DOUBLE_EQ(thvec(kThVapPresDT, c1), one(kXpVapourPressure, c1, 150.0).second);

  std::vector<double> s(13), ds(13), s2(13), ds2(13);
  XPSVAP({}, 1, 1, 13, 0, 300.0, 101.325, 1, s, ds);
  XPSVAP({}, 1, 1, 13, 0, 900.0, 101.325, 1, s2, ds2);
  double sum = 0.0;
  const int n = 6000;
  for (int i = 0; i <= n; ++i) {
    const double t = 300.0 + 600.0 * i / n;
    sum += (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2) * one(kXpIdealGasH, c1, t).second / t;
  }
  const double quadrature = sum * (600.0 / n) / 3;
  const auto k = static_cast<std::size_t>(c1 - 1);
  EXPECT_NEAR(s2[k] - s[k], quadrature, 1e-8 * quadrature);
  EXPECT_NEAR(ds[k], one(kXpIdealGasH, c1, 300.0).second / 300.0, 1e-12);
}

}  // namespace
