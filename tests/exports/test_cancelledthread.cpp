// A client thread cancelled while an export runs the client's user-added
// routine (which reaches a cancellation point) ends as a cancelled thread
// ends, and the process goes on: the export's guard lets the unwinding of
// the cancellation pass. The guard used to take it for a failure and end
// the run with an abort report.
#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <string>

#include "../flashdrv/uflfixture.h"
#include "../propmethods/builtdb.h"
#include "mevlon511.h"
#include "mevlon511_useradd.h"

namespace {

// Ethane and n-heptane under user method 901 for the K-values.
constexpr const char* kDesc = R"({"name": "CANCEL",
  "components": [{"id": "ETHANE", "tc": 305.32, "pc": 4872.0, "omega": 0.099, "mw": 30.07},
                 {"id": "HEPTANE", "tc": 540.2, "pc": 2740.0, "omega": 0.35, "mw": 100.204}],
  "method_sets": [{"name": "USER", "incomplete": true, "codes": {"1": 901}}]})";

// The client's K-value routine: its thread is cancelled, and the
// cancellation acted on, inside it.
void cancelled() {
  ::pthread_cancel(::pthread_self());
  ::pthread_testcancel();
}

// A T-P flash of an equimolar feed at 300 K and 500 kPa, whose K-values
// the routine of slot 1 gives.
void* flashing(void*) {
  int slot = 1, ierr = -1;
  UKHSSET(&slot, cancelled, &ierr);
  ufltest::Vector feed = ufltest::feed(1.0, 300.0, 500.0, {0.5, 0.5}), vap{}, liq{}, wat{}, k{};
  const int type = 1;
  int status = -1;
  UFLSH(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), &type, &status);
  return nullptr;
}

TEST(CancelledThread, EndsCancelledAndTheProcessGoesOn) {
  const std::filesystem::path dir = builtdb::temp_folder("cancel");
  const std::string db = builtdb::write(std::string(kDesc), (dir / "cancel").string());
  builtdb::goes_on(db, [] {
    pthread_t thread;
    void* result = nullptr;
    if (::pthread_create(&thread, nullptr, flashing, nullptr) != 0 || ::pthread_join(thread, &result) != 0) {
      return false;
    }
    int slot = 1, ierr = -1;
    UKHSSET(&slot, nullptr, &ierr);
    return result == PTHREAD_CANCELED;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
