// The system clock: local date and time of day to the hundredth of a second.
// Tests replace the source to read the clock at chosen instants.
#pragma once

namespace platform {

struct ClockReading {
  int year;        // four digits
  int month;       // 1..12
  int day;         // 1..31
  int hours;       // 0..23
  int minutes;     // 0..59
  int seconds;     // 0..59
  int hundredths;  // 0..99
};

// Seconds of the day of a reading, to the hundredth.
inline double seconds_of_day(const ClockReading& r) {
  return r.hours * 3600.0 + r.minutes * 60.0 + r.seconds + r.hundredths / 100.0;
}

using ClockSource = ClockReading (*)();

// The current local date and time, from the installed source.
ClockReading clock_now();
// Replaces the source of clock_now(); nullptr restores the system clock.
void set_clock_source(ClockSource source);

}  // namespace platform
