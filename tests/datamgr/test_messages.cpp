// Numbered messages: fetching from the message file, macros, number texts,
// wrapping, counting, the stop of fatal messages, and the shipped message file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"
#include "platform/stop.h"
#include "platform/units.h"

using namespace datamgr;

namespace {

// Unit on which the tests open their message file. The next number, kUnit + 1, is left unopened
// for the test of a bad unit.
constexpr int kUnit = 40;

// A message record and a continuation record of the message file.
std::string msg(int32_t n, char severity, std::string_view text) {
  // Ten digits, a blank, the severity and a blank make 13 characters, so the text starts in column
  // 14: msg(41, 'E', "X") gives "0000000041 E X". A negative number keeps the width, -1 becoming
  // "-000000001".
  char head[16];
  std::snprintf(head, sizeof head, "%010d %c ", n, severity);
  return std::string(head).append(text);
}
// Thirteen blanks put the text in column 14, under that of the message record.
std::string cont(std::string_view text) { return std::string(13, ' ').append(text); }

// A 78-character line: columns 1-15 hold the heading (or blanks), 16 on the text.
std::string line(std::string_view heading, std::string_view text) {
  // The text may have at most 63 characters (78 - 15); a longer one would make the string longer
  // than 78.
  std::string s(78, ' ');
  s.replace(0, heading.size(), heading);
  s.replace(15, text.size(), text);
  return s;
}

// Words "W01xxxxxx W02xxxxxx ...": nine characters each, one blank between.
std::string words(int from, int to) {
  // Six words take 6 x 9 + 5 = 59 characters and seven take 69, so six is the most that fits the
  // 63 text columns of a line.
  std::string s;
  char w[16];
  for (int k = from; k <= to; ++k) {
    std::snprintf(w, sizeof w, "W%02dxxxxxx", k);
    s.append(s.empty() ? "" : " ").append(w);
  }
  return s;
}

// The message routines keep their state and arguments in globals, so each test starts and ends
// with MSGINIT. Every test also has its own directory for its message file.
class Messages : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    char tmpl[] = "/tmp/msgtest-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    MSGINIT();
    // A fatal message now throws RunStopped, which a test can catch, instead of ending the whole
    // test program.
    platform::set_stop_action(platform::throw_on_stop);
  }
  // Some tests also call this halfway, followed by SetUp, to go on with a new file and fresh
  // state. It therefore has to work when no file was attached as well.
  void TearDown() override {
    platform::close_unit(kUnit, true);
    platform::set_stop_action(nullptr);
    MSGINIT();
    std::filesystem::remove_all(dir);
  }

  // Writes the records as the message file and attaches it.
  void use_file(const std::vector<std::string>& records) {
    const auto path = dir / "test.err";
    std::ofstream out(path);
    for (const auto& r : records) out << r << '\n';
    // Closing writes out the buffered records before the unit opens the same file for reading.
    out.close();
    ASSERT_EQ(platform::open_sequential(kUnit, path.string(), platform::FileStatus::Old,
                                        platform::FileForm::Formatted, true),
              0);
    // Opening the unit is not enough: the message routines read from the unit number set here.
    MSGCONTROL("FILE", kUnit);
  }

  // The expanded text before wrapping, without a heading. Only the first outlen characters of the
  // buffer belong to the message.
  static std::string shown() {
    return std::string(MSGSTATE.outtext.sv().substr(0, static_cast<std::size_t>(MSGSTATE.outlen)));
  }
  // The finished lines with heading and text columns, in contrast to shown(). A hidden message
  // leaves none.
  static std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int i = 0; i < MSGSTATE.nlines; ++i) v.emplace_back(MSGSTATE.lines[i].sv());
    return v;
  }
  // Issues a message that must stop the run; true when it stopped with code 15.
  static bool stops(const std::function<void()>& issue) {
    // A stop with another code gives false, and so does an issue that simply returns. An exception
    // of another type passes through and fails the test.
    try {
      issue();
    } catch (const platform::RunStopped& stop) {
      return stop.code == 15;
    }
    return false;
  }
};

