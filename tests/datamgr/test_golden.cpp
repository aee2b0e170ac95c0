// Stored layouts pinned word by word: a storage block, an index block and a
// paged block are laid out here by hand from the layouts the data manager
// documents (header words, sizing values, directories, sectors, the padding
// word before REAL sectors, primary and secondary disk-pointer entries, keys
// packed four bytes to a word), written to the files as raw words and read
// back through the library; the storage block is also laid out by the
// library and must come out word for word the same. The writer and the
// reader of these layouts are otherwise the same code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "figroup.h"

namespace {

using namespace datamgr;
using Words = std::vector<int32_t>;

constexpr int32_t U = 2111111111;  // no sizing values, no sector of a kind
constexpr int32_t N = 990000000;   // no block

// Text packed four characters to a word, the first character in the
// lowest-addressed byte, blank-padded to n words.
Words packed(std::string_view s, int n) {
  std::string bytes(4 * static_cast<std::size_t>(n), ' ');
  bytes.replace(0, s.size(), s);
  Words w(static_cast<std::size_t>(n));
  std::memcpy(w.data(), bytes.data(), bytes.size());
  return w;
}

// Doubles as pairs of words, low word first.
Words doubles(std::initializer_list<double> values) {
  Words w;
  for (const double v : values) {
    int32_t pair[2];
    std::memcpy(pair, &v, sizeof v);
    w.insert(w.end(), {pair[0], pair[1]});
  }
  return w;
}

Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 22 header words: identities, lengths, sizing count, sector counts of
// kinds 1 to 7, sizing offset and directory offsets of kinds 1 to 7.
Words header(int32_t type, int32_t total, int32_t hdrlen, int32_t nsizing, Words counts, Words diroffsets) {
  return Words{type, 0, total, total, hdrlen, 0, nsizing} + counts + Words{nsizing > 0 ? 22 : U} + diroffsets;
}

BLOCKPTR pointer(int32_t type, int32_t total, int32_t hdrlen, int32_t key) {
  return {{0, type, 0, total, total, hdrlen, 0, key, 0}};
}

class Golden : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    DMSTARTUP();
    create("DB.nv", 21, {125, 250, 500});
    attach("DB.nv", 21, 1, 20);
  }
  // Writes the words as a new stored block; returns its key.
  static int32_t put(Words w) {
    int32_t key = N;
    const auto n = static_cast<int32_t>(w.size());
    FILEIO(2, w, n, n, key);
    return key;
  }
  static Words stored(int32_t key, int32_t n) {
    Words w(static_cast<std::size_t>(n));
    FILEIO(1, w, n, n, key);
    return w;
  }
};

