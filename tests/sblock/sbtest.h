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

namespace sbtest {

// What a fatal report said.
struct Report {
  bool stopped = false;
  std::string message;               // the message of the first line
  std::string routine, usercall;     // from the identification line
  std::vector<std::string> entries;  // e.g. "REQUEST 251"
};

inline std::string trimmed(std::string_view s) { return std::string(s.substr(0, datamgr::TRIMLEN(s))); }

// Runs f, which is to end the run, and returns the report it composed.
template <class F>
Report stops(F&& f) {
  datamgr::MSGSTATE = datamgr::MsgState{};
  Report r;
  try {
    f();
  } catch (const platform::RunStopped& stop) {
    r.stopped = true;
    EXPECT_EQ(stop.code, 15);
  }
  const auto& st = datamgr::MSGSTATE;
  if (!r.stopped || st.nlines < 2) return r;
  const std::string_view first = st.lines[0].sv(), ident = st.lines[1].sv();
  r.message = trimmed(first.substr(15));
  r.routine = trimmed(ident.substr(46, 11));
  r.usercall = trimmed(ident.substr(67, 11));
  for (int i = 0; i < st.nentries; ++i) r.entries.push_back(trimmed(st.entries[i].sv()));
  return r;
}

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
