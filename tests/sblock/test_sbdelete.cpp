// Deleting trees of stored blocks, and locating sectors of stored blocks.
#include "datamgr/sbdelete.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/sblayout.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/timing.h"
#include "sbstore.h"

namespace {

using namespace datamgr;
using sbtest::empty_pointer;
using sbtest::extent;
using sbtest::freed;
using sbtest::lay_out;
using sbtest::stops;
using sbtest::store;

const int32_t kLeafCodes[] = {4};
const int32_t kNodeCodes[] = {3, 2}, kNodeWidths[] = {9, 6};

int32_t leaf() {
  SbLayout l;
  l.integer = {1, kLeafCodes, {}};
  return lay_out(l);
}

// A block whose DISK POINTER sector 1 has 3 entries of width 9, entry 2
// standing for the 2 pointers of secondary sector 2 (width 6); every
// pointer empty.
int32_t node() {
  SbLayout l;
  l.diskptr = {2, kNodeCodes, kNodeWidths};
  const int32_t h = lay_out(l);
  const BLOCKPTR empty = empty_pointer();
  for (int e = 1; e <= 3; ++e) SBPUTC(h, 1, e, 0, empty);
  iw(int64_t{h} + 1 + sboffset(1, 1) + 9) = 2;
  for (int f = 1; f <= 2; ++f) SBPUTC(h, 1, 2, f, empty);
  return h;
}

// A chain of n stored blocks, each naming the next through entry 1; returns the top pointer.
BLOCKPTR chain(int n) {
  BLOCKPTR p = store(leaf());
  for (int i = 2; i <= n; ++i) {
    const int32_t h = node();
    SBPUTC(h, 1, 1, 0, p);
    p = store(h);
  }
  return p;
}

class SbDelete : public sbtest::SbDiskTest {};

TEST_F(SbDelete, FreesEveryReachableBlockDepthFirst) {
  const BLOCKPTR c = store(leaf());
  const int32_t ha = node();
  SBPUTC(ha, 1, 1, 0, c);
  const BLOCKPTR a = store(ha);
  const BLOCKPTR b = store(leaf());
  const BLOCKPTR d = store(leaf());  // not reachable
  const int32_t ht = node();
  SBPUTC(ht, 1, 1, 0, a);
  SBPUTC(ht, 1, 2, 2, b);  // behind the secondary sector
  BLOCKPTR t = store(ht);
  const BLOCKPTR top = t;

  SBDELT(t);
  EXPECT_EQ(freed(), (std::vector<sbtest::Extent>{extent(top), extent(a), extent(c), extent(b)}));
  int32_t length = 0, handle = kSbUnset, status = -1;
  SBRDC(length, handle, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t(8), kNoBlock);
  EXPECT_EQ(t(4), 0);
  EXPECT_EQ(t(2), 0);

  SBDELT(t);  // an empty pointer deletes nothing
  EXPECT_EQ(freed().size(), 4u);
}

// Empty entries are passed over wherever they stand: before the entry that
// names a block, and among the pointers of a secondary sector.
TEST_F(SbDelete, EmptyEntriesBeforeABlockArePassedOver) {
  const BLOCKPTR a = store(leaf()), b = store(leaf());
  const int32_t h = node(), g = node();
  SBPUTC(h, 1, 3, 0, a);  // entries 1 and 2 (both its pointers) empty before it
  SBPUTC(g, 1, 2, 2, b);  // entry 1 and the first pointer of entry 2 empty before it
  BLOCKPTR t = store(h), u = store(g);
  const BLOCKPTR first = t, second = u;
  SBDELT(t);
  EXPECT_EQ(freed(), (std::vector<sbtest::Extent>{extent(first), extent(a)}));
  SBDELT(u);
  EXPECT_EQ(freed(), (std::vector<sbtest::Extent>{extent(first), extent(a), extent(second), extent(b)}));
}

TEST_F(SbDelete, ChainsOf50AreDeletedLongerOnesRefused) {
  BLOCKPTR p = chain(50);
  SBDELT(p);
  EXPECT_EQ(freed().size(), 50u);

  p = chain(51);
  const auto r = stops([&] { SBDELT(p); });
  EXPECT_EQ(r.message, "DISK POINTER CHAIN TOO DEEP");
  EXPECT_EQ(r.routine, "SBDELT");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"REQUEST 51", "MAXIMUM 50"}));
}