// Case k becomes message k + 1 of a single file. A faulty macro is replaced by $MACRO ERROR$ and
// the rest of the text is still expanded.
TEST_F(Messages, MacrosExpandTheirArgumentsOrShowAMacroError) {
  struct Case {
    std::string text;
    std::function<void()> args;
    std::string expected;
  };
  const auto none = [] {};
  // Blanks inside a macro are ignored. An unset number shows as MISSING while an unset text
  // vanishes with its extra blank: "A $C3$ B" gives "A B". $S7,8$ takes columns 7 to 8 of the
  // line, "FG" of "ABCDE FGH". $T and $L pick an item by the integer, counted from 1, so 3 out of
  // two items is an error, as is 0. A macro left open takes the rest of the text with it.
  const std::vector<Case> cases = {
      {"N=$I1$.", [] { msgint(1) = -42; }, "N=-42."},
      {"N=$ I 10 $", [] { msgint(10) = 7; }, "N=7"},
      {"N=$I1$", none, "N=MISSING"},
      {"$I11$ $I0$ $I$ $I1X$", [] { msgint(1) = 1; }, "$MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$"},
      {"T=$R1$ K", [] { msgreal(1) = 1234.5f; }, "T=1234.5 K"},
      {"$R2$ $R3$", [] { msgreal(2) = 0.0f; }, "0 MISSING"},
      {"A $C3$ B $C1$.", [] { msgtext(1) = "  PUMP 1  "; }, "A B PUMP 1."},
      {"$DU1$ $ DU1 $ $DU2$", none, "$MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$"},
      {"$D2$ $D6$", [] { msglongtext(2) = "STREAM FEED"; }, "STREAM FEED $MACRO ERROR$"},
      {"$S1,5$|$S 7 : 8 $|$S5,4$ $S0,3$ $S1,251$ $S1$",
       [] { MSGARGS.line = "ABCDE FGH"; },
       "ABCDE|FG|$MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$"},
      {"$T1(LOW/ HIGH )$", [] { msgint(1) = 2; }, "HIGH"},
      {"$T1(LOW/HIGH)$ $T2(LOW/HIGH)$ $T3(LOW/HIGH)$ $T4(A/B$ $T11(A)$",
       [] { msgint(1) = 3; msgint(2) = 0; },
       "$MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$"},
      {"$L1(PHASE)$ $L1( P HASE )$", [] { msgint(1) = 3; }, "SOLID SOLID"},
      {"$L1(NOLIST)$ $L1(PHASEPHASEX)$ $L2(PHASE)$", [] { msgint(1) = 1; msgint(2) = 4; },
       "$MACRO ERROR$ $MACRO ERROR$ $MACRO ERROR$"},
      {"$X1$ $$ OK", none, "$MACRO ERROR$ $MACRO ERROR$ OK"},
      {"A $I1 B C", [] { msgint(1) = 1; }, "A $MACRO ERROR$"},
  };
  std::vector<std::string> file;
  for (std::size_t k = 0; k < cases.size(); ++k) file.push_back(msg(static_cast<int32_t>(k + 1), 'M', cases[k].text));
  // The list name fills the first ten columns and the items start in column 14. The list goes last
  // because a message record behind a list makes the file bad.
  file.push_back("PHASE        VAPOR/LIQUID/SOLID");
  use_file(file);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].text);
    // Each shown message resets the numbers and short texts, so they are set just before the
    // issue. The third case depends on this: it shows MISSING although the first one set the same
    // integer.
    cases[k].args();
    ISSUEMSG(static_cast<int32_t>(k + 1));
    EXPECT_EQ(shown(), cases[k].expected);
  }
}

