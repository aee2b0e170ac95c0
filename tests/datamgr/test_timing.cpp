// Timing: seconds of the day, elapsed seconds across midnight, timing slots,
// the numbered clocks and the instrumented-routine pattern. The clock is
// replaced by a settable one, so that no test depends on the real time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "datamgr/timing.h"
#include "platform/clock.h"
#include "simdb/runswitches.h"

using namespace datamgr;

namespace {

// The time that the fake clock answers, set directly or through set_time().
platform::ClockReading g_now;
// Counts the readings, so that a test can show how often a routine looked at the clock.
int g_reads = 0;

platform::ClockReading fake_clock() {
  ++g_reads;
  return g_now;
}

// Sets the fake clock to a time of day given in seconds (to the hundredth) on 7 March 2024.
void set_time(double seconds) {
  // Rounding comes first because a product such as 0.29 * 100 falls just below the whole number.
  // 36002.5 gives c = 3600250, which splits into 10 hours, 0 minutes, 2 seconds and 50 hundredths.
  const long long c = std::llround(seconds * 100.0);
  g_now = {2024, 3, 7, static_cast<int>(c / 360000), static_cast<int>(c / 6000 % 60),
           static_cast<int>(c / 100 % 60), static_cast<int>(c % 100)};
}

class Timing : public ::testing::Test {
 protected:
  // The timing tables and run switches are globals, so each test starts from cleared ones at
  // 10:00:00. CLOCKTABLE is emptied by assignment, since CLOCKRESET would read the clock and note
  // a stamp.
  void SetUp() override {
    saved_ = simdb::RUNSWITCHES;
    TIMERESET();
    CLOCKTABLE = ClockTable{};
    g_reads = 0;
    set_time(36000.0);
    platform::set_clock_source(fake_clock);
  }
  // A null source brings the system clock back. The switches are restored because a test here
  // overwrites two of their words.
  void TearDown() override {
    platform::set_clock_source(nullptr);
    simdb::RUNSWITCHES = saved_;
  }
  simdb::RunSwitches saved_{};
};

}  // namespace

TEST_F(Timing, ClockSecondsOfTheDay) {
  g_now = {2024, 3, 7, 23, 59, 59, 50};
  EXPECT_DOUBLE_EQ(CLOCKSECS(), 86399.5);
  g_now = {2024, 3, 8, 0, 0, 0, 25};
  EXPECT_DOUBLE_EQ(CLOCKSECS(), 0.25);
  // Nine hundredths must come out as 0.09, not 0.9.
  g_now = {2024, 3, 8, 13, 7, 42, 9};
  EXPECT_DOUBLE_EQ(CLOCKSECS(), 13 * 3600 + 7 * 60 + 42.09);
}

TEST_F(Timing, SystemClockIsLocalTime) {
  platform::set_clock_source(nullptr);
  const std::time_t before = std::time(nullptr);
  const platform::ClockReading r = platform::clock_now();
  const std::time_t after = std::time(nullptr);
  std::tm tm{};
  tm.tm_year = r.year - 1900;
  tm.tm_mon = r.month - 1;
  tm.tm_mday = r.day;
  tm.tm_hour = r.hours;
  tm.tm_min = r.minutes;
  tm.tm_sec = r.seconds;
  // -1 lets mktime find out itself whether summer time applies.
  tm.tm_isdst = -1;
  const std::time_t read = std::mktime(&tm);
  // A second is allowed each way, as the two clocks need not turn over at the same moment.
  EXPECT_GE(read, before - 1);
  EXPECT_LE(read, after + 1);
  EXPECT_GE(r.hundredths, 0);
  EXPECT_LE(r.hundredths, 99);
}

