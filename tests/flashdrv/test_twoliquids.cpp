// Two liquids of a partially miscible binary, water and benzene at 298.15 K
// under the published UNIQUAC parameters of tests/isoflash/test_vlle.cpp,
// through the stream-vector flash and the flash driver: the split each
// reports (equal activities by the UNIQUAC equations written out here, the
// balance), the same split read back by the liquid density of the stream
// (the Rackett volumes written out here), the phase enthalpies of two
// liquids with free water on, and the vectors of free water.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "addons/altwater.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/uflsh.h"
#include "kvalfug/twoliq.h"
#include "mevlon511.h"
#include "propmethods/liqdensity.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srslot.h"
#include "uflfixture.h"
#include "waterbenzene.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;
using namespace wbtest;

// ln gamma of a binary by the UNIQUAC equations (z = 10).
Vec lngamma(const Vec& x) {
  double tau[2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) tau[i][j] = std::exp(-kA[i][j] / kT);
  double sr = 0, sq = 0, sl = 0;
  for (int i = 0; i < 2; ++i) {
    sr += x[i] * kRu[i];
    sq += x[i] * kQu[i];
  }
  Vec phi(2), th(2), l(2), g(2);
  for (int i = 0; i < 2; ++i) {
    phi[i] = kRu[i] / sr;
    th[i] = x[i] * kQu[i] / sq;
    l[i] = 5 * (kRu[i] - kQu[i]) - (kRu[i] - 1);
    sl += x[i] * l[i];
  }
  for (int i = 0; i < 2; ++i) {
    double s1 = 0, s2 = 0;
    for (int j = 0; j < 2; ++j) {
      s1 += th[j] * tau[j][i];
      double den = 0;
      for (int k = 0; k < 2; ++k) den += th[k] * tau[k][j];
      s2 += th[j] * tau[i][j] / den;
    }
    g[i] = std::log(phi[i]) + 5 * kQu[i] * std::log(kQu[i] / sq / (kRu[i] / sr)) + l[i] - phi[i] * sl +
           kQu[i] * (1 - std::log(s1) - s2);
  }
  return g;
}

// The Rackett saturated-liquid volume (m3/kmol) of component i at kT.
double rackett(int i) { return kR * kTc[i] / kPc[i] * std::pow(kZc[i], 1.0 + std::pow(1.0 - kT / kTc[i], 2.0 / 7.0)); }

class TwoLiquids : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "wb");
  }
};

TEST_F(TwoLiquids, SplitOfTheVectorFlashIsTheOneTheStreamHolds) {
  const ufltest::Vector f = ufltest::feed(2.0, kT, kP, {0.5, 0.5});
  const ufltest::Products o = ufltest::flash(f, 1, 1);
  ASSERT_EQ(o.status, 0);
  // Two liquids below their bubble pressure: no vapour; liquid 1 in the
  // liquid vector, liquid 2 in the water vector.
  EXPECT_EQ(o.vap[0], 0.0f);
  ASSERT_GT(o.liq[0], 0.0f);
  ASSERT_GT(o.wat[0], 0.0f);
  EXPECT_EQ(o.liq[4], 1.0f);
  EXPECT_EQ(o.liq[5], 0.0f);
  EXPECT_EQ(o.wat[4], 0.0f);
  EXPECT_EQ(o.wat[5], 1.0f);
  Vec x1(2), x2(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(o.liq[10 + i] + o.wat[10 + i] + o.vap[10 + i], f[10 + i], 1e-5 * f[0]) << i;
    x1[i] = o.liq[10 + i] / o.liq[0];
    x2[i] = o.wat[10 + i] / o.wat[0];
  }
  EXPECT_GT(std::fabs(x1[0] - x2[0]), 0.5);  // one water-rich, one benzene-rich liquid
  const Vec g1 = lngamma(x1), g2 = lngamma(x2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(x1[i]) + g1[i], std::log(x2[i]) + g2[i], 2e-3) << i;

  // The case's stream flashed by the driver: the phase state of a split and
  // the split above in its liquid sub-record, where the liquid density reads it.
  const int32_t stream = simdb::ISRNO("FEED");
  ASSERT_GT(stream, 0);
  simdb::SRSET(stream, 0);
  flashdrv::iwd(20) = 1;
  int32_t status = -1;
  flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, kT, kP, status);
  ASSERT_EQ(status, 0);
  simdb::SRSET(stream, 0);
  EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed + flashdrv::kPhaseStateSplit);
  double rhohc = 0, rhol = 0, rhohw = 0, fdry = 0, ftot = 0, fl = 0;
  propmethods::LIQDENSITY(stream, rhohc, rhol, rhohw, fdry, ftot, fl, status);
  EXPECT_EQ(status, 0);
  const double a1 = o.liq[0] / (o.liq[0] + o.wat[0]);
  const double v1 = x1[0] * rackett(0) + x1[1] * rackett(1), v2 = x2[0] * rackett(0) + x2[1] * rackett(1);
  EXPECT_NEAR(rhol, 1.0 / (a1 * v1 + (1.0 - a1) * v2), 2e-5 * rhol);
  EXPECT_EQ(rhohc, rhol);
  EXPECT_EQ(fl, 1.0);
}

