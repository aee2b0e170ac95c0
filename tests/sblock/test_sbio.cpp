// Reading and writing storage blocks through block pointers, and making
// blocks current.
#include "datamgr/sbio.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "sbstore.h"

namespace {

using namespace datamgr;
using sbtest::core_words;
using sbtest::disk_words;
using sbtest::extent;
using sbtest::freed;
using sbtest::empty_pointer;
using sbtest::lay_out;
using sbtest::stops;
using sbtest::store;

constexpr int32_t U = kSbUnset;

// A block with sectors of every kind; DOUBLE sector 1 and INTEGER sector 2
// take their sizes from sizing values.
const int32_t kDp[] = {2}, kDpWidth[] = {9}, kVat[] = {2}, kVatWidth[] = {4}, kSys[] = {3}, kInt[] = {5, -1},
              kSingle[] = {2}, kReal[] = {3}, kDouble[] = {-2}, kSizing[] = {4, 2};

SbLayout every_kind() {
  SbLayout l;
  l.diskptr = {1, kDp, kDpWidth};
  l.vat = {1, kVat, kVatWidth};
  l.system = {1, kSys, {}};
  l.integer = {2, kInt, {}};
  l.single = {1, kSingle, {}};
  l.real = {1, kReal, {}};
  l.dbl = {1, kDouble, {}};
  l.nsizing = 2;
  l.sizing = kSizing;
  return l;
}

// The elements of every_kind's sectors: words for kinds 1 to 5 (entries x
// width for 1 and 2), eight-byte values for 6 and 7.
struct Sector {
  int kind, n, elements;
};
const Sector kSectors[] = {{1, 1, 18}, {2, 1, 8}, {3, 1, 3}, {4, 1, 5},
                           {4, 2, 4},  {5, 1, 2}, {6, 1, 3}, {7, 1, 2}};

int32_t int_value(int kind, int n, int i) { return kind * 1000 + n * 100 + i; }
double real_value(int kind, int i) { return kind + 0.25 * i; }

// Fills the sectors of the current block (held in core) with their test values.
void fill_current() {
  for (const auto& s : kSectors) {
    for (int i = 1; i <= s.elements; ++i) {
      const int32_t p = sbpos(s.kind, s.n);
      if (s.kind == kSbSingle) set_sw(p + i, 0.5f * i);
      else if (s.kind >= kSbReal) set_dw(p + i, real_value(s.kind, i));
      else iw(p + i) = int_value(s.kind, s.n, i);
    }
  }
}

// Reads element i of a sector of the current block through its position,
// from core or from the array the block was read into.
struct Values {
  std::span<const int32_t> array;  // empty for a block in core
  int32_t word(int kind, int n, int i) const {
    const int64_t at = int64_t{sbpos(kind, n)} + i;
    return array.empty() ? iw(at) : array[static_cast<std::size_t>(at - 1)];
  }
  double real(int kind, int i) const {
    const int64_t h = int64_t{sbpos(kind, 1)} + i;
    double v;
    std::memcpy(&v, array.empty() ? &iw(2 * h - 1) : &array[static_cast<std::size_t>(2 * h - 2)], sizeof v);
    return v;
  }
};

void expect_values(const Values& v) {
  for (const auto& s : kSectors) {
    EXPECT_EQ(sbcount(s.kind, s.n) * (s.kind <= kSbVat ? sbwidth(s.kind, s.n) : 1), s.elements) << s.kind;
    for (int i = 1; i <= s.elements; ++i) {
      if (s.kind == kSbSingle) {
        float f;
        const int32_t w = v.word(s.kind, s.n, i);
        std::memcpy(&f, &w, sizeof f);
        EXPECT_EQ(f, 0.5f * i);
      } else if (s.kind >= kSbReal) {
        EXPECT_EQ(v.real(s.kind, i), real_value(s.kind, i)) << s.kind << " " << i;
      } else {
        EXPECT_EQ(v.word(s.kind, s.n, i), int_value(s.kind, s.n, i)) << s.kind << "/" << s.n << " " << i;
      }
    }
  }
}

class SbIo : public sbtest::SbDiskTest {};

TEST_F(SbIo, BlockOfEveryKindRoundTripsWordForWord) {
  const int32_t h = lay_out(every_kind());
  fill_current();
  const int32_t total = sbtotal();
  const auto written = core_words(h, total);

  BLOCKPTR p = store(h);
  EXPECT_EQ(p(1), 0);
  for (int j = 2; j <= 7; ++j) EXPECT_EQ(p(j), written[static_cast<std::size_t>(j - 2)]) << j;
  EXPECT_EQ(p(9), 0);
  EXPECT_EQ(disk_words(p(8), total), written);

  // Into a new core area.
  int32_t length = 0, h2 = U, status = -1;
  SBRDC(length, h2, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length, total);
  EXPECT_NE(h2, h);
  EXPECT_EQ(core_words(h2, total), written);
  EXPECT_EQ(SBSECTORS.base, h2);
  expect_values({});

  // Into an existing area, and into the caller's array.
  int32_t h3 = ICMGTI(total + 10, 0), length3 = total + 10;
  SBRDC(length3, h3, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(length3, total + 10);
  EXPECT_EQ(core_words(h3, total), written);

  std::vector<int32_t> array(static_cast<std::size_t>(total) + 5, -7);
  SBRDA(array, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<int32_t>(array.begin(), array.begin() + total), written);
  EXPECT_EQ(SBSECTORS.base, 0);
  EXPECT_EQ(SBSECTORS.store, SbStore::array);
  expect_values({array});
}

TEST_F(SbIo, StoredBlocksReadBackAfterDetachAndReattach) {
  std::vector<BLOCKPTR> pointers;
  std::vector<std::vector<int32_t>> written;
  // Fills the words after the header of the block at handle, stores it and
  // keeps what was written.
  const auto keep = [&](int32_t h, int32_t seed) {
    const int32_t total = iw(int64_t{h} + 3), header = iw(int64_t{h} + 5);
    for (int32_t k = header; k < total; ++k) iw(int64_t{h} + 1 + k) = seed + k;
    pointers.push_back(store(h));
    written.push_back(core_words(h, total));
  };
  const int32_t h = lay_out(every_kind());
  fill_current();
  pointers.push_back(store(h));
  written.push_back(core_words(h, sbtotal()));
  // One sector of every kind, in sizes of one record and of many in each file.
  const std::array<int32_t, kSbKinds> counts[] = {
      {1, 1, 1, 1, 1, 1, 1}, {3, 2, 5, 98, 7, 11, 13}, {0, 0, 0, 2000, 0, 600, 0}, {20, 40, 100, 100, 100, 100, 100}};
  int32_t seed = 1000;
  for (const auto& c : counts) {
    int32_t length = 0, hc = U, status = -1;
    SBSGLC(length, hc, false, status, c);
    ASSERT_EQ(status, 0);
    keep(hc, seed += 10000);
  }
  std::set<int32_t> files;
  for (const BLOCKPTR& p : pointers) files.insert(p(8) / kKeyFactor);
  EXPECT_GE(files.size(), 2u);

  FIDTCH(seq, 3);
  EXPECT_EQ(FITABLES.nfiles, 0);
  attach(10);
  EXPECT_EQ(FITABLES.writegroup, 0);
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    int32_t length = 0, hr = U, status = -1;
    SBRDC(length, hr, pointers[i], status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(core_words(hr, length), written[i]) << i;
  }
}

TEST_F(SbIo, EmptyPointerReadsNothing) {
  lay_out(every_kind());
  const SbHeader before = SBHEADER;
  const BLOCKPTR p = empty_pointer();
  int32_t length = 5, handle = U, status = -1;
  SBRDC(length, handle, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(handle, U);
  EXPECT_EQ(length, 5);
  std::vector<int32_t> array(10);
  SBRDA(array, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::memcmp(&before, &SBHEADER, sizeof before), 0);
}

TEST_F(SbIo, RewriteKeepsTheKeyAndReportsChangedPointers) {
  const int32_t h = lay_out(every_kind());
  BLOCKPTR p = store(h);
  const BLOCKPTR first = p;

  iw(int64_t{h} + 46) = 4321;  // block word 45, in the DISK POINTER sector: rewritten in place
  int32_t status = -1;
  SBWTC(h, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::memcmp(&p, &first, sizeof p), 0);
  EXPECT_EQ(disk_words(p(8), 46)[45], 4321);
  EXPECT_TRUE(freed().empty());

  SBIDC(h, 11, 0, 3);  // other identities: same place, new pointer
  SBWTC(h, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(p(8), first(8));
  EXPECT_EQ(p(2), 11);
  EXPECT_EQ(p(7), 3);
  EXPECT_TRUE(freed().empty());
}

TEST_F(SbIo, GrownBlockFreesTheOldDiskBlockAndTakesANewOne) {
  const int32_t counts[7] = {0, 0, 0, 98, 0, 0, 0};  // 22 + 2 + 98 = 122 words
  int32_t length = 0, h = U, status = -1;
  SBSGLC(length, h, false, status, counts);
  ASSERT_EQ(length, 122);
  BLOCKPTR p = store(h);
  const auto old = extent(p);

  const int32_t bigger[7] = {0, 0, 0, 108, 0, 0, 0};
  int32_t h2 = U;
  SBSGLC(length, h2, false, status, bigger);
  ASSERT_EQ(length, 132);
  SBWTC(h2, p, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(freed(), std::vector<sbtest::Extent>{old});
  EXPECT_NE(p(8), old.second);
  EXPECT_EQ(p(4), 132);
  EXPECT_EQ(disk_words(p(8), 132), core_words(h2, 132));
}

TEST_F(SbIo, ReadIntoTooSmallAreaOrArrayEndsTheRun) {
  const BLOCKPTR p = store(lay_out(every_kind()));
  const int32_t total = p(4);
  int32_t h = ICMGTI(30, 0), length = 30, status = -1;
  auto r = stops([&] { SBRDC(length, h, p, status); });
  EXPECT_EQ(r.message, "NOT ENOUGH SPACE AVAILABLE IN EXISTING CORE AREA");
  EXPECT_EQ(r.routine, "SBRDC");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"REQUIRE " + std::to_string(total), "AVAIL 30"}));

  std::vector<int32_t> array(static_cast<std::size_t>(total) - 1);
  r = stops([&] { SBRDA(array, p, status); });
  EXPECT_EQ(r.message, "NOT ENOUGH SPACE AVAILABLE IN USER ARRAY");
  EXPECT_EQ(r.routine, "SBRDA");
  r = stops([&] { SBURD(array, total, p(8)); });
  EXPECT_EQ(r.message, "NOT ENOUGH SPACE AVAILABLE IN USER ARRAY");
  EXPECT_EQ(r.routine, "SBURD");
}

TEST_F(SbIo, RawWriteAndReadsByKey) {
  const int32_t h = lay_out(every_kind());
  fill_current();
  const int32_t total = sbtotal();
  int32_t key = kNoBlock;
  SBWWRT(h, total, key);
  ASSERT_NE(key, kNoBlock);
  EXPECT_EQ(disk_words(key, total), core_words(h, total));

  SBINIT();
  const int32_t h2 = ICMGTI(total, 0);
  SBWRD(h2, total, key);
  EXPECT_EQ(SBSECTORS.base, h2);
  expect_values({});

  std::vector<int32_t> array(static_cast<std::size_t>(total));
  SBURD(array, total, key);
  EXPECT_EQ(SBSECTORS.store, SbStore::array);
  expect_values({array});

  // The current block is not changed by writing.
  SBWWRT(h, total, key);
  EXPECT_EQ(SBSECTORS.store, SbStore::array);
}

TEST_F(SbIo, HeaderThatDoesNotDescribeABlockIsRefused) {
  const int32_t h = lay_out(every_kind());
  std::vector<int32_t> words = core_words(h, sbtotal());
  const int32_t int_dir = words[18];
  struct Case {
    int word;
    int32_t value;
  };
  const Case cases[] = {{10, 251}, {6, -1}, {4, 10}, {18, words[4]}, {int_dir + 1, -3}};
  for (const auto& c : cases) {
    std::vector<int32_t> bad = words;
    bad[static_cast<std::size_t>(c.word)] = c.value;
    const auto r = stops([&] { SBSETA(bad); });
    EXPECT_EQ(r.message, "STORAGE BLOCK LAYOUT INVALID") << c.word;
    EXPECT_EQ(r.routine, "SBLOAD");
    EXPECT_EQ(r.usercall, "SBSETA");
    EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD " + std::to_string(c.word),
                                                   "VALUE " + std::to_string(c.value)}));
  }
}