TEST_F(Messages, NumberTextsOfTheMacroStyle) {
  // With five digits 123456 becomes 123460, and 99999.5 rounds up to 1E5. The exponent form
  // appears here only where it is shorter: 1000 becomes 1E3, but .001 stays, as 1E-3 is no
  // shorter.
  const std::vector<std::pair<double, std::string>> cases = {
      {1234.5, "1234.5"}, {100, "100"},   {1000, "1E3"},     {100000, "1E5"},    {0.001, ".001"},
      {0.00001, "1E-5"},  {123456, "123460"}, {-2.5, "-2.5"}, {0.0, "0"},        {99999.5, "1E5"},
      {-1.5e-20, "-1.5E-20"}, {3.25e30, "3.25E30"}, {12.345678, "12.346"}, {1e-100, "1E-100"},
  };
  for (const auto& [value, text] : cases) {
    FText<12> field;
    NUMTEXT(value, 10, 5, field.sp());
    EXPECT_EQ(field, text) << value;
  }
}

TEST_F(Messages, NumberTextsOfOtherStyles) {
  struct Case {
    double value;
    int32_t style, digits;
    std::size_t width;
    std::string text;
  };
  // In style 0 the digits argument is the width of the field, in styles 10 and 12 the number of
  // significant digits. So -123.456 in a field of 5 drops to "-123", because "-123.5" needs six
  // characters. A number that does not fit fills its field with stars, three for a field of 3; NaN
  // and infinity fill the whole text.
  const std::vector<Case> cases = {
      {100, 12, 5, 12, "100."},         // units digit 2: whole numbers end in "."
      {0, 12, 5, 12, "0."},
      {7000, 12, 5, 12, "7.E3"},
      {123.456, 0, 5, 12, "123.5"},     // field of 5: fewer digits until it fits
      {-123.456, 0, 5, 12, "-123"},
      {0.000123, 0, 4, 12, "1E-4"},
      {123456789, 0, 3, 12, "1E8"},
      {1e100, 0, 3, 12, "***"},         // nothing fits the field of 3
      {123456789, 10, 3, 4, "****"},
      {std::nan(""), 10, 5, 12, "************"},
      {INFINITY, 10, 5, 12, "************"},
  };
  for (const auto& c : cases) {
    // The question marks show whether NUMTEXT writes the whole field: any it leaves would break
    // the comparison with the blank-padded text.
    std::string field(c.width, '?');
    NUMTEXT(c.value, c.style, c.digits, field);
    EXPECT_EQ(field, c.text + std::string(c.width - c.text.size(), ' ')) << c.value;
  }
}

// Every $R text read back lies within half a unit of its fifth significant
// digit of the value (plus the first rounding to nine digits).
TEST_F(Messages, NumberTextsReadBackToTheRoundedValue) {
  // A fixed seed gives the same values on each run with the same C library, so a failure can be
  // repeated.
  std::srand(7);
  for (int i = 0; i < 20000; ++i) {
    // Spreads the exponent evenly from -40 to 40, so small and large magnitudes are tried equally
    // often.
    const double mag = std::pow(10.0, -40.0 + 80.0 * std::rand() / RAND_MAX);
    const double value = (i % 2 ? -1 : 1) * mag;
    FText<12> field;
    NUMTEXT(value, 10, 5, field.sp());
    const std::string text(field.sv().substr(0, static_cast<std::size_t>(TRIMLEN(field))));
    // Twelve characters are enough for every value in this range: the longest form, such as
    // -1.2345E-39, takes eleven.
    ASSERT_EQ(text.find('*'), std::string::npos) << value;
    const double back = std::strtod(text.c_str(), nullptr);
    // One unit of the fifth significant digit: for 1234.56 the logarithm rounds down to 3, and 10
    // to the power 3 - 4 is 0.1.
    const double unit = std::pow(10.0, std::floor(std::log10(mag)) - 4);
    // Rounding to nine digits first can move the value by half a unit of the ninth digit, which is
    // 0.00005 of a unit of the fifth; hence 0.50005 and not 0.5. The last factor allows for
    // floating-point error in the test itself.
    ASSERT_LE(std::fabs(back - value), 0.50005 * unit * (1 + 1e-9)) << value << " " << text;
  }
}

