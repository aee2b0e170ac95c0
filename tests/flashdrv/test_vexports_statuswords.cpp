// The status and the words of answers that the flash itself gives: a set
// without entropy data answers its entropy status (-203, the entropies 0)
// whatever the phases found, a bubble point the stream-vector flash
// answers is answered by VFLASH with its entropies, and a product the
// flash leaves without flow carries 0 in every word that holds an amount
// or a flow, its enthalpy flow included.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "vflfixture.h"
#include "webuniquac.h"

namespace {

using ufltest::Vec;

// The gas plant, the water/1-butanol NRTL set without entropy data
// (data/wbnrtl.json) and water/ethanol/benzene under UNIQUAC (webuniquac.h).
class StatusWords : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    std::ifstream in(builtdb::source("tests/flashdrv/data/wbnrtl.json"));
    std::stringstream text;
    text << in.rdbuf();
    dbs["WBNRTL"] = builtdb::write(text.str(), (dir / "wbnrtl").string());
    dbs["WEB"] = builtdb::write(webtest::description(true), (dir / "web").string());
  }
};

TEST_F(StatusWords, AnswersCarryTheirStatusAndWords) {
  // Water/1-butanol 0.6/0.4 at 1 atm across its heterogeneous azeotrope
  // (366.13 K): vapour, one or two liquids. The set names no entropy
  // methods, so no state has entropies: -203 with both entropies 0 and the
  // other results filled (the states at the azeotrope answered -205, the
  // vapour entropy's re-flash failing, and the others 0 with entropies 0).
  open("WBNRTL");
  for (double t : {366.0, 366.19, 366.22, 366.25, 366.29, 367.0}) {
    SCOPED_TRACE(testing::Message() << "water/1-butanol at " << t << " K");
    vfltest::VfIn in;
    in.id = "FEED", in.t = t, in.p = 101.325, in.z = {0.6, 0.4};
    const vfltest::Vf o = vfltest::vflash(in);
    EXPECT_EQ(o.ierr, -203);
    EXPECT_EQ(o.s[0], 0.0);
    EXPECT_EQ(o.s[1], 0.0);
    EXPECT_NEAR(o.t, t, 1e-4);  // a single-precision vector word
    EXPECT_NEAR(o.f[0] + o.f[1] + o.f[2], 1.0, 1e-6);
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(o.f[0] * o.c[0][i] + o.f[1] * o.c[1][i] + o.f[2] * o.c[2][i], o.comp[i], 1e-6) << i;
  }

  // Propane with 1e-6 ethane on the gas plant's set: each bubble point is
  // answered by the stream-vector flash and by VFLASH with both entropies
  // (the liquid entropy's re-flash of the saturated liquid must not fail).
  open("GASPLANT");
  Vec z(13, 0.0);
  z[5] = 1e-6, z[6] = 1.0 - 1e-6;
  struct Point {
    int type;
    double t, p;
  };
  for (const Point& pt : {Point{6, 250.0, 300.0}, Point{6, 300.0, 900.0}, Point{6, 340.0, 2000.0},
                          Point{7, 240.0, 200.0}, Point{7, 280.0, 600.0}, Point{7, 320.0, 1500.0}}) {
    SCOPED_TRACE(testing::Message() << "propane bubble point type " << pt.type << " from " << pt.t << " K "
                                    << pt.p << " kPa");
    const ufltest::Vector f = ufltest::feed(1.0, pt.t, pt.p, {0.0, 0.0, 0.0, 0.0, 0.0, 1e-6, 1.0 - 1e-6});
    const ufltest::Products u = ufltest::flash(f, pt.type, 1);
    EXPECT_EQ(u.status, 0);
    vfltest::VfIn in;
    in.id = "SALES-GAS", in.type = pt.type, in.t = pt.t, in.p = pt.p, in.z = z;
    const vfltest::Vf o = vfltest::vflash(in);
    EXPECT_EQ(o.ierr, 0);
    EXPECT_NE(o.s[1], 0.0);
    EXPECT_NEAR(o.f[1], 1.0, 1e-9);
  }

  // Water/ethanol/benzene at 370 K and 200 kPa: all vapour under either
  // set; every product without flow has its enthalpy flow 0, not the
  // missing marker.
  open("WEB");
  for (int32_t set : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "water/ethanol/benzene, set " << set);
    const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, 370.0, 200.0, {0.35, 0.15, 0.5}), 1, set);
    ASSERT_EQ(o.status, 0);
    EXPECT_FLOAT_EQ(o.vap[0], o.vap[10] + o.vap[11] + o.vap[12]);
    for (const ufltest::Vector* v : {&o.vap, &o.liq, &o.wat}) {
      if ((*v)[0] != 0.0f) continue;
      for (int k : {0, 3, 10, 11, 12}) EXPECT_EQ((*v)[k], 0.0f) << "word " << k + 1;
    }
  }
}

}  // namespace
