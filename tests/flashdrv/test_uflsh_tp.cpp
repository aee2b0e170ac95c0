// The stream-vector flash at a given temperature and pressure on the two
// cubic reference binaries: the reference flashes of
// tests/kvalfug/data/cubic_tp_flash.csv (phase state, vapour fraction, x and
// y to single precision), and what every correct flash satisfies: the
// component balance of the product vectors and equal fugacities of each
// component in both phases.
#include <gtest/gtest.h>

#include <cmath>

#include "uflfixture.h"

namespace {

using namespace ufltest;

TEST_F(UflshTest, IsothermalFlashAgreesWithTheReferenceAndClosesTheBalances) {
  int states = 0;
  for (const eostest::System* s : systems) {
    open(*s);
    for (const Ref& r : cubicref::flashes()) {
      if (r.system != s->name) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
      const Vector f = feed(2.0, r.t, r.p, r.z);
      const Products o = flash(f, 1, r.eos == "PR" ? 1 : 2);
      ASSERT_EQ(o.status, 0);
      const double rate = fromset5(f[0], 31);
      const double v = fromset5(o.vap[0], 31) / rate;
      EXPECT_NEAR(v + fromset5(o.liq[0], 31) / rate, 1.0, 1e-6);
      EXPECT_NEAR(v, r.beta, 1e-4);
      EXPECT_EQ(v >= 1.0 ? "V" : v <= 0.0 ? "L" : "2PH", r.state);
      EXPECT_EQ(o.wat[0], 0.0f);  // no free water in these sets
      for (const Vector* p : {&o.vap, &o.liq}) {
        EXPECT_NEAR(fromset5((*p)[1], 1), r.t, 1e-4 * r.t);
        EXPECT_NEAR(fromset5((*p)[2], 4), r.p, 1e-5 * r.p);
      }
      EXPECT_EQ(o.vap[4], 0.0f);
      EXPECT_EQ(o.liq[4], 1.0f);
      for (std::size_t i = 0; i < 2; ++i) {
        // Component balance: vapour + liquid + water = feed.
        EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 2e-6 * f[0]) << i;
        if (r.beta > 0.0) {
          EXPECT_NEAR(o.vap[10 + i] / o.vap[0], r.y[i], 1e-4) << i;
        }
        if (r.beta < 1.0) {
          EXPECT_NEAR(o.liq[10 + i] / o.liq[0], r.x[i], 1e-4) << i;
        }
      }
      if (r.state == "2PH") {
        // Equal fugacities: ln phi_L + ln x = ln phi_V + ln y.
        const Vec y{o.vap[10] / o.vap[0], o.vap[11] / o.vap[0]}, x{o.liq[10] / o.liq[0], o.liq[11] / o.liq[0]};
        const Vec lv = lnphi(true, y, r.t, r.p), ll = lnphi(false, x, r.t, r.p);
        for (std::size_t i = 0; i < 2; ++i) {
          EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 1e-4) << i;
          EXPECT_NEAR(o.k[i], y[i] / x[i], 1e-4 * y[i] / x[i]) << i;
        }
      }
      ++states;
    }
  }
  EXPECT_EQ(states, 144);
}

}  // namespace
