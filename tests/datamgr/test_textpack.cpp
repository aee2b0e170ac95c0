#include "datamgr/textpack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datamgr;
using namespace std::string_literals;

std::string unpack(const std::vector<int32_t>& words, std::size_t width, bool* lost = nullptr) {
  std::string text(width, '#');
  const bool l = UNPACKCH(words, text);
  if (lost != nullptr) *lost = l;
  return text;
}

TEST(TextPack, CodedWords) {
  struct Case { std::string text; int32_t word; std::string back; };
  const Case cases[] = {
      {"abc", 27282900, "abc "},
      {"AZaz", 1262752, "AZaz"},       // 1, 26, 27, 52
      {"09+%", 53626385, "09+%"},      // 53, 62, 63, 85
      {"a\tb", 27002800, "a b "},      // tab is not in the alphabet: blank
      {"a~b", 27002800, "a b "},       // nor is the tilde
      {"\xE9z", 520000, " z  "},      // a byte from 128 is a blank; leading blanks stay
  };
  for (const auto& c : cases) {
    std::vector<int32_t> w(1);
    EXPECT_FALSE(PACKCODE(c.text, w)) << c.text;
    EXPECT_EQ(w[0], c.word) << c.text;
    EXPECT_EQ(unpack(w, 4), c.back) << c.text;
  }
  // Positions 86 to 99 decode as blanks.
  EXPECT_EQ(unpack({86999900 + 1}, 4), "   A");
}

TEST(TextPack, WholeAlphabetRoundTrips) {
  const std::string text(CODEALPHABET.substr(1, 85));
  std::vector<int32_t> w(22);
  EXPECT_FALSE(PACKCODE(text, w));
  EXPECT_EQ(w[0], 1020304);  // "ABCD": 1, 2, 3, 4
  EXPECT_EQ(unpack(w, 88), text + "   ");
}

TEST(TextPack, RawWords) {
  std::vector<int32_t> w(2);
  EXPECT_FALSE(PACKCH("ABCDe", w));
  EXPECT_EQ(w[0], 0x44434241);  // first character in the lowest byte
  EXPECT_EQ(w[1], 0x20202065);
  EXPECT_EQ(unpack(w, 8), "ABCDe   ");

  // A raw text starting with a blank is still far above the coded range.
  EXPECT_FALSE(PACKCH(" xyz", w));
  EXPECT_GE(w[0], 536870912);
  EXPECT_EQ(unpack(w, 8), " xyz    ");
}

TEST(TextPack, LostWhenNonBlanksDoNotFit) {
  struct Case { std::string text; std::size_t words; bool lost; };
  const Case cases[] = {
      {"ABCDE", 1, true},
      {"ABCD    ", 1, false},
      {"ABCD \t ", 1, false},  // control characters are blanks
      {"", 1, false},
      {"A", 0, true},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> w(c.words);
    EXPECT_EQ(PACKCH(c.text, w), c.lost) << '"' << c.text << '"';
    EXPECT_EQ(PACKCODE(c.text, w), c.lost) << '"' << c.text << '"';
  }
  std::vector<int32_t> w(2);
  PACKCH("ABCDEFG", w);
  bool lost = false;
  EXPECT_EQ(unpack(w, 4, &lost), "ABCD");
  EXPECT_TRUE(lost);
  EXPECT_EQ(unpack(w, 7, &lost), "ABCDEFG");
  EXPECT_FALSE(lost);
  EXPECT_EQ(unpack({}, 3, &lost), "   ");
  EXPECT_FALSE(lost);
}

TEST(TextPack, TextCopy) {
  struct Case { std::string src; std::size_t width; char fill; std::string out; bool lost; };
  const Case cases[] = {
      {"AB\0CD"s, 6, ' ', "AB    ", false},   // NUL ends the text
      {"AB  "s, 6, '*', "AB****", false},     // fill after the last non-blank
      {"A\x01\x7f\xff"s, 4, ' ', "A \x7f ", false},  // 127 is kept
      {"AB  C"s, 3, ' ', "AB ", true},
      {"AB   "s, 3, ' ', "AB ", false},
  };
  for (const auto& c : cases) {
    std::string dst(c.width, '#');
    EXPECT_EQ(TEXTCOPY(c.src, dst, c.fill), c.lost);
    EXPECT_EQ(dst, c.out);
  }
  std::vector<int32_t> w(2);
  PACKCODE("AB\0CD"s, w);
  EXPECT_EQ(w[0], 1020000);
  EXPECT_EQ(w[1], 0);
}

// A coded text whose later word lies outside the coded range (which code
// packing never writes): that word is read as raw bytes.
TEST(TextPack, CodedTextWithAWordOutsideTheCodedRange) {
  std::vector<int32_t> w(3);
  PACKCODE("ab", std::span<int32_t>(w).first(1));
  PACKCH("XY", std::span<int32_t>(w).subspan(1, 1));
  w[2] = -1;  // four bytes of 255: blanks
  EXPECT_EQ(unpack(w, 12), "ab  XY      ");
  w[2] = 0x0A5A0141;  // 'A', control, 'Z', control
  EXPECT_EQ(unpack(w, 12), "ab  XY  A Z ");
}

}  // namespace
