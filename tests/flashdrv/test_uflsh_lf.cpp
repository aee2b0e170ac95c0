// An enthalpy inside the two-phase region of a pure component (ethane at
// 1000 kPa, the SRK set): the temperature iterations stall at the
// saturation temperature and the flash meets the enthalpy by the vapour
// fraction. The answer by the lever rule between the saturated liquid and
// vapour enthalpies, each from a flash just below and just above the
// saturation temperature found by the dew-point flash.
#include <gtest/gtest.h>

#include "uflfixture.h"

namespace {

using namespace ufltest;

TEST_F(UflshTest, EnthalpyOfAPureComponentInsideItsTwoPhaseRegion) {
  open(eostest::kC2Nc7);
  const Vec z{1.0, 0.0};
  const Products dew = flash(feed(1.0, 250.0, 1000.0, z), 5, 2);
  ASSERT_EQ(dew.status, 0);
  const double ts = fromset5(dew.vap[1], 1);
  // Molar enthalpies of the saturated phases (rate 1).
  const auto h = [&](double t) {
    const Products o = flash(feed(1.0, t, 1000.0, z), 1, 2);
    EXPECT_EQ(o.status, 0);
    return fromset5((o.vap[0] > 0.0f ? o.vap : o.liq)[3] / 1000.0, 26);
  };
  const double hl = h(ts - 1e-3), hv = h(ts + 1e-3);
  ASSERT_GT(hv - hl, 1000.0);  // the heat of vaporisation, kJ/kmol
  for (double v : {0.25, 0.6}) {
    SCOPED_TRACE(v);
    const double hspec = hl + v * (hv - hl);
    const Products o = flash(feed(1.0, ts + 30.0, 1000.0, z, hspec), 3, 2);
    ASSERT_EQ(o.status, 0);
    EXPECT_NEAR(fromset5(o.vap[1], 1), ts, 2e-3);
    EXPECT_NEAR(fromset5(o.vap[0], 31), v, 2e-3);
  }
}

}  // namespace