// Two INTEGER sectors of codes 5 and -1 (the sizing value 7) and one REAL
// sector of 3 values: a 29-word header (22 + 1 sizing value + 2 x 2 + 1 x 2
// directory words), the INTEGER sectors at 29 and 34, a padding word at 41
// so that the REAL sector starts at the even offset 42, 48 words in all.
TEST_F(Golden, AStorageBlockLaidOutByHandReadsBackAndIsWhatTheLibraryLaysOut) {
  const Words block = header(1, 48, 29, 1, {0, 0, 0, 2, 0, 1, 0}, {U, U, U, 23, U, 27, U})  // words 0-21
                      + Words{7}                                                           // 22: sizing value 1
                      + Words{5, -1, 29, 34}                                               // 23: INTEGER directory
                      + Words{3, 42}                                                       // 27: REAL directory
                      + Words{11, 12, 13, 14, 15}                                          // 29: INTEGER 1
                      + Words{21, 22, 23, 24, 25, 26, 27}                                  // 34: INTEGER 2
                      + Words{0}                                                           // 41: padding
                      + doubles({1.5, -2.25, 1e10});                                       // 42: REAL 1
  ASSERT_EQ(block.size(), 48u);
  BLOCKPTR p = pointer(1, 48, 29, put(block));

  int32_t length = 0, handle = U, status = -1;
  SBRDC(length, handle, p, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(sbtotal(), 48);
  EXPECT_EQ(sbhdr(4), 29);
  EXPECT_EQ(sbsizing(1), 7);
  EXPECT_EQ((Words{sbcount(kSbInteger, 1), sbcount(kSbInteger, 2), sbcount(kSbReal, 1)}), (Words{5, 7, 3}))
      << "the code -1 resolved to the sizing value";
  EXPECT_EQ((Words{sboffset(kSbInteger, 1), sboffset(kSbInteger, 2), sboffset(kSbReal, 1)}), (Words{29, 34, 42}));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(iw(int64_t{sbpos(kSbInteger, 1)} + i), 10 + i);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(iw(int64_t{sbpos(kSbInteger, 2)} + i), 20 + i);
  EXPECT_EQ(dw(int64_t{sbpos(kSbReal, 1)} + 1), 1.5);
  EXPECT_EQ(dw(int64_t{sbpos(kSbReal, 1)} + 3), 1e10);

  // Written back through the same pointer: in place, the same words.
  SBWTC(handle, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stored(p(8), 48), block);

  // The library's own layout of the same sizes, filled with the same values.
  const int32_t intcodes[] = {5, -1}, realcodes[] = {3}, sizing[] = {7};
  SbLayout l;
  l.integer = {2, intcodes, {}};
  l.real = {1, realcodes, {}};
  l.nsizing = 1;
  l.sizing = sizing;
  int32_t mine = U;
  length = 0;
  SBMLTC(length, mine, false, status, l);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 5; ++i) iw(int64_t{sbpos(kSbInteger, 1)} + i) = 10 + i;
  for (int i = 1; i <= 7; ++i) iw(int64_t{sbpos(kSbInteger, 2)} + i) = 20 + i;
  const double reals[] = {1.5, -2.25, 1e10};
  for (int i = 1; i <= 3; ++i) set_dw(int64_t{sbpos(kSbReal, 1)} + i, reals[i - 1]);
  EXPECT_EQ(Words(&iw(int64_t{mine} + 1), &iw(int64_t{mine} + 1) + 48), block);
}

