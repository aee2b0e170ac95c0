// Getting and putting block pointers in DISK POINTER sectors of widths 9, 6 and 3.
#include "datamgr/sbpointer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/sblayout.h"
#include "datamgr/workarray.h"
#include "sbstore.h"

namespace {

using namespace datamgr;
using sbtest::core_words;
using sbtest::stops;

// DISK POINTER sectors: 1 of 3 entries of width 9, 2 of 4 entries of width
// 6, 3 of 2 entries of width 3. Header 22 + 3 x 3 = 31 words; sector 1 at
// 31 (27 words), sector 2 at 58 (24), sector 3 at 82 (6); total 88. Entry
// e of sector 1 begins at block word 31 + 9 (e - 1).
const int32_t kCodes[] = {3, 4, 2}, kWidths[] = {9, 6, 3};
// These are offsets counted from 0, so sector 1 covers words 31 to 57 and the last word of the
// block is 87.
constexpr int kPrimary = 31, kSecondary6 = 58, kSecondary3 = 82, kTotal = 88;

const BLOCKPTR A = {{0, 5, 6, 120, 120, 40, 7, 211000101, 9}};
const BLOCKPTR B = {{0, 5, 6, 130, 130, 41, 8, 211000301, 10}};  // words 2 and 3 as A's

// Both ends count from 1 and are included, as pointer words are numbered: 4 to 9 gives the six
// words p.w[3] to p.w[8].
std::vector<int32_t> ptr_words(const BLOCKPTR& p, int from, int to) { return {p.w + from - 1, p.w + to}; }
// Here from counts from 0, so the block offsets above can be passed as they are, unlike the word
// numbers of ptr_words.
std::vector<int32_t> slice(const std::vector<int32_t>& v, int from, int n) {
  return {v.begin() + from, v.begin() + from + n};
}

class SbPointer : public sbtest::SbTest {
 protected:
  void SetUp() override {
    SbTest::SetUp();
    SbLayout l;
    l.diskptr = {3, kCodes, kWidths};
    h = sbtest::lay_out(l);
    // The offsets above are worked out by hand; a layout of another length fails here, before any
    // test body indexes with them.
    ASSERT_EQ(sbtotal(), kTotal);
    // Word 1 of an entry is its link. Entry 1 keeps link 0 and so holds a whole pointer itself,
    // while entries 2 and 3 hand part of theirs to a secondary sector.
    block(kPrimary + 9) = 2;      // entry 2: secondary sector 2 (width 6)
    block(kPrimary + 18) = 3;     // entry 3: secondary sector 3 (width 3)
  }
  // The handle is widened first so that the sum is made in 64 bits. Word 0 of the block is at
  // handle + 1, and the reference lets tests change the block in place.
  int32_t& block(int w) { return iw(int64_t{h} + 1 + w); }
  BLOCKPTR get(int s, int e, int f) {
    BLOCKPTR p;
    SBGETC(h, s, e, f, p);
    return p;
  }
  int32_t h = 0;
};

// All nine words count, word 1 included, so a get that handed back an entry's link there would
// fail against A or B, whose word 1 is 0.
bool same(const BLOCKPTR& a, const BLOCKPTR& b) { return ptr_words(a, 1, 9) == ptr_words(b, 1, 9); }

TEST_F(SbPointer, WholePointersInWidth9Entries) {
  BLOCKPTR p = A;
  p(1) = 4;  // a caller's word 1 never reaches the entry
  SBPUTC(h, 1, 1, 0, p);
  const auto words = core_words(h, kTotal);
  EXPECT_EQ(slice(words, kPrimary, 9), (std::vector<int32_t>{0, 5, 6, 120, 120, 40, 7, 211000101, 9}));
  EXPECT_TRUE(same(get(1, 1, 0), A));

  // The array forms work on this copy of the block, so the copy needs no handle and the block in
  // core still holds A afterwards.
  std::vector<int32_t> array = words;
  BLOCKPTR q;
  SBGETA(array, 1, 1, 0, q);
  EXPECT_TRUE(same(q, A));
  SBPUTA(array, 1, 1, 0, B);
  SBGETA(array, 1, 1, 0, q);
  EXPECT_TRUE(same(q, B));
}

TEST_F(SbPointer, Width6SecondaryKeepsWords4To9PerPointer) {
  SBPUTC(h, 1, 2, 1, A);
  // This second put is accepted because B has the same words 2 and 3 as A, which the first put
  // stored in the shared primary entry.
  SBPUTC(h, 1, 2, 2, B);
  auto words = core_words(h, kTotal);
  // Only the link and words 2 and 3 sit in the primary entry; its words 4 to 9 stay 0 because each
  // pointer's own six words are in sector 2.
  EXPECT_EQ(slice(words, kPrimary + 9, 9), (std::vector<int32_t>{2, 5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slice(words, kSecondary6, 6), ptr_words(A, 4, 9));
  EXPECT_EQ(slice(words, kSecondary6 + 6, 6), ptr_words(B, 4, 9));
  EXPECT_TRUE(same(get(1, 2, 1), A));
  EXPECT_TRUE(same(get(1, 2, 2), B));

  // An empty pointer clears only its own words.
  SBPUTC(h, 1, 2, 1, sbtest::empty_pointer());
  // core_words returned a copy, so the block must be read again to see the put.
  words = core_words(h, kTotal);
  EXPECT_EQ(slice(words, kSecondary6, 6), (std::vector<int32_t>{0, 0, 0, 0, kNoBlock, 0}));
  // Words 5 and 6 must outlive the clearing of pointer 1, since pointer 2 is still put together
  // from them.
  EXPECT_EQ(slice(words, kPrimary + 9, 3), (std::vector<int32_t>{2, 5, 6}));
  EXPECT_TRUE(same(get(1, 2, 2), B));

  // Shared words that differ from the filled primary entry.
  BLOCKPTR c = B;
  c(2) = 99;
  c(3) = 98;
  // Pointer 3 has not been written yet, so the stop can come only from the shared words. Both
  // differing words are reported, not just the first.
  const auto r = stops([&] { SBPUTC(h, 1, 2, 3, c); });
  EXPECT_EQ(r.message, "DISK POINTER CONTENTS CONFLICT WITH CURRENT VALUES");
  EXPECT_EQ(r.routine, "SBPUT");
  EXPECT_EQ(r.usercall, "SBPUTC");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD 2", "OLD VAL 5", "NEW VAL 99", "WORD 3", "OLD VAL 6",
                                                 "NEW VAL 98"}));
}

