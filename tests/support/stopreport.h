// The capture of a fatal report: a call that is to end the run, run with
// the stop turned into an exception, and what the report it composed said.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "platform/stop.h"

namespace testsupport {

// What a fatal report said.
struct Report {
  bool stopped = false;
  std::string message;               // the first line's message
  std::string routine;               // "FAILED IN ..."
  std::string usercall;              // "USER CALL ..." (empty when it is the routine)
  std::vector<std::string> entries;  // e.g. "BLK NUM 990000000"
};

inline std::string trimmed(std::string_view s) {
  return std::string(s.substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(s))));
}

// Runs f, which is to end the run (the stop action must throw), and returns
// the report it composed.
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
  if (!r.stopped || st.nlines < 1) return r;
  r.message = trimmed(st.lines[0].sv().substr(15, 63));
  for (int i = 1; i < st.nlines; ++i) {
    const std::string_view line = st.lines[i].sv();
    if (line.substr(15, 10) != "SUBSYSTEM ") continue;
    r.routine = trimmed(line.substr(46, 11));
    r.usercall = trimmed(line.substr(67, 11));
  }
  for (int i = 0; i < st.nentries; ++i) r.entries.push_back(trimmed(st.entries[i].sv()));
  return r;
}

}  // namespace testsupport
