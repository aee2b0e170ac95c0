// UFLSH with component amounts that do not sum to word 1, under the
// water/benzene sets with free water (waterbenzene.h): the amounts are
// flashed as given, so every answer of status 0 balances each given amount
// with no negative product, its intensive answer is that of the same
// composition at any scale, and the free water beside the hydrocarbon
// liquid sets the water dissolved in it: x_w K_w = y_w of water at its
// vapour pressure, Psat(T) / P (the sets' vapour is ideal), checked against
// the saturation-pressure equation of IAPWS-IF97. The isentropic flash
// takes its entropy flow per unit of the amounts' sum.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flashdrv/specentropy.h"
#include "propmethods/phaseentropy.h"
#include "uflfixture.h"
#include "waterbenzene.h"
#include "watersat.h"

namespace {

using ufltest::flash;
using ufltest::fromset5;
using ufltest::Products;
using ufltest::toset5;
using ufltest::Vector;

class UflshAmounts : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "amounts");
  }
  // The feed of water 0.6 and benzene 0.4 at t and p with word 1 = 1 and
  // amounts (and enthalpy flow hflow) scaled by s.
  static Vector scaled(double s, double t, double p, double hflow = 0.0) {
    Vector f = ufltest::feed(1.0, t, p, {0.6 * s, 0.4 * s});
    f[3] = static_cast<float>(toset5(s * hflow, 26) * 1000.0);
    return f;
  }
};

double amount(const Products& o, int i) {
  return fromset5(o.vap[10 + i], 31) + fromset5(o.liq[10 + i], 31) + fromset5(o.wat[10 + i], 31);
}

// Water 0.6 and benzene 0.4 with word 1 = 1 and the amounts at 0.8, 1 and
// 1.2 of it, at 330 K and one atmosphere (the starts of the solved
// variable), for the T-P flash, the dew and bubble points and an enthalpy
// flash. Each answer of status 0 balances the given amounts (and the
// enthalpy flow), scales with the amounts at one state, and keeps the
// water's fugacity: the vapour beside free water holds water at Psat/P,
// the hydrocarbon liquid beside it x_w with x_w K_w = Psat/P, and at a
// bubble point the incipient vapour sums to 1. Amounts off word 1 answered free water, the liquid's
// water at another fugacity and, at bubble points, a negative amount;
// without free water the products held word 1, not the amounts.
TEST_F(UflshAmounts, AmountsOffWordOneFlashAsGiven) {
  constexpr double kT = 330.0, kP = wbtest::kP;
  // The enthalpy flash (type 3, from 340 K) takes the enthalpy flow halfway
  // between the feed's T-P answers at 345 and 355 K: vapour and free water.
  const auto hflow = [&](double t) {
    const Products o = flash(scaled(1.0, t, kP), 1, 3);
    EXPECT_EQ(o.status, 0);
    return fromset5((o.vap[3] + o.liq[3] + o.wat[3]) / 1000.0, 26);
  };
  const double hmid = 0.5 * (hflow(345.0) + hflow(355.0));
  struct Case {
    int32_t type;
    double t, hflow = 0.0;
  };
  const Case cases[] = {{1, kT}, {4, kT}, {5, kT}, {6, kT}, {7, kT}, {3, 340.0, hmid}};
  // Set 1 (no free water, its liquid-liquid split) has the same balances
  // (its bubble temperature fails, status 1, at amounts 1); set 2 (free
  // water and the liquid-liquid method) finds no dew point here (status 1).
  for (int32_t set : {1, 2, 3}) {
    for (const Case& c : cases) {
      Products base;  // the first answer of the case, at amounts sbase
      double sbase = 0.0;
      for (double s : {0.8, 1.0, 1.2}) {
        SCOPED_TRACE(testing::Message() << "set " << set << " type " << c.type << " amounts " << s << " of word 1");
        const Products o = flash(scaled(s, c.t, kP, c.hflow), c.type, set);
        if (o.status != 0) {
          EXPECT_NE(set, 3) << "status " << o.status;
          continue;
        }
        if (sbase == 0.0) {
          base = o;
          sbase = s;
        }
        for (const Vector* v : {&o.vap, &o.liq, &o.wat})
          for (int k : {0, 10, 11}) EXPECT_GE((*v)[k], 0.0f) << "word " << k + 1;
        // Each given amount, to the single precision of the vectors.
        EXPECT_NEAR(amount(o, 0), 0.6 * s, 2e-6) << "water balance";
        EXPECT_NEAR(amount(o, 1), 0.4 * s, 2e-6) << "benzene balance";
        // The state of the same composition at other amounts: temperature,
        // pressure and each phase's share of the feed.
        const double t = fromset5(o.vap[1], 1), p = fromset5(o.vap[2], 4);
        EXPECT_NEAR(t, fromset5(base.vap[1], 1), 1e-5 * t);
        EXPECT_NEAR(p, fromset5(base.vap[2], 4), 1e-5 * p);
        for (int k : {0, 10, 11}) {
          EXPECT_NEAR(o.vap[k], s / sbase * base.vap[k], 1e-5) << "vapour word " << k + 1;
          EXPECT_NEAR(o.liq[k], s / sbase * base.liq[k], 1e-5) << "liquid word " << k + 1;
          EXPECT_NEAR(o.wat[k], s / sbase * base.wat[k], 1e-5) << "water word " << k + 1;
        }
        if (c.type == 3) {  // the given enthalpy flow
          const double h = fromset5((o.vap[3] + o.liq[3] + o.wat[3]) / 1000.0, 26);
          EXPECT_NEAR(h, s * c.hflow, 1e-4 * std::fabs(s * c.hflow)) << "enthalpy";
        }
        // The water's fugacity: the free water's, Psat/P in an ideal vapour
        // (the fugacity and Poynting corrections at 1 atm stay within 1.5 %).
        if (set == 1) continue;  // no free water: a liquid-liquid split
        const double ideal = 1000.0 * testsupport::watersat(t) / p;
        const double xw = static_cast<double>(o.liq[10]) / o.liq[0], xb = static_cast<double>(o.liq[11]) / o.liq[0];
        if (o.wat[0] > 0.0f && o.vap[0] > 1e-4f) {
          EXPECT_NEAR(static_cast<double>(o.vap[10]) / o.vap[0], ideal, 0.015 * ideal) << "vapour water";
        }
        if (o.wat[0] > 0.0f && o.liq[0] > 1e-4f) {
          EXPECT_NEAR(xw * o.k[0], ideal, 0.015 * ideal) << "liquid water";
        }
        if (c.type == 6 || c.type == 7) {
          EXPECT_NEAR(xw * o.k[0] + xb * o.k[1], 1.0, 1e-4) << "incipient vapour";
        }
      }
    }
  }
}