TEST_F(TwoLiquids, EnthalpyOfTwoLiquidsWithFreeWaterKeepsBothLiquids) {
  // Set 2 has free water on. The stream holds two liquids (fractions 0.3
  // and 0.7 of the liquid) and a free-water fraction.
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 2);
  ASSERT_GT(propmethods::THSETHEAD.fwpos, 0);
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSET(stream, 0);
  kvalfug::TWOLIQSIZE(2);
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const Vec x1{0.999, 0.001}, x2{0.004, 0.996};
  r.x1 = x1;
  r.x2 = x2;
  r.fracl1 = 0.3;
  r.fracl2 = 0.7;
  // Away from the enthalpies' zero at 298.15 K.
  const double t = 340.0;
  flashdrv::setrv(1, t);
  flashdrv::setrv(11, 1.0);
  flashdrv::setrv(19, 0.0);
  flashdrv::setrv(25, 0.8);
  flashdrv::setrv(14, 0.2);
  for (int k : {31, 35}) flashdrv::setrv(k, 0.0);
  for (int i = 1; i <= 2; ++i) flashdrv::setcv(flashdrv::Comp::X, i, 0.3 * x1[i - 1] + 0.7 * x2[i - 1]);
  int32_t status = -1;
  flashdrv::FLENTHALPY(status);
  double h[2];
  Vec hl(2);
  for (int n = 0; n < 2; ++n) {
    int32_t pflag = 0;
    propmethods::LiqEnthalpyOut o;
    propmethods::LIQENTHALPY(2, t, kP, n == 0 ? x1 : x2, 1, pflag, hl, o);
    h[n] = o.h;
  }
  const double hliq = 0.3 * h[0] + 0.7 * h[1];
  ASSERT_NE(hliq, 0.0);
  EXPECT_NEAR(flashdrv::rv(26), hliq, 1e-9 * std::fabs(hliq));
  EXPECT_NE(flashdrv::rv(15), 0.0);
  EXPECT_NEAR(flashdrv::rv(12), 0.8 * hliq + 0.2 * flashdrv::rv(15), 1e-9 * std::fabs(hliq));
}

// The electrolyte flash takes no liquid-liquid method: with the electrolyte
// switch on, this set fails the flash instead of ending the run.
TEST_F(TwoLiquids, ElectrolyteSwitchWithALiquidLiquidMethodFailsTheFlash) {
  const ufltest::Vector f = ufltest::feed(2.0, kT, kP, {0.5, 0.5});
  addons::PKGWATERMODE = 1;
  const ufltest::Products o = ufltest::flash(f, 1, 1);
  addons::PKGWATERMODE = 0;
  EXPECT_EQ(o.status, 1);
  EXPECT_FLOAT_EQ(o.vap[0], f[0]);  // the feed left as vapour, not flashed
  EXPECT_EQ(o.liq[0], 0.0f);
  EXPECT_EQ(o.wat[0], 0.0f);
}