// SYSTEM sector code 0, INTEGER code 4, REAL codes 3 and -2; sizing values
// 9 and 5. Header 22 + 2 + 2 + 2 + 4 = 32 words: sizing values at 22,
// SYSTEM directory at 24, INTEGER at 26, REAL at 28. Sectors: SYSTEM 32
// (1 word), INTEGER 33 (4), padding word 37, REAL 38 (6) and 44 (10); total 54.
const int32_t kSys[] = {0}, kInt[] = {4}, kReal[] = {3, -2}, kSizing[] = {9, 5};

class SbLocate : public sbtest::SbDiskTest {
 protected:
  void SetUp() override {
    SbDiskTest::SetUp();
    SbLayout l;
    l.system = {1, kSys, {}};
    l.integer = {1, kInt, {}};
    l.real = {2, kReal, {}};
    l.nsizing = 2;
    l.sizing = kSizing;
    p = store(lay_out(l));
    ASSERT_EQ(p(4), 54);
    simdb::runswitch(simdb::kTimingLevelWord) = 1;
    TIMERESET();
  }
  void TearDown() override {
    simdb::runswitch(simdb::kTimingLevelWord) = 0;
    SbDiskTest::TearDown();
  }
  BLOCKPTR p;
};

TEST_F(SbLocate, FindsASectorByReadingOnlyWhatItNeeds) {
  const SbHeader before = SBHEADER;
  int32_t status = -1, words = -1, offset = -1;
  EXPECT_EQ(SBDLOC(54, p(8), kSbReal, 2, status, words, offset), 5);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(words, 10);
  EXPECT_EQ(offset, 44);
  // Three partial reads: the header, the REAL directory and a sizing value,
  // the last two from one disk read of the record's first 32 words.
  EXPECT_EQ(TIMETABLE.count[kTimeFILPRT], 3);
  EXPECT_EQ(TIMETABLE.count[kTimeFIURN], 2);
  EXPECT_EQ(TIMETABLE.count[kTimeFILEIO], 0);
  EXPECT_EQ(FITABLES.cache.valid, 32);
  EXPECT_EQ(std::memcmp(&before, &SBHEADER, sizeof before), 0);

  EXPECT_EQ(SBDLOC(54, p(8), kSbReal, 1, status, words, offset), 3);
  EXPECT_EQ(words, 6);
  EXPECT_EQ(offset, 38);
  EXPECT_EQ(SBDLOC(54, p(8), kSbInteger, 1, status, words, offset), 4);
  EXPECT_EQ(words, 4);
  EXPECT_EQ(offset, 33);
}

TEST_F(SbLocate, NoBlockOrNoSuchSector) {
  struct Case {
    int32_t total, key, kind, sector, status;
  };
  const Case cases[] = {
      {0, p(8), kSbReal, 1, 1},        {54, kNoBlock, kSbReal, 1, 1},  // no block
      {54, p(8), kSbDouble, 1, 2},     {54, p(8), kSbReal, 3, 2},      // no such sector
      {54, p(8), kSbReal, 0, 2},       {54, p(8), kSbSystem, 1, 2},    // an empty sector
  };
  for (const auto& c : cases) {
    int32_t status = -1, words = -1, offset = -1;
    EXPECT_EQ(SBDLOC(c.total, c.key, c.kind, c.sector, status, words, offset), 0);
    EXPECT_EQ(status, c.status) << c.kind << " " << c.sector;
    EXPECT_EQ(words, 0);
    EXPECT_EQ(offset, 0);
  }
}

}  // namespace
