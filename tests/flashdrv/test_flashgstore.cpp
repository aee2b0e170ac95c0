// The stored-result words of the flash driver and the specified-variable
// flash (an adiabatic flash of the case's stream that stores its result),
// and the specified-variable flash's trace lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflash.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flstream.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using flashdrv::cflashctl;
using ufltest::UflshTest;

// The case's stream: 1 kmol/h... of 60 % ethane at 250 K and 1000 kPa, flashed there.
int32_t feedstream() {
  const int32_t s = simdb::ISRNO("FEED");
  simdb::SRSET(s, 0);
  flashdrv::iwd(20) = 1;
  flashdrv::setrv(11, 1.0);
  flashdrv::setcv(flashdrv::Comp::Z, 1, 0.6);
  flashdrv::setcv(flashdrv::Comp::Z, 2, 0.4);
  int32_t status = -1;
  flashdrv::CFLASH(s, 0, 1, 0, 0.0, 0, 0, 250.0, 1000.0, status);
  EXPECT_EQ(status, 0);
  return s;
}

TEST_F(UflshTest, AnAdiabaticFlashStoresItsTemperatureChange) {
  open(eostest::kC2Nc7);
  const int32_t s = feedstream();
  int32_t h = datamgr::ICMGTR(12, 0);
  cflashctl(flashdrv::kCflSaveSwitch) = 1;
  cflashctl(flashdrv::kCflSaveArea) = h;
  // A duty that heats the stream by some kelvins.
  int32_t status = -1;
  flashdrv::CFLASH(s, 1, 2, 0, 2000.0, 0, 0, 0.0, 0.0, status);
  ASSERT_EQ(status, 0);
  simdb::SRSET(s, 0);
  const double t = flashdrv::rv(1);
  EXPECT_GT(t, 250.5);
  EXPECT_NEAR(datamgr::dw(int64_t{h} + 1), t, 1e-6);                 // the last T-P flash's temperature
  EXPECT_NEAR(datamgr::dw(int64_t{h} + 3), t - 250.0, 1e-6);         // the change over the call
  EXPECT_EQ(datamgr::dw(int64_t{h} + 6), 0.0);                      // pressure held
  // The driver clears both words when it leaves.
  EXPECT_EQ(cflashctl(flashdrv::kCflSaveSwitch), 0);
  EXPECT_EQ(cflashctl(flashdrv::kCflSaveArea), 0);
  datamgr::CMFRER(h);
}

TEST_F(UflshTest, SpecifiedVariableFlashTracesWithItsLabels) {
  open(eostest::kC2Nc7);
  const int32_t s = feedstream();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("flashg" + std::to_string(::getpid()));
  ASSERT_EQ(platform::open_sequential(61, file.string(), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  const int32_t report = simdb::fileunit(simdb::kFuReport);
  simdb::fileunit(simdb::kFuReport) = 61;
  simdb::runswitch(28) = 2;
  int32_t status = -1;
  flashdrv::CFLASH(s, 1, 2, 0, 2000.0, 0, 0, 0.0, 0.0, status);
  simdb::runswitch(28) = 0;
  simdb::fileunit(simdb::kFuReport) = report;
  platform::close_unit(61, true);
  EXPECT_EQ(status, 0);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::filesystem::remove(file);
  const auto has = [&](const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  };
  for (const char* label : {" *** DUMP FROM FLASHG NNFLSG= ", " ADIA-FLASH (SPEC=", " FLASHG IOPT=  3 IFIXLW= 0",
                            " FLASHG TRIAL=", " FLASHG -551- CHECK SOLN -- NXPASS= 2", " LEAVING FLASHG NNFLSG= "})
    EXPECT_TRUE(has(label)) << label;
}

}  // namespace
