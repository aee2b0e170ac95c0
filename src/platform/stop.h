// Process stop. Every fatal end of the library passes through stop(); its
// final action can be replaced by a test (a handler that throws RunStopped
// lets the test inspect the state the failure left behind).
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

using StopAction = void (*)(int code, std::string_view text);

// Replaces the final action of stop(); nullptr restores the default (exit).
// The action must not return.
void set_stop_action(StopAction action);
// A ready-made action for tests: throws RunStopped.
void throw_on_stop(int code, std::string_view text);

// Ends the process: undoes an unfinished protected database update, closes
// (keeping) every open unit, writes the stop text to standard error when
// there is one, and exits with code, or with status 0 for kStopNoCode.
[[noreturn]] void stop(int code, std::string_view text = {});

}  // namespace platform