// With flag 1 the given now is used, left unchanged, and the clock is not read. A now before the
// stamp is taken as the next day: 0.25 - 86399.5 + 86400 = 0.75.
TEST_F(Timing, ElapsedSecondsGivenNow) {
  struct Case {
    double stamp, now, elapsed;
  } cases[] = {
      {86399.5, 0.25, 0.75},  // passed midnight
      {100.0, 100.0005, 0.0}, // under a millisecond does not count
      {100.0, 100.0, 0.0},
      {100.0, 100.001, 0.001},
      {10.0, 12.5, 2.5},
  };
  for (const Case& c : cases) {
    double now = c.now;
    EXPECT_NEAR(ELAPSEDSECS(1, c.stamp, now), c.elapsed, 1e-9) << c.stamp << " -> " << c.now;
    EXPECT_EQ(now, c.now);
    EXPECT_EQ(g_reads, 0);
  }
}

TEST_F(Timing, ElapsedSecondsReadTheClockUnlessFlagIsOne) {
  set_time(0.25);
  // The -1 must be replaced by the time read from the clock.
  double now = -1.0;
  EXPECT_DOUBLE_EQ(ELAPSEDSECS(0, 86399.5, now), 0.75);
  EXPECT_DOUBLE_EQ(now, 0.25);
}

TEST_F(Timing, TimerAddAndAccumulateInSinglePrecision) {
  float seconds = 1.0f;
  int32_t aux = 7;
  set_time(0.25);
  TIMERADD(86399.5, seconds, aux);
  EXPECT_FLOAT_EQ(seconds, 1.75f);
  TIMERADD(0.25, seconds, aux);  // nothing elapsed
  EXPECT_FLOAT_EQ(seconds, 1.75f);
  EXPECT_EQ(aux, 7);
  // With a stamp of 0 the elapsed time is the clock reading itself, 0.25, which takes 1.75 to 2.
  TIMERACC(0.0, seconds);
  EXPECT_FLOAT_EQ(seconds, 2.0f);
}

TEST_F(Timing, InstrumentedRoutinePatternFollowsTheSwitches) {
  // The switches act independently. A positive timing level counts the call, by one even at level
  // 2; a positive elapsed switch takes the stamp and adds the seconds. Zero or a negative value
  // turns either off, and TIMERENTER answers 0 when no stamp is taken.
  struct Case {
    int timing, elapsed;
    int32_t count;
    double stamp;
    float seconds;
  } cases[] = {
      {0, 0, 0, 0.0, 0.0f},       {1, 0, 1, 0.0, 0.0f},   {0, 1, 0, 36000.0, 2.5f},
      {2, 1, 1, 36000.0, 2.5f},   {-1, -1, 0, 0.0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "timing " << c.timing << " elapsed " << c.elapsed);
    TIMERESET();
    g_reads = 0;
    set_time(36000.0);
    simdb::runswitch(simdb::kTimingLevelWord) = c.timing;
    simdb::runswitch(simdb::kElapsedTimeWord) = c.elapsed;
    const double t = TIMERENTER(kTimeFILEIO);
    EXPECT_EQ(t, c.stamp);
    set_time(36002.5);
    TIMERLEAVE(kTimeFILEIO, t);
    EXPECT_EQ(TIMETABLE.count[kTimeFILEIO], c.count);
    EXPECT_FLOAT_EQ(TIMETABLE.seconds[kTimeFILEIO], c.seconds);
    // Without the elapsed-time switch the clock is never read.
    EXPECT_EQ(g_reads, c.elapsed > 0 ? 2 : 0);
    // A different slot must stay empty, which shows that the call was booked under its own number.
    EXPECT_EQ(TIMETABLE.count[kTimeFIURN], 0);
  }
}

TEST_F(Timing, TimeResetClearsEverySlot) {
  // Entries at the first, the last and another slot are filled, so a clearing that stops short or
  // skips an array fails.
  TIMETABLE.count[0] = 3;
  TIMETABLE.seconds[kTimeSlots - 1] = 1.5f;
  TIMETABLE.aux[kTimeUOMFACTOR] = 9;
  TIMERESET();
  for (int k = 0; k < kTimeSlots; ++k) {
    EXPECT_EQ(TIMETABLE.count[k], 0);
    EXPECT_EQ(TIMETABLE.seconds[k], 0.0f);
    EXPECT_EQ(TIMETABLE.aux[k], 0);
  }
}

