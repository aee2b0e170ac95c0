// The abort report: exact 78-character lines, entries, the identification
// line, and the stop with code 15.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/errreport.h"
#include "datamgr/msgstate.h"
#include "platform/stop.h"
#include "simdb/runswitches.h"

using namespace datamgr;

namespace {

// Each report runs in-process: SetUp makes the program stop throw, so report() can catch
// RunStopped, check its code, and copy the lines ERRREPORT left in the global MSGSTATE. The tests
// compare those lines with expected ones built by column, so both wording and position count.
// Entries given to ERRVALUE gather in the same state and must come before the report. The death
// test stays outside the fixture because it needs the real process exit.
class ErrReport : public ::testing::Test {
 protected:
  void SetUp() override {
    MSGSTATE = MsgState{};
    platform::set_stop_action(platform::throw_on_stop);
  }
  // Removes the throwing action so that it does not leak into tests outside this fixture.
  void TearDown() override { platform::set_stop_action(nullptr); }

  // Runs the report and returns its lines; checks that the run stopped with 15.
  std::vector<std::string> report(std::string_view fac, std::string_view routine,
                                  std::string_view user, std::string_view message) {
    try {
      ERRREPORT(fac, routine, user, message);
    } catch (const platform::RunStopped& stop) {
      EXPECT_EQ(stop.code, 15);
    }
    std::vector<std::string> lines;
    // The lines are copied into strings of their own, so they stay valid when a test resets
    // MSGSTATE for a second report.
    for (int i = 0; i < MSGSTATE.nlines; ++i) lines.emplace_back(MSGSTATE.lines[i].sv());
    return lines;
  }
};

// A 78-character line built from (column, text) pieces.
std::string line(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string s(78, ' ');
  // Columns count from 1. A piece must end by column 78, or replace() would lengthen the line: "
  // ..." at 75 just fits.
  for (const auto& [col, text] : pieces) s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return s;
}

std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

}  // namespace

TEST_F(ErrReport, MessageOf63FitsOnOneLine) {
  const std::string msg = letters(63);
  // Columns 16 to 78 hold exactly 63 characters. With an empty subsystem no identification line
  // follows.
  EXPECT_EQ(report("", "X", "X", msg), std::vector<std::string>{line({{1, "*** ABORT ***"}, {16, msg}})});
}

TEST_F(ErrReport, LongMessagesContinueWith55NewCharactersALine) {
  const std::string msg64 = letters(64);
  EXPECT_EQ(report("", "X", "X", msg64),
            (std::vector<std::string>{line({{1, "*** ABORT ***"}, {16, msg64.substr(0, 59)}, {75, " ..."}}),
                                      line({{16, "... "}, {20, msg64.substr(59)}})}));

  // SetUp runs once per test, so a second report needs its own reset.
  MSGSTATE = MsgState{};
  const std::string msg266 = letters(266);
  const auto lines = report("", "X", "X", msg266);
  ASSERT_EQ(lines.size(), 5u);  // 59 + 55 + 55 + 55 + 42 characters
  // The fourth line starts after 59 + 55 + 55 = 169 characters, the fifth after 224.
  EXPECT_EQ(lines[3], line({{16, "... "}, {20, msg266.substr(169, 55)}, {75, " ..."}}));
  EXPECT_EQ(lines[4], line({{16, "... "}, {20, msg266.substr(224)}}));
}

TEST_F(ErrReport, IdentificationLineNamesTheUserCallOnlyWhenItDiffers) {
  auto lines = report("CM", "CMCHEK", "CMFREI", "BAD STARTING ADDRESS POINTER");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], line({{16, "SUBSYSTEM CM"}, {37, "FAILED IN CMCHEK"}, {58, "USER CALL CMFREI"}}));

  MSGSTATE = MsgState{};
  lines = report("MB", "MBGET ", "MBGET ", "MASTER BLOCK IS FULL");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], line({{16, "SUBSYSTEM MB"}, {37, "FAILED IN MBGET"}}));
}

TEST_F(ErrReport, EntriesShowValuesOrMissingThreeToALine) {
  ERRVALUE("REQUEST", 12);
  ERRVALUE("H1 (0)", -2111111111);
  ERRVALUE(" NO REC ", 990000000);
  ERRVALUE("FREED", 2111111111);
  ERRVALUE("NEGATIVE", -5);
  ERRVALUE("A LONGER NAME", 7);  // cut to 8 characters
  ERRVALUE("SEVEN", 7);
  ERRVALUE("EIGHT", 8);
  ERRVALUE("NINE", 9);
  ERRVALUE("TENTH", 10);  // ignored
  EXPECT_EQ(MSGSTATE.nentries, 9);
  const auto lines = report("CM", "CMGET", "ICMGTR", "INSUFFICIENT STORAGE AVAILABLE FOR GET");
  ASSERT_EQ(lines.size(), 5u);
  // Both extremes of 2111111111 and the value 990000000 print as MISSING, while an ordinary
  // negative such as -5 prints as a number. Blanks around a name are dropped.
  EXPECT_EQ(lines[2], line({{16, "REQUEST 12"}, {37, "H1 (0) MISSING"}, {58, "NO REC MISSING"}}));
  EXPECT_EQ(lines[3], line({{16, "FREED MISSING"}, {37, "NEGATIVE -5"}, {58, "A LONGER 7"}}));
  EXPECT_EQ(lines[4], line({{16, "SEVEN 7"}, {37, "EIGHT 8"}, {58, "NINE 9"}}));
}

TEST_F(ErrReport, FatalDestinationFollowsTheOutputOption) {
  simdb::RUNSWITCHES.output_option = 21;
  EXPECT_EQ(FATALDEST(), 2);
  simdb::RUNSWITCHES.output_option = 0;
  EXPECT_EQ(FATALDEST(), 1);
}

TEST(ErrReportDeath, AbortEndsTheProcessWithCode15AndTellsStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The two blanks in the pattern are columns 14 and 15, between the ABORT mark and the message.
  EXPECT_EXIT(ERRREPORT("FI", "FIOPEN", "FIOPEN", "FILE NOT FOUND - \"x\""),
              ::testing::ExitedWithCode(15), "\\*\\*\\* ABORT \\*\\*\\*  FILE NOT FOUND");
}
