// The range test and the clamp of the specified-variable flash, and the
// phase properties of a stream with no phase present.
#include <gtest/gtest.h>

#include <cmath>

#include "flashdrv/flashg.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

TEST(FlashGAids, RangeAndClamp) {
  struct Case {
    int32_t mode;
    double t, p, tout, pout;
    bool changed;
  } cases[] = {
      {0, 300.0, 100.0, 300.0, 100.0, false}, {0, 0.5, 100.0, 1.0, 100.0, true},
      {0, 3500.0, 1e11, 3000.0, 1e10, true},  {1, 300.0, 1e-6, 300.0, 1e-6, false},
      {2, 0.5, 1e-6, 0.5, 1e-4, true},        {0, NAN, 100.0, 1.0, 100.0, true},
  };
  for (const Case& c : cases) {
    double t = c.t, p = c.p;
    EXPECT_EQ(flashdrv::TPRANGE(c.mode, t, p), c.changed) << c.mode << " " << c.t << " " << c.p;
    EXPECT_EQ(t, c.tout);
    EXPECT_EQ(p, c.pout);
  }
  int32_t count = 0;
  EXPECT_EQ(flashdrv::FLCLAMPTP(1, 2000.0, 1500.0, count), 2000.0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(flashdrv::FLCLAMPTP(1, 3100.0, 2900.0, count), 2950.0);  // midway to the limit
  EXPECT_EQ(flashdrv::FLCLAMPTP(2, -5.0, 1.0, count), (1.0 + 1e-4) / 2);
  EXPECT_EQ(count, 2);
}

class PhaseProps : public ufltest::UflshTest {};

TEST_F(PhaseProps, NoPhaseAndNoAmountGiveZeroNotADivisionByZero) {
  open(eostest::kCo2C3);
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  using flashdrv::setrv;
  setrv(1, 300.0);
  setrv(2, 500.0);
  for (int k : {11, 14, 19, 25}) setrv(k, 0.0);
  setrv(35, 1.0);  // only the second solid kind carries an amount
  int32_t status = -1;
  flashdrv::FLENTHALPY(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(flashdrv::rv(12), 0.0);
  for (int k : {15, 20, 26}) EXPECT_EQ(flashdrv::rv(k), 0.0) << k;
  flashdrv::FLENTROPY(status);
  EXPECT_EQ(flashdrv::rv(13), 0.0);
  simdb::SRKILL(stream);
}

}  // namespace
