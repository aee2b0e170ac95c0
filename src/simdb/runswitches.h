// Run-control words restored with the problem data, and the problem option
// words of the settings block that other subsystems read.
#pragma once

#include <cstdint>

namespace simdb {

// RUNSWITCHES: 100 words counted from 1 (debug, print and timing levels),
// the last 100 of the 200 words of the problem record "GDP" (GDPCOPY fills
// them at every open; the reset before an open sets them to 0), followed by
// the message output option whose last digit selects where a fatal report
// is routed. Which stored word carries the output option is not known, so
// no restore sets it and it stays 0.
struct RunSwitches {
  int32_t word[100];
  int32_t output_option;
};
inline RunSwitches RUNSWITCHES{};
inline int32_t& runswitch(int k) { return RUNSWITCHES.word[k - 1]; }

inline constexpr int kTimingLevelWord = 27;  // above 0: timed routines count calls
inline constexpr int kElapsedTimeWord = 29;  // above 0: timed routines add seconds

// Problem option words of the settings block.
struct ProbOptions {
  int32_t report_page;    // report page option
  int32_t addon_package;  // 1: the add-on package is in use
  int32_t petroleum;      // petroleum option of the property codes
};
inline ProbOptions PROBOPTIONS{};

}  // namespace simdb
