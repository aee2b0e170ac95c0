// The general flash of water and benzene (UNIQUAC with the parameters of
// tests/flashdrv/waterbenzene.h, ideal vapour, the liquid-liquid method
// equal to the vapour-liquid one) just below the binary's three-phase
// pressure, which the test finds itself: the liquid-liquid split at T by
// the UNIQUAC equations written out here, then sum x gamma Psat. Below it
// a binary holds no vapour beside two liquids: the answer is a vapour and
// one liquid with equal x gamma Psat and y P of both components, the
// balance, and no benzene-rich trial liquid below their plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../flashdrv/waterbenzene.h"
#include "../kvalfug/uniquacref.h"
#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methsets.h"

namespace {

using Vec = std::vector<double>;

// DIPPR eq. 101, kPa.
double psat(int i, double t) {
  const double* c = wbtest::kVp[i];
  return 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
}

// ln(x gamma Psat) of component i of the liquid x.
double liquidf(const Vec& x, int i, double t) {
  const Vec g = uniquacref::lngamma(x, wbtest::kRu, wbtest::kQu,
                                    [t](std::size_t k, std::size_t j) { return std::exp(-wbtest::kA[k][j] / t); });
  return std::log(x[i]) + g[i] + std::log(psat(i, t));
}

// The three-phase pressure at T: the two liquids of x1 gamma1 = x2 gamma2
// by substitution on their distribution coefficients (x1 = D x2 with
// x2 balanced to sum D x2 = 1), then sum x gamma Psat of either liquid.
double threephasepressure(double t) {
  Vec x1{0.99, 0.01}, x2{0.01, 0.99};
  for (int pass = 0; pass < 500; ++pass) {
    double d[2];
    for (int i = 0; i < 2; ++i) d[i] = std::exp(liquidf(x2, i, t) - liquidf(x1, i, t)) * x1[i] / x2[i];
    const double w = (1.0 - d[1]) / (d[0] - d[1]);
    x2 = {w, 1.0 - w};
    x1 = {d[0] * w, d[1] * (1.0 - w)};
  }
  return std::exp(liquidf(x1, 0, t)) + std::exp(liquidf(x1, 1, t));
}

class GeneralVlle : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "gvlle");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  void TearDown() override {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    eostest::EosRouteTest::TearDown();
  }
};

struct Case {
  double t, water, p;  // K, feed mole fraction, kPa
};
// 330 K, equimolar, 1 % below the three-phase pressure and closer (the
// K passes stopped here with the vapour 1.35 % off both liquids in
// benzene); 290 K, 0.2 water, 5 % below, where the one-phase check split
// the scheme's vapour and a two-liquid record of an earlier pass stayed.
const Case kBelow[] = {{330.0, 0.5, 63.1}, {330.0, 0.5, 63.3}, {330.0, 0.5, 63.5}, {290.0, 0.2, 9.9558241}};

void flash(fltest::Flash& f) {
  f.x = f.y = f.z;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
  isoflash::FLASTP(f.a);
}

TEST_F(GeneralVlle, BelowTheThreePhasePressureVapourAndOneLiquid) {
  for (const Case& c : kBelow) {
    const std::string what = std::to_string(c.t) + " K " + std::to_string(c.p) + " kPa";
    ASSERT_LT(c.p, threephasepressure(c.t)) << what;
    const Vec z{c.water, 1.0 - c.water};
    fltest::Flash f(z, c.t, c.p);
    flash(f);
    ASSERT_EQ(f.a.iffail, 0) << what;
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    EXPECT_FALSE(r.fracl1 > 0.0 && r.fracl2 > 0.0) << what;
    const double fv = f.a.fvapor;
    ASSERT_GT(fv, 0.0) << what;
    ASSERT_LT(fv, 1.0) << what;
    const Vec x(f.x.begin(), f.x.end()), y(f.y.begin(), f.y.end());
    EXPECT_GT(x[0], 0.99) << what;  // the water-rich liquid
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(fv * y[i] + (1.0 - fv) * x[i], z[i], 1e-9) << what << " " << i;
      // The K test's tolerance, 1e-3 in K.
      EXPECT_NEAR(std::log(y[i] * c.p), liquidf(x, i, c.t), 2e-3) << what << " " << i;
    }
    // A benzene-rich trial liquid by substitution against the answer's
    // fugacities: its distance sum w (ln w gamma Psat - ln y P) is not negative.
    Vec w{0.01, 0.99};
    for (int pass = 0; pass < 200; ++pass) {
      Vec next(2);
      for (int i = 0; i < 2; ++i) next[i] = w[i] * std::exp(std::log(y[i] * c.p) - liquidf(w, i, c.t));
      w = {next[0] / (next[0] + next[1]), next[1] / (next[0] + next[1])};
    }
    double tpd = 0.0;
    for (int i = 0; i < 2; ++i) tpd += w[i] * (liquidf(w, i, c.t) - std::log(y[i] * c.p));
    EXPECT_GT(tpd, -1e-4) << what;
  }
}

// Where the vapour-liquid-liquid flash does not settle them, three phases
// that the K passes leave out of equilibrium fail the flash (IFFAIL 1) so
// that the caller's fallback runs; they are never answered.
int32_t g_calls = 0;

TEST_F(GeneralVlle, ThreePhasesOutOfEquilibriumFailOtherwise) {
  g_calls = 0;
  isoflash::FLALGOS.flas3p = [](isoflash::TpFlashArgs& a, int32_t) {
    ++g_calls;
    a.iffail = 1;
  };
  for (const Case& c : kBelow) {
    fltest::Flash f({c.water, 1.0 - c.water}, c.t, c.p);
    flash(f);
    EXPECT_EQ(f.a.iffail, 1) << c.t << " K " << c.p << " kPa";
  }
  EXPECT_EQ(g_calls, 4);
}

}  // namespace
