// Error reporter and run termination: fatal failures are composed into an
// abort report of 78-character lines and the process stops with code 15
// (inside a platform::StopReturn scope the call ends instead).
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/msgstate.h"

namespace datamgr {

// Adds one abort entry (name cut to 8 characters, value or MISSING); ignored past nine.
void ERRVALUE(std::string_view name, int32_t value);
// Composes the abort report from the message and the entries and ends the run.
[[noreturn]] void ERRREPORT(std::string_view facility, std::string_view routine,
                            std::string_view usercall, std::string_view message);
// Receives composed lines; does nothing in this library (an embedding may show them).
void MSGLINEHOOK(int32_t count, const FText<kMsgLineWidth>* lines, int32_t width,
                 int32_t destination);
// The report writer's per-line host hook; no host callback is installed.
void HOSTLINEHOOK(std::string_view line);
// Destination code of a fatal report for the message-line hook.
int32_t FATALDEST();
// Writes the composed lines of a fatal report to standard error and to the report file.
void ABORTECHO();
// Ends the process with stop code 10 + code (clamped to 0..9); inside a
// platform::StopReturn scope, only the call that opened it.
[[noreturn]] void RUNSTOP(int32_t code);

}  // namespace datamgr
