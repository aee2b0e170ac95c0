// Kinematic viscosity of mixtures and the properties derived from it: the
// viscosity-temperature relation against its published forms, the
// polynomial blending index against its quartic, mixtures against the
// index average worked out here, the viscosity index against the published
// worked examples, and liquid viscosity method 8 against its pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/liqdensity.h"
#include "propmethods/transport.h"
#include "refinery.h"
#include "streamprops/mixgravity.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"
#include "streamprops/spvisc.h"
#include "viscindex.h"

namespace {

using namespace streamprops;
using refinery::kComps;
using X = std::vector<double>;

constexpr double kMiss = -1.5e35;

using testsupport::index373;
using testsupport::inverse373;

double d341(double a, double b, double t) {
  double v = -1.0;
  SPVISCD341(a, b, t, v, 373);
  return v;
}

TEST(SpViscD341, ReproducesOilsGivenAtTwoTemperatures) {
  const struct {
    double v40, v100;
  } oils[] = {{100.0, 11.0}, {460.0, 30.0}, {32.0, 5.4}};
  for (const auto& o : oils) {
    const auto [a, b] = refinery::d341(o.v40, 313.15, o.v100, 373.15);
    EXPECT_NEAR(d341(a, b, 313.15), o.v40, 1e-10) << o.v40;
    EXPECT_NEAR(d341(a, b, 373.15), o.v100, 1e-10) << o.v100;
  }
  // Low viscosities: the published forward form Z = v + 0.7 + exp(-1.47 -
  // 1.84 v - 0.51 v^2) and the inverse term agree within 1e-4 mm2/s.
  for (double v : {0.25, 0.4, 0.6, 0.8, 1.0}) {
    const double z = v + 0.7 + std::exp(-1.47 - 1.84 * v - 0.51 * v * v);
    EXPECT_NEAR(d341(std::log(std::log(z)), 0.0, 300.0), v, 1e-4) << v;
  }
  EXPECT_EQ(d341(0.0, 0.0, 300.0), 0.0) << "no data";
  EXPECT_EQ(d341(-1.5e35, -3.0, 300.0), 0.0) << "missing";
  // A temperature not above 0, missing or NaN has no viscosity (its ln T
  // took the exponent to its cap: 1.5e37 mm2/s).
  const auto [a, b] = refinery::d341(100.0, 313.15, 11.0, 373.15);
  for (double t : {0.0, -10.0, -1.5e35, std::nan("")}) EXPECT_EQ(d341(a, b, t), 0.0) << t;
  double v = 7.0;
  SPVISCD341(1.0, -0.1, 300.0, v, 372);
  EXPECT_EQ(v, 7.0) << "another method leaves the value";
}

TEST(SpViscIndex, PolynomialIndexAndItsInverse) {
  for (double v = 0.2; v <= 10000.0; v *= 1.37) {
    double i = 0.0, back = 0.0, again = 0.0;
    SPVISCBLIX(2, 1, i, v, 373, 0.0, 0.0);
    if (v > 0.2) {
      EXPECT_NEAR(i, index373(v), 1e-12 * std::abs(i)) << v;
    }
    SPVISCBLIX(1, 1, i, back, 373, 0.0, 0.0);
    SPVISCBLIX(2, 1, again, back, 373, 0.0, 0.0);
    EXPECT_NEAR(again, i, 1e-5 * std::abs(i)) << v;
  }
  double i = 0.0, v = 0.2;
  SPVISCBLIX(2, 1, i, v, 373, 0.0, 0.0);
  EXPECT_NEAR(i, -36.021172 * std::log(0.2) + 63.01676, 1e-12) << "0.2 takes the low-end line";
  SPVISCBLIX(2, 1, i, v = 20000.0, 373, 0.0, 0.0);
  EXPECT_NEAR(i, -1.8928559 * std::log(20000.0) + 29.552456, 1e-12);
  SPVISCBLIX(1, 1, i, v, 373, 0.0, 0.0);
  EXPECT_NEAR(v, 20000.0, 1e-8 * 20000.0) << "the line inverts exactly";
  SPVISCBLIX(1, 1, i = 0.0, v, 373, 0.0, 0.0);
  EXPECT_EQ(v, 0.0);
  SPVISCBLIX(2, 1, i, v = 50.0, 371, 2.0, 0.5);
  EXPECT_NEAR(i, std::pow(10.0, std::log10(50.0) / 2.0 + 0.5), 1e-12) << "log-power index";
}

// The viscosity index from the viscosities at 40 C and 100 C.
TEST(SpViscIndex, PublishedWorkedExamples) {
  // Oil of 73.30 at 40 C and 8.86 at 100 C: L 119.94, H 69.48, index 92.
  EXPECT_NEAR(SPVIPROC(73.30, 8.86), 92.0, 0.5);
  // Oil of 22.83 and 5.05: above H (28.97), index 156 by (10^N - 1) /
  // 0.00715 + 100; the constant 0.0075 would give 153.8.
  EXPECT_NEAR(SPVIPROC(22.83, 5.05), 156.0, 0.5);
  // From 70 mm2/s at 100 C the published direct quadratics in V100.
  const double y = 100.0, h = 0.1684 * y * y + 11.85 * y - 97.0, l = 0.8353 * y * y + 14.67 * y - 216.0;
  EXPECT_NEAR(SPVIPROC(h, y), 100.0, 1e-9) << "an oil at H has index 100";
  EXPECT_NEAR(SPVIPROC(l, y), 0.0, 1e-9) << "an oil at L has index 0";
  EXPECT_NEAR(SPVIPROC(2000.0, 70.0), SPVIPROC(2000.0, 69.999999), 0.5) << "continuous with row 10";
  EXPECT_EQ(SPVIPROC(0.0, 10.0), kMiss);
  EXPECT_EQ(SPVIPROC(10.0, 1.0), kMiss) << "log10 V100 = 0";
}

class SpVisc : public refinery::RefineryTest {
 protected:
  // Property 1's entry: method, basis, the two columns and parameters.
  struct Kvis {
    int32_t method = 0, basis = 0, a = 0, b = 0;
    double r1 = 0.0, r2 = 0.0;
  };
  static Kvis kvis() {
    Kvis k;
    int32_t ierr = 0, nl = 0;
    SPROPOPEN(1, ierr);
    SPROPFIND(1, 1, k.basis, nl, k.method, k.r1, k.r2, k.a, k.b, ierr);
    EXPECT_EQ(ierr, 0);
    return k;
  }
  static double corr(const X& x, double t) {
    const Kvis k = kvis();
    double v = -1.0;
    SPROPCORR(k.method, k.basis, t, 0.0, 0.0, x, k.a, k.b, 4, k.r1, k.r2, v);
    return v;
  }
  static double gen(int32_t p, const X& x) {
    double v = 0.0;
    SPROPGEN(p, x, 4, v, 0.0);
    return v;
  }
};

TEST_F(SpVisc, MixturesAverageTheIndexOnTheVolumeBasis) {
  EXPECT_NEAR(corr({0, 0, 1, 0}, 313.15), 100.0, 1e-4 * 100.0) << "through the index and back";
  // Equal volumes of a component of 100 mm2/s and one without data: the
  // viscosity whose index is half that of 100.
  const double vol2 = kComps[1].mw / kComps[1].sg, vol3 = kComps[2].mw / kComps[2].sg;
  const double half = inverse373(index373(100.0) / 2.0);
  EXPECT_NEAR(corr({0, 1.0 / vol2, 1.0 / vol3, 0}, 313.15), half, 1e-4 * half);
  // Components 3 and 4 at 100 C, 1 : 2 by volume.
  const double mixed = inverse373((index373(11.0) + 2.0 * index373(30.0)) / 3.0);
  EXPECT_NEAR(corr({0, 0, 1.0 / vol3, 2.0 * kComps[3].sg / kComps[3].mw}, 373.15), mixed, 1e-4 * mixed);
  EXPECT_EQ(corr({0, 1, 0, 0}, 313.15), 0.0) << "no data at all";
  EXPECT_EQ(corr({0, 0, 0, 0}, 313.15), 0.0) << "no amount";
  double v = -1.0;
  const Kvis k = kvis();
  SPROPCORR(390, k.basis, 313.15, 0.0, 0.0, X{0, 0, 1, 0}, k.a, k.b, 4, 0.0, 0.0, v);
  EXPECT_EQ(v, 0.0) << "a method the correlation does not handle";
}

// Derived properties of method 378 for component 3 (100 mm2/s at 40 C, 11
// at 100 C) against their formulas; the viscosities come through the
// index and back (1e-4 relative), hence the tolerances.
TEST_F(SpVisc, DerivedPropertiesAtFixedTemperatures) {
  const X x3{0, 0, 1, 0};
  const auto [a, b] = refinery::d341(100.0, 313.15, 11.0, 373.15);
  const double v50 = std::exp(std::exp(a + b * std::log(323.15))) - 0.7;
  EXPECT_NEAR(gen(35, x3), 33.5 * std::log10(std::log10(v50 + 0.85)) + 19.2, 1e-3);
  EXPECT_NEAR(gen(36, x3), SPVIPROC(100.0, 11.0), 1e-2);
  EXPECT_NEAR(gen(50, x3), -45.097 * std::log(100.0) + 117.413 * std::log(11.0) + 0.5756, 1e-2);
  EXPECT_NEAR(gen(51, x3), 419.07 * std::log(100.0) - 578.28 * std::log(11.0) - 278.36, 1e-1);
  // No viscosity data: every derived property unavailable.
  const X x2{0, 1, 0, 0};
  for (int32_t p : {35, 36, 50, 51}) EXPECT_EQ(gen(p, x2), kMiss) << p;
  double g = 0.0;
  SPGRADECORR(0.0, 11.0, g);
  EXPECT_EQ(g, kMiss);
  SPSTRUCCORR(0.0, 11.0, g);
  EXPECT_EQ(g, kMiss);
}

// Liquid viscosity method 8: nu x 1e-6 x M x rho from the pieces called
// directly; its cache of property 1 lasts, so many calls leave no core
// area behind.
TEST_F(SpVisc, LiquidViscosityMethodEight) {
  const X x{0.1, 0.2, 0.3, 0.4};
  const double t = 330.0, p = 500.0;
  double factor = 0.0, mu = -1.0;
  int32_t flag = 0, status = -1;
  propmethods::LIQVISCOSITY(t, p, x, x, factor, flag, mu, 8, 0, status);
  ASSERT_EQ(status, 0);
  double rho = 0.0, mw = 0.0, mwall = 0.0, ax = 0.0, aa = 0.0;
  int32_t dstatus = 0;
  propmethods::LIQMOLDENS(4, t, p, x, rho, dstatus);
  MIXGRAVITY(kMgMolWeight, 1, 4, 0, x, mw, mwall, ax, aa);
  EXPECT_NEAR(mu, corr(x, t) * 1e-6 * mw * rho, 1e-12 * mu);
  EXPECT_GT(mu, 0.0);

  const int64_t heap = datamgr::CMCONTROL.heapwords;
  const int32_t regions = datamgr::CMCONTROL.count;
  const int32_t cached = SPROPCACHE.genblk[0][0];
  for (int k = 0; k < 10000; ++k) propmethods::LIQVISCOSITY(t, p, x, x, factor, flag, mu, 8, 0, status);
  EXPECT_EQ(datamgr::CMCONTROL.heapwords, heap);
  EXPECT_EQ(datamgr::CMCONTROL.count, regions);
  EXPECT_EQ(SPROPCACHE.genblk[0][0], cached) << "property 1's sub-block read once";

  select(3);
  propmethods::LIQVISCOSITY(t, p, x, x, factor, flag, mu, 8, 0, status);
  EXPECT_EQ(status, 1) << "a set without viscosity data";
  EXPECT_EQ(mu, 0.0);
}

}  // namespace
