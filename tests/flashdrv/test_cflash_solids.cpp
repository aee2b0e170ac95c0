// The flash driver on streams with solids (the problem's component bounds
// set by hand: ethane fluid only, heptane able to form a solid) and its
// estimate of a missing temperature or pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flashdrv/cflash.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flsolids.h"
#include "flashdrv/flstream.h"
#include "flashdrv/fltpest.h"
#include "flashdrv/specevalhook.h"
#include "propmethods/propcachewords.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using flashdrv::Comp;
using flashdrv::cv;
using flashdrv::rv;
using flashdrv::setcv;
using flashdrv::setrv;
using ufltest::UflshTest;

// The problem dimensions as the open left them and the case's stream
// without solids, put back before the close saves them into the database
// the other tests share.
struct KeepDims {
  simdb::ProbDims saved = simdb::PROBDIMS;
  ~KeepDims() {
    simdb::SRSET(simdb::ISRNO("FEED"), 0);
    flashdrv::setrv(31, 0.0);
    for (int i = 1; i <= 2; ++i) flashdrv::setcv(flashdrv::Comp::S, i, 0.0);
    simdb::PROBDIMS = saved;
  }
};

// Heptane (2) can be solid; dissolving: heptane too when dissolving is set.
void bounds(bool dissolving) {
  simdb::probdim(simdb::kPdSolidsSwitch1) = 1;
  simdb::probdim(flashdrv::kPdFluidFirst) = 1;
  simdb::probdim(flashdrv::kPdFluidLast) = 1;
  simdb::probdim(flashdrv::kPdSolidCapable) = 2;
  simdb::probdim(flashdrv::kPdDissolving) = dissolving ? 2 : 3;
  simdb::probdim(flashdrv::kPdSolidOnly) = 3;
  simdb::probdim(flashdrv::kPdFluidCapableLast) = 2;
  simdb::probdim(flashdrv::kPdLiquidRecompute) = 0;
}

// The case's stream at 300 K and 1000 kPa: rate, z, solid fraction and s.
int32_t stream(double rate, std::vector<double> z, double sf, std::vector<double> s) {
  const int32_t n = simdb::ISRNO("FEED");
  simdb::SRSET(n, 0);
  flashdrv::iwd(20) = 1;
  setrv(1, 300.0);
  setrv(2, 1000.0);
  setrv(11, rate);
  setrv(31, sf);
  setrv(35, 0.0);
  for (int i = 1; i <= 2; ++i) {
    setcv(Comp::Z, i, z[i - 1]);
    setcv(Comp::S, i, s[i - 1]);
  }
  return n;
}

TEST_F(UflshTest, SolidsStayOutOfTheFlashAndEveryComponentIsKept) {
  open(eostest::kC2Nc7);
  const KeepDims keep;
  bounds(false);
  // 2 kmol, half ethane; 0.4 kmol of the heptane is solid.
  const int32_t s = stream(2.0, {0.5, 0.5}, 0.2, {0.0, 1.0});
  int32_t status = -1;
  flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
  ASSERT_EQ(status, 0);
  simdb::SRSET(s, 0);
  EXPECT_EQ(rv(11), 2.0);
  EXPECT_EQ(rv(31), 0.2);
  const double z[2] = {0.5, 0.5}, solid[2] = {0.0, 1.0};
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(rv(19) * cv(Comp::Y, i) + rv(25) * cv(Comp::X, i) + 0.2 * solid[i - 1], z[i - 1], 1e-6) << i;
  // (within the flash's own balance tolerance.) The fluid part (1 kmol ethane, 0.6 kmol heptane) flashed alone.
  const ufltest::Products fluid = ufltest::flash(ufltest::feed(1.6, 300.0, 1000.0, {0.625, 0.375}), 1, 1);
  ASSERT_EQ(fluid.status, 0);
  ASSERT_GT(fluid.vap[0], 0.0f);
  ASSERT_GT(fluid.liq[0], 0.0f);
  EXPECT_NEAR(rv(19) * 2.0, ufltest::fromset5(fluid.vap[0], 31), 1e-5);
  // The fluid phases keep the enthalpies of their flash.
  const double hv = ufltest::fromset5(fluid.vap[3] / 1000.0, 26) / ufltest::fromset5(fluid.vap[0], 31);
  EXPECT_NEAR(rv(20), hv, 1e-4 * std::fabs(hv));
  EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed);
}