TEST_F(Timing, ClockResetNotesStampDateAndTime) {
  // Clock 4 is made to look in use; the reset must free it. Entry 0 of the table holds the stamp
  // of the reset itself.
  CLOCKTABLE.mode[4] = 2;
  CLOCKTABLE.stamp[4] = 5.0;
  g_now = {2024, 3, 7, 9, 5, 3, 25};
  CLOCKRESET();
  EXPECT_DOUBLE_EQ(CLOCKTABLE.stamp[0], 9 * 3600 + 5 * 60 + 3.25);
  EXPECT_EQ(CLOCKTABLE.mode[4], 0);
  EXPECT_EQ(CLOCKTABLE.stamp[4], 0.0);
  // The texts are padded with zeros and drop the hundredths, which only the stamp keeps. The date
  // has month, day and a two-digit year, with the century held apart.
  EXPECT_EQ(CLOCKTABLE.time.sv(), "09:05:03");
  EXPECT_EQ(CLOCKTABLE.date.sv(), "03/07/24");
  EXPECT_EQ(CLOCKTABLE.century.sv(), "20");
  EXPECT_EQ(g_reads, 1);  // stamp and texts from one reading
}

TEST_F(Timing, ClockModes) {
  set_time(1000.0);
  CLOCKRESET();
  // Mode 1 gives a single reading, mode 2 keeps its stamp, and mode 3 takes a new stamp at each
  // reading. The initialisers run from left to right, so the numbers 1, 2, 3 are certain.
  const int32_t once = CLOCKSTART(1), running = CLOCKSTART(2), lap = CLOCKSTART(3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(running, 2);
  EXPECT_EQ(lap, 3);
  set_time(1002.5);
  EXPECT_DOUBLE_EQ(CLOCKREAD(once), 2.5);
  EXPECT_DOUBLE_EQ(CLOCKREAD(once), 0.0);  // freed by the first reading
  EXPECT_DOUBLE_EQ(CLOCKREAD(running), 2.5);
  EXPECT_DOUBLE_EQ(CLOCKREAD(lap), 2.5);
  set_time(1003.5);
  EXPECT_DOUBLE_EQ(CLOCKREAD(running), 3.5);
  // The reading at 1002.5 moved the stamp, leaving 1003.5 - 1002.5.
  EXPECT_DOUBLE_EQ(CLOCKREAD(lap), 1.0);
  EXPECT_DOUBLE_EQ(CLOCKREAD(0), 3.5);  // since the reset
  EXPECT_EQ(CLOCKSTART(2), once);       // the freed clock is handed out again
  for (int32_t bad : {-1, 11, 1000}) EXPECT_EQ(CLOCKREAD(bad), 0.0) << bad;
  EXPECT_EQ(CLOCKREAD(7), 0.0);  // free
}

TEST_F(Timing, ClockReadPassesMidnight) {
  set_time(86399.5);
  const int32_t n = CLOCKSTART(1);
  set_time(0.25);
  EXPECT_DOUBLE_EQ(CLOCKREAD(n), 0.75);
}

TEST_F(Timing, EleventhClockStartAnswersMinusOne) {
  // The modes cycle through 2, 3, 1. No clock is read in between, so none started with mode 1 is
  // freed and all ten stay taken.
  for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(CLOCKSTART(1 + k % 3), k);
  EXPECT_EQ(CLOCKSTART(1), -1);
}

TEST_F(Timing, ClockStartRejectsUnknownModes) {
  // A clock started with mode 0 would stay free and be handed out twice.
  for (int32_t mode : {0, 4, -1}) EXPECT_EQ(CLOCKSTART(mode), -1) << mode;
  // The refused starts used up no clock, so the first valid one still gets number 1.
  EXPECT_EQ(CLOCKSTART(2), 1);
}
