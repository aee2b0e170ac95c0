// The report writer: pages with their heading blocks compared line by line
// with the heading formats, "SKIP", the last line of a page, the warning of
// an unsolved problem, a heading change with its contents entries, blocks
// kept together, the unpaged and terminal modes, the yes/no question, and
// reports that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rptfixture.h"

namespace {

using namespace rpttest;
using accessif::RPTSTATE;
using accessif::RPTWRITE;

// Three pages of nine lines (five heading records, four text lines): "SKIP"
// ends page 1 after two lines; page 2 takes four lines, the last of them
// when exactly one line is left; the next line opens page 3. Lines lose
// their trailing blanks, keep their leading ones, and a blank line keeps
// one blank after the carriage control.
TEST_F(ReportTest, PagesHeadingsAndBreaksLineByLine) {
  RPTSTATE.pagelines = 9;
  RPTSTATE.chan[0].heading = "COMPONENT DATA";
  for (const char* text : {"LINE 1", "LINE 2", "SKIP", "LINE 3", "   INDENTED   ", "", "LINE 6", "LINE 7"}) {
    RPTWRITE(text);
  }
  std::vector<std::string> want = heading(1, "COMPONENT DATA");
  add(want, {" LINE 1", " LINE 2"});
  add(want, heading(2, "COMPONENT DATA"));
  add(want, {" LINE 3", "    INDENTED", "  ", " LINE 6"});
  add(want, heading(3, "COMPONENT DATA"));
  add(want, {" LINE 7"});
  const auto got = report();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
  EXPECT_EQ(RPTSTATE.chan[0].page, 3);
  EXPECT_EQ(RPTSTATE.chan[0].linesleft, 3);
}

// The default page of 59 lines holds the heading block and 54 lines.
TEST_F(ReportTest, DefaultPageHoldsFiftyFourLines) {
  for (int i = 1; i <= 55; ++i) RPTWRITE("L" + std::to_string(i));
  const auto got = report();
  ASSERT_EQ(got.size(), 59u + 5u + 1u);
  EXPECT_EQ(got[58], " L54");
  EXPECT_EQ(got[59], "\f");
  EXPECT_EQ(got[60].substr(got[60].size() - 14), "        PAGE 2");
  EXPECT_EQ(got[64], " L55");
}

// Only the text "SKIP", blank-padded, breaks the page; it writes no line.
TEST_F(ReportTest, SkipRules) {
  struct Case {
    std::string text;
    bool skips;
  };
  const std::vector<Case> cases = {{"SKIP", true}, {"SKIP      ", true}, {" SKIP", false},
                                   {"skip", false}, {"SKIPPED", false},   {"SKIP IT", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    const std::string file = "skip" + std::to_string(++n);
    platform::close_unit(kReport, true);
    ASSERT_EQ(platform::open_sequential(kReport, path(file), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    datamgr::DMSTARTUP();
    datamgr::RPTHEADINGS(kReport, -1, -1, -1);
    RPTWRITE("FIRST");
    RPTWRITE(c.text);
    EXPECT_EQ(RPTSTATE.chan[0].page, c.skips ? 2 : 1);
    EXPECT_EQ(RPTSTATE.chan[0].linesleft, c.skips ? 54 : 52);
    const auto got = records(kReport, file);
    ASSERT_EQ(got.size(), c.skips ? 11u : 7u);
    EXPECT_EQ(got[5], " FIRST");
    EXPECT_EQ(got[6], c.skips ? "\f" : " " + c.text);
  }
  // "SKIP" as the first line gives a page with its heading block alone.
  ASSERT_EQ(platform::open_sequential(kReport, path("first"), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  datamgr::DMSTARTUP();
  datamgr::RPTHEADINGS(kReport, -1, -1, -1);
  RPTWRITE("SKIP");
  EXPECT_EQ(records(kReport, "first").size(), 5u);
}

// An unsolved problem: the warning between blank lines under every heading
// block, and three lines fewer on the page.
TEST_F(ReportTest, UnsolvedProblemWarning) {
  simdb::oldcase(simdb::kOldCaseSolved) = 0;
  RPTSTATE.pagelines = 10;
  for (const char* text : {"A", "B", "C"}) RPTWRITE(text);
  std::vector<std::string> want = heading(1, "");
  add(want, {" ", " ** WARNING - PROBLEM SOLUTION NOT REACHED ** ", " ", " A", " B"});
  add(want, heading(2, ""));
  add(want, {" ", " ** WARNING - PROBLEM SOLUTION NOT REACHED ** ", " ", " C"});
  EXPECT_EQ(report(), want);
}

// A heading change: a new page under the new section heading with the
// sub-heading and column lines, and the contents entries on channel 3,
// whose own page opens with its heading block and the contents heading.
TEST_F(ReportTest, HeadingChangeStartsAPageAndEntersTheContents) {
  ASSERT_EQ(platform::open_sequential(kContents, path("c.pds"), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  datamgr::RPTHEADINGS(kReport, kContents, -1, -1);
  RPTWRITE("BEFORE");
  auto& r = RPTSTATE;
  r.newheading = "STREAM SUMMARY";
  r.newheadingset = 1;
  r.newsub[0] = "FEED STREAMS";
  r.newsubset[0] = 1;
  r.columns[0] = "  STREAM      TEMP      PRES";
  r.columnset[0] = 1;
  RPTWRITE("ROW 1");
  RPTWRITE("ROW 2");

  std::vector<std::string> want = heading(1, "");
  add(want, {" BEFORE"});
  add(want, heading(2, "STREAM SUMMARY"));
  add(want, {" FEED STREAMS", "   STREAM      TEMP      PRES", " ROW 1", " ROW 2"});
  EXPECT_EQ(report(), want);
  EXPECT_EQ(r.chan[0].linesleft, 59 - 5 - 2 - 2);

  std::vector<std::string> contents = heading(1, sp(17) + "INDEX");
  add(contents, {"  PAGE    CONTENTS", " ------  " + std::string(64, '-'), "      2   STREAM SUMMARY",
                 "      2     FEED STREAMS", "      2         STREAM      TEMP      PRES"});
  EXPECT_EQ(records(kContents, "c.pds"), contents);
  EXPECT_EQ(r.newheadingset + r.newsubset[0] + r.columnset[0], 0);
}

// RPTRESERVE: a block that does not fit starts a page (result 1) and, with
// option 3, keeps the next five lines together; one that fits gets its
// blank lines (result 0).
TEST_F(ReportTest, ReserveRoomForABlock) {
  RPTSTATE.pagelines = 12;  // seven lines a page
  for (int i = 1; i <= 4; ++i) RPTWRITE("L" + std::to_string(i));
  int32_t result = -1;
  accessif::RPTRESERVE(3, 5, 1, result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(RPTSTATE.chan[0].page, 2);
  EXPECT_EQ(RPTSTATE.chan[0].keep, 5);
  for (int i = 5; i <= 9; ++i) RPTWRITE("L" + std::to_string(i));
  EXPECT_EQ(RPTSTATE.chan[0].page, 2);
  EXPECT_EQ(RPTSTATE.chan[0].keep, 0);
  accessif::RPTRESERVE(0, 2, 1, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(RPTSTATE.chan[0].linesleft, 1);
  const auto got = report();
  ASSERT_EQ(got.size(), 5u + 4u + 5u + 5u + 1u);
  EXPECT_EQ(got[14], " L5");
  EXPECT_EQ(got.back(), "  ");
}

// A block of five kept together: with four lines left its first line
// opens a new page and the other four follow it there.
TEST_F(ReportTest, KeptLinesMoveTogether) {
  RPTSTATE.pagelines = 12;  // seven lines a page
  for (int i = 1; i <= 3; ++i) RPTWRITE("L" + std::to_string(i));
  RPTSTATE.chan[0].keep = 5;  // as option 3 of RPTRESERVE leaves it
  for (int i = 1; i <= 5; ++i) RPTWRITE("K" + std::to_string(i));
  const auto got = report();
  ASSERT_EQ(got.size(), 5u + 3u + 5u + 5u);
  EXPECT_EQ(got[8], "\f");
  EXPECT_EQ(got[13], " K1");
  EXPECT_EQ(got[17], " K5");
  EXPECT_EQ(RPTSTATE.chan[0].linesleft, 2);
}

// Mode 4 writes no page breaks and no heading blocks.
TEST_F(ReportTest, UnpagedModeHasNoBreaks) {
  RPTSTATE.mode = accessif::kRptUnpaged;
  RPTSTATE.pagelines = 9;
  for (int i = 1; i <= 20; ++i) RPTWRITE("L" + std::to_string(i));
  RPTSTATE.newheading = "TOTALS";
  RPTSTATE.newheadingset = 1;
  RPTWRITE("L21");
  const auto got = report();
  ASSERT_EQ(got.size(), 23u);
  EXPECT_EQ(got[0], " L1");
  EXPECT_EQ(got[20], "  ");
  EXPECT_EQ(got[21], " TOTALS");
  EXPECT_EQ(got[22], " L21");
}

// Mode 2: lines go to the terminal while the budget lasts; then "MORE?" is
// asked; yes gives twenty more lines, no drops every later line.
TEST_F(ReportTest, TerminalModePagesWithMore) {
  terminal({"yes", "n"});
  RPTSTATE.mode = accessif::kRptTerminal;
  RPTSTATE.budget = 1;
  RPTWRITE("A");
  RPTWRITE("B");
  EXPECT_EQ(RPTSTATE.budget, 19);
  RPTSTATE.budget = 0;
  RPTWRITE("C");
  EXPECT_EQ(RPTSTATE.budget, -99);
  RPTWRITE("D");
  RPTSTATE.budget = 5;  // reset: lines flow again
  RPTWRITE("E");
  EXPECT_EQ(shown(), (std::vector<std::string>{" A", " MORE? (YES)", " }  B", " MORE? (YES)", " }  E"}));
  EXPECT_TRUE(report().empty());
}

// Mode 3: the terminal while its budget lasts, every line to the copy
// unit, and a running line count that numbers the pages.
TEST_F(ReportTest, TerminalAndCopyMode) {
  terminal({});
  ASSERT_EQ(platform::open_sequential(kContents, path("copy"), platform::FileStatus::Unknown,
                                      platform::FileForm::Formatted, false),
            0);
  auto& r = RPTSTATE;
  r.mode = accessif::kRptTerminalCopy;
  r.copyunit = kContents;
  r.budget = 2;
  r.pagelines = 2;
  for (const char* text : {"A", "B", "C", "D", "E"}) RPTWRITE(text);
  EXPECT_EQ(shown(), (std::vector<std::string>{" A", " B"}));
  EXPECT_EQ(records(kContents, "copy"), (std::vector<std::string>{" A", " B", " C", " D", " E"}));
  EXPECT_EQ(r.chan[0].page, 2);
  EXPECT_TRUE(report().empty());
}

// Page-width styles 2 and 3: every heading line is 117 or 130 columns wide
// after its carriage-control character, the texts centred between runs.
TEST_F(ReportTest, WiderPageStyles) {
  for (const int style : {2, 3}) {
    SCOPED_TRACE(style);
    const std::string file = "wide" + std::to_string(style);
    platform::close_unit(kReport, true);
    ASSERT_EQ(platform::open_sequential(kReport, path(file), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    RPTSTATE.style = style;
    RPTSTATE.chan[0].page = 0;
    RPTWRITE("SKIP");
    const auto got = records(kReport, file);
    ASSERT_EQ(got.size(), 5u);
    const std::size_t width = style == 2 ? 117 : 130, extra = width - 78;
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(got[i].size(), width + 1) << "record " << i + 1;
    EXPECT_EQ(got[2].substr(28, 1 + extra / 2 + 25), sp(1 + extra / 2) + sp(5) + "NOVRAK  VERSION 5.11");
  }
}

// RPTASK: answers in any case, squeezed; an empty answer or the end of the
// input gives the default; anything else asks again.
TEST_F(ReportTest, QuestionAnswers) {
  struct Case {
    std::vector<std::string> answers;
    int32_t dflt, want, asked;
  };
  const std::vector<Case> cases = {
      {{""}, 1, 1, 1},          {{""}, 0, 0, 1},       {{"yes"}, 0, -1, 1},   {{"  Y "}, 0, -1, 1},
      {{"ye"}, 0, -1, 1},       {{"N"}, 1, 0, 1},      {{"no"}, 1, 0, 1},     {{"maybe", "No"}, 1, 0, 2},
      {{"y e s", "yes"}, 0, -1, 2}, {{}, 1, 1, 1},     {{"what"}, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    terminal(c.answers);
    EXPECT_EQ(accessif::RPTASK("CONTINUE WITH THE NEXT CASE?", c.dflt), c.want);
    const auto out = shown();
    const std::string question = c.dflt % 2 != 0 ? " CONTINUE WITH THE NEXT CASE? (YES)" : " CONTINUE WITH THE NEXT CASE? (NO)";
    // The prompt " } " has no line end: what follows it shares its line.
    int asked = 0, retold = 0;
    for (const auto& line : out) {
      asked += line.ends_with(question) ? 1 : 0;
      retold += line.ends_with(" PLEASE ANSWER Yes OR No") ? 1 : 0;
    }
    EXPECT_EQ(out.front(), question);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(retold, c.asked - 1);
  }
}

// RPTSAY: each digit of the route is the starting column on its
// destination; the report line goes through the page control.
TEST_F(ReportTest, SayToTerminalAndReport) {
  terminal({});
  accessif::RPTSAY(305, "HELLO");
  accessif::RPTSAY(10, "NOWHERE");  // no copy unit is set
  EXPECT_EQ(shown(), (std::vector<std::string>{"   HELLO"}));
  const auto got = report();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[5], "     HELLO");
}

// A report unit that cannot be written: the first failed write is told on
// standard error, once; the writer goes on.
TEST_F(ReportTest, FailedWritesAreToldOnce) {
  platform::close_unit(kReport, true);
  input(kReport, "readonly.pds", {});
  testing::internal::CaptureStderr();
  RPTWRITE("A");
  RPTWRITE("B");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find(" REPORT LINES ARE LOST: WRITE TO UNIT 40 FAILED"), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_EQ(RPTSTATE.chan[0].page, 1);
}

// The report file of an open: created empty (an old report is not left
// behind); when it cannot be written the unit is -1, the reason is told,
// and the writer drops the lines instead of writing them elsewhere.
TEST_F(ReportTest, ReportFileOpen) {
  {
    std::ofstream old(path("new.pds"));
    old << "OLD REPORT\n";
  }
  int32_t unit = -1;
  accessif::RPTOPEN(unit, path("new.pds") + "   ");
  EXPECT_GT(unit, 6);
  EXPECT_TRUE(platform::unit_open(unit));
  platform::close_unit(unit, true);
  EXPECT_TRUE(file_lines(path("new.pds")).empty());

  unit = -1;
  const std::string missing = path("no/such/folder/x.pds");
  testing::internal::CaptureStderr();
  accessif::RPTOPEN(unit, missing);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(unit, -1);
  EXPECT_NE(err.find(" REPORT FILE CANNOT BE WRITTEN: " + missing + " ("), std::string::npos) << err;

  datamgr::RPTHEADINGS(unit, -1, -1, -1);
  testing::internal::CaptureStdout();
  RPTWRITE("NOWHERE");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
