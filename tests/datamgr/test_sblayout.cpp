// Storage-block layout: the words of laid-out blocks against layouts worked
// out by hand from the layout rules, the size checks and their reports.
#include "datamgr/sblayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../sblock/sbtest.h"
#include "datamgr/coremem.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"

namespace {

using namespace datamgr;
using sbtest::stops;

// Marks a value that is not there: in a header the directory of an absent kind, in a handle that
// no area exists yet, so that SBMLTC gets a new one.
constexpr int32_t U = 2111111111;

// The first word of a block is at handle + 1, so this copies words 0 to n - 1 as the offsets count
// them.
std::vector<int32_t> core_words(int32_t h, int32_t n) { return {&iw(h + 1), &iw(h + 1) + n}; }

// What the tables should say of one sector: its kind, its number within the kind, the count after
// sizing values are applied, and its offset from the start of the block.
struct Sector {
  int kind, n, count, offset;
};

// head lists the words that differ from zero by layout; everything from its end up to total is
// expected to be zero.
struct Golden {
  const char* name;
  std::function<void(int32_t& length, int32_t& handle, int32_t& status)> make;
  std::vector<int32_t> head;  // header words, sizing values and directories
  int32_t total;
  std::vector<Sector> sectors;
};

// A code of zero or more is the count itself; -k stands for sizing value k. With the sizing value
// 7 these two sectors get 5 and 7 words.
const int32_t kIntCodes[] = {5, -1};
const int32_t kSizing7[] = {7};
const int32_t kReal3[] = {3};
const int32_t kDp4[] = {4}, kWidth9[] = {9}, kVat0[] = {0}, kWidth5[] = {5};

// The smallest block used here: 22 header words, one sizing value and 2 x 2 directory words put
// the sectors at 27 and 32, and the total is 39.
SbLayout two_integers() {
  SbLayout l;
  l.integer = {2, kIntCodes, {}};
  l.nsizing = 1;
  l.sizing = kSizing7;
  return l;
}

// The REAL directory adds two words, so the INTEGER sectors move to 29 and 34 and end at 40. Word
// 41 is padding, and three REAL values of two words each fill 42 to 47.
SbLayout with_real() {
  SbLayout l = two_integers();
  l.real = {1, kReal3, {}};
  return l;
}

// The same count as a DOUBLE sector gives the same offsets, as a DOUBLE also takes two words.
SbLayout with_double() {
  SbLayout l = two_integers();
  l.dbl = {1, kReal3, {}};
  return l;
}

// The false asks for a stop with a report when the layout is refused; true would only return a
// status.
void mltc(const SbLayout& l, int32_t& length, int32_t& handle, int32_t& status) {
  SBMLTC(length, handle, false, status, l);
}

// Worked out by hand: header 22 words, sizing values at 22, directories in
// kind order (codes, offsets, widths), sectors after them; one padding word
// before the first REAL sector at an odd offset, or the first DOUBLE sector
// of a block without REAL sectors.
const Golden kGolden[] = {
    {"two INTEGER sectors, one sizing value",
     [](auto& len, auto& h, auto& st) { mltc(two_integers(), len, h, st); },
     {1, 0, 39, 39, 27, 0, 1, 0, 0, 0, 2, 0, 0, 0, 22, U, U, U, 23, U, U, U,  // header
      7,                                                                     // sizing value
      5, -1, 27, 32},                                                        // INTEGER directory
     39,
     {{4, 1, 5, 27}, {4, 2, 7, 32}}},
    {"plus a REAL sector after a padding word",
     [](auto& len, auto& h, auto& st) { mltc(with_real(), len, h, st); },
     {1, 0, 48, 48, 29, 0, 1, 0, 0, 0, 2, 0, 1, 0, 22, U, U, U, 23, U, 27, U,
      7,
      5, -1, 29, 34,  // INTEGER: 29..33, 34..40; padding word 41
      3, 42},         // REAL: 42..47
     48,
     {{4, 1, 5, 29}, {4, 2, 7, 34}, {6, 1, 3, 42}}},
    {"a DOUBLE sector without REAL sectors after a padding word",
     [](auto& len, auto& h, auto& st) { mltc(with_double(), len, h, st); },
     {1, 0, 48, 48, 29, 0, 1, 0, 0, 0, 2, 0, 0, 1, 22, U, U, U, 23, U, U, 27,
      7,
      5, -1, 29, 34,  // INTEGER: 29..33, 34..40; padding word 41
      3, 42},         // DOUBLE: 42..47
     48,
     {{4, 1, 5, 29}, {4, 2, 7, 34}, {7, 1, 3, 42}}},
    {"DISK POINTER 4 x 9, VAT of code 0",
     [](auto& len, auto& h, auto& st) {
       SbLayout l;
       l.diskptr = {1, kDp4, kWidth9};
       // Code 0 is a valid code: the count stays 0, but the sector still gets one word, which
       // makes the total 65 and not 64.
       l.vat = {1, kVat0, kWidth5};
       mltc(l, len, h, st);
     },
     {1, 0, 65, 65, 28, 0, 0, 1, 1, 0, 0, 0, 0, 0, U, 22, 25, U, U, U, U, U,
      4, 28, 9,   // DISK POINTER: 28..63
      0, 64, 5},  // VAT: one word
     65,
     {{1, 1, 4, 28}, {2, 1, 0, 64}}},
    {"SBSGLC (2, 0, 0, 10, 0, 3, 0)",
     [](auto& len, auto& h, auto& st) {
       // One count for each kind, in order of the kind numbers. Unlike a code of 0 in SBMLTC, a
       // zero here gives no sector at all. The two disk pointers get the width 9, hence 29 + 18 =
       // 47 for the INTEGER sector.
       const int32_t counts[7] = {2, 0, 0, 10, 0, 3, 0};
       SBSGLC(len, h, false, st, counts);
     },
     {1, 0, 64, 64, 29, 0, 0, 1, 0, 0, 1, 0, 1, 0, U, 22, U, U, 25, U, 27, U,
      2, 29, 9,  // DISK POINTER: 29..46
      10, 47,    // INTEGER: 47..56, padding word 57
      3, 58},    // REAL: 58..63
     64,
     {{1, 1, 2, 29}, {4, 1, 10, 47}, {6, 1, 3, 58}}},
};

class SbLayoutTest : public sbtest::SbTest {};

TEST_F(SbLayoutTest, BlocksMatchTheirHandWorkedLayouts) {
  for (const auto& g : kGolden) {
    SCOPED_TRACE(g.name);
    // The handle U asks for a new area; the call sets length and handle to what it got.
    int32_t length = 0, handle = U, status = -1;
    g.make(length, handle, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(length, g.total);
    // Zero behind the head also covers the padding word and every sector word.
    std::vector<int32_t> want(static_cast<std::size_t>(g.total), 0);
    std::copy(g.head.begin(), g.head.end(), want.begin());
    EXPECT_EQ(core_words(handle, g.total), want);

    // The new block is current, its counts resolved, its positions in core.
    EXPECT_EQ(sbtotal(), g.total);
    // The layout also leaves its tables set to the new block, so a caller can use sbpos at once
    // without SBSETC.
    EXPECT_EQ(SBSECTORS.base, handle);
    EXPECT_EQ(SBSECTORS.store, SbStore::core);
    for (const auto& s : g.sectors) {
      EXPECT_EQ(sbcount(s.kind, s.n), s.count) << s.kind << "/" << s.n;
      EXPECT_EQ(sboffset(s.kind, s.n), s.offset) << s.kind << "/" << s.n;
      // Element 1 of the sector is block word offset (word handle + 1 + offset).
      const int64_t first = int64_t{handle} + 1 + s.offset;
      // For these kinds the position counts for set_dw, not for iw. A value written through it
      // must turn up in the integer words where the sector starts. Copying the bytes avoids
      // reading an integer as a double through a pointer.
      if (s.kind >= kSbReal) {
        set_dw(sbpos(s.kind, s.n) + 1, 2.5);
        double v;
        std::memcpy(&v, &iw(first), sizeof v);
        EXPECT_EQ(v, 2.5) << s.kind << "/" << s.n;
      } else {
        EXPECT_EQ(&iw(sbpos(s.kind, s.n) + 1), &iw(first)) << s.kind << "/" << s.n;
      }
    }
  }
}

TEST_F(SbLayoutTest, ExistingAreaIsZeroedWholeOrRefusedWhenShort) {
  // With a handle and a length given, SBMLTC uses that area. The length stays 60, while the third
  // header word tells the 39 words the block needs.
  int32_t handle = ICMGTI(60, 2), length = 60, status = -1;
  SBMLTC(length, handle, false, status, two_integers());
  ASSERT_EQ(status, 0);
  EXPECT_EQ(length, 60);
  const auto words = core_words(handle, 60);
  EXPECT_EQ(words[2], 39);
  // The sectors start at 27; from there the words must be zero up to the end of the area, also the
  // 21 the block does not use.
  EXPECT_TRUE(std::all_of(words.begin() + 27, words.end(), [](int32_t w) { return w == 0; }));

  int32_t small = ICMGTI(30, 2), small_length = 30;
  SBMLTC(small_length, small, true, status, two_integers());
  EXPECT_EQ(status, 3);
  // The area still holds the missing value it was filled with, so the size check comes before the
  // first write.
  EXPECT_EQ(iw(int64_t{small} + 1), kCmMissingInt);  // nothing laid out

  const auto r = stops([&] { SBMLTC(small_length, small, false, status, two_integers()); });
  EXPECT_EQ(r.message, "NOT ENOUGH SPACE AVAILABLE IN EXISTING CORE AREA");
  EXPECT_EQ(r.routine, "SBMLTC");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"REQUIRE 39", "AVAIL 30"}));
}

