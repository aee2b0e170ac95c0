// The problem's options of the specified-variable flash on carbon dioxide
// and propane (Peng-Robinson, set 1): the step-size convergence test
// (calculation-control word 25), the set's second flag that keeps an
// adiabatic flash of an all-liquid state in its isothermal flashes, the
// isothermal flashes of a hotter-vapour specification on the single-phase
// path; the trace lines that show them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "flgtracefix.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

// The binaries' databases, and carbon dioxide and propane's with the step-size
// test on ("STEPTEST") and with set 1's second flag 1 ("SECONDFLAG").
class FlashGOptions : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    UflshTest::SetUpTestSuite();
    eostest::json d = dbdescription(eostest::kCo2C3);
    d["problem"]["records"]["GCL"]["ints"]["25"] = 1;
    dbs["STEPTEST"] = builtdb::write(d.dump(), (dir / "steptest").string());
    d = dbdescription(eostest::kCo2C3);
    d["method_sets"][0]["options"]["1"] = 1002;  // the K-value option's thousands digit
    dbs["SECONDFLAG"] = builtdb::write(d.dump(), (dir / "secondflag").string());
  }
};

using flgtrace::tracelines;

// The molar enthalpy (internal units) of the feed flashed at T and P.
double enthalpyat(double t, double p, const Vec& z) {
  const Products iso = flash(feed(1.0, t, p, z), 1, 1);
  EXPECT_EQ(iso.status, 0);
  return fromset5((static_cast<double>(iso.vap[3]) + iso.liq[3] + iso.wat[3]) / 1000.0, 26);
}

// The step-size test: a state within the tolerance of the enthalpy, but
// not within a hundredth of it, is not accepted before the temperature
// iterations have made an extrapolated step no larger than 1e-5 T; the
// state they end on is not checked by a further flash. Within a hundredth,
// the first flash is the answer.
TEST_F(FlashGOptions, StepSizeTest) {
  const Vec z{0.5, 0.5};
  constexpr double kT = 260.0, kP = 1000.0, kOffset = 1e-4;
  int32_t inner[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    open(k == 0 ? eostest::kCo2C3.name : std::string("STEPTEST"));
    SCOPED_TRACE(k == 0 ? "without" : "with the step-size test");
    const Products met = flash(feed(1.0, kT, kP, z, enthalpyat(kT, kP, z)), 3, 1);
    ASSERT_EQ(met.status, 0);
    EXPECT_EQ(met.inner, 1);
    // 0.03 kJ/kmol off at 260 K, where the tolerance is 2e-5 |H| = 0.16.
    const double target = enthalpyat(kT + kOffset, kP, z);
    Products o;
    const auto lines = tracelines(dir / "steps.txt", [&] { o = flash(feed(1.0, kT, kP, z, target), 3, 1); });
    ASSERT_EQ(o.status, 0);
    inner[k] = o.inner;
    EXPECT_NEAR(enthalpyat(fromset5(o.vap[1], 1), kP, z), target, 0.16 + 0.01);
    const std::size_t check = flgtrace::find(lines, "-551- CHECK SOLN");
    ASSERT_LT(check, lines.size());
    if (k == 1) {
      EXPECT_LT(flgtrace::find(lines, " FLASHG- KVAR  = 1"), lines.size());
      EXPECT_LT(flgtrace::find(lines, " FLASHG- DVART1=1.000000E-05"), lines.size());
      EXPECT_EQ(flgtrace::find(lines, " FLASHG TRIAL=", check), lines.size());  // no check flash
    }
  }
  EXPECT_EQ(inner[0], 1);
  EXPECT_GT(inner[1], 2);
}

// An adiabatic flash of a liquid to a colder state moves T by the liquid's
// enthalpy alone (the single-phase path: one flash and its check), except
// under a set whose second flag (the K-value option's thousands digit) is
// 1: there it flashes at every step. Both answer 220 K.
TEST_F(FlashGOptions, SecondFlagKeepsAnAllLiquidAdiabaticFlashFlashing) {
  const Vec z{0.5, 0.5};
  for (const std::string& name : {eostest::kCo2C3.name, std::string("SECONDFLAG")}) {
    SCOPED_TRACE(name);
    open(name);
    const double target = enthalpyat(220.0, 3000.0, z);  // a liquid, as at 230 K
    Products o;
    const auto lines = tracelines(dir / "liquid.txt", [&] { o = flash(feed(1.0, 230.0, 3000.0, z, target), 3, 1); });
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.vap[0], 0.0f);
    // The tolerance 2e-5 |H| (0.18 kJ/kmol) at a heat capacity of 130.
    EXPECT_NEAR(fromset5(o.vap[1], 1), 220.0, 2e-3);
    const bool path = flgtrace::find(lines, "-502- EXPECT SINGLE PHASE") < lines.size();
    if (name != "SECONDFLAG") {
      EXPECT_TRUE(path);
      EXPECT_EQ(o.inner, 2);
    } else {
      EXPECT_FALSE(path);
      EXPECT_GT(o.inner, 2);
    }
  }
}

// A hotter-vapour specification (code 4, the molar enthalpy given) on a
// vapour whose enthalpy lies above: the single-phase path flashes at every
// step, and the answer's phases are those of its temperature.
TEST_F(FlashGOptions, HotterVapourFlashesOnTheSinglePhasePath) {
  open(eostest::kCo2C3);
  const Vec z{0.5, 0.5};
  const double target = enthalpyat(380.0, 1000.0, z);
  int32_t status = -1, inner = 0;
  const auto lines = tracelines(dir / "hotv.txt", [&] {
    flashdrv::CFLASH(1, 1, 4, 0, target, 0, 0, 330.0, 1000.0, status, &inner);
  });
  ASSERT_EQ(status, flashdrv::kCflOk);
  EXPECT_LT(flgtrace::find(lines, "-502- EXPECT SINGLE PHASE"), lines.size());
  EXPECT_GT(inner, 2);  // not only the first flash and the check
  EXPECT_EQ(flashdrv::rv(19), 1.0);
  // The tolerance 1e-5 |H| (0.02 kJ/kmol) at a heat capacity of 60.
  EXPECT_NEAR(flashdrv::rv(1), 380.0, 1e-3);
  EXPECT_NEAR(flashdrv::rv(12), target, 0.02);
}

}  // namespace
