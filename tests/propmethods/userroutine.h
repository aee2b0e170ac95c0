// A user-added method routine for the dispatcher tests: installed as UKHS1
// (method code 901) for the life of a fixture, it records the request it
// receives, answers in the interface area what the test sets, and counts
// its calls; and the check that a request the routine refuses (status 99)
// ends the run with an abort report naming the request.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "platform/stop.h"

namespace usertest {

struct Answer {
  int32_t status = 0;
  float v1 = 0.0f, v2 = 0.0f, v3 = 0.0f, v4 = 0.0f;
  std::vector<float> r2;
  int calls = 0;
  // The request of the last call: kind, phase and the second composition.
  int32_t kind = -9, phase = 0;
  std::vector<float> x2;
};
inline Answer answer;

inline void routine() {
  addons::UserAddCom& u = addons::USERADDCOM;
  ++answer.calls;
  answer.kind = u.ixxflg;
  answer.phase = u.iuphas;
  answer.x2.assign(u.xuser2, u.xuser2 + u.ncuser);
  u.iustat = answer.status;
  u.vuser1 = answer.v1;
  u.vuser2 = answer.v2;
  u.vuser3 = answer.v3;
  u.vuser4 = answer.v4;
  for (std::size_t i = 0; i < answer.r2.size(); ++i) u.ruser2[i] = answer.r2[i];
  u.iunew = 1;  // the answer is in the full area
}

// The routine installed and a fresh answer; the table of user routines is
// restored on destruction.
class Installed {
 public:
  Installed() : saved_(addons::UKHSROUTINES) {
    addons::UKHSROUTINES.routine[0] = routine;
    answer = Answer{};
  }
  ~Installed() { addons::UKHSROUTINES = saved_; }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  addons::UkhsRoutines saved_;
};

// The routine was called calls times, last for a request of this kind
// and phase with this second composition.
inline void expect_asked(int calls, int32_t kind, int32_t phase, const std::vector<float>& x2) {
  EXPECT_EQ(answer.calls, calls);
  EXPECT_EQ(answer.kind, kind);
  EXPECT_EQ(answer.phase, phase);
  EXPECT_EQ(answer.x2, x2);
}

// Runs call with the routine answering status 99: the run must end (stop
// code 15) with an abort report that names the request.
inline void expect_run_ends(const std::function<void()>& call, const std::string& request) {
  answer.status = 99;
  platform::set_stop_action(platform::throw_on_stop);
  testing::internal::CaptureStderr();
  try {
    call();
    ADD_FAILURE() << "the run went on";
  } catch (const platform::RunStopped& stop) {
    EXPECT_EQ(stop.code, 15);
  }
  const std::string report = testing::internal::GetCapturedStderr();
  platform::set_stop_action(nullptr);
  EXPECT_NE(report.find(request), std::string::npos) << report;
}

}  // namespace usertest
