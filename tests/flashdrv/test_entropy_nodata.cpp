// Entropy requests on databases that hold no ideal-gas entropy data for
// the set's correlation route: the phase entropy is missing, an isentropic
// flash fails with its status, and the process goes on to the next request.
// A set that lacks only the liquid's data still gives vapour entropies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "datamgr/msgstate.h"
#include "flashdrv/cflash.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flstream.h"
#include "flashdrv/specentropy.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "simdb/srslot.h"
#include "specfixture.h"
#include "streamprops/phasepropvec.h"
#include "uflfixture.h"
#include "vflfixture.h"
#include "waterbenzene.h"

namespace {

constexpr double kMissing = -1.5e35;

// The water-benzene database, set 2 (free water): its sets take the
// correlation route of the vapour entropy without its data.
class WaterBenzeneNoEntropy : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(wbtest::description().dump(), "wbnd");
  }
};

TEST_F(WaterBenzeneNoEntropy, PhaseEntropiesAreMissing) {
  propmethods::selectset(2);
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

// The sample gas plant (WELL-01 = stream 1) with its entropy options
// cleared: the vapour's correlation route takes entropy correlations the
// sample does not store.
class GasPlantNoEntropy : public spectest::SpecDb {
 protected:
  static void SetUpTestSuite() {
    build({}, [](dbbuild::DbDesc& d) { d.methodsets.at(0).set.options[9] = d.methodsets.at(0).set.options[10] = 0; });
  }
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

// The ethane-heptane database of the re-flash export tests, whose only
// correlations are the ideal-gas enthalpies (type 110): the vapour entropy
// of set 1 (Peng-Robinson, FEED's set) takes the departure route, which
// has its data; its liquid entropy takes data it lacks: by the correlation
// route the ideal solution of the liquid enthalpies (type 211), as the
// departure option of a code that has no departure (1) the ideal liquid of
// the vapour pressures (type 1001).
struct LiquidCase {
  const char* name;
  int liquidcode, liquidoption;
};
const LiquidCase kLiquidCases[] = {{"correlation route", 102, 0}, {"no departure", 1, 3}};

class NoLiquidEntropyData : public builtdb::BuiltDbTest {
 protected:
  void open(const LiquidCase& c) {
    eostest::json d = vfltest::binary(eostest::kC2Nc7);
    eostest::json& set = d["method_sets"][0];
    set["codes"]["10"] = c.liquidcode;  // the liquid entropy's method and option
    set["options"]["10"] = c.liquidoption;
    if (c.liquidcode != 102) set["method_data"][0]["records"] = {1, 6, 7, 8, 9, 11};
    openbuilt(d.dump(), "noliq");
  }
  // The reference: the same database with both entropies by the departure.
  void openready() { openbuilt(vfltest::binary(eostest::kC2Nc7).dump(), "ready"); }
};

TEST_F(NoLiquidEntropyData, VapourEntropyIsGivenAndTheLiquidsIsNot) {
  const vfltest::Vec z{0.5, 0.5};
  openready();
  const vfltest::Vp ready = vfltest::vprops("FEED", 300.0, 1000.0, z, 1);
  ASSERT_EQ(ready.ierr, -13);  // the set has no transport methods: only they fail
  ASSERT_NE(ready.props[4], 0.0);
  PACLOS();
  opened = false;
  const std::vector<int32_t> sets{1};
  const std::vector<double> t{300.0}, p{1000.0}, x{0.5, 0.5};
  for (const LiquidCase& c : kLiquidCases) {
    SCOPED_TRACE(c.name);
    open(c);
    propmethods::selectset(1);
    EXPECT_TRUE(flashdrv::ENTROPYREADY(flashdrv::Phases::Vapour));
    EXPECT_FALSE(flashdrv::ENTROPYREADY(flashdrv::Phases::Liquid));
    EXPECT_FALSE(flashdrv::ENTROPYREADY(flashdrv::Phases::Both));
    // What the readiness says of the liquid is what its route gives.
    double s = 0.0, ds = 0.0, zl = 0.0;
    int32_t st = 0;
    propmethods::LIQENTROPY(2, 300.0, 1000.0, x, s, ds, zl, 0, 0, std::vector<int32_t>(2, 0), st);
    EXPECT_EQ(s, kMissing);
    // The property export: the vapour's entropy, the same route as on the
    // ready set; the liquid's not available (-33, entropy 0).
    const vfltest::Vp vap = vfltest::vprops("FEED", 300.0, 1000.0, z, 1);
    EXPECT_EQ(vap.ierr, -13);
    EXPECT_DOUBLE_EQ(vap.props[4], ready.props[4]);
    const vfltest::Vp liq = vfltest::vprops("FEED", 300.0, 1000.0, z, 2);
    EXPECT_EQ(liq.ierr, -33);
    EXPECT_EQ(liq.props[4], 0.0);
    // The tray entropies: the vapour's given, the liquid's refused.
    std::vector<double> out(1, -1.0);
    streamprops::TRAYENTROPY(1, sets, t, p, x, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_GT(std::fabs(out[0]), 0.0);
    EXPECT_GT(out[0], kMissing);
    streamprops::TRAYENTROPY(2, sets, t, p, x, out, st);
    EXPECT_EQ(st, 1);
    // An isentropic flash needs both phases: it fails cleanly, and the next
    // flash works.
    flashdrv::CFLASH(1, 0, 3, 0, 0.0, 0, 0, 300.0, 1000.0, st);
    EXPECT_EQ(st, flashdrv::kCflFailed);
    EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv()), "1000001030");
    flashdrv::CFLASH(1, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, st);
    EXPECT_EQ(st, flashdrv::kCflOk);
    PACLOS();
    opened = false;
  }
}

}  // namespace
