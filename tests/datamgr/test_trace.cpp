// Call trace: exact ENTER/LEAVE/detail lines, the pending LEAVE line, and the
// level-word arithmetic that decides which nested calls appear.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamgr/stdunits.h"
#include "datamgr/trace.h"
#include "platform/units.h"

using namespace datamgr;

namespace {

constexpr int kUnit = 87;

class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("trace_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    saved_unit_ = STDUNITS.trace;
    STDUNITS.trace = kUnit;
    start();
  }
  void TearDown() override {
    STDUNITS.trace = saved_unit_;
    platform::close_unit(kUnit, false);
    std::filesystem::remove(path_);
  }

  // Starts an empty trace file and a cleared trace.
  void start() {
    ASSERT_EQ(platform::open_sequential(kUnit, path_.string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    TRACEINIT();
  }

  // Closes the trace file and answers its lines.
  std::vector<std::string> written() {
    platform::close_unit(kUnit, true);
    std::ifstream in(path_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  void detail(std::string_view text) {
    TRACESTATE.detail = text;
    TRACEDETAIL();
  }

  std::filesystem::path path_;
  int32_t saved_unit_ = -1;
};

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

TEST_F(Trace, LinesOfNestedCalls) {
  int32_t level = 2;
  EXPECT_TRUE(TRACECALL(kTraceCall, level, "FIURN"));
  EXPECT_EQ(level, 2);
  detail("UNIT 7");
  EXPECT_TRUE(TRACECALL(kTraceEnter, level, "FIURN"));
  detail("RECORD 3");
  EXPECT_TRUE(TRACECALL(kTraceEnter, level, "FILEIO"));
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(TRACECALL(kTraceLeave, level, "FILEIO"));
  EXPECT_EQ(TRACESTATE.pending, 1);
  detail("WORDS 125");  // the LEAVE line waits, so this comes first
  TRACEFLUSH();
  TRACEFLUSH();  // nothing waits any more
  detail("");    // a blank detail writes nothing
  EXPECT_TRUE(TRACECALL(kTraceLeave, level, "FIURN"));
  TRACEFLUSH();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(TRACESTATE.depth, 0);

  const std::vector<std::string> expected = {
      " CALL FIURN   >   UNIT 7",
      " ENTER FIURN  -->  " + dashes(60),
      " " + blanks(15) + "|   RECORD 3",
      " ENTER FILEIO   -->  " + dashes(58),
      " " + blanks(17) + "|   WORDS 125",
      " LEAVE FILEIO   <--  " + dashes(58),
      " LEAVE FIURN  <--  " + dashes(60),
  };
  EXPECT_EQ(written(), expected);
}

TEST_F(Trace, LevelWordDecidesHowManyNestedLevelsAppear) {
  struct Case {
    int32_t level;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {}},
      {1, {"ENTER OUTER", "LEAVE OUTER"}},
      {2, {"ENTER OUTER", "ENTER INNER", "LEAVE INNER", "LEAVE OUTER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    start();
    int32_t level = c.level;
    EXPECT_EQ(TRACECALL(kTraceEnter, level, "OUTER"), c.level >= 1);
    EXPECT_EQ(TRACECALL(kTraceEnter, level, "INNER"), c.level >= 2);
    EXPECT_EQ(TRACECALL(kTraceCall, level, "CALLED"), c.level >= 3);
    EXPECT_EQ(TRACECALL(kTraceResume, level, "INNER"), c.level >= 2);
    EXPECT_EQ(TRACECALL(kTraceLeave, level, "INNER"), c.level >= 2);
    TRACEFLUSH();
    EXPECT_EQ(TRACECALL(kTraceLeave, level, "OUTER"), c.level >= 1);
    TRACEFLUSH();
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(TRACESTATE.depth, 0);
    std::vector<std::string> titles;
    for (const std::string& l : written()) titles.push_back(l.substr(1, 11));
    EXPECT_EQ(titles, c.lines);
  }
}

TEST_F(Trace, ResumeAndCallPrefixes) {
  int32_t level = 1;
  EXPECT_TRUE(TRACECALL(kTraceResume, level, "FIUWN"));  // depth at least 1
  EXPECT_EQ(TRACESTATE.column, 16);
  EXPECT_EQ(TRACESTATE.prefix.sv().substr(0, 17), blanks(15) + "| ");
  EXPECT_TRUE(TRACECALL(kTraceCall, level, "FIUWN"));
  EXPECT_EQ(TRACESTATE.prefix.sv().substr(0, 17), "CALL FIUWN     > ");
  EXPECT_EQ(level, 1);
}

TEST_F(Trace, LeaveLineWaitingIsWrittenBeforeTheNextFrame) {
  // Without a TRACEFLUSH between them the LEAVE line would be lost and the
  // next ENTER line written twice.
  int32_t level = 2;
  TRACECALL(kTraceEnter, level, "FIATCH");
  TRACECALL(kTraceLeave, level, "FIATCH");
  TRACECALL(kTraceEnter, level, "FIDTCH");
  TRACECALL(kTraceLeave, level, "FIDTCH");
  TRACEFLUSH();
  TRACEFLUSH();
  std::vector<std::string> titles;
  for (const std::string& l : written()) titles.push_back(l.substr(1, 12));
  EXPECT_EQ(titles, (std::vector<std::string>{"ENTER FIATCH", "LEAVE FIATCH", "ENTER FIDTCH",
                                              "LEAVE FIDTCH"}));
}

TEST_F(Trace, DeepNestingStaysInsideTheLines) {
  int32_t level = 40;
  for (int k = 1; k <= 32; ++k) TRACECALL(kTraceEnter, level, "DEEP");
  detail("X");  // column 78: the prefix marker and the detail still fit
  for (int k = 33; k <= 40; ++k) TRACECALL(kTraceEnter, level, "DEEP");
  detail("Y");  // column 94: the detail line is cut at 130 characters
  const std::vector<std::string> lines = written();
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[31], " ENTER DEEP" + blanks(65) + "-->");  // arrow ends at column 78
  EXPECT_EQ(lines[32], " " + blanks(77) + "|   X");
  EXPECT_EQ(lines[40], " ENTER DEEP");  // the arrow lies past the line
  EXPECT_EQ(lines[41], " " + blanks(93) + "|   Y");
}
