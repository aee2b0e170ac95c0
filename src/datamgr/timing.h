// Timing instrumentation: seconds of the day from the system clock, the
// per-routine timing slots and the ten numbered clocks. The timings serve
// instrumentation only; nothing in the library reports them.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"
#include "simdb/runswitches.h"

namespace datamgr {

// TIMETABLE: one slot per instrumented routine, numbered from 0.
inline constexpr int kTimeSlots = 50;
struct TimeTable {
  int32_t aux[kTimeSlots];      // passed along with the slot, not used by the timing routines
  float seconds[kTimeSlots];    // accumulated elapsed seconds
  int32_t count[kTimeSlots];    // calls
  // The K-value seconds and calls spent in one flash: the largest seen and
  // the totals, kept by the flash routines under the timing level.
  float kcmaxsec, kctotsec;
  int32_t kcmaxcalls, kctotcalls;
};
inline TimeTable TIMETABLE{};

// Slots of the instrumented routines. Slots 1, 3, 4 and 8 belong to the flash routines.
inline constexpr int kTimeFIURN = 20;
inline constexpr int kTimeFIUWN = 21;
inline constexpr int kTimeFIUAN = 22;
inline constexpr int kTimeFIDTCH = 23;
inline constexpr int kTimeFILEIO = 24;
inline constexpr int kTimeFILPRT = 25;
inline constexpr int kTimeUOMCONVERT = 30;
inline constexpr int kTimeUOMFACTOR = 31;
inline constexpr int kTimeWPROP = 32;

// CLOCKTABLE: stamp 0 is the reference stamp of the last reset, stamps 1..10
// belong to the numbered clocks; a mode word of 0 marks a free clock.
inline constexpr int kClocks = 10;
struct ClockTable {
  double stamp[kClocks + 1];
  int32_t mode[kClocks + 1];
  FText<8> time;     // "HH:MM:SS" of the last reset
  FText<8> date;     // "MM/DD/YY" of the last reset
  FText<2> century;  // century digits of the last reset
};
inline ClockTable CLOCKTABLE{};

inline constexpr double kDaySeconds = 86400.0;

// Seconds of the day, to the hundredth.
double CLOCKSECS();
// Seconds from stamp to now; now is read from the clock unless flag is 1.
// Under a millisecond counts 0; a negative difference passed midnight.
double ELAPSEDSECS(int32_t flag, double stamp, double& now);
// Adds the seconds elapsed since stamp to seconds when they are positive.
void TIMERADD(double stamp, float& seconds, int32_t& aux);
// Adds the seconds elapsed since stamp to seconds.
void TIMERACC(double stamp, float& seconds);
// Clears every timing slot.
void TIMERESET();

// The first free numbered clock takes mode (1: read once, then freed; 2: keeps
// running; 3: each reading is a lap) and a stamp; answers its number, or -1
// when all are in use or the mode is not 1 to 3.
int32_t CLOCKSTART(int32_t mode);
// Seconds on clock number (0: since the last reset); 0 for a free clock or a
// number outside 0..10.
double CLOCKREAD(int32_t number);
// Frees every clock, takes the reference stamp and notes the date and time.
void CLOCKRESET();

// The instrumented-routine pattern, inline so that it costs one comparison
// per switch when timing is off:
//   const double t = TIMERENTER(kTimeXXX);  ...  TIMERLEAVE(kTimeXXX, t);
// Calls are counted under the timing level, seconds added under the
// switch word `secondsword`: the elapsed-time switch unless the routine
// times itself under the timing level too (pass kTimingLevelWord to both).
inline double TIMERENTER(int slot, int secondsword = simdb::kElapsedTimeWord) {
  if (simdb::runswitch(simdb::kTimingLevelWord) > 0) ++TIMETABLE.count[slot];
  return simdb::runswitch(secondsword) > 0 ? CLOCKSECS() : 0.0;
}

inline void TIMERLEAVE(int slot, double stamp, int secondsword = simdb::kElapsedTimeWord) {
  if (simdb::runswitch(secondsword) > 0) TIMERADD(stamp, TIMETABLE.seconds[slot], TIMETABLE.aux[slot]);
}

}  // namespace datamgr
