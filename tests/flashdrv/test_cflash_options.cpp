// The option table of the flash driver: each flash specification code
// against the option, specified value, total-liquid fraction and
// tolerances it gives the specified-variable flash, and what it presets in
// the stream.
#include <gtest/gtest.h>

#include <cmath>

#include "datamgr/coremem.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflash.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flashg.h"
#include "flashdrv/flstream.h"
#include "isoflash/tpflash.h"
#include "propmethods/propcachewords.h"
#include "simdb/runswitches.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using flashdrv::rv;
using flashdrv::setrv;
using ufltest::UflshTest;

TEST_F(UflshTest, OptionTableOfTheFlashSpecifications) {
  open(eostest::kC2Nc7);
  simdb::SRSET(simdb::ISRNO("FEED"), 0);
  // The case's stream is left without the second solid kind for the other tests.
  struct Clear {
    ~Clear() {
      simdb::SRSET(simdb::ISRNO("FEED"), 0);
      setrv(35, 0.0);
      setrv(36, 0.0);
    }
  } clear;
  constexpr double kGtol = 1e-5;  // the default inner-flash tolerance
  constexpr double kNone = -7.0;  // a preset value not written
  const double total = 2.0, h = -1500.0, s = -20.0;
  struct Case {
    int32_t spec, var;
    double value, t;
    bool solids;
    int32_t option, varout;
    double spvalu, ftotlq, sptol, gtol, r19, r25, r1;
  };
  const Case cases[] = {
      {1, 2, 5.0, 300.0, false, 0, 0, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {2, 1, 100.0, 300.0, false, 111, 1, 100.0 / total + h, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {2, 1, 100.0, 300.0, true, 111, 1, h * total + 100.0 + 50.0 * 0.5, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {3, 2, 10.0, 300.0, false, 122, 2, 10.0 / total + s, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {4, 1, 3.0, 300.0, false, 123, 1, 3.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {5, 1, 0.3, 300.0, false, 11, 1, 0.3, 0.3, 0.01, kGtol, 0.7, kNone, 300.0},
      {6, 1, 0.4, 300.0, false, 11, 1, 0.4, 0.0, 0.01, kGtol, kNone, 0.4, 300.0},
      {7, 2, 0.25, 300.0, false, 11, 2, 0.25, 0.75, 0.01, kGtol, 0.25, kNone, 300.0},
      {8, 1, 0.0, 300.0, false, 104, 1, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      // The water dew point solving T below 273 K starts at 400 K, five times tighter.
      {9, 1, 0.0, 250.0, false, 105, 1, 0.0, 0.0, 0.0, kGtol / 5, kNone, kNone, 400.0},
      {9, 2, 0.0, 250.0, false, 105, 2, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 250.0},
      {9, 1, 0.0, 300.0, false, 105, 1, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {10, 1, 0.0, 300.0, false, 106, 1, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {11, 2, 0.0, 300.0, false, 103, 2, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
      {12, 1, 0.0, 300.0, false, 12, 1, 0.0, 0.0, 0.0, kGtol, kNone, kNone, 300.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spec) + " var " + std::to_string(c.var) + (c.solids ? " solids" : ""));
    setrv(1, c.t);
    setrv(11, total);
    setrv(12, h);
    setrv(13, s);
    setrv(35, 0.5);
    setrv(36, 50.0);
    setrv(19, kNone);
    setrv(25, kNone);
    int32_t var = c.var;
    flashdrv::CflTarget g;
    ASSERT_TRUE(flashdrv::CFLTARGET(c.spec, var, c.value, g, c.solids));
    EXPECT_EQ(g.option, c.option);
    EXPECT_EQ(var, c.varout);
    EXPECT_NEAR(g.spvalu, c.spvalu, 1e-12 * std::fabs(c.spvalu));
    EXPECT_DOUBLE_EQ(g.ftotlq, c.ftotlq);
    EXPECT_DOUBLE_EQ(g.sptol, c.sptol);
    EXPECT_DOUBLE_EQ(g.gtol, c.gtol);
    EXPECT_DOUBLE_EQ(rv(19), c.r19);
    EXPECT_DOUBLE_EQ(rv(25), c.r25);
    EXPECT_EQ(rv(1), c.r1);
  }
  for (int32_t spec : {0, 13}) {
    int32_t var = 1;
    flashdrv::CflTarget g;
    EXPECT_FALSE(flashdrv::CFLTARGET(spec, var, 0.0, g, false)) << spec;
  }
}

// The run-control words of the driver: the stop-at-call count passes the
// counted call of FLASHG through its hook (and no other); the dump switch
// clears a caller's stored-result request on entry, so that the flash
// leaves the record alone (without it the flash writes its change of T,
// here 0, into the record's third value).
TEST_F(UflshTest, StopAtCallAndDumpSwitch) {
  open(eostest::kC2Nc7);
  const int32_t s = simdb::ISRNO("FEED");
  struct Restore {
    ~Restore() {
      simdb::runswitch(flashdrv::kStopAtCallWord) = 0;
      simdb::runswitch(flashdrv::kDumpSwitchWord) = 0;
    }
  } restore;
  const auto flash = [s] {
    int32_t status = -1;
    flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
    EXPECT_EQ(status, 0);
  };
  const int32_t target = isoflash::nnflsg() + 2;
  simdb::runswitch(flashdrv::kStopAtCallWord) = target;
  flashdrv::FLSTOPPEDAT = 0;
  flash();
  EXPECT_EQ(flashdrv::FLSTOPPEDAT, 0);
  flash();
  EXPECT_EQ(flashdrv::FLSTOPPEDAT, target);
  flashdrv::FLSTOPPEDAT = 0;
  flash();
  EXPECT_EQ(flashdrv::FLSTOPPEDAT, 0);

  int32_t h = datamgr::ICMGTR(20, 0);
  ASSERT_GT(h, 0);
  for (int dump : {0, 1}) {
    SCOPED_TRACE(dump);
    simdb::runswitch(flashdrv::kDumpSwitchWord) = dump;
    datamgr::set_dw(int64_t{h} + 3, -1.0);
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 1;
    flashdrv::cflashctl(flashdrv::kCflSaveArea) = h;
    flash();
    EXPECT_EQ(datamgr::dw(int64_t{h} + 3), dump == 0 ? 0.0 : -1.0);
    EXPECT_EQ(flashdrv::cflashctl(flashdrv::kCflSaveSwitch), 0);  // cleared on exit either way
  }
  datamgr::CMFRER(h);
}

// The driver's timing row counts every call under the timing level, one
// that ends early too (var 3: status 4), and none without it; a flash that
// reaches its end leaves the property refresh stale, so that the next
// property call evaluates its component values afresh.
TEST_F(UflshTest, TimingRowAndPropertyRefresh) {
  open(eostest::kC2Nc7);
  const int32_t s = simdb::ISRNO("FEED");
  struct Restore {
    ~Restore() { simdb::runswitch(simdb::kTimingLevelWord) = 0; }
  } restore;
  for (const int timing : {0, 1}) {
    SCOPED_TRACE(timing);
    simdb::runswitch(simdb::kTimingLevelWord) = timing;
    const int32_t before = datamgr::TIMETABLE.count[flashdrv::kTimeCFLASH];
    propmethods::PROPCACHEWORDS.vappres.t1 = 300.0;
    int32_t status = -1;
    flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(propmethods::PROPCACHEWORDS.vappres.t1, 0.0);
    flashdrv::CFLASH(s, 3, 1, 0, 0.0, 0, 0, 300.0, 1000.0, status);
    EXPECT_EQ(status, flashdrv::kCflBadVar);
    EXPECT_EQ(datamgr::TIMETABLE.count[flashdrv::kTimeCFLASH] - before, 2 * timing);
  }
}

}  // namespace
