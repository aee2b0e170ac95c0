/*
 * Checks the text, comparison, integer and index-sorting helpers of datamgr, and the slot
 * numbering behind INIDAT. Most tests walk a table of inputs with their expected results and name
 * the failing row in the message. The sort tests go through one small wrapper and compare its
 * answer with a plain gapped insertion sort and, for short input, with std::stable_sort. The
 * INIDAT tests share one global table, so their fixture clears it around each test and has a stop
 * of the run thrown as an exception.
 */
#include "datamgr/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/stop.h"

namespace {

using namespace datamgr;

TEST(TextUtil, TrimSqueezeAndRemoveBlanks) {
  EXPECT_EQ(TRIMLEN(""), 0);
  EXPECT_EQ(TRIMLEN("    "), 0);
  // Leading and inner blanks count towards the length, trailing ones do not: blank, A, blank, B
  // makes 4.
  EXPECT_EQ(TRIMLEN(" A B  "), 4);

  struct Case { std::string in, squeezed, noblanks; };
  const Case cases[] = {
      {"  AB   C  ", "AB C      ", "ABC       "},
      {"   ", "   ", "   "},
      {"X Y", "X Y", "XY "},
      {" A  B C ", "A B C   ", "ABC     "},
  };
  // Both routines work in place and keep the string's length, so the blanks taken out come back at
  // the end. SQZBLANKS also drops the leading blanks and cuts each inner run to one.
  for (const auto& c : cases) {
    std::string s = c.in, n = c.in;
    SQZBLANKS(s);
    NOBLANKS(n);
    EXPECT_EQ(s, c.squeezed) << '"' << c.in << '"';
    EXPECT_EQ(n, c.noblanks) << '"' << c.in << '"';
  }
}

TEST(TextUtil, JustifyModes) {
  // Mode -1 sets the text left, 1 sets it right. Outer blanks are dropped first in both, and an
  // overlong text loses its end at -1 but its start at 1. Centring AB in 7 leaves 5 spare blanks,
  // 2 left and 3 right.
  struct Case { std::string src; std::size_t width; int mode; std::string out; };
  const Case cases[] = {
      {"AB", 7, 0, "  AB   "},            // odd spare blank goes right
      {"ABCDEFGHI", 8, 0, "ABCDEFGH"},     // one too long: the end is lost
      {"ABCDEFGHIJ", 8, 0, "BCDEFGHI"},    // two too long: one each side
      {"ABCDEFGHIJK", 8, 0, "BCDEFGHI"},   // three: the odd one off the end
      {"  X  ", 4, 5, " X  "},             // any other mode centres
      {" A  B ", 6, 0, " A  B "},          // inner blanks kept
      {"  A B ", 5, -1, "A B  "},
      {"  A B ", 5, 1, "  A B"},
      {"ABCDEF", 4, -1, "ABCD"},
      {"ABCDEF", 4, 1, "CDEF"},
      {"    ", 4, 0, "    "},
      {"", 3, 1, "   "},
  };
  for (const auto& c : cases) {
    // The '#' filling makes a position that JUSTIFY leaves unwritten show up in the comparison.
    std::string target(c.width, '#');
    JUSTIFY(c.src, target, c.mode);
    EXPECT_EQ(target, c.out) << '"' << c.src << "\" mode " << c.mode;
  }
  // Source and target may be the same field.
  std::string same = "AB    ";
  // Blanking the target before the source has been read would lose the text here.
  JUSTIFY(same, same, 1);
  EXPECT_EQ(same, "    AB");
}

TEST(TextUtil, SearchesInARange) {
  const std::string_view t = "  ab xab ab";  // length 11; ab at 3, 7, 10
  // Positions count from 1 in the whole text, not from the start of the range, and 0 means no hit
  // or a bad range. The range 4..11 starts on the b of the first "ab", so the first nonblank is 4
  // but the first whole match is 7.
  struct Case { int from, to; int first_nonblank, index, last_index; };
  const Case cases[] = {
      {1, 11, 3, 3, 10},
      {4, 11, 4, 7, 10},
      {4, 10, 4, 7, 7},   // the hit at 10 does not lie wholly inside
      {1, 2, 0, 0, 0},    // all blank, pattern too long for the range
      {0, 5, 0, 0, 0},    // from below 1
      {5, 4, 0, 0, 0},    // empty range
      {1, 12, 0, 0, 0},   // beyond the text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FIRSTNONBLANK(t, c.from, c.to), c.first_nonblank) << c.from << ".." << c.to;
    EXPECT_EQ(STRINDEX(t, c.from, c.to, "ab"), c.index) << c.from << ".." << c.to;
    EXPECT_EQ(STRLASTINDEX(t, c.from, c.to, "ab"), c.last_index) << c.from << ".." << c.to;
  }
  // Overlapping occurrences count: the last "aa" of "aaaa" starts at 3.
  EXPECT_EQ(STRLASTINDEX("aaaa", 1, 4, "aa"), 3);
  // An empty pattern counts as not found; it does not match at the start of the range.
  EXPECT_EQ(STRINDEX(t, 1, 11, ""), 0);
}

TEST(TextUtil, FuzzyCompare) {
  const double inf = std::numeric_limits<double>::infinity();
  // The answer is the sign of a - b, or 0 within a relative tolerance. There is no absolute floor,
  // so 1e-20 still differs from 0. Two infinities must compare equal although their difference is
  // NaN.
  struct Case { double a, b; int expect; };
  const Case cases[] = {
      {2.0, 2.0, 0},
      {1.0, 1.0000001, -1},
      {1e-20, 0.0, 1},
      {-1e-300, 1e-300, -1},
      {0.0, -0.0, 0},
      {-2.0, -1.0, -1},
      {5.0, -5.0, 1},
      // Adjacent doubles: the relative step at 1.0 (2.2204e-16) just exceeds the
      // tolerance, at 1.5 it is within; below 1 the same holds at 0.5 and 0.75.
      {1.0, std::nextafter(1.0, 2.0), -1},
      {std::nextafter(1.5, 2.0), 1.5, 0},
      {0.5, std::nextafter(0.5, 1.0), -1},
      {0.75, std::nextafter(0.75, 1.0), 0},
      {-1.5, std::nextafter(-1.5, -2.0), 0},
      {1e300, 1e300 * (1 + 1e-15), -1},
      {inf, inf, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FUZZYCMP(c.a, c.b), c.expect) << c.a << " vs " << c.b;
    EXPECT_EQ(FUZZYCMP2(c.a, c.b), c.expect);
  }
}

TEST(TextUtil, IntegerHelpers) {
  EXPECT_EQ(BITAND(12, 10), 8);
  // A negative operand on either side gives 0, unlike the & operator, which would give 7 for -1
  // and 7.
  EXPECT_EQ(BITAND(-1, 7), 0);
  EXPECT_EQ(BITAND(7, -1), 0);
  EXPECT_EQ(BITAND(0x7fffffff, 0x55555555), 0x55555555);
  EXPECT_EQ(IVALUE(-4), -4);
  struct Case { int64_t n, dbl; };
  // Halves are rounded up, towards plus infinity: 5 gives 3 and -3 gives -1. The usual (n + 1) / 2
  // would fail for -4, because C++ truncates -3 / 2 to -1 instead of the expected -2.
  for (const Case c : {Case{5, 3}, Case{4, 2}, Case{1, 1}, Case{0, 0}, Case{-3, -1}, Case{-4, -2}}) {
    EXPECT_EQ(WORDSTODBL(c.n), c.dbl) << c.n;
    EXPECT_EQ(WORDSTODBL2(c.n), c.dbl) << c.n;
  }
  EXPECT_EQ(DBLTOWORDS(3), 6);
  // The result 2^41 does not fit in 32 bits, so this holds only with 64-bit arithmetic.
  EXPECT_EQ(DBLTOWORDS(int64_t{1} << 40), int64_t{1} << 41);
}

TEST(TextUtil, CaseConversion) {
  const std::string in = "  hELLO wORLD-2x";
  // Options 3 and 4 also lower the remaining letters, and option 3 finds its first letter behind
  // the leading blanks. The x after the digit gets no capital. An unknown option leaves the text
  // as it is.
  struct Case { int option; std::string out; };
  const Case cases[] = {
      {1, "  HELLO WORLD-2X"},
      {2, "  hello world-2x"},
      {3, "  Hello world-2x"},
      {4, "  Hello World-2x"},
      {0, in},
      {9, in},
  };
  for (const auto& c : cases) {
    std::string s = in;
    CASECONV(s, c.option);
    EXPECT_EQ(s, c.out) << "option " << c.option;
  }
  std::string first = "aBC dEF";
  // The first word has no blank before it, so the start of the string must count as the start of a
  // word.
  CASECONV(first, 4);
  EXPECT_EQ(first, "Abc Def");
}

TEST(TextUtil, TextClearBlanksTheDatabaseText) {
  DBTEXT.text = "some path";
  DBTEXT.length = 9;
  TEXTCLEAR();
  // The whole field is compared, so blanking just the nine characters counted in length would
  // fail.
  EXPECT_EQ(DBTEXT.text.sv(), std::string(256, ' '));
  EXPECT_EQ(DBTEXT.length, 0);
}

// ---- INDEXSORT ----

std::vector<int32_t> sorted(int type, const std::vector<double>& keys) {
  // -7 can't be a position, so entries that INDEXSORT leaves alone stay recognisable.
  std::vector<int32_t> order(keys.size(), -7);
  INDEXSORT(type, keys, order);
  return order;
}

TEST(IndexSort, TypesAndDegenerateInput) {
  // Types 1 and -1 order by value, rising and falling; 2 and -2 order by magnitude. The answer
  // holds key positions counted from 1: type 2 gives 2, 3, 1 because the magnitudes are 3, 1, 2.
  const std::vector<double> k = {-3, 1, 2};
  EXPECT_EQ(sorted(2, k), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(sorted(-2, k), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(sorted(1, k), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(sorted(-1, k), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(sorted(3, k), (std::vector<int32_t>{-7, -7, -7}));  // unknown type: order untouched
  EXPECT_EQ(sorted(0, k), (std::vector<int32_t>{-7, -7, -7}));
  EXPECT_EQ(sorted(1, {4.0}), (std::vector<int32_t>{1}));
  // Equal magnitudes keep their order in a single pass (n below 20).
  EXPECT_EQ(sorted(2, {2, -1, -2, 1, 2}), (std::vector<int32_t>{2, 4, 1, 3, 5}));
  EXPECT_EQ(sorted(-2, {2, -1, -2, 1, 2}), (std::vector<int32_t>{1, 3, 5, 2, 4}));
}

// Gapped insertion sort with the gaps written out, for comparison.
std::vector<int32_t> with_gaps(const std::vector<double>& keys, std::vector<std::size_t> gaps, bool ascending) {
  std::vector<int32_t> o(keys.size());
  std::iota(o.begin(), o.end(), 1);
  for (std::size_t h : gaps) {
    for (std::size_t i = h; i < o.size(); ++i) {
      // The test j >= h also keeps the unsigned j - h from wrapping round below zero.
      for (std::size_t j = i; j >= h; j -= h) {
        const double left = keys[o[j - h] - 1], right = keys[o[j] - 1];
        // Equal keys end the move, so the pass with gap 1 keeps ties in order; a wider gap can
        // still carry a key past an equal one lying between.
        if (ascending ? !(left > right) : !(left < right)) break;
        std::swap(o[j - h], o[j]);
      }
    }
  }
  return o;
}

TEST(IndexSort, OrderOfEqualKeysFollowsTheGapSequence) {
  // Each gap is three times the next smaller one plus 1. The sizes sit on both sides of each
  // change: 19 and 20, 40 and 41, 121 and 122.
  struct Case { std::size_t n; std::vector<std::size_t> gaps; };
  const Case cases[] = {
      {19, {1}}, {20, {4, 1}}, {33, {4, 1}}, {40, {4, 1}},
      {41, {13, 4, 1}}, {121, {13, 4, 1}}, {122, {40, 13, 4, 1}},
  };
  // The standard fixes the output of mt19937 for a given seed, so a failure can be repeated with
  // the same keys.
  std::mt19937 rng(12345);
  for (const auto& c : cases) {
    std::vector<double> keys(c.n);
    for (double& k : keys) k = static_cast<double>(rng() % 4);  // many ties
    for (int type : {1, -1}) {
      const auto got = sorted(type, keys);
      EXPECT_EQ(got, with_gaps(keys, c.gaps, type > 0)) << "n " << c.n << " type " << type;
      // The result is a permutation in key order in any case.
      EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [&](int32_t a, int32_t b) {
        return type > 0 ? keys[a - 1] < keys[b - 1] : keys[a - 1] > keys[b - 1];
      }));
      if (c.n < 20) {
        std::vector<int32_t> stable(c.n);
        std::iota(stable.begin(), stable.end(), 1);
        std::stable_sort(stable.begin(), stable.end(), [&](int32_t a, int32_t b) {
          return type > 0 ? keys[a - 1] < keys[b - 1] : keys[a - 1] > keys[b - 1];
        });
        EXPECT_EQ(got, stable);
      }
    }
  }
}

// ---- INIDAT ----

class IniDat : public ::testing::Test {
 protected:
  // Slot numbers are handed out from a running count; without the clearing they would carry on
  // from an earlier test instead of starting at 1.
  void SetUp() override {
    INIFLAGS = {};
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    INIFLAGS = {};
  }
  // INIDAT answers 1 or 0 in first, so a returned -9 shows that it was left alone.
  static int32_t call(int32_t& slot) {
    int32_t first = -9;
    INIDAT(slot, first);
    return first;
  }
};

TEST_F(IniDat, SlotLifeCycle) {
  // A slot holding 0 asks for a number: the first call writes the next free one into it and
  // answers 1, later calls answer 0.
  int32_t a = 0, b = 0;
  EXPECT_EQ(call(a), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(call(b), 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(call(a), 0);
  EXPECT_EQ(call(b), 0);

  // A slot of -1 makes the slots already handed out answer 1 once more. Their numbers and the
  // count stay, so the new slot c gets 3.
  int32_t clear = -1;
  EXPECT_EQ(call(clear), -9);  // first is not changed by a clear
  EXPECT_EQ(clear, -1);
  EXPECT_EQ(INIFLAGS.count, 2);

  EXPECT_EQ(call(a), 1);
  EXPECT_EQ(call(a), 0);
  EXPECT_EQ(call(b), 1);
  int32_t c = 0;
  EXPECT_EQ(call(c), 1);
  EXPECT_EQ(c, 3);
}

TEST_F(IniDat, The501stSlotStopsTheRun) {
  for (int k = 1; k <= kIniMaxSlots; ++k) {
    int32_t s = 0;
    ASSERT_EQ(call(s), 1);
    ASSERT_EQ(s, k);
  }
  int32_t s = 0;
  try {
    call(s);
    FAIL() << "no stop";
  } catch (const platform::RunStopped& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.text, "INIDAT/MAXINI");
  }
  // The refused call changes neither the slot nor the count.
  EXPECT_EQ(s, 0);
  EXPECT_EQ(INIFLAGS.count, kIniMaxSlots);
  // A slot that was never handed out stops too instead of writing past the table.
  int32_t bad = kIniMaxSlots + 1;
  EXPECT_THROW(call(bad), platform::RunStopped);
}

}  // namespace
