#include "datamgr/timing.h"

#include "platform/clock.h"

namespace datamgr {

namespace {

// Differences below this are clock noise, not elapsed time.
constexpr double kTimeResolution = 0.000999999;

}  // namespace

double CLOCKSECS() {
  return platform::seconds_of_day(platform::clock_now());
}

double ELAPSEDSECS(int32_t flag, double stamp, double& now) {
  if (flag != 1) now = CLOCKSECS();
  double elapsed = now - stamp;
  if (elapsed < kTimeResolution) {
    if (elapsed > 0.0) elapsed = 0.0;
    else if (elapsed < 0.0) elapsed += kDaySeconds;  // the clock passed midnight
  }
  return elapsed;
}

void TIMERADD(double stamp, float& seconds, int32_t& /*aux*/) {
  double now = 0.0;
  const double elapsed = ELAPSEDSECS(0, stamp, now);
  if (elapsed > 0.0) seconds += static_cast<float>(elapsed);
}

void TIMERACC(double stamp, float& seconds) {
  double now = 0.0;
  seconds += static_cast<float>(ELAPSEDSECS(0, stamp, now));
}

void TIMERESET() { TIMETABLE = TimeTable{}; }

}  // namespace datamgr