TEST_F(UflshTest, SolidsAloneAndUncarriedDissolvingComponents) {
  open(eostest::kC2Nc7);
  const KeepDims keep;
  struct Case {
    bool dissolving;
    std::vector<double> z;
    double sf;
    int32_t status;
  };
  // All heptane and all of it solid: not flashed; a dissolving heptane
  // partly liquid under a method that does not carry it: status 7.
  const Case cases[] = {{false, {0.0, 1.0}, 1.0, flashdrv::kCflOk},
                        {true, {0.5, 0.5}, 0.2, flashdrv::kCflDissolving}};
  for (const Case& c : cases) {
    bounds(c.dissolving);
    const int32_t s = stream(1.0, c.z, c.sf, {0.0, 1.0});
    int32_t status = -1;
    flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
    EXPECT_EQ(status, c.status) << c.dissolving;
    simdb::SRSET(s, 0);
    if (c.status == flashdrv::kCflOk) {
      EXPECT_EQ(rv(19), 0.0);
      EXPECT_EQ(rv(25), 0.0);
      EXPECT_EQ(rv(14), 0.0);
      EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed);
    } else {
      EXPECT_EQ(flashdrv::iwd(8), 0);
    }
  }
}

TEST_F(UflshTest, MissingTemperatureOrPressureIsEstimated) {
  open(eostest::kC2Nc7);
  const eostest::System& s = eostest::kC2Nc7;
  const std::vector<double> z{0.5, 0.5};
  const double tc = 0.5 * (s.tc[0] + s.tc[1]), pc = 0.5 * (s.pc[0] + s.pc[1]);
  constexpr double kMissing = -1.5e35;
  struct Case {
    double t, p;     // given (one of them missing)
    double want;     // the estimate of the missing one
  };
  const Case cases[] = {
      {kMissing, 0.05 * pc, 0.6 * tc},                           // low pressure: 0.6 Tc
      {kMissing, 0.25 * pc, (0.5 + 0.4 * 0.5) * tc},             // 0.5 + 0.4 sqrt(P/Pc)
      {0.9 * tc, kMissing, pc},                                   // reduced 0.9: f = 1
      {1.5 * tc, kMissing, 1.5 * pc},                             // f capped at 1.5
      {0.4 * tc, kMissing, pc},                                   // low T: the total amount, 1
      {0.55 * tc, kMissing, 101.325},                             // f Pc below one atmosphere
  };
  for (const Case& c : cases) {
    double t = c.t, p = c.p;
    flashdrv::FLTPEST(t, p, z, 2);
    const double got = c.t < -1e35 ? t : p;
    EXPECT_NEAR(got, c.want, 1e-6 * c.want) << c.t << " " << c.p;
  }
}

// A scripted general specification: the vapour fraction of the stream
// being flashed as the evaluator sees it, with what it saw at every call.
struct Seen {
  int32_t stream = 0;
  bool whole = true, fresh = true;
};
Seen seen;
void vapourfraction(int32_t, int32_t, double& spvalu, double& spcalc, double& error, double& sptol, int32_t& notmet) {
  seen.whole = seen.whole && simdb::srcurrent(2).number == seen.stream && rv(11) == 2.0 && rv(31) == 0.2;
  seen.fresh = seen.fresh && propmethods::PROPCACHEWORDS.vappres.t1 < -1e35;
  spvalu = 0.3;
  sptol = -1e-7;
  spcalc = rv(19);
  error = spcalc - spvalu;
  notmet = std::fabs(error) > 1e-7 ? 1 : 0;
}

