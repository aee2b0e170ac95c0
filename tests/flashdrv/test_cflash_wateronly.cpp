// A feed of water alone under the sets with free water (with and without a
// liquid-liquid method) at a fixed vapour fraction (VFRA) or total-liquid
// fraction, solving the temperature at one atmosphere: its liquid is free
// water, none hydrocarbon liquid; the phases close the balance; the
// temperature is water's normal boiling point, and the enthalpy between two
// fractions is the latent heat of the published correlation for water.
#include <gtest/gtest.h>

#include <cmath>

#include "../propmethods/eosroutefix.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "propmethods/wprop.h"
#include "simdb/srslot.h"
#include "waterbenzene.h"

namespace {

using flashdrv::Comp;
using flashdrv::rv;

// The normal boiling point of water, 373.124 K (IAPWS-IF97 saturation
// temperature at 0.101325 MPa). The free water's vapour pressure runs
// 0.7 to 0.9 % below IF97, about 0.23 K on the boiling point.
constexpr double kTbWater = 373.124;

// Heat of vaporization of water (kJ/kmol), DIPPR eq. 106 with the constants
// of Perry's Chemical Engineers' Handbook, 8th ed., Table 2-150 (Tc 647.096
// K, C1 52053 J/mol, C2 0.3199, C3 -0.212, C4 0.25795).
double hvap(double t) {
  const double tr = t / 647.096;
  return 52053.0 * std::pow(1.0 - tr, 0.3199 - 0.212 * tr + 0.25795 * tr * tr);
}

class WaterOnly : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "wbw");
  }
  struct Result {
    int32_t status = -1;
    double t = 0, vapour = 0, liquid = 0, water = 0, h = 0, ywater = 0;
  };
  // CFLASH of the stream FEED made water alone, at spec and value, T solved.
  static Result flash(int32_t set, int32_t spec, double value) {
    const int32_t stream = simdb::ISRNO("FEED");
    simdb::SRSET(stream, 0);
    flashdrv::setcv(Comp::Z, 1, 1.0);
    flashdrv::setcv(Comp::Z, 2, 0.0);
    flashdrv::setrv(1, 360.0);
    flashdrv::setrv(2, wbtest::kP);
    flashdrv::iwd(20) = set;
    Result r;
    flashdrv::CFLASH(stream, 1, spec, 0, value, 0, 0, -1.0, -1.0, r.status);
    simdb::SRSET(stream, 0);
    r.t = rv(1);
    r.vapour = rv(19);
    r.liquid = rv(25);
    r.water = rv(14);
    r.h = rv(12);
    r.ywater = flashdrv::cv(Comp::Y, 1);
    return r;
  }
};

TEST_F(WaterOnly, FractionFlashesReportFreeWater) {
  for (int32_t set : {2, 3}) {
    for (int32_t spec : {7, 5}) {  // vapour fraction; total-liquid fraction
      SCOPED_TRACE(testing::Message() << "set " << set << " spec " << spec);
      double h[2] = {0, 0}, t[2] = {0, 0};
      const double vf[2] = {0.3, 0.7};
      for (int k = 0; k < 2; ++k) {
        const Result r = flash(set, spec, spec == 7 ? vf[k] : 1.0 - vf[k]);
        ASSERT_EQ(r.status, flashdrv::kCflOk);
        EXPECT_EQ(r.liquid, 0.0);
        EXPECT_NEAR(r.vapour, vf[k], 0.01 * vf[k]);  // the specification's 1 % tolerance
        EXPECT_NEAR(r.vapour + r.water, 1.0, 1e-12);
        EXPECT_NEAR(r.ywater, 1.0, 1e-12);
        EXPECT_NEAR(r.t, kTbWater, 0.3);
        h[k] = r.h;
        t[k] = r.t;
      }
      // Only the share of vapour differs: 0.4 of the latent heat (the
      // library's water properties and the correlation agree to 0.5 %).
      EXPECT_NEAR(t[0], t[1], 1e-6);
      EXPECT_NEAR((h[1] - h[0]) / 0.4, hvap(t[0]), 5e-3 * hvap(t[0]));
    }
  }
}

// An isentropic flash of water alone at the entropy of liquid water at 330 K
// and the stream's pressure (the steam-table route the free water takes)
// ends at 330 K: the free water is a liquid at the stream's pressure, not at
// the no pressure that its liquid composition (water alone, x_w 1) would
// give the hydrocarbon-liquid partial pressure, where its entropy is that
// of steam.
TEST_F(WaterOnly, IsentropicFlashOfWaterAloneKeepsItsLiquid) {
  double s = 0.0, unused = 0.0;
  propmethods::WPROP(3, 0, 330.0, wbtest::kP, s, unused, 2, 0, 0, 0, 0.0);
  for (int32_t set : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "set " << set);
    const int32_t stream = simdb::ISRNO("FEED");
    simdb::SRSET(stream, 0);
    flashdrv::setrv(13, s);
    const Result r = flash(set, 3, 0.0);
    ASSERT_EQ(r.status, flashdrv::kCflOk);
    EXPECT_NEAR(r.t, 330.0, 0.01);
    EXPECT_NEAR(r.water, 1.0, 1e-12);
  }
}

}  // namespace

namespace {

// A fraction specification outside 0 to 1 (or not a number) is refused with
// status 1 and leaves the stream's fractions as they were; 0 and 1 are the
// bubble and dew points of water at one atmosphere.
TEST_F(WaterOnly, FractionOutsideZeroToOneIsRefused) {
  const double nan = std::nan("");
  for (int32_t spec : {5, 6, 7}) {
    for (double value : {-5.0, -1e-9, 1.5, 1.0 + 1e-9, nan}) {
      SCOPED_TRACE(testing::Message() << "spec " << spec << " value " << value);
      const int32_t stream = simdb::ISRNO("FEED");
      simdb::SRSET(stream, 0);
      flashdrv::setcv(Comp::Z, 1, 1.0);
      flashdrv::setcv(Comp::Z, 2, 0.0);
      for (int k : {14, 19, 25}) flashdrv::setrv(k, 0.25);
      flashdrv::setrv(1, 360.0);
      flashdrv::setrv(2, wbtest::kP);
      flashdrv::iwd(20) = 3;
      int32_t status = -1;
      flashdrv::CFLASH(stream, 1, spec, 0, value, 0, 0, -1.0, -1.0, status);
      EXPECT_EQ(status, flashdrv::kCflBadSpec);
      simdb::SRSET(stream, 0);
      for (int k : {14, 19, 25}) EXPECT_EQ(rv(k), 0.25) << "record value " << k;
      EXPECT_EQ(rv(1), 360.0);
    }
  }
  for (int32_t spec : {5, 7}) {
    for (double value : {0.0, 1.0}) {
      SCOPED_TRACE(testing::Message() << "spec " << spec << " value " << value);
      const Result r = flash(3, spec, value);
      ASSERT_EQ(r.status, flashdrv::kCflOk);
      EXPECT_NEAR(r.t, kTbWater, 0.3);
      EXPECT_NEAR(r.vapour, spec == 7 ? value : 1.0 - value, 1e-9);
    }
  }
}

}  // namespace