TEST_F(SbPointer, Width3SecondaryKeepsWords7To9PerPointer) {
  // With width 3 the primary entry shares words 2 to 6. Pointer 2 keeps its words 7 to 9 at 82 + 3
  // = 85, the second entry of sector 3.
  SBPUTC(h, 1, 3, 2, A);
  const auto words = core_words(h, kTotal);
  EXPECT_EQ(slice(words, kPrimary + 18, 9), (std::vector<int32_t>{3, 5, 6, 120, 120, 40, 0, 0, 0}));
  EXPECT_EQ(slice(words, kSecondary3 + 3, 3), ptr_words(A, 7, 9));
  EXPECT_TRUE(same(get(1, 3, 2), A));
  const BLOCKPTR first = get(1, 3, 1);  // shares words 2 to 6, own words still 0
  EXPECT_EQ(ptr_words(first, 1, 9), (std::vector<int32_t>{0, 5, 6, 120, 120, 40, 0, 0, 0}));
}

TEST_F(SbPointer, NumbersAndWidthsOutOfRangeEndTheRun) {
  const std::string sector = "DISK POINTER SECTOR NUMBER INVALID OR OUT OF RANGE";
  const std::string entry = "DISK POINTER ENTRY NUMBERS INVALID OR OUT OF RANGE";
  const std::string widths = "DISK POINTER SECTOR LENGTHS INVALID";
  struct Case {
    int s, e, f, link;  // link: word 1 of entry 1 of sector 1
    std::string message;
    std::vector<std::string> entries;
  };
  // With link 0 the pointer number may be 0, but a linked entry needs one from 1 to the
  // secondary's count, hence REQUIRE 0 for entry 3. The last three cases cover a link to sector 4
  // of 3, a primary sector of width 6 instead of 9, and a link to sector 1, whose width 9 cannot
  // serve as a secondary.
  const Case cases[] = {
      {0, 1, 0, 0, sector, {"REQUEST 0", "AVAIL 3"}},
      {4, 1, 0, 0, sector, {"REQUEST 4", "AVAIL 3"}},
      {1, 4, 0, 0, entry, {"PRI SCT 1", "REQUEST 4", "AVAIL 3"}},
      {1, 0, 0, 0, entry, {"PRI SCT 1", "REQUEST 0", "AVAIL 3"}},
      {1, 2, 5, 0, entry, {"PRI SCT 1", "REQUEST 2", "AVAIL 3", "SEC SCT 2", "REQUIRE 5", "AVAIL 4"}},
      {1, 3, 0, 0, entry, {"PRI SCT 1", "REQUEST 3", "AVAIL 3", "SEC SCT 3", "REQUIRE 0", "AVAIL 2"}},
      {1, 1, 1, 4, sector, {"REQUEST 4", "AVAIL 3"}},
      {2, 1, 0, 0, widths, {"PRI LEN 6", "SEC LEN 0"}},
      {1, 1, 1, 1, widths, {"PRI LEN 9", "SEC LEN 9"}},
  };
  for (const auto& c : cases) {
    // The block outlives each stop, so the link is set anew for every case; otherwise the 4 of one
    // case would spoil the next.
    block(kPrimary) = c.link;
    const auto r = stops([&] { get(c.s, c.e, c.f); });
    EXPECT_EQ(r.message, c.message) << c.s << " " << c.e << " " << c.f;
    EXPECT_EQ(r.routine, "SBGP");
    EXPECT_EQ(r.usercall, "SBGETC");
    EXPECT_EQ(r.entries, c.entries) << c.s << " " << c.e << " " << c.f;
  }
}

