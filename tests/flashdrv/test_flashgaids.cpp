// The range test and the clamp of the specified-variable flash, and the
// phase properties of a stream with no phase present and at a substitute
// temperature.
#include <gtest/gtest.h>

#include <cmath>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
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

// The entropy and enthalpy tests on a stream record: the tolerance that
// applies (given, relative, absolute or the default, doubled in the
// two-phase region) and the verdict. The relative scale has a floor of 50
// times the heat capacity of the first phase present (vapour, liquid,
// water), over T for the entropy: a target at or near 0 can be met.
TEST_F(PhaseProps, SpecificationTestsTable) {
  open(eostest::kCo2C3);
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  struct Row {
    const char* name;
    bool entropy;
    double t, value;           // record values 1 and 13 (entropy) or 12 (enthalpy)
    double cpv, cpl, cpw;      // record values 22, 28 and 17
    double fliqhc, fwater, fvapor;
    double spvalu, sptol;
    int32_t jerr;
    double tol;  // the tolerance applied, as it comes back in sptol
  };
  constexpr double kGtol = 1e-5;
  const Row rows[] = {
      {"entropy 0, default, off", true, 300.0, 1e-3, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1,
       kGtol * 50 * 40 / 300},
      {"entropy 0, default, met", true, 300.0, 5e-5, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0,
       kGtol * 50 * 40 / 300},
      {"entropy near 0, liquid", true, 250.0, -0.498, 40.0, 120.0, 75.0, 1.0, 0.0, 0.0, -0.5, 1e-4, 0,
       1e-4 * 50 * 120 / 250},
      {"entropy 0, water", true, 300.0, -0.01, 40.0, 120.0, 75.0, 0.0, 1.0, 0.0, 0.0, 1e-3, 0, 1e-3 * 50 * 75 / 300},
      {"entropy, relative to the target", true, 300.0, 200.001, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 200.0, 1e-5, 0,
       1e-5 * 200},
      {"entropy, relative, off", true, 300.0, 200.003, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 200.0, 1e-5, 1, 1e-5 * 200},
      {"entropy, two phases doubles the default", true, 300.0, 200.003, 40.0, 120.0, 75.0, 0.3, 0.0, 0.7, 200.0, 0.0,
       0, 2 * kGtol * 200},
      {"entropy, absolute", true, 300.0, 0.02, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 0.0, -0.01, 1, -0.01},
      {"entropy, absolute, met", true, 300.0, 0.005, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, 0.0, -0.01, 0, -0.01},
      {"enthalpy, floor", false, 300.0, -1000.3, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, -1000.0, 0.0, 1, kGtol * 50 * 40},
      {"enthalpy, floor, met", false, 300.0, -1000.01, 40.0, 120.0, 75.0, 0.0, 0.0, 1.0, -1000.0, 0.0, 0,
       kGtol * 50 * 40},
      {"enthalpy, relative to the target", false, 300.0, -1.0e5 + 0.9, 40.0, 120.0, 75.0, 0.3, 0.0, 0.7, -1.0e5, 0.0,
       0, 2 * kGtol * 1.0e5},
  };
  using flashdrv::setrv;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    setrv(1, r.t);
    setrv(r.entropy ? 13 : 12, r.value);
    setrv(22, r.cpv);
    setrv(28, r.cpl);
    setrv(17, r.cpw);
    int32_t jerr = -1;
    double spcalc = 0.0, sperr = 0.0, sptol = r.sptol;
    if (r.entropy) {
      flashdrv::SPECTESTS(jerr, spcalc, r.spvalu, sperr, kGtol, sptol, r.fliqhc, r.fwater, r.fvapor);
    } else {
      flashdrv::SPECTESTH(jerr, spcalc, r.spvalu, sperr, kGtol, sptol, r.fliqhc, r.fwater, r.fvapor, false);
    }
    EXPECT_EQ(jerr, r.jerr);
    EXPECT_NEAR(sptol, r.tol, 1e-12 * std::fabs(r.tol));
    EXPECT_EQ(spcalc, r.value);
    EXPECT_EQ(sperr, r.value - r.spvalu);
  }
  simdb::SRKILL(stream);
}

// With the substitute-temperature cell set, the phase properties are those
// at the cell's temperature, not the stream's.
TEST_F(PhaseProps, SubstituteTemperatureCellReplacesTheStreams) {
  open(eostest::kCo2C3);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  using flashdrv::rv;
  using flashdrv::setrv;
  setrv(2, 500.0);
  setrv(3, 1.0);
  setrv(11, 1.0);
  setrv(19, 1.0);
  for (int k : {14, 25, 31, 35}) setrv(k, 0.0);
  for (int i = 1; i <= 2; ++i) flashdrv::setcv(flashdrv::Comp::Y, i, 0.5);
  int32_t status = -1;
  setrv(1, 300.0);
  flashdrv::FLENTHALPY(status);
  flashdrv::FLENTROPY(status);
  const double h300 = rv(12), s300 = rv(13);
  setrv(1, 400.0);
  flashdrv::FLENTHALPY(status);
  ASSERT_GT(rv(12) - h300, 1000.0);  // the enthalpies differ by the heat taken up
  // The cell: a work-array element holding 300 K.
  int32_t h = datamgr::ICMGTR(1, 0);
  datamgr::set_dw(int64_t{h} + 1, 300.0);
  flashdrv::cflashctl(flashdrv::kCflSubstTemp) = h + 1;
  flashdrv::FLENTHALPY(status);
  flashdrv::FLENTROPY(status);
  flashdrv::cflashctl(flashdrv::kCflSubstTemp) = 0;
  EXPECT_EQ(rv(12), h300);
  EXPECT_EQ(rv(13), s300);
  datamgr::CMFRER(h);
  simdb::SRKILL(stream);
}

}  // namespace