TEST_F(SbLayoutTest, BlockTooLongForAnyCoreIsRefused) {
  // Together the sectors need 4000000000 words, more than a 32-bit integer can hold (2147483647).
  // The sum must not wrap to a small or negative length that would pass the check.
  const int32_t huge[] = {2000000000, 2000000000};
  SbLayout l;
  l.integer = {2, huge, {}};
  int32_t length = 0, handle = U, status = -1;
  SBMLTC(length, handle, true, status, l);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(handle, U);
  // Refused even though this call needs no core: the length itself has no valid value.
  SBMLTF(true, status, l);
  EXPECT_EQ(status, 3);

  const int32_t counts[7] = {0, 0, 0, 0, 0, 0, 2000000000};
  const auto r = stops([&] { SBSGLC(length, handle, false, status, counts); });
  EXPECT_EQ(r.message, "NOT ENOUGH SPACE AVAILABLE TO GET NEW CORE AREA");
  EXPECT_EQ(r.routine, "SBSGLC");
  // Two words for each of the 2000000000 values exceed the integer range, so the report shows
  // MISSING in place of a length.
  EXPECT_EQ(r.entries, std::vector<std::string>{"REQUIRE MISSING"});
}

TEST_F(SbLayoutTest, LayoutInTheTablesOnly) {
  int32_t status = -1;
  // Computes the layout without a block. Counts and offsets are known afterwards, but positions
  // and directory positions stay U because no storage belongs to them.
  SBMLTF(false, status, with_real());
  ASSERT_EQ(status, 0);
  EXPECT_EQ(sbtotal(), 48);
  EXPECT_EQ(sbhdr(4), 29);
  EXPECT_EQ(sbcount(4, 2), 7);
  EXPECT_EQ(sboffset(6, 1), 42);
  EXPECT_EQ(SBSECTORS.store, SbStore::none);
  EXPECT_EQ(sbpos(4, 1), U);
  EXPECT_EQ(SBHEADER.dirpos[kSbInteger - 1], U);
}