// Free water without a liquid-liquid method: the water vector holds the
// free water in the water component's word alone, words 5 and 6 both 1.
TEST_F(TwoLiquids, FreeWaterVectorHoldsTheWaterAlone) {
  const ufltest::Vector f = ufltest::feed(2.0, 340.0, kP, {0.3, 0.7});
  const ufltest::Products o = ufltest::flash(f, 1, 3);
  ASSERT_EQ(o.status, 0);
  ASSERT_GT(o.wat[0], 0.0f);
  EXPECT_EQ(o.wat[4], 1.0f);
  EXPECT_EQ(o.wat[5], 1.0f);
  EXPECT_EQ(o.wat[6], 0.0f);
  EXPECT_EQ(o.wat[10], o.wat[0]);
  EXPECT_EQ(o.wat[11], 0.0f);
  EXPECT_EQ(o.liq[4], 1.0f);
  EXPECT_EQ(o.liq[5], 0.0f);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.liq[10 + i] + o.wat[10 + i] + o.vap[10 + i], f[10 + i], 1e-5 * f[0]) << i;
}

// A feed of water alone under a set with free water, with and without the
// liquid-liquid method (sets 2 and 3): below its boiling point (373.1 K at
// one atmosphere) all of it is free water, none hydrocarbon liquid; above
// it all of it is vapour.
TEST_F(TwoLiquids, WaterAloneIsFreeWater) {
  for (const auto [set, t] : {std::pair{3, 298.15}, {3, 400.0}, {2, 298.15}, {2, 400.0}}) {
    SCOPED_TRACE(testing::Message() << "set " << set << " T " << t);
    const ufltest::Products o = ufltest::flash(ufltest::feed(2.0, t, kP, {1.0, 0.0}), 1, set);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.liq[0], 0.0f);
    EXPECT_NEAR(ufltest::fromset5(t < 373.0 ? o.wat[0] : o.vap[0], 31), 2.0, 1e-6);
    EXPECT_EQ(t < 373.0 ? o.vap[0] : o.wat[0], 0.0f);
  }
}

// The re-flash export on a set with a liquid-liquid method (entropies by
// the equation-of-state options, so that the call is served whole): the
// second liquid comes back as the water phase, the two liquids in
// equilibrium (equal activities by the UNIQUAC equations written out) and
// in balance with the feed; the split is the stream-vector flash's. The
// second liquid has no water entropy: ENTRW 0.
TEST_F(TwoLiquids, ReflashExportReturnsBothLiquids) {
  json d = wbtest::description();
  d["method_sets"][0]["options"]["10"] = 3;
  d["method_sets"][0]["options"]["11"] = 3;
  PACLOS();
  opened = false;
  open(d, "wb2");
  const std::string id = "FEED";
  const double t = kT, p = kP * 1000.0, zero = 0.0, tol = 1e-5;
  Vec z{0.5, 0.5}, cv(2, -1.0), cl(2, -1.0), cw(2, -1.0);
  const int debug = 0, type = 1, nc = 2, iesti = 1, maxit = 50;
  double tout = 0, pout = 0, h[3], s[3], f[3];
  int ierr = 99;
  VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &p, &zero, &zero, &zero, z.data(), &type, &nc, &iesti,
         &zero, &zero, &maxit, &tol, &tout, &pout, &h[0], &h[1], &h[2], &s[0], &s[1], &s[2], &f[0], &f[1], &f[2],
         cv.data(), cl.data(), cw.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(tout, kT, 1e-4);  // through the single-precision vectors
  EXPECT_EQ(f[0], 0.0);
  EXPECT_NEAR(f[1] + f[2], 1.0, 1e-6);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(f[1] * cl[i] + f[2] * cw[i], 0.5, 1e-5) << i;
  EXPECT_GT(std::fabs(cl[0] - cw[0]), 0.5);
  const Vec g1 = lngamma(cl), g2 = lngamma(cw);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(cl[i]) + g1[i], std::log(cw[i]) + g2[i], 2e-3) << i;
  const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, kT, kP, {0.5, 0.5}), 1, 1);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(f[1], o.liq[0] / (o.liq[0] + o.wat[0]), 1e-5);
  EXPECT_EQ(s[2], 0.0);
}

}  // namespace
