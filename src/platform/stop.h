// Process stop. Every fatal end of the library passes through stop(); its
// final action can be replaced by a test (a handler that throws RunStopped
// lets the test inspect the state the failure left behind). Inside a
// StopReturn scope the stop ends the call that opened the scope, not the
// process.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr int kStopNoCode = -1;

// Thrown by the test stop action.
struct RunStopped {
  int code;          // process exit status the stop would have given
  std::string text;  // stop text, empty when none
};

// Thrown by stop() inside a StopReturn scope, to the scope's owner.
struct StopUnwound {
  int code;  // the stop code the stop would have ended the process with
};

// While one is alive (they nest), stop() throws StopUnwound instead of
// ending the process, and leaves an unfinished protected update as it is
// (the session goes on, reading what it wrote): the scope's owner decides
// what becomes of it. An export that must answer whatever its input holds
// one around its own work (accessif::stopreturns).
class StopReturn {
 public:
  StopReturn();
  ~StopReturn();
  StopReturn(const StopReturn&) = delete;
  StopReturn& operator=(const StopReturn&) = delete;
};
// Whether a StopReturn scope is alive: a stop now ends a call, not the process.
bool stop_returns();

using StopAction = void (*)(int code, std::string_view text);

// Replaces the final action of stop(); nullptr restores the default (exit).
// The action must not return.
void set_stop_action(StopAction action);
// A ready-made action for tests: throws RunStopped.
void throw_on_stop(int code, std::string_view text);

// Ends the process: undoes an unfinished protected database update, closes
// (keeping) every open unit, writes the stop text to standard error when
// there is one, and exits with code, or with status 0 for kStopNoCode.
// Inside a StopReturn scope it only throws StopUnwound (the stop text, when
// there is one, still goes to standard error); the test action is not
// called then.
[[noreturn]] void stop(int code, std::string_view text = {});

}  // namespace platform