// A corrupted block must not place a sector where a position would reach
// past the block: sectors lie between the header and the total length, and
// sizing values and entry widths are not negative.
TEST_F(SbIo, SectorsOutsideTheBlockAreRefused) {
  const int32_t h = lay_out(every_kind());
  const std::vector<int32_t> words = core_words(h, sbtotal());
  const int32_t total = words[2], hdrlen = words[4];
  const int32_t dp_dir = words[15], int_dir = words[18], dbl_dir = words[21];
  struct Case {
    int word;
    int32_t value;
    int reported;  // the word the report names
  };
  const Case cases[] = {
      {int_dir + 3, total - 1, int_dir + 3},          // INTEGER sector 2 (4 words) ends past the total
      {int_dir + 2, hdrlen - 1, int_dir + 2},         // INTEGER sector 1 overlaps the directories
      {int_dir + 2, 2000000000, int_dir + 2},         // far outside
      {int_dir + 1, 2000000000, int_dir + 3},         // a count that runs past the total
      {2, total - 1, dbl_dir + 1},                    // the last sector ends past a shorter total
      {2, hdrlen - 1, 2},                             // a total shorter than the header
      {22, -5, 22},                                   // a negative sizing value
      {dp_dir + 2, -9, dp_dir + 2},                   // a negative entry width
  };
  for (const auto& c : cases) {
    std::vector<int32_t> bad = words;
    bad[static_cast<std::size_t>(c.word)] = c.value;
    const auto r = stops([&] { SBSETA(bad); });
    EXPECT_EQ(r.message, "STORAGE BLOCK LAYOUT INVALID") << c.word;
    EXPECT_EQ(r.routine, "SBLOAD");
    EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD " + std::to_string(c.reported),
                                                   "VALUE " + std::to_string(bad[static_cast<std::size_t>(c.reported)])}))
        << c.word;
  }
  // A DOUBLE sector (two values) at an odd word reaches one word past its
  // values: it fits a total one word longer than the values only.
  std::vector<int32_t> odd = words;
  odd[2] = total - 1;
  odd[static_cast<std::size_t>(dbl_dir + 1)] = total - 5;
  ASSERT_NE((total - 5) % 2, 0);
  const auto r = stops([&] { SBSETA(odd); });
  EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD " + std::to_string(dbl_dir + 1),
                                                 "VALUE " + std::to_string(total - 5)}));
  odd[2] = total;
  SBSETA(odd);
  EXPECT_EQ(sboffset(kSbDouble, 1), total - 5);
  // A REAL sector at an odd word is refused: the layout never writes one,
  // and its position would not name its first value.
  std::vector<int32_t> oddreal = words;
  const auto at = static_cast<std::size_t>(words[14 + kSbReal] + words[6 + kSbReal]);
  oddreal[at] -= 1;
  ASSERT_NE(oddreal[at] % 2, 0);
  ASSERT_GE(oddreal[at], hdrlen);
  const auto rr = stops([&] { SBSETA(oddreal); });
  EXPECT_EQ(rr.message, "STORAGE BLOCK LAYOUT INVALID");
  EXPECT_EQ(rr.entries, (std::vector<std::string>{"WORD " + std::to_string(at),
                                                  "VALUE " + std::to_string(oddreal[at])}));
}