TEST_F(Messages, ScaleRealSplitsIntoMantissaAndExponent) {
  // Rounding can carry into the next power of ten: 99999.5 to five digits is 1.0 with exponent 5,
  // not 10.0 with exponent 4. The sign stays with the mantissa, and zero gives zero for both.
  const std::vector<std::tuple<double, int, double, int>> cases = {
      {99999.5, 5, 1.0, 5}, {-0.0012345, 3, -1.23, -3}, {0.0012355, 3, 1.24, -3},
      {1e300, 1, 1.0, 300}, {0.0, 5, 0.0, 0},          {9.9999e-7, 12, 9.9999, -7},
  };
  for (const auto& [value, digits, mantissa, exponent] : cases) {
    double m = -1;
    int32_t e = -1;
    SCALEREAL(value, digits, m, e);
    EXPECT_DOUBLE_EQ(m, mantissa) << value;
    EXPECT_EQ(e, exponent) << value;
  }
}

TEST_F(Messages, FetchFailuresShowTheKeyAndTheFailure) {
  struct Case {
    std::vector<std::string> file;  // empty: no file attached
    int32_t number;
    std::string expected;
    int severity;
  };
  // Ten records are the most one message may have. The eleventh turns the same message into a
  // failure.
  std::vector<std::string> ten = {msg(3, 'W', "REC 1")};
  for (int k = 2; k <= 10; ++k) ten.push_back(cont("REC " + std::to_string(k)));
  std::vector<std::string> eleven = ten;
  eleven.push_back(cont("REC 11"));
  // The search ends at a higher number, at a list or at the end of the file. A bad record spoils
  // the fetch even behind the wanted message, because the reader looks ahead for continuations.
  // Failures have severity 1, like an M message, whatever the record says; only the empty message
  // keeps its own, here 2 for W.
  const std::vector<Case> cases = {
      {{msg(41, 'E', "X"), msg(43, 'E', "Y")}, 42, "0000000042 - MESSAGE NOT FOUND", 1},
      {{msg(41, 'E', "X"), "ZLIST        A/B"}, 42, "0000000042 - MESSAGE NOT FOUND", 1},
      {{msg(41, 'E', "X")}, 42, "0000000042 - MESSAGE NOT FOUND", 1},
      {{}, 42, "0000000042 - ERROR FILE NOT OPEN", 1},
      {{msg(41, 'E', "X"), "#BAD", msg(42, 'E', "Y")}, 42, "0000000042 - ERROR FILE BAD", 1},
      {{msg(42, 'E', "Y"), "?BAD"}, 42, "0000000042 - ERROR FILE BAD", 1},
      {{msg(42, 'W', "   ")}, 42, "0000000042 - MESSAGE EMPTY", 2},
      {ten, 3, "REC 1 REC 2 REC 3 REC 4 REC 5 REC 6 REC 7 REC 8 REC 9 REC 10", 2},
      {eleven, 3, "0000000003 - MESSAGE TOO LONG", 1},
      {{msg(1, 'E', "X")}, -1, "-000000001 - MESSAGE NOT FOUND", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new directory, file and message state for each case; the counter check below relies on
    // counters that start at zero.
    TearDown();
    SetUp();
    if (!c.file.empty()) use_file(c.file);
    ISSUEMSG(c.number);
    EXPECT_EQ(shown(), c.expected);
    EXPECT_EQ(MSGSTATE.severity, c.severity);
    // A failed fetch still counts as one message, and only once.
    EXPECT_EQ(MSGSTATE.mcount + MSGSTATE.wcount + MSGSTATE.ecount, 1);
  }
}

TEST_F(Messages, AFileUnitThatIsNotOpenIsABadFile) {
  // A unit number is set here but reading from it fails, which gives a bad file. "NOT OPEN" is the
  // answer when no unit was set at all.
  MSGCONTROL("FILE", kUnit + 1);
  ISSUEMSG(5);
  EXPECT_EQ(shown(), "0000000005 - ERROR FILE BAD");
}

TEST_F(Messages, ALowerNumberRewindsAndTheSameNumberIsNotReadAgain) {
  // Records starting with * are comments. They are skipped at the start of the file as well as
  // between a message and the next one.
  use_file({"* FIRST", msg(5, 'M', "FIVE"), cont("CONTINUED"), "* COMMENT", msg(7, 'M', "SEVEN")});
  ISSUEMSG(7);
  EXPECT_EQ(shown(), "SEVEN");
  ISSUEMSG(5);  // lies behind: rewinds
  EXPECT_EQ(shown(), "FIVE CONTINUED");
  ISSUEMSG(7);  // lies ahead: reads on
  EXPECT_EQ(shown(), "SEVEN");
  // With the unit closed, a held message is still shown; any read fails.
  platform::close_unit(kUnit, true);
  ISSUEMSG(7);
  EXPECT_EQ(shown(), "SEVEN");
  ISSUEMSG(5);
  EXPECT_EQ(shown(), "0000000005 - ERROR FILE BAD");
}

TEST_F(Messages, AListLookupLeavesTheFileWhereTheNextMessageIsFound) {
  // Messages 1 and 2 share a list that lies behind all three messages, so expanding either one
  // moves the file past the messages. Message 4 stands after the lists on purpose.
  use_file({msg(1, 'M', "A $L1(KEYS)$"), msg(2, 'M', "B $L1(KEYS)$"), msg(3, 'M', "C"),
            "KEYS         ONE/TWO", "LATE         X", msg(4, 'M', "AFTER A LIST")});
  msgint(1) = 1;
  ISSUEMSG(3);
  EXPECT_EQ(shown(), "C");
  msgint(1) = 2;
  ISSUEMSG(1);  // behind: rewinds, then reads on to the lists
  EXPECT_EQ(shown(), "A TWO");
  msgint(1) = 1;
  ISSUEMSG(2);  // messages lie behind the lists: rewinds; the list is held
  EXPECT_EQ(shown(), "B ONE");
  ISSUEMSG(4);  // a message after the lists is never reached
  EXPECT_EQ(shown(), "0000000004 - MESSAGE NOT FOUND");
  // A message record directly after a list makes the list file bad.
  TearDown();
  SetUp();
  // Item 1 of the list exists, so the macro error can come only from the message record behind it.
  use_file({msg(1, 'M', "$L1(KEYS)$"), "KEYS         ONE", msg(2, 'M', "X")});
  msgint(1) = 1;
  ISSUEMSG(1);
  EXPECT_EQ(shown(), "$MACRO ERROR$");
}

TEST_F(Messages, HiddenWarningsKeepTheirArguments) {
  use_file({msg(1, 'W', "WARNING $I1$"), msg(2, 'M', "MESSAGE $I1$"), msg(3, 'E', "ERROR")});
  MSGCONTROL("WARNING", 0);
  msgint(1) = 7;
  ISSUEMSG(1);
  // A hidden warning produces no lines, is not counted and leaves its arguments alone.
  EXPECT_EQ(MSGSTATE.nlines, 0);
  EXPECT_EQ(MSGSTATE.wcount, 0);
  EXPECT_EQ(msgint(1), 7);
  ISSUEMSG(2);
  // The 7 set for the hidden warning is taken by the next message that is shown.
  EXPECT_EQ(lines(), std::vector<std::string>{line("** MESSAGE **", "MESSAGE 7")});

  // Every argument but the long texts is reset after a message.
  msgint(10) = 1;
  msgreal(10) = 2.0f;
  msgtext(10) = "T";
  msglongtext(5) = "LONG";
  MSGARGS.line = "LINE";
  // The text uses no macro at all, yet showing it resets the arguments: the reset does not depend
  // on which ones were used.
  ISSUEMSG(3);
  const MsgArgs unset = msgargs_unset();
  for (int k = 1; k <= kMsgInts; ++k) EXPECT_EQ(msgint(k), kMsgUnsetInt);
  for (int k = 1; k <= kMsgReals; ++k) EXPECT_EQ(msgreal(k), kMsgUnsetReal);
  for (int k = 1; k <= kMsgTexts; ++k) EXPECT_EQ(msgtext(k), unset.text[0]);
  EXPECT_EQ(MSGARGS.line, "");
  EXPECT_EQ(msglongtext(5), "LONG");
}

TEST_F(Messages, HeadingsAndCountersFollowTheSeverity) {
  use_file({msg(1, 'M', "ONE"), msg(2, 'W', "TWO"), msg(3, 'E', "THREE"), msg(4, 'X', "FOUR")});
  // Presets the error counter, so the one error below brings it to 5 + 1 = 6. The unknown keyword
  // on the next line must have no effect.
  MSGCONTROL("ECOUNT", 5);
  MSGCONTROL("NOSUCH", 9);
  const std::vector<std::pair<std::string, std::string>> expect = {
      {"** MESSAGE **", "ONE"}, {"** WARNING **", "TWO"}, {"*** ERROR ***", "THREE"}, {"** MESSAGE **", "FOUR"}};
  for (int n = 1; n <= 4; ++n) {
    ISSUEMSG(n);
    EXPECT_EQ(lines(), std::vector<std::string>{line(expect[n - 1].first, expect[n - 1].second)});
  }
  // ONE and FOUR: the unknown severity X is treated as an ordinary message, in its heading and in
  // its counter.
  EXPECT_EQ(MSGSTATE.mcount, 2);
  EXPECT_EQ(MSGSTATE.wcount, 1);
  EXPECT_EQ(MSGSTATE.ecount, 6);
  EXPECT_EQ(MSGSTATE.acount, 0);
}

TEST_F(Messages, TextsWrapAtBlanksIntoLinesOf78) {
  // A line has 78 - 15 = 63 text columns. The first word just fills them; the second has no blank
  // to break at and is cut after 63 characters.
  const std::string w63(63, 'A'), w64(64, 'B');
  // Message 3 joins four records with single blanks. Each of the first three holds six words, 59
  // characters, so the line breaks fall exactly between the records.
  use_file({msg(1, 'M', w63), msg(2, 'M', w64), msg(3, 'W', words(1, 6)), cont(words(7, 12)),
            cont(words(13, 18)), cont(words(19, 20))});
  ISSUEMSG(1);
  EXPECT_EQ(lines(), std::vector<std::string>{line("** MESSAGE **", w63)});
  ISSUEMSG(2);
  EXPECT_EQ(lines(), (std::vector<std::string>{line("** MESSAGE **", w64.substr(0, 63)), line("", "B")}));
  ISSUEMSG(3);
  EXPECT_EQ(lines(), (std::vector<std::string>{line("** WARNING **", words(1, 6)), line("", words(7, 12)),
                                               line("", words(13, 18)), line("", words(19, 20))}));
  EXPECT_EQ(MSGSTATE.overflow, 0);
}

TEST_F(Messages, OverflowEndsTheLastLineWithAMarker) {
  use_file({msg(1, 'M', "$D1$ $D1$ $D1$ $D1$ $D1$ $D1$ $D1$ $D1$ $D1$ $D1$ $D1$"),
            msg(2, 'M', "$D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$ $D2$"),
            msg(3, 'M', "SHORT")});
  // Eleven words of 40: one to a line, the eleventh does not fit.
  msglongtext(1) = std::string(40, 'X');
  ISSUEMSG(1);
  ASSERT_EQ(MSGSTATE.nlines, 10);
  // The text ends in column 55, which leaves room for the marker right behind it.
  EXPECT_EQ(MSGSTATE.lines[9], line("", std::string(40, 'X') + " $MESSAGE OVERFLOW$"));
  EXPECT_EQ(MSGSTATE.overflow, -1);

  // Thirteen texts of 74 pass the 800 characters of the output text.
  msglongtext(2) = words(1, 7) + "zzzz";
  ISSUEMSG(2);
  ASSERT_EQ(MSGSTATE.nlines, 10);
  EXPECT_GE(MSGSTATE.outlen, 799);
  EXPECT_EQ(MSGSTATE.overflow, -1);
  // Here the line is too full, so the marker takes its last 19 columns, 60 to 78, in place of the
  // text.
  EXPECT_EQ(std::string(MSGSTATE.lines[9].sv().substr(59)), " $MESSAGE OVERFLOW$");

  ISSUEMSG(3);  // the next message starts afresh
  EXPECT_EQ(lines(), std::vector<std::string>{line("** MESSAGE **", "SHORT")});
}

TEST_F(Messages, FatalMessagesEndTheRun) {
  use_file({msg(1, 'A', "FATAL $I1$"), msg(2, 'A', "STOP $S1,20$"), msg(3, 'W', "ONLY A WARNING")});
  msgint(1) = 5;
  EXPECT_TRUE(stops([] { ISSUEMSG(1); }));
  // The lines are built and the counter raised before the stop, so both can be looked at
  // afterwards.
  EXPECT_EQ(lines(), std::vector<std::string>{line("*** ABORT ***", "FATAL 5")});
  EXPECT_EQ(MSGSTATE.acount, 1);

  // MSGABORT puts "- CALLED FROM FLASHG" into the text line, exactly the 20 characters that
  // $S1,20$ in message 2 takes.
  EXPECT_TRUE(stops([] { MSGABORT(2, "FLASHG"); }));
  EXPECT_EQ(lines(), std::vector<std::string>{line("*** ABORT ***", "STOP - CALLED FROM FLASHG")});
  EXPECT_EQ(MSGSTATE.acount, 1);  // MSGABORT counts nothing

  // A blank caller leaves the text line as the caller set it; any severity stops.
  MSGARGS.line = "KEPT";
  EXPECT_TRUE(stops([] { MSGABORT(2, " "); }));
  EXPECT_EQ(shown(), "STOP KEPT");
  // Hiding warnings does not hide this one: a message issued through MSGABORT is shown and ends
  // the run, still without being counted.
  MSGCONTROL("WARNING", 0);
  EXPECT_TRUE(stops([] { MSGABORT(3, "X"); }));
  EXPECT_EQ(lines(), std::vector<std::string>{line("** WARNING **", "ONLY A WARNING")});
  EXPECT_EQ(MSGSTATE.wcount, 0);
}

// The message file the library ships: every record well formed, numbers in
// ascending order, and every number the library issues present with the
// severity its caller relies on and without a macro error.
TEST_F(Messages, ShippedMessageFileHoldsEveryNumberTheLibraryIssues) {
  // Number and expected severity: 1 message, 2 warning, 3 error, 4 abort. Keep the table in step
  // with the message file, as the test compares the numbers in both directions.
  const std::map<int32_t, int> issued = {
      {30001271, 2},   {1000000213, 2}, {1000000214, 3}, {1000001010, 2}, {1000001020, 2},
      {1000001030, 2}, {1000001040, 2}, {1000001080, 2}, {1000001090, 2}, {1000001091, 2},
      {1030001098, 2}, {1030001198, 2}, {1030001199, 2}, {1030001254, 1}, {1030001255, 1},
      {1030001263, 1}, {1030001264, 1}, {1030001265, 1}, {1030001272, 2}, {1040010013, 2},
      {1040010050, 2}, {1050000150, 3}, {1050000162, 2}, {1050000163, 2}, {1100000016, 3},
      {1100000017, 3}, {1700010034, 2}, {1700010035, 2}, {1990001130, 4}, {1990001251, 4},
      {1990001273, 3}, {1990002100, 4}, {1990002101, 4}, {1990002102, 4}, {1990002103, 4}, {1990020001, 4},
      {1990020003, 4}, {1990020004, 4}, {1990020005, 4}, {1990020010, 4}, {1990020011, 4}, {1990020012, 4},
      {1990050002, 4},
      {1990060004, 4}, {1990100000, 4}, {1990111203, 4},
  };
  // The unit works on a copy in the test's own directory, so the shipped file is not touched.
  const auto copy = dir / "novrk.err";
  std::filesystem::copy_file(std::filesystem::path(MEVLON_SOURCE_DIR) / "data" / "novrk.err", copy);
  ASSERT_EQ(platform::open_sequential(kUnit, copy.string(), platform::FileStatus::Old,
                                      platform::FileForm::Formatted, true),
            0);
  MSGCONTROL("FILE", kUnit);
  MSGSTATE.filestate = 0;  // freshly opened: read from the first record
  // Reads the lines with a plain stream, apart from the library's reader, to check their full
  // length.
  std::ifstream raw(copy);
  for (std::string text; std::getline(raw, text);) EXPECT_LE(text.size(), 80u) << text;

  // Every record, read by the library's own reader.
  std::set<int32_t> numbers;
  std::string last_message, last_list;
  // MSGREAD puts each record into MSGSTATE.record and returns its kind; the checks below depend on
  // that kind.
  for (MsgRecord r = MSGREAD(); r != MsgRecord::End; r = MSGREAD()) {
    const std::string rec(MSGSTATE.record.sv());
    SCOPED_TRACE(rec);
    ASSERT_NE(r, MsgRecord::Bad);
    if (r == MsgRecord::Message) {
      const std::string key = rec.substr(0, 10);
      EXPECT_TRUE(last_list.empty()) << "message after a list";
      // Keys of ten digits with leading zeros sort as text just as they do as numbers. The strict
      // comparison also rules out duplicates.
      EXPECT_GT(key, last_message);
      EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
      EXPECT_EQ(rec[10], ' ');
      EXPECT_NE(std::string("AEWM").find(rec[11]), std::string::npos);
      EXPECT_EQ(rec[12], ' ');
      last_message = key;
      numbers.insert(std::stoi(key));
    } else if (r == MsgRecord::List) {
      // Lists are ordered by their ten-character name, again without duplicates.
      EXPECT_GT(rec.substr(0, 10), last_list);
      last_list = rec.substr(0, 10);
    } else if (r == MsgRecord::Continuation) {
      EXPECT_EQ(rec.find_first_not_of(' '), 13u);
    }
  }
  std::set<int32_t> expected;
  for (const auto& [n, severity] : issued) expected.insert(n);
  // Equality works both ways: a number missing from the file fails, and so does a message in the
  // file that the table does not list.
  EXPECT_EQ(numbers, expected);

  // Every number found, with its severity, each macro filled.
  for (const auto& [n, severity] : issued) {
    SCOPED_TRACE(n);
    // All arguments are set again for each message because the one before reset them. The integer
    // 1 picks the first item of any $T or $L macro.
    for (int k = 1; k <= kMsgInts; ++k) msgint(k) = 1;
    for (int k = 1; k <= kMsgReals; ++k) msgreal(k) = 1.5f;
    MSGARGS.line = "TEXT LINE";
    // Severity 4 has to end the run with code 15. The others are called outside stops(), so an
    // unexpected stop fails the test by its exception.
    if (severity == 4) {
      // n is a structured binding, which a lambda could not capture by its plain name before
      // C++20; the init capture makes a copy.
      EXPECT_TRUE(stops([n = n] { ISSUEMSG(n); }));
    } else {
      ISSUEMSG(n);
    }
    EXPECT_GT(MSGSTATE.msglen, 0);
    EXPECT_EQ(MSGSTATE.severity, severity);
    EXPECT_EQ(shown().find("MACRO ERROR"), std::string::npos) << shown();
    EXPECT_EQ(shown().find("MISSING"), std::string::npos) << shown();
  }
}

}  // namespace
