// A failure that no check foresees - here a client's user-added K-value
// routine that throws a C++ exception - ends the run at the export as a
// fatal failure with its abort report ("Internal failure in" the export),
// on standard error and with exit status 15; it used to leave the export
// as an exception and end the process with no report. A client thread
// cancelled inside such a routine is no failure: it ends cancelled and the
// process goes on.
#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>
#include <string>

#include "../flashdrv/uflfixture.h"
#include "../propmethods/builtdb.h"
#include "datamgr/msgstate.h"
#include "mevlon511.h"
#include "mevlon511_useradd.h"
#include "platform/stop.h"

namespace {

// Ethane and n-heptane under user method 901 for the K-values.
constexpr const char* kDesc = R"({"name": "THROWS",
  "components": [{"id": "ETHANE", "tc": 305.32, "pc": 4872.0, "omega": 0.099, "mw": 30.07},
                 {"id": "HEPTANE", "tc": 540.2, "pc": 2740.0, "omega": 0.35, "mw": 100.204}],
  "method_sets": [{"name": "USER", "incomplete": true, "codes": {"1": 901}}]})";

void throwing() { throw std::runtime_error("the client's routine failed"); }

// A routine whose thread is cancelled, and acts on it, inside it.
void cancelled() {
  ::pthread_cancel(::pthread_self());
  ::pthread_testcancel();
}

// The T-P flash of an equimolar feed at 300 K and 500 kPa, whose K-values
// come from routine, put in slot 1.
void flash(void (*routine)() = throwing) {
  int slot = 1, ierr = -1;
  UKHSSET(&slot, routine, &ierr);
  ufltest::Vector feed = ufltest::feed(1.0, 300.0, 500.0, {0.5, 0.5}), vap{}, liq{}, wat{}, k{};
  const int type = 1;
  int status = -1;
  UFLSH(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), &type, &status);
}

class ExportGuard : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    db = builtdb::write(std::string(kDesc), (dir / "throws").string());
  }
  void TearDown() override {
    int slot = 1, ierr = -1;
    UKHSSET(&slot, nullptr, &ierr);
    platform::set_stop_action(nullptr);
    BuiltDbTest::TearDown();
  }
  std::string db;
};

// The report as composed: its first line carries the message and the
// exception's own text, and the stop has code 15.
TEST_F(ExportGuard, AnExceptionEndsTheRunWithItsReport) {
  builtdb::open(db);
  opened = true;
  platform::set_stop_action(platform::throw_on_stop);
  int code = 0;
  try {
    flash();
  } catch (const platform::RunStopped& r) {
    code = r.code;
  }
  EXPECT_EQ(code, 15);
  const auto& m = datamgr::MSGSTATE;
  ASSERT_GE(m.nlines, 1);
  std::string text;
  for (int i = 0; i < m.nlines; ++i) text.append(m.lines[i].sv());
  EXPECT_EQ(text.find("*** ABORT ***"), 0u) << text;
  EXPECT_NE(text.find("Internal failure in UFLSH: the client's routine failed"), std::string::npos) << text;
}

// The real stop: exit status 15, the report on standard error.
TEST_F(ExportGuard, TheProcessEndsWithStatus15) {
  EXPECT_EXIT(
      {
        builtdb::open(db);
        flash();
      },
      ::testing::ExitedWithCode(15), "Internal failure in UFLSH: the client's routine failed");
}

// A client thread cancelled while the export runs its routine ends as a
// cancelled thread ends, and the process goes on: the guard lets the
// unwinding of the cancellation pass (it used to take it for a failure and
// end the run).
TEST_F(ExportGuard, AThreadCancelledInsideEndsCancelledAndTheRunGoesOn) {
  builtdb::goes_on(db, [] {
    const auto flashing = [](void*) -> void* {
      flash(cancelled);
      return nullptr;
    };
    pthread_t thread;
    void* result = nullptr;
    if (::pthread_create(&thread, nullptr, flashing, nullptr) != 0 || ::pthread_join(thread, &result) != 0) {
      return false;
    }
    return result == PTHREAD_CANCELED;
  });
}

}  // namespace