// An index of 12-character keys, 2 data words an entry, 4 entries a page,
// pointer width code 6: a header block (type 11) naming one page, and the
// page with entries FEED (naming a stored block), GAS (an empty pointer), a
// deleted entry 3 and a never-used slot 4.
TEST_F(Golden, AnIndexBlockLaidOutByHandIsReadByNameByNumberAndCounted) {
  // The page: DISK POINTER sector 1 (one primary entry of 9 words, which
  // names sector 2 and holds the words 2 and 3 shared by its pointers),
  // DISK POINTER sector 2 (4 entries of 6 words: each pointer's words 4 to
  // 9), INTEGER sector 1 (3 key words per slot), INTEGER sector 2 (2 data
  // words per slot). Header 22 + 2 x 3 + 2 x 2 = 32 words; 85 in all.
  const Words emptyown{0, 0, 0, 0, N, 0};
  const Words page = header(11, 85, 32, 0, {2, 0, 0, 2, 0, 0, 0}, {22, U, U, 28, U, U, U})  // words 0-21
                     + Words{1, 4, 32, 41, 9, 6}                                          // 22: DISK POINTER directory
                     + Words{12, 8, 65, 77}                                               // 28: INTEGER directory
                     + Words{2, 4, 0, 0, 0, 0, 0, 0, 0}                                   // 32: primary entry
                     + Words{30, 30, 24, 5, 21000099, 0}                                  // 41: entry 1, words 4-9
                     + emptyown + emptyown + emptyown                                     // entries 2 to 4
                     + packed("FEED", 3) + packed("GAS", 3)                               // 65: keys
                     + Words{-1, 0, 0} + Words{-1, 0, 0}                                  // deleted, never used
                     + Words{2, 10, 2, 20, 0, 0, 0, 0};                                   // 77: data words
  ASSERT_EQ(page.size(), 85u);
  const int32_t pagekey = put(page);

  // The header block: DISK POINTER sector 1 (the primary entry of the page
  // pointers: words 2 to 6 shared by every page), DISK POINTER sector 2 of
  // sizing value 1 = 2 page slots of 3 words (each page's words 7 to 9),
  // INTEGER sector 1 the 9 header words. Header 22 + 1 + 2 x 3 + 1 x 2 = 31.
  const Words hdr = header(11, 55, 31, 1, {2, 0, 0, 1, 0, 0, 0}, {23, U, U, 29, U, U, U})  // words 0-21
                    + Words{2}                                                            // 22: page slots
                    + Words{1, -1, 31, 40, 9, 3}                                          // 23: DISK POINTER directory
                    + Words{9, 46}                                                        // 29: INTEGER directory
                    + Words{2, 11, 0, 85, 85, 32, 0, 0, 0}                                // 31: primary entry
                    + Words{0, pagekey, 0, 0, N, 0}                                       // 40: page 1, page 2 empty
                    + Words{11, 6, 3, 1, 12, 2, 4, 2, 3};                                 // 46: header words
  ASSERT_EQ(hdr.size(), 55u);
  const BLOCKPTR p = pointer(11, 55, 31, put(hdr));

  int32_t ctl = U, status = -1;
  FBIBEG(6, 12, 2, 4, 2, ctl, p, status);
  ASSERT_EQ(status, 1);
  int32_t highest = 0, live = 0;
  FBICNT(ctl, highest, live);
  EXPECT_EQ(highest, 3);
  EXPECT_EQ(live, 2);

  int32_t entry = 0;
  BLOCKPTR q;
  Words data(2, -9);
  FBINAM(kFbiGet, ctl, "FEED", kFbiMustExist, entry, q, data, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(data, (Words{2, 10}));
  EXPECT_EQ(Words(q.w, q.w + 9), (Words{0, 4, 0, 30, 30, 24, 5, 21000099, 0}));
  FBINAM(kFbiGet, ctl, "GAS         ", kFbiMustExist, entry, q, data, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(data, (Words{2, 20}));
  EXPECT_EQ(q(8), N);

  std::string key(12, '*');
  FBINUM(kFbiGet, ctl, 2, key, q, data, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, "GAS         ");
  for (const int32_t n : {3, 4}) {
    FBINUM(kFbiGet, ctl, n, key, q, data, status);
    EXPECT_EQ(status, 1) << "entry " << n << " is free or beyond the highest";
  }
  FBINAM(kFbiGet, ctl, "LIQ", kFbiMustExist, entry, q, data, status);
  EXPECT_EQ(status, 1);
  FBICLR(ctl);
}

// A paged character block of 10-character entries, 3 a page, 5 entries
// written over two pages: a header block (type 10) like an index's, and
// pages that each hold one INTEGER sector of 3 x 3 words (24-word header).
TEST_F(Golden, APagedBlockLaidOutByHandReadsEveryEntry) {
  const auto pageof = [](const Words& texts) {
    return header(1, 33, 24, 0, {0, 0, 0, 1, 0, 0, 0}, {U, U, U, 22, U, U, U}) + Words{9, 24} + texts;
  };
  const Words page1 = pageof(packed("ONE", 3) + packed("TWO", 3) + packed("THREE", 3));
  const Words page2 = pageof(packed("FOUR", 3) + packed("FIVE IS 10", 3) + Words{0, 0, 0});
  ASSERT_EQ(page1.size(), 33u);
  const int32_t key1 = put(page1), key2 = put(page2);

  const Words hdr = header(10, 55, 31, 1, {2, 0, 0, 1, 0, 0, 0}, {23, U, U, 29, U, U, U})  // words 0-21
                    + Words{2}                                                            // 22: page slots
                    + Words{1, -1, 31, 40, 9, 3}                                          // 23: DISK POINTER directory
                    + Words{9, 46}                                                        // 29: INTEGER directory
                    + Words{2, 1, 0, 33, 33, 24, 0, 0, 0}                                 // 31: primary entry
                    + Words{0, key1, 0, 0, key2, 0}                                       // 40: pages 1 and 2
                    + Words{8, 0, 5, 2, 0, 10, 3, 2, 3};                                  // 46: header words
  const BLOCKPTR p = pointer(10, 55, 31, put(hdr));

  int32_t ctl = U, status = -1;
  FBPBEG(kFbpTexts, 10, 3, 2, ctl, p, status);
  ASSERT_EQ(status, 1);
  const char* const want[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE IS 10", ""};
  for (int n = 1; n <= 6; ++n) {
    std::string text(10, '*');
    FBPCHR(1, ctl, n, 10, text);
    EXPECT_EQ(text, (want[n - 1] + std::string(10, ' ')).substr(0, 10)) << "entry " << n;
  }
  FBPCLR(ctl);
}

}  // namespace