TEST_F(SbLayoutTest, SetCurrentReproducesTheTablesOfTheLayout) {
  int32_t length = 0, handle = U, status = -1;
  SBMLTC(length, handle, false, status, with_real());
  const SbHeader header = SBHEADER;
  const SbSectors sectors = SBSECTORS;
  // Clears the tables, which the next two checks confirm, so the match at the end can come only
  // from SBSETC reading the block's own words.
  SBINIT();
  EXPECT_EQ(sbnsect(kSbInteger), 0);
  EXPECT_EQ(sboffset(kSbInteger, 1), U);
  SBSETC(handle);
  EXPECT_EQ(std::memcmp(&header, &SBHEADER, sizeof header), 0);
  EXPECT_EQ(std::memcmp(&sectors, &SBSECTORS, sizeof sectors), 0);
}

TEST_F(SbLayoutTest, IdentityWordsAreSetOnlyWhenAboveZero) {
  int32_t length = 0, handle = U, status = -1;
  SBMLTC(length, handle, false, status, two_integers());
  // The word is zero after the layout, so it gets a value that a wrongly stored 0 would destroy.
  iw(int64_t{handle} + 2) = 77;  // identity 2
  // The three values go to block words 1, 2 and 6. Zero, like the -1 in the second call, means
  // leave the word as it is.
  SBIDC(handle, 11, 0, 5);
  EXPECT_EQ(iw(int64_t{handle} + 1), 11);
  EXPECT_EQ(iw(int64_t{handle} + 2), 77);
  EXPECT_EQ(iw(int64_t{handle} + 6), 5);
  SBIDC(handle, -1, 0, 0);
  EXPECT_EQ(iw(int64_t{handle} + 1), 11);
}