// A general specification on a stream with solids is evaluated on the
// whole stream (2 kmol with 0.4 kmol solid heptane), not on the fluid part
// being flashed: 0.3 of the whole is vapour, 0.6 kmol, which a plain flash
// of the fluid part (1.6 kmol) at the answer's T and P confirms.
TEST_F(UflshTest, GeneralSpecificationSeesTheWholeStreamWithItsSolids) {
  open(eostest::kC2Nc7);
  const KeepDims keep;
  struct KeepHook {
    flashdrv::SpecEvalFn saved = flashdrv::SPECEVALHOOK;
    ~KeepHook() { flashdrv::SPECEVALHOOK = saved; }
  } hook;
  bounds(false);
  const int32_t s = stream(2.0, {0.5, 0.5}, 0.2, {0.0, 1.0});
  seen = {s, true, true};
  flashdrv::SPECEVALHOOK = vapourfraction;
  int32_t status = -1;
  flashdrv::CFLASH(s, 1, 12, 50, 0.3, 0, 0, 300.0, 1000.0, status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(seen.whole);
  EXPECT_TRUE(seen.fresh);
  simdb::SRSET(s, 0);
  EXPECT_EQ(rv(11), 2.0);
  EXPECT_EQ(rv(31), 0.2);
  EXPECT_NEAR(rv(19), 0.3, 1e-6);
  const ufltest::Products fluid = ufltest::flash(ufltest::feed(1.6, rv(1), rv(2), {0.625, 0.375}), 1, 1);
  ASSERT_EQ(fluid.status, 0);
  EXPECT_NEAR(ufltest::fromset5(fluid.vap[0], 31), 0.6, 1e-5);
}

// Enthalpy and entropy targets of a stream with solids are met by the
// whole stream: its total enthalpy rises by the duty (the energy balance
// written out, from the stored values before and after), and no duty (or
// no entropy change) leaves the two-phase state at its temperature.
TEST_F(UflshTest, EnthalpyAndEntropyTargetsBalanceTheWholeStream) {
  open(eostest::kC2Nc7);
  const KeepDims keep;
  bounds(false);
  struct Case {
    int32_t spec;
    double value;  // duty (kJ) or entropy change (kJ/K)
  };
  const Case cases[] = {{2, 0.0}, {2, 1000.0}, {2, -1500.0}, {3, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spec) + " " + std::to_string(c.value));
    const int32_t s = stream(2.0, {0.5, 0.5}, 0.2, {0.0, 1.0});
    int32_t status = -1;
    flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
    ASSERT_EQ(status, 0);
    simdb::SRSET(s, 0);
    flashdrv::FLENTROPY(status);  // the entropy the target starts from
    const double h0 = rv(12) * rv(11);
    ASSERT_GT(rv(19), 0.0);
    ASSERT_GT(rv(25), 0.0);
    flashdrv::CFLASH(s, 1, c.spec, 0, c.value, 0, 0, -1.5e35, 1000.0, status);
    ASSERT_EQ(status, 0);
    simdb::SRSET(s, 0);
    EXPECT_EQ(rv(11), 2.0);
    if (c.spec == 2) {
      EXPECT_NEAR(rv(12) * rv(11) - h0, c.value, 1e-4 * std::fabs(h0));
    }
    if (c.value == 0.0) {
      EXPECT_NEAR(rv(1), 300.0, 1e-2);
    } else {
      EXPECT_EQ(rv(1) > 300.0, c.value > 0.0);
    }
  }
}

// A dissolving component (here heptane, beyond the vapour-liquid count)
// in a single liquid under a method that does not carry it: the enthalpy
// reports status 1 and the run goes on.
TEST_F(UflshTest, DissolvingComponentInTheLiquidIsReportedNotFatal) {
  open(eostest::kC2Nc7);
  const KeepDims keep;
  simdb::probdim(simdb::kPdVapourCount) = 1;
  simdb::probdim(simdb::kPdLiquidCount) = 2;
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  stream(1.0, {0.5, 0.5}, 0.0, {0.0, 0.0});
  setrv(25, 1.0);
  setrv(19, 0.0);
  setrv(14, 0.0);
  // All of the liquid dissolving: nothing left for the liquid call.
  setcv(Comp::X, 1, 0.0);
  setcv(Comp::X, 2, 1.0);
  int32_t status = -1;
  flashdrv::FLENTHALPY(status);
  EXPECT_EQ(status, 1);
  flashdrv::FLENTROPY(status);
  EXPECT_EQ(status, 0);  // the entropy only reports it
}

}  // namespace
