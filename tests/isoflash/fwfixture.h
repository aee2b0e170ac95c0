// The free-water flash tests' fixture: the water at position 3 of the set,
// its solubility in the hydrocarbon liquid and its pure K, and the
// driver's save words and message counts put back after each test.
#pragma once

#include "datamgr/msgargs.h"
#include "flashdrv/cflashctl.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "isoflash/flwork.h"
#include "propmethods/thsethead.h"

namespace fltest {

constexpr double kXwd = 0.001, kYwd = 0.02;

class FreeWaterTest : public FlashTest {
 protected:
  void SetUp() override {
    FlashTest::SetUp();
    isoflash::FLALGOS = isoflash::FlAlgos{};
    propmethods::THSETHEAD.fwpos = 3;
    propmethods::THSETHEAD.xwsol = kXwd;
    propmethods::THSETHEAD.kwpure = kYwd;
    datamgr::MSGARGS.line.blank();
  }
  void TearDown() override {
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
    flashdrv::cflashctl(flashdrv::kCflSaveArea) = 0;
    isoflash::flmsgcnt(5) = 0;
    FlashTest::TearDown();
  }
};

}  // namespace fltest
