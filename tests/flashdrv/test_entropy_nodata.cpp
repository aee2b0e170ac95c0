// Entropy requests on databases that hold no ideal-gas entropy data for
// the set's correlation route: the phase entropy is missing, an isentropic
// flash fails with its status, and the process goes on to the next request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "datamgr/msgstate.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "flashdrv/specentropy.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "simdb/srslot.h"
#include "specfixture.h"
#include "uflfixture.h"
#include "waterbenzene.h"

namespace {

constexpr double kMissing = -1.5e35;

// The water-benzene database, set 2 (free water): its sets take the
// correlation route of the vapour entropy without its data.
class WaterBenzeneNoEntropy : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "wbnd");
  }
};

TEST_F(WaterBenzeneNoEntropy, PhaseEntropiesAreMissing) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 2);
  const std::vector<double> x{0.5, 0.5};
  double s = 0.0, ds = 0.0, z = 1.0;
  int32_t st = 0;
  propmethods::VAPENTROPY(2, 380.0, 101.325, x, s, ds, z, 0, 0, st);
  EXPECT_EQ(s, kMissing);
  EXPECT_EQ(ds, kMissing);
  s = ds = 0.0;
  propmethods::LIQENTROPY(2, 300.0, 101.325, x, s, ds, z, 0, 0, std::vector<int32_t>(2, 0), st);
  EXPECT_EQ(s, kMissing);
  EXPECT_EQ(ds, kMissing);
}

TEST_F(WaterBenzeneNoEntropy, IsentropicStreamVectorFlashOfWaterFailsAndTheNextFlashWorks) {
  using namespace ufltest;
  flashdrv::SPECENTROPY = 0.0f;
  const Vector f = feed(1.0, 380.0, wbtest::kP, {1.0, 0.0});
  EXPECT_EQ(flash(f, 8, 2).status, 1);
  // The next request: the isothermal flash of the same feed, all vapour
  // at 380 K and one atmosphere (above water's normal boiling point).
  const Products o = flash(f, 1, 2);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.vap[0], f[0], 1e-6 * f[0]);
}

// The sample gas plant (WELL-01 = stream 1).
class GasPlantNoEntropy : public spectest::SpecDb {
 protected:
  static void SetUpTestSuite() { build({}); }
};

TEST_F(GasPlantNoEntropy, IsentropicFlashFailsAndTheNextFlashWorks) {
  int32_t status = -1;
  flashdrv::CFLASH(1, 0, 3, 0, 0.0, 0, 0, 700.0, 25000.0, status);
  EXPECT_EQ(status, flashdrv::kCflFailed);
  EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv()), "1000001030");  // the failed flash's report
  // The stream reads as failed: all vapour of the feed, no phase state.
  simdb::SRSET(1, 0);
  EXPECT_EQ(flashdrv::rv(19), 1.0);
  EXPECT_EQ(flashdrv::iwd(8), 0);
  flashdrv::CFLASH(1, 0, 1, 0, 0.0, 0, 0, 700.0, 25000.0, status);
  EXPECT_EQ(status, flashdrv::kCflOk);
}

}  // namespace