// Each case changes the valid two-INTEGER layout. Status 1 means too many sectors or sizing
// values, status 2 a value that is out of range.
struct BadCase {
  const char* name;
  std::function<void(SbLayout&)> spoil;
  int32_t status;
  std::string message;
  std::vector<std::string> entries;
};

// One more than the maximum of 250, used for codes, widths and sizing values alike.
const std::vector<int32_t> k251(251, 1);
const int32_t kSizingBad[] = {3, -4};
// Code -2 asks for sizing value 2, but the layout has only one; this is the MAXIMUM 1 in the
// report.
const int32_t kDoubleBad[] = {1, -2};
// Serves as a sector code, where -2 asks for a second sizing value, and as an entry width, where a
// negative number has no meaning and no maximum is reported.
const int32_t kDpBad[] = {-2};

const BadCase kBad[] = {
    {"251 INTEGER sectors", [](SbLayout& l) { l.integer = {251, k251, {}}; }, 1,
     "MAXIMUM INTEGER SECTORS EXCEEDED", {"REQUEST 251", "MAXIMUM 250"}},
    {"VAT before the sizing values", [](SbLayout& l) {
       // Two limits are broken at once. Only the VAT sectors are reported, which pins the order of
       // the checks.
       l.vat = {251, k251, k251};
       l.nsizing = 251;
       l.sizing = k251;
     }, 1, "MAXIMUM VAT SECTORS EXCEEDED", {"REQUEST 251", "MAXIMUM 250"}},
    {"SINGLE before REAL", [](SbLayout& l) {
       // Again two faults, and the one for SINGLE must be found first.
       l.real = {251, k251, {}};
       l.single = {300, k251, {}};
     }, 1, "MAXIMUM SINGLE SECTORS EXCEEDED", {"REQUEST 300", "MAXIMUM 250"}},
    {"251 sizing values", [](SbLayout& l) {
       l.nsizing = 251;
       l.sizing = k251;
     }, 1, "MAXIMUM SIZING VALUES EXCEEDED", {"REQUEST 251", "MAXIMUM 250"}},
    {"negative sizing value", [](SbLayout& l) {
       l.nsizing = 2;
       l.sizing = kSizingBad;
     }, 2, "BAD SIZING VALUE", {"NUM ER 2", "VALUE -4"}},
    {"code -2 with one sizing value", [](SbLayout& l) { l.dbl = {2, kDoubleBad, {}}; }, 2,
     "BAD DOUBLE SECTOR LENGTH", {"SECTOR 2", "VALUE -2", "MAXIMUM 1"}},
    {"DISK POINTER code -2", [](SbLayout& l) { l.diskptr = {1, kDpBad, kWidth9}; }, 2,
     "BAD DISK POINTER SECTOR LENGTH", {"SECTOR 1", "VALUE -2", "MAXIMUM 1"}},
    {"negative entry width", [](SbLayout& l) { l.vat = {1, kDp4, kDpBad}; }, 2,
     "BAD VAT SECTOR LENGTH", {"SECTOR 1", "VALUE -2"}},
};

TEST_F(SbLayoutTest, SizeChecksReportOrReturnTheirStatus) {
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    SbLayout l = two_integers();
    c.spoil(l);

    // Quiet: the status, and neither core nor the tables touched.
    int32_t length = 0, handle = U, status = -1;
    // Lays out a valid block first, so the tables hold known contents that a refused layout could
    // damage.
    SBSGLC(length, handle, false, status, std::array<int32_t, 7>{0, 0, 0, 3, 0, 0, 0});
    const SbHeader header = SBHEADER;
    const SbSectors sectors = SBSECTORS;
    // Back to U, so that a handle set by the refused call would show.
    handle = U;
    SBMLTC(length, handle, true, status, l);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(handle, U);
    SBMLTF(true, status, l);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::memcmp(&header, &SBHEADER, sizeof header), 0);
    EXPECT_EQ(std::memcmp(&sectors, &SBSECTORS, sizeof sectors), 0);

    // The same request with reports on. The check runs in SBCHKA, which is named as the routine,
    // with SBMLTC as the user's call.
    const auto r = stops([&] { SBMLTC(length, handle, false, status, l); });
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, "SBCHKA");
    EXPECT_EQ(r.usercall, "SBMLTC");
    EXPECT_EQ(r.entries, c.entries);
  }
}

}  // namespace
