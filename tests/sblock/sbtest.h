// Test helpers for the storage-block routines: a fixture that starts core
// memory and clears the current-block tables, and the capture of a fatal
// report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgstate.h"
#include "datamgr/sbtables.h"
#include "datamgr/textutil.h"
#include "platform/stop.h"
#include "stopreport.h"

namespace sbtest {

using testsupport::Report;
using testsupport::stops;
using testsupport::trimmed;

class SbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_stop_action(platform::throw_on_stop);
    datamgr::CMINIT(0, 0, 0);
    datamgr::SBINIT();
  }
  void TearDown() override { platform::set_stop_action(nullptr); }
};

}  // namespace sbtest
