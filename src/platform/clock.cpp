/*
 * Reads local time through one replaceable function pointer that starts at the system clock, so
 * clock_now() needs no setup.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

ClockReading system_clock_reading() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The whole second below now, so that the hundredths never carry into it.
  const auto whole = floor<seconds>(now);
  // Truncates, never rounds: 5.987 s leaves 987 ms and gives 98, so the result stays within 0..99.
  const auto centis = duration_cast<milliseconds>(now - whole).count() / 10;
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     static_cast<int>(centis)};
}

// Never null, as set_clock_source() swaps nullptr for the system clock; clock_now() calls it
// unchecked.
ClockSource g_source = system_clock_reading;

}  // namespace

ClockReading clock_now() { return g_source(); }

void set_clock_source(ClockSource source) {
  g_source = source != nullptr ? source : system_clock_reading;
}

}  // namespace platform