// Amounts that sum to word 1 flash as they did when word 1 was taken as
// the feed's total: set 2 at 330 K and one atmosphere, type 1 (free water
// and the liquid, the amounts of the liquid) and type 7 (the bubble
// temperature).
TEST_F(UflshAmounts, AmountsOnWordOneKeepTheirAnswer) {
  const Products tp = flash(scaled(1.0, 330.0, wbtest::kP), 1, 2);
  ASSERT_EQ(tp.status, 0);
  EXPECT_EQ(tp.vap[0], 0.0f);
  EXPECT_FLOAT_EQ(tp.wat[0], 0.598918319f);
  EXPECT_FLOAT_EQ(tp.liq[10], 0.00108168204f);
  EXPECT_FLOAT_EQ(tp.liq[11], 0.399999976f);
  const Products bubble = flash(scaled(1.0, 330.0, wbtest::kP), 7, 2);
  ASSERT_EQ(bubble.status, 0);
  EXPECT_NEAR(fromset5(bubble.vap[1], 1), 342.42128, 1e-5);
}

// The isentropic flash divides the entropy specification, an entropy
// flow, by the feed's total, the sum of the amounts: ethane/n-heptane
// 0.5/0.5 at 1000 kPa as amounts 1.2 with word 1 = 1, at the entropy flow
// of its vapour at 600 K (the set's vapour entropy of that composition),
// answers 600 K with the amounts balanced and leaves the molar entropy.
class UflshEntropyAmounts : public ufltest::UflshTest {};

TEST_F(UflshEntropyAmounts, EntropyFlowPerTheAmountsSum) {
  open(eostest::kC2Nc7);
  const Vector f = ufltest::feed(1.0, 580.0, 1000.0, {0.6, 0.6});
  const Products tp = flash(ufltest::feed(1.0, 600.0, 1000.0, {0.5, 0.5}), 1, 1);
  ASSERT_EQ(tp.status, 0);
  ASSERT_FLOAT_EQ(tp.vap[0], 1.0f);  // all vapour: its entropy is the feed's
  double s600 = 0.0, ds = 0.0, z = 0.0;
  int32_t st = 0;
  const std::vector<double> y{0.5, 0.5};
  propmethods::VAPENTROPY(2, 600.0, 1000.0, y, s600, ds, z, 0, 0, st);
  ASSERT_EQ(st, 0);
  const auto molar = static_cast<float>(toset5(s600, 29));
  flashdrv::SPECENTROPY = 1.2f * molar;
  const Products o = flash(f, 9, 1);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(flashdrv::SPECENTROPY, molar, 1e-6 * std::fabs(molar));
  EXPECT_NEAR(fromset5(o.vap[1], 1), 600.0, 0.05);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(amount(o, i), 0.6, 2e-6);
}

}  // namespace