TEST_F(SbPointer, EntryCountFromASizingValue) {
  // A negative code takes the entry count from the sizing values: -2 picks the second, 2, and not
  // the 7 before it. Entry 2 is therefore the last, and entry 3 is refused with AVAIL 2.
  const int32_t code[] = {-2}, width[] = {9}, sizing[] = {7, 2};
  SbLayout l;
  l.diskptr = {1, code, width};
  l.nsizing = 2;
  l.sizing = sizing;
  const int32_t h2 = sbtest::lay_out(l);
  SBPUTC(h2, 1, 2, 0, A);
  BLOCKPTR p;
  SBGETC(h2, 1, 2, 0, p);
  EXPECT_TRUE(same(p, A));
  const auto r = stops([&] { SBGETC(h2, 1, 3, 0, p); });
  EXPECT_EQ(r.entries, (std::vector<std::string>{"PRI SCT 1", "REQUEST 3", "AVAIL 2"}));
}

TEST_F(SbPointer, EntryBeyondTheBlockEndsTheRun) {
  std::vector<int32_t> array = core_words(h, kTotal);
  // Entry 1 would take words 80 to 88, and 88 is the first word outside a block of 88, which is
  // the word the report names. Changing a copy leaves the block in core intact.
  array[22 + 3] = 80;  // sector 1 now claims to start at word 80: its entries run past word 87
  BLOCKPTR p;
  const auto r = stops([&] { SBGETA(array, 1, 1, 0, p); });
  EXPECT_EQ(r.message, "STORAGE BLOCK LAYOUT INVALID");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD 88", "TOT LEN 88"}));
}

}  // namespace
