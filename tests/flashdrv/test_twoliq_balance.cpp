// The general flash with a liquid-liquid K-value method equal to the
// vapour-liquid one (Peng-Robinson on methane, n-pentane, water and
// n-octane, the builder's component constants): the split of the liquid
// that the stream keeps adds up to the stream's liquid, and the
// stream-vector flash's vapour and two liquids balance the feed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "flashdrv/fltwoliq.h"
#include "kvalfug/twoliq.h"
#include "propmethods/methsets.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using Vec = std::vector<double>;

class TwoLiquidBalance : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    openbuilt(R"({"name": "VLPR", "components": [{"id": "C1", "library": "C1"}, {"id": "NC5", "library": "NC5"},
                   {"id": "WATER", "library": "H2O"}, {"id": "NC8", "library": "NC8"}],
                 "method_sets": [{"name": "PR-LLE", "codes": {"1": 102, "2": 102},
                                  "method_data": [{"records": [1, 2], "eos": "PR"}]}]})",
              "vlpr");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
};

// The split comes from the liquid of the last K-value evaluation, which the
// flash's final step moves on; before it was fitted to the final liquid the
// two liquids missed it by up to some 1e-4 of a component's liquid amount
// (3e-5 of its feed). Each case answers a vapour and two liquids.
TEST_F(TwoLiquidBalance, SplitAddsUpToTheLiquid) {
  const Vec z{0.1, 0.2, 0.3, 0.4};
  struct Case {
    double t, p;
  };
  for (const Case c : {Case{275.0, 5.0}, Case{325.0, 52.4288}, Case{375.0, 549.756}}) {
    SCOPED_TRACE(testing::Message() << "T " << c.t << " P " << c.p);
    // The stream flashed by the driver, its split read back from the stream.
    int32_t stream = 0, status = -1;
    simdb::SRCREA(simdb::kSrTemporary, "            ", stream, status);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= 4; ++i) flashdrv::setcv(flashdrv::Comp::Z, i, z[static_cast<std::size_t>(i - 1)]);
    flashdrv::setrv(11, 1.0);
    flashdrv::iwd(20) = 1;
    flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, c.t, c.p, status);
    ASSERT_EQ(status, 0);
    simdb::SRSET(stream, 0);
    EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed + flashdrv::kPhaseStateSplit);
    const double v = flashdrv::rv(19);
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.0);
    flashdrv::FLTWOLIQREAD(status);
    ASSERT_EQ(status, 0);
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    ASSERT_GT(r.fracl1, 0.0);
    ASSERT_GT(r.fracl2, 0.0);
    EXPECT_NEAR(r.fracl1 + r.fracl2, 1.0, 1e-14);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
      s1 += r.x1[i];
      s2 += r.x2[i];
      const double x = flashdrv::cv(flashdrv::Comp::X, static_cast<int>(i) + 1);
      EXPECT_NEAR(r.fracl1 * r.x1[i] + r.fracl2 * r.x2[i], x, 1e-12 * x) << i;
    }
    EXPECT_NEAR(s1, 1.0, 1e-12);
    EXPECT_NEAR(s2, 1.0, 1e-12);
    simdb::SRKILL(stream);

    // The vectors: vapour, liquid 1 and liquid 2 against the feed. The
    // flash's vapour and liquid balance the feed to its own tolerance (the
    // phases rebuilt from the K-values and each normalised: some 1e-5).
    const ufltest::Vector f = ufltest::feed(1.0, c.t, c.p, z);
    const ufltest::Products o = ufltest::flash(f, 1, 1);
    ASSERT_EQ(o.status, 0);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    ASSERT_GT(o.wat[0], 0.0f);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-5 * f[10 + i]) << i;
  }
}

// The write on a stream whose liquid x is set by hand: a split within a
// fraction of a percent of x is fitted to it (each component shared as the
// split shares it); one that misses x by more is not a split of this
// liquid, and the stream then holds none.
TEST_F(TwoLiquidBalance, SplitWrittenToTheStreamFitsItsLiquid) {
  const Vec x{0.1, 0.2, 0.3, 0.4}, x1{0.2, 0.35, 0.05, 0.4}, x2{0.0, 0.05, 0.55, 0.4};
  struct Case {
    double scale;  // liquid 1's amounts of components 1 and 2 times this
    bool kept;
  };
  for (const Case c : {Case{1.001, true}, Case{1.2, false}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    int32_t stream = 0, status = -1;
    simdb::SRCREA(simdb::kSrTemporary, "            ", stream, status);
    ASSERT_EQ(status, 0);
    simdb::SRSET(stream, 1);
    for (int i = 1; i <= 4; ++i) flashdrv::setcv(flashdrv::Comp::X, i, x[static_cast<std::size_t>(i - 1)]);
    flashdrv::setrv(19, 0.4);
    flashdrv::setrv(25, 0.6);
    flashdrv::FLTWOLIQREAD(status);
    ASSERT_EQ(status, 0);
    // 0.5 x1 + 0.5 x2 = x; liquid 1 then moved off it.
    kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    Vec a1(4), a2(4);
    for (std::size_t i = 0; i < 4; ++i) {
      a1[i] = 0.5 * x1[i] * (i < 2 ? c.scale : 1.0);
      a2[i] = 0.5 * x2[i];
    }
    const double f1 = a1[0] + a1[1] + a1[2] + a1[3];
    for (std::size_t i = 0; i < 4; ++i) {
      r.x1[i] = a1[i] / f1;
      r.x2[i] = x2[i];
    }
    r.fracl1 = f1 / (f1 + 0.5);
    r.fracl2 = 0.5 / (f1 + 0.5);
    EXPECT_EQ(flashdrv::FLTWOLIQWRITE(), c.kept);
    flashdrv::FLTWOLIQREAD(status);
    ASSERT_EQ(status, 0);
    if (c.kept) {
      // Component i's share in liquid 1, a1/(a1 + a2), applied to x.
      double g1 = 0.0;
      Vec b1(4);
      for (std::size_t i = 0; i < 4; ++i) g1 += b1[i] = x[i] * a1[i] / (a1[i] + a2[i]);
      EXPECT_NEAR(r.fracl1, g1, 1e-14);
      EXPECT_NEAR(r.fracl2, 1.0 - g1, 1e-14);
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(r.x1[i], b1[i] / g1, 1e-14) << i;
        EXPECT_NEAR(r.x2[i], (x[i] - b1[i]) / (1.0 - g1), 1e-14) << i;
      }
    } else {
      EXPECT_EQ(r.fracl1, -1.0);
      EXPECT_LT(r.x1[0], -1e35);
    }
    simdb::SRSET(stream, 0);
    simdb::SRKILL(stream);
  }
}

}  // namespace
