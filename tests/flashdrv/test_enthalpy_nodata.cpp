// Enthalpy requests on a database that holds no enthalpy correlations (no
// ideal-gas, liquid or solid enthalpy data): the phase routines answer
// missing with status 11, an isothermal flash keeps its split and reports
// missing enthalpies, an adiabatic flash fails with its report, and the
// process goes on to the next request.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "datamgr/msgstate.h"
#include "flashdrv/cflash.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmvecprop.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpsvap.h"
#include "simdb/srslot.h"
#include "uflfixture.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;
constexpr double kMissing = -1.5e35;
constexpr int32_t kNotAvailable = 11;

// The ethane-heptane database of the stream-vector flash tests without its
// correlations: set 1 (Peng-Robinson) takes the departure route of both
// enthalpies, whose ideal-gas part it lacks. FEED (stream 1) is at 300 K
// and 1000 kPa.
class NoEnthalpyData : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    eostest::json d = dbdescription(eostest::kC2Nc7);
    d["correlations"] = eostest::json::array();
    openbuilt(d.dump(), "nohd");
    propmethods::selectset(1);
  }
};

// The reference flash of the binary under Peng-Robinson with a two-phase
// result.
Ref twophase() {
  for (const Ref& r : cubicref::flashes())
    if (r.system == eostest::kC2Nc7.name && r.eos == "PR" && r.state == "2PH") return r;
  ADD_FAILURE() << "no two-phase reference row";
  return {};
}

TEST_F(NoEnthalpyData, PhaseRoutinesAnswerMissing) {
  const std::vector<double> x{0.5, 0.5};
  double t = 300.0, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
  int32_t st = 0, partial = 0;
  propmethods::VAPENTHALPY(2, t, 1000.0, x, h, dh, hw, dhw, z, 1, st, partial, dep);
  EXPECT_EQ(st, kNotAvailable);
  EXPECT_EQ(h, kMissing);
  EXPECT_EQ(dh, kMissing);

  std::vector<double> hl(2);
  int32_t pflag = 0;
  propmethods::LiqEnthalpyOut o;
  propmethods::LIQENTHALPY(2, 300.0, 1000.0, x, 11, pflag, hl, o);
  EXPECT_EQ(o.status, kNotAvailable);
  EXPECT_EQ(o.h, kMissing);
  EXPECT_EQ(o.dhdt, kMissing);

  // The solid enthalpy and the entropies integrated from the enthalpy data.
  propmethods::HMIXSUM(1, 2, 300.0, 1000.0, x, h, dh);
  EXPECT_EQ(h, kMissing);
  EXPECT_EQ(dh, kMissing);
  for (int32_t state : {1, 2, 4}) {
    double s = 0.0, ds = 0.0;
    propmethods::SCOMPRANGE(1, 2, 300.0, 1000.0, x, s, ds, 1, std::vector<int32_t>(2, 0), state);
    EXPECT_EQ(s, kMissing) << state;
    EXPECT_EQ(ds, kMissing) << state;
  }
  // An empty range has nothing to miss.
  propmethods::HMIXSUM(2, 1, 300.0, 1000.0, x, h, dh);
  EXPECT_EQ(h, 0.0);
  EXPECT_FALSE(flashdrv::ENTHALPYREADY(flashdrv::Phases::Both, false));
}

TEST_F(NoEnthalpyData, IsothermalFlashKeepsItsSplitWithMissingEnthalpies) {
  const Ref r = twophase();
  const Vector f = feed(2.0, r.t, r.p, r.z);
  const Products o = flash(f, 1, 1);
  ASSERT_EQ(o.status, flashdrv::kUflOk);
  const double rate = fromset5(f[0], 31);
  EXPECT_NEAR(fromset5(o.vap[0], 31) / rate, r.beta, 1e-4);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(o.vap[10 + i] / o.vap[0], r.y[i], 1e-4) << i;
    EXPECT_NEAR(o.liq[10 + i] / o.liq[0], r.x[i], 1e-4) << i;
  }
  // The enthalpy flows: missing, neither a number nor a scaled sum of it.
  EXPECT_EQ(o.vap[3], static_cast<float>(kMissing));
  EXPECT_EQ(o.liq[3], static_cast<float>(kMissing));

  // The stream's own flash: the molar enthalpy and the phases' stay missing.
  int32_t status = -1;
  flashdrv::CFLASH(1, 0, 1, 0, 0.0, 0, 0, r.t, r.p, status);
  ASSERT_EQ(status, flashdrv::kCflOk);
  simdb::SRSET(1, 0);
  EXPECT_GT(flashdrv::rv(19), 0.0);
  EXPECT_EQ(flashdrv::rv(12), kMissing);
  EXPECT_EQ(flashdrv::rv(20), kMissing);
  EXPECT_EQ(flashdrv::rv(26), kMissing);
  // Its entropy, integrated from the same missing data: missing as well,
  // not a fraction-weighted multiple of the marker.
  flashdrv::FLENTROPY(status);
  EXPECT_EQ(flashdrv::rv(21), kMissing);
  EXPECT_EQ(flashdrv::rv(13), kMissing);

  // The re-flash export passes the missing enthalpies on as missing, not as
  // a converted marker, beside the same split; no free water: 0. Its
  // entropies (ideal gas plus the departure) are not available either.
  vfltest::VfIn in;
  in.id = "FEED", in.t = r.t, in.p = r.p, in.z = r.z;
  const vfltest::Vf v = vfltest::vflash(in);
  EXPECT_EQ(v.ierr, -203);
  EXPECT_EQ(v.h[0], kMissing);
  EXPECT_EQ(v.h[1], kMissing);
  EXPECT_EQ(v.h[2], 0.0);
  EXPECT_NEAR(v.f[0], r.beta, 1e-4);

  // The enthalpy of a stream vector's phase: the method's failure status.
  float value = 0.0f, derivative = 0.0f;
  int32_t st = -1;
  flashdrv::STRMVECPROP(1, 1, o.vap.data(), value, derivative, st);
  EXPECT_EQ(st, flashdrv::kSvpMethod);
}

TEST_F(NoEnthalpyData, AdiabaticFlashesFailAndTheNextFlashWorks) {
  const Ref r = twophase();
  const Vector f = feed(2.0, r.t, r.p, r.z, 1000.0);
  for (int32_t type : {2, 3}) {
    const Products o = flash(f, type, 1);
    EXPECT_EQ(o.status, flashdrv::kUflFailed) << type;
    EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv()), "1000001030") << type;  // the failed flash's report
  }
  int32_t status = -1;
  flashdrv::CFLASH(1, 0, 2, 0, 0.0, 0, 0, r.t, r.p, status);
  EXPECT_EQ(status, flashdrv::kCflFailed);
  simdb::SRSET(1, 0);
  EXPECT_EQ(flashdrv::iwd(8), 0);  // no phase state: failed
  // The next request: the isothermal flash of the same feed.
  const Products o = flash(f, 1, 1);
  ASSERT_EQ(o.status, flashdrv::kUflOk);
  EXPECT_NEAR(fromset5(o.vap[0], 31) / fromset5(f[0], 31), r.beta, 1e-4);
}

}  // namespace
