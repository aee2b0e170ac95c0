#include "platform/stop.h"

#include <cstdio>
#include <cstdlib>

#include "platform/journal.h"
#include "platform/units.h"

namespace platform {

namespace {
StopAction g_action = nullptr;
int g_returns = 0;  // StopReturn scopes alive
}  // namespace

StopReturn::StopReturn() { ++g_returns; }
StopReturn::~StopReturn() { --g_returns; }
bool stop_returns() { return g_returns > 0; }

void set_stop_action(StopAction action) { g_action = action; }

void throw_on_stop(int code, std::string_view text) {
  throw RunStopped{code == kStopNoCode ? 0 : code, std::string(text)};
}

void stop(int code, std::string_view text) {
  // A stop that ends only a call leaves the session's update as it is: the
  // session goes on reading what it wrote, and the scope's owner settles it.
  if (g_returns > 0) {
    if (!text.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    throw StopUnwound{code == kStopNoCode ? 0 : code};
  }
  // An unfinished protected update of a database is undone before anything
  // else, so that even a stop handled by a test leaves the files as they were.
  journal_rollback();
  if (g_action != nullptr) {
    g_action(code, text);
    // An action that returns would let the failing routine go on; never allow it.
  }
  close_all_units();
  if (!text.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code == kStopNoCode ? 0 : code);
}

}  // namespace platform
