// The class "STREAM" on a stream of two liquids, water and benzene flashed
// by the flash driver: the fractions of the two liquids against the lever
// rule on the liquids' compositions the split stores in the stream's liquid
// sub-record; the vapour's constant-volume heat capacity, which leaves
// that split as it was; and the phase vectors of the two liquids that the
// stream property codes read.
#include <gtest/gtest.h>

#include <cmath>

#include "../flashdrv/waterbenzene.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methsets.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamfix.h"
#include "streamprops/specterm.h"

namespace {

using streamtest::padatr;

class TwoLiquidStream : public builtdb::BuiltDbTest {
 protected:
  void openwb() { openbuilt(wbtest::description().dump(), "wb"); }
  // Flashes FEED at t and 1 atm with set 1 (liquid-liquid method); the
  // water mole fractions of its two liquids from its liquid sub-record.
  void flash(double t, double& x1, double& x2) {
    const int32_t stream = simdb::ISRNO("FEED");
    ASSERT_GT(stream, 0);
    simdb::SRSET(stream, 0);
    flashdrv::iwd(20) = 1;
    int32_t status = -1;
    flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, t, wbtest::kP, status);
    ASSERT_EQ(status, 0);
    simdb::SRSET(stream, 0);
    simdb::SRSUBIO(1, 3, 1, status);
    ASSERT_EQ(status, 0);
    propmethods::FLPHASEPTR();
    x1 = datamgr::dw(propmethods::phptr(propmethods::kPhComposition, 1) + 1);
    x2 = datamgr::dw(propmethods::phptr(propmethods::kPhComposition, 2) + 1);
  }
};

TEST_F(TwoLiquidStream, LiquidFractionsFollowTheLeverRule) {
  openwb();
  double x1 = 0.0, x2 = 0.0;
  flash(wbtest::kT, x1, x2);
  ASSERT_GT(std::fabs(x1 - x2), 0.5);
  // No vapour, no free water: liquid 1 of the 0.5 water feed a1 = (0.5 - x2) / (x1 - x2).
  const double a1 = (0.5 - x2) / (x1 - x2);
  // Without vapour, no Cv: 0 with the error flag.
  const struct {
    const char* attr;
    double want;
    int ierr;
  } cases[] = {{"L1Fraction", a1, 0}, {"L2Fraction", 1.0 - a1, 0}, {"WaterFraction", 0.0, 0}, {"VapCV", 0.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attr);
    const auto r = padatr("STREAM", c.attr, "FEED");
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_NEAR(r.v[0], c.want, 1e-5);
  }
  EXPECT_GT(a1, 0.05);
  EXPECT_LT(a1, 0.95);
}

// Above the three-phase temperature a vapour stands beside one liquid.
// The set has no vapour density method, so the vapour has no Cv: 0 with
// the error flag, and the copy it was tried on leaves the stream's split
// untouched.
TEST_F(TwoLiquidStream, VapourHeatCapacityLeavesTheSplit) {
  openwb();
  double x1 = 0.0, x2 = 0.0;
  flash(350.0, x1, x2);
  const auto before = padatr("STREAM", "L1Fraction", "FEED");
  const auto vf = padatr("STREAM", "VaporFraction", "FEED");
  ASSERT_GT(vf.v[0], 0.01);
  const auto cv = padatr("STREAM", "VapCV", "FEED");
  EXPECT_EQ(cv.ierr, 1);
  EXPECT_EQ(cv.v[0], 0.0f);
  const auto after = padatr("STREAM", "L1Fraction", "FEED");
  EXPECT_EQ(after.ierr, before.ierr);
  EXPECT_EQ(after.v[0], before.v[0]);
}

// Phase 12 is the first liquid and 22 the second, each with the amount
// F x LF x its lever-rule fraction, under the stream's set with its
// liquid-liquid method; the pointers at the split read last (a flash's)
// stay as they were. Under set 3, without that method, 12 is the
// hydrocarbon liquid and 22 the free water.
TEST_F(TwoLiquidStream, PhaseVectorsOfTheTwoLiquids) {
  openwb();
  double x1 = 0.0, x2 = 0.0;
  flash(wbtest::kT, x1, x2);
  const double a1 = (0.5 - x2) / (x1 - x2);
  const propmethods::StrmPhPtrs pointers = propmethods::STRMPHPTRS;
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSETT(stream);
  const double f = streamprops::surv(11), lf = streamprops::surv(25);
  ASSERT_GT(lf, 0.99);
  const struct {
    int32_t phase;
    double water, amount;
  } liquids[] = {{12, x1, f * lf * a1}, {22, x2, f * lf * (1.0 - a1)}};
  for (const auto& l : liquids) {
    SCOPED_TRACE(l.phase);
    double a = 0.0, e = -1.0;
    const std::vector<double> v = streamprops::SPEPHASEVEC(l.phase, a, e, 1);
    EXPECT_EQ(v[0], l.water);
    EXPECT_NEAR(v[0] + v[1], 1.0, 1e-5);  // as the flash closed the liquid's sum
    EXPECT_NEAR(a, l.amount, 1e-5 * f);
    EXPECT_EQ(e, 0.0);
  }
  for (std::size_t k = 0; k < std::size(pointers.word); ++k)
    EXPECT_EQ(propmethods::STRMPHPTRS.word[k], pointers.word[k]);
  int32_t h = 0, th = 0, tt = 0, four = 0;
  propmethods::THSETSELECT(h, th, tt, four, 3);
  simdb::SRSETT(stream);
  double a = 0.0, e = 0.0;
  std::vector<double> v = streamprops::SPEPHASEVEC(12, a, e, 1);
  EXPECT_EQ(v[0], streamprops::sucv(4, 1));
  EXPECT_EQ(a, f * lf);
  v = streamprops::SPEPHASEVEC(22, a, e, 1);
  EXPECT_EQ(v[0], 1.0);  // water is component 1 of set 3's free water
  EXPECT_EQ(v[1], 0.0);
}

}  // namespace