// A stored block whose header claims more words than its pointer names is
// refused when read, before any of its sectors is used.
TEST_F(SbIo, StoredBlockLongerThanItsPointerIsRefused) {
  const BLOCKPTR p = store(lay_out(every_kind()));
  std::vector<int32_t> words = disk_words(p(8), p(4));
  words[2] = p(4) + 1000;
  int32_t key = p(8);
  FILEIO(2, words, p(4), p(4), key);
  int32_t length = 0, h = U, status = -1;
  const auto r = stops([&] { SBRDC(length, h, p, status); });
  EXPECT_EQ(r.message, "STORAGE BLOCK LAYOUT INVALID");
  EXPECT_EQ(r.routine, "SBLOAD");
  EXPECT_EQ(r.usercall, "SBRDC");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"TOT LEN " + std::to_string(p(4) + 1000),
                                                 "READ " + std::to_string(p(4))}));
}

TEST_F(SbIo, PointerCheck) {
  struct Case {
    BLOCKPTR p;
    int32_t status;
    std::vector<std::string> entries;  // of the report; none when it passes
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, kNoBlock, 0}, 1, {}},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {"POINTER 0", "TOT LEN 0"}},
      {{0, 0, 0, 120, 0, 0, 0, 211000001, 0}, 0, {}},  // length and key only
      {{0, 1, 0, 120, 120, 27, 0, 211000001, 0}, 0, {}},
      {{0, 1, 0, 120, 0, 27, 0, 211000001, 0},
       0,
       {"POINTER 211000001", "TOT LEN 120", "PRT LEN 0", "HDR LEN 27"}},
      {{0, 0, 0, 120, 120, 0, 0, 211000001, 0},
       0,
       {"POINTER 211000001", "TOT LEN 120", "PRT LEN 120", "HDR LEN 0"}},
      {{0, 0, 0, 0, 0, 0, 0, 211000001, 5}, 0, {"POINTER 211000001", "TOT LEN 0", "PRT LEN 0", "HDR LEN 0"}},
  };
  for (const auto& c : cases) {
    int32_t status = -1;
    if (c.entries.empty()) {
      SBCHKP(c.p, status);
      EXPECT_EQ(status, c.status);
      continue;
    }
    const auto r = stops([&] { SBCHKP(c.p, status); });
    EXPECT_EQ(r.message, "DISK BLOCK LENGTHS INVALID");
    EXPECT_EQ(r.routine, "SBCHKP");
    EXPECT_EQ(r.entries, c.entries);
  }
}

}  // namespace
