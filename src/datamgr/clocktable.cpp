// The ten numbered clocks of CLOCKTABLE and their reset.
#include <cstdio>

#include "datamgr/timing.h"
#include "platform/clock.h"

namespace datamgr {

int32_t CLOCKSTART(int32_t mode) {
  if (mode < 1 || mode > 3) return -1;
  for (int32_t k = 1; k <= kClocks; ++k) {
    if (CLOCKTABLE.mode[k] == 0) {
      CLOCKTABLE.mode[k] = mode;
      CLOCKTABLE.stamp[k] = CLOCKSECS();
      return k;
    }
  }
  return -1;
}

double CLOCKREAD(int32_t number) {
  if (number < 0 || number > kClocks) return 0.0;
  auto& ct = CLOCKTABLE;
  if (number > 0 && ct.mode[number] == 0) return 0.0;
  const double now = CLOCKSECS();
  double seconds = now - ct.stamp[number];
  if (number > 0) {
    if (ct.mode[number] == 1) ct.mode[number] = 0;
    if (ct.mode[number] == 3) ct.stamp[number] = now;
  }
  if (seconds < 0.0) seconds += kDaySeconds;  // the clock passed midnight
  return seconds;
}

void CLOCKRESET() {
  auto& ct = CLOCKTABLE;
  ct = ClockTable{};
  // One reading for the stamp and the texts, so that they agree.
  const platform::ClockReading r = platform::clock_now();
  ct.stamp[0] = platform::seconds_of_day(r);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", r.hours, r.minutes, r.seconds);
  ct.time = text;
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", r.month, r.day, r.year % 100);
  ct.date = text;
  std::snprintf(text, sizeof text, "%02d", r.year / 100 % 100);
  ct.century = text;
}

}  // namespace datamgr
