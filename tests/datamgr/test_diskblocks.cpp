// Disk blocks: whole and partial transfers, key checks, allocation by the
// cost rule and the free-space map.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/timing.h"
#include "figroup.h"

using namespace datamgr;
using fitest::file_words;
using fitest::stops;
using fitest::Words;

namespace {

Words counting(int32_t n, int32_t from) {
  Words w(static_cast<std::size_t>(n));
  std::iota(w.begin(), w.end(), from);
  return w;
}

class DiskBlocks : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    simdb::runswitch(simdb::kTimingLevelWord) = 1;
    TIMERESET();
  }
  // A new group of the given record sizes, attached as the write group.
  void open_group(const std::string& stem, std::vector<int32_t> recsizes, int32_t irw = 20) {
    const int32_t code = recsizes[0] == 125 ? 1 : recsizes[0] == 250 ? 2 : recsizes[0] == 500 ? 3 : 4;
    create(stem, 21, std::move(recsizes));
    attach(stem, 21, code, irw);
    TIMERESET();
  }
  // Writes words as a new block of lentot words and returns its key.
  static int32_t new_block(Words words, int32_t lentot, int32_t key = kNoBlock) {
    FILEIO(2, words, static_cast<int32_t>(words.size()), lentot, key);
    return key;
  }
  static Words read_block(int32_t key, int32_t n, int32_t lentot) {
    Words w(static_cast<std::size_t>(n));
    FILEIO(1, w, n, lentot, key);
    return w;
  }
  static int32_t calls(int slot) { return TIMETABLE.count[slot]; }
  // The map slots from 1 to n as (length, key) pairs.
  static std::vector<std::pair<int32_t, int32_t>> map_slots() {
    std::vector<std::pair<int32_t, int32_t>> s;
    for (int i = 1; i <= mapcount(); ++i) s.emplace_back(maplen(i), mapkey(i));
    return s;
  }
  static void set_map(const std::vector<std::pair<int32_t, int32_t>>& slots) {
    std::fill_n(FITABLES.freemap, kHeaderWords, 0);
    mapcount() = static_cast<int32_t>(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      maplen(static_cast<int>(i) + 1) = slots[i].first;
      mapkey(static_cast<int>(i) + 1) = slots[i].second;
    }
  }
};

using Slots = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t K = 211000003;  // first free record of a new group's file 1

TEST_F(DiskBlocks, WholeBlockMovesRecordByRecord) {
  open_group("CASE.nv", {125});
  const Words data = counting(300, 1001);
  const int32_t key = new_block(data, 300);
  EXPECT_EQ(key, K);
  EXPECT_EQ(calls(kTimeFIUAN), 3);
  EXPECT_EQ(maplen(1), 999997 - 3);
  EXPECT_EQ(mapkey(1), K + 3);

  // Records 3, 4 and 5 of the file hold 125, 125 and 50 words.
  const std::string nv1 = path("CASE.nv1");
  EXPECT_EQ(file_words(nv1, 3, 125), counting(125, 1001));
  EXPECT_EQ(file_words(nv1, 4, 125), counting(125, 1126));
  Words last = counting(50, 1251);
  last.resize(125, 0);
  EXPECT_EQ(file_words(nv1, 5, 125), last);

  Words back(310, -1);
  FILEIO(1, back, 300, 300, const_cast<int32_t&>(key));
  EXPECT_EQ(calls(kTimeFIURN), 3);
  EXPECT_EQ(Words(back.begin(), back.begin() + 300), data);
  EXPECT_EQ(Words(back.begin() + 300, back.end()), Words(10, -1));

  // A rewrite keeps the key and the map.
  int32_t again = key;
  FILEIO(2, back, 130, 300, again);
  EXPECT_EQ(again, key);
  EXPECT_EQ(calls(kTimeFIUWN), 2);
  EXPECT_EQ(mapkey(1), K + 3);
  EXPECT_EQ(calls(kTimeFILEIO), 3);
}

TEST_F(DiskBlocks, TextBlocksCountCharacters) {
  open_group("CASE.nv", {125});
  std::string text(1100, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
  int32_t key = kNoBlock;
  CHARIO(2, text, 1100, 1100, key);
  EXPECT_EQ(key, K);
  EXPECT_EQ(mapkey(1), K + 3);  // 275 words: 3 records of 500 characters
  std::string back(1100, '.');
  CHARIO(1, back, 600, 1100, key);
  EXPECT_EQ(back.substr(0, 600), text.substr(0, 600));
  EXPECT_EQ(back.substr(600), std::string(500, '.'));
  CHARIO(1, back, 1100, 1100, key);
  EXPECT_EQ(back, text);

  const auto r = stops([&] { CHARIO(1, back, 0, 1100, key); });
  EXPECT_EQ(r.message, "BAD FULL BLOCK I/O REQUEST");
  EXPECT_EQ(r.routine, "CHARIO");
  EXPECT_EQ(r.usercall, "");  // shown only when it differs from the routine
  EXPECT_EQ(r.entries, (std::vector<std::string>{"I/O OPT 1", "I/O LEN 0", "FUL LEN 1100", "BLK NUM 211000003"}));
}

TEST_F(DiskBlocks, RequestsAndKeysAreChecked) {
  open_group("CASE.nv", {125});
  const int32_t key = new_block(counting(300, 1), 300);  // K, 3 records
  Words buffer(400);
  struct Case {
    std::string what;
    std::function<void()> call;
    std::string message, routine;
    std::vector<std::string> entries;
  };
  const auto io = [&](int32_t iopt, int32_t lendat, int32_t lentot, int32_t iblk) {
    return [&buffer, iopt, lendat, lentot, iblk] {
      int32_t k = iblk;
      FILEIO(iopt, buffer, lendat, lentot, k);
    };
  };
  const auto part = [&](int32_t iopt, int32_t lendat, int32_t lenuse, int32_t iblk, int32_t ispos) {
    return [&buffer, iopt, lendat, lenuse, iblk, ispos] { FILPRT(iopt, buffer, lendat, lenuse, iblk, ispos); };
  };
  const auto free = [](int32_t lentot, int32_t iblk) {
    return [lentot, iblk] {
      int32_t k = iblk;
      FILFRE(lentot, k);
    };
  };
  const std::string full = "BAD FULL BLOCK I/O REQUEST", partial = "BAD PARTIAL BLOCK I/O REQUEST";
  // The error reporter shows 990000000 as a missing value.
  const auto blk = [](int32_t k) {
    return std::vector<std::string>{"BLK NUM " + (k == kNoBlock ? std::string("MISSING") : std::to_string(k))};
  };
  const Case cases[] = {
      {"read no block", io(1, 10, 10, kNoBlock), "ATTEMPT TO READ NON-EXISTENT BLOCK", "FICHEK", blk(kNoBlock)},
      {"read no file", io(1, 10, 10, 219000001), "ATTEMPT TO READ NON-EXISTENT FILE", "FICHEK", blk(219000001)},
      {"read record 0", io(1, 10, 10, 211000000), "ATTEMPT TO READ NON-EXISTENT BLOCK", "FICHEK", blk(211000000)},
      {"write no file", io(2, 10, 10, 219000001), "ATTEMPT TO WRITE NON-EXISTENT FILE", "FICHEK", blk(219000001)},
      {"free no block", free(10, kNoBlock), "ATTEMPT TO WRITE NON-EXISTENT BLOCK", "FICHEK", blk(kNoBlock)},
      {"free record 0", free(10, 211000000), "ATTEMPT TO WRITE NON-EXISTENT BLOCK", "FICHEK", blk(211000000)},
      {"free no file", free(10, 219000001), "ATTEMPT TO WRITE NON-EXISTENT FILE", "FICHEK", blk(219000001)},
      {"part of no block", part(2, 1, 10, kNoBlock, 1), "ATTEMPT TO WRITE NON-EXISTENT BLOCK", "FICHEK",
       blk(kNoBlock)},
      {"free past the last record", free(250, 211999999), "BAD BLOCK FREE REQUEST", "FILFRE",
       {"LENGTH 250", "BLK NUM 211999999"}},
      {"free nothing", free(0, key), "BAD BLOCK FREE REQUEST", "FILFRE", {"LENGTH 0", "BLK NUM 211000003"}},
      {"no data", io(1, 0, 10, key), full, "FILEIO", {"I/O OPT 1", "I/O LEN 0", "FUL LEN 10", "BLK NUM 211000003"}},
      {"no block length", io(1, 1, 0, key), full, "FILEIO", {"I/O OPT 1", "I/O LEN 1", "FUL LEN 0", "BLK NUM 211000003"}},
      {"more than the block", io(1, 11, 10, key), full, "FILEIO",
       {"I/O OPT 1", "I/O LEN 11", "FUL LEN 10", "BLK NUM 211000003"}},
      {"option 3", io(3, 1, 10, key), full, "FILEIO", {"I/O OPT 3", "I/O LEN 1", "FUL LEN 10", "BLK NUM 211000003"}},
      {"short buffer", io(1, 401, 401, key), full, "FILEIO",
       {"I/O OPT 1", "I/O LEN 401", "FUL LEN 401", "BLK NUM 211000003"}},
      {"past the last record", io(1, 10, 250, 211999999), full, "FILEIO",
       {"I/O OPT 1", "I/O LEN 10", "FUL LEN 250", "BLK NUM 211999999"}},
      {"word 0", part(1, 1, 300, key, 0), partial, "FILPRT",
       {"I/O OPT 1", "I/O LEN 1", "FUL LEN 300", "BLK NUM 211000003", "1ST WRD 0"}},
      {"nothing used", part(1, 1, 0, key, 1), partial, "FILPRT",
       {"I/O OPT 1", "I/O LEN 1", "FUL LEN 0", "BLK NUM 211000003", "1ST WRD 1"}},
      {"read past the used words", part(1, 10, 300, key, 292), partial, "FILPRT",
       {"I/O OPT 1", "I/O LEN 10", "FUL LEN 300", "BLK NUM 211000003", "1ST WRD 292"}},
      {"write after a gap", part(2, 1, 300, key, 302), partial, "FILPRT",
       {"I/O OPT 2", "I/O LEN 1", "FUL LEN 300", "BLK NUM 211000003", "1ST WRD 302"}},
      {"partial option 4", part(4, 1, 300, key, 1), partial, "FILPRT",
       {"I/O OPT 4", "I/O LEN 1", "FUL LEN 300", "BLK NUM 211000003", "1ST WRD 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = stops(c.call);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.routine, c.routine);
    EXPECT_EQ(r.entries, c.entries);
  }
}

TEST_F(DiskBlocks, NewBlocksNeedAWriteGroup) {
  open_group("CASE.nv", {125}, 10);
  Words w(10);
  int32_t key = kNoBlock;
  auto r = stops([&] { FILEIO(2, w, 10, 10, key); });
  EXPECT_EQ(r.message, "NO FILE AVAILABLE FOR NEW BLOCKS");
  EXPECT_EQ(r.usercall, "FILEIO");
  EXPECT_EQ(r.entries, std::vector<std::string>{"BLK NUM MISSING"});
  key = 211000000;
  r = stops([&] { FILEIO(2, w, 10, 10, key); });
  EXPECT_EQ(r.message, "ATTEMPT TO WRITE READ-ONLY FILE");
}

TEST_F(DiskBlocks, CostRuleChoosesTheFile) {
  struct Case {
    std::vector<int32_t> recsizes;
    int32_t lentot, key, filecode;
  };
  const Case cases[] = {
      {{125, 250}, 100, kNoBlock, 211},    // 35 + 25 against 35 + 150
      {{125, 250}, 240, kNoBlock, 212},    // 70 + 10 against 35 + 10
      {{125, 250}, 240, 211000000, 211},   // the file named
      {{125, 125}, 100, kNoBlock, 212},    // equal cost: the later file
      {{125, 125, 125}, 495, kNoBlock, 213},
      {{500, 250, 125}, 490, kNoBlock, 211},  // 35 + 10 against 70 + 10 and 140 + 10
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string stem = "C" + std::to_string(n++) + ".nv";
    SCOPED_TRACE(stem);
    FIINIT();
    open_group(stem, c.recsizes);
    const int32_t key = new_block(Words(static_cast<std::size_t>(c.lentot), 1), c.lentot, c.key);
    EXPECT_EQ(key / 1000000, c.filecode);
    EXPECT_EQ(key % 1000000, c.filecode == 211 ? 3 : 1);
  }
}

TEST_F(DiskBlocks, FreedNeighboursMergeAtTheNextCompaction) {
  open_group("CASE.nv", {125});
  int32_t a = new_block(Words(250, 1), 250);  // 2 records at K
  int32_t b = new_block(Words(375, 2), 375);  // 3 records at K + 2
  int32_t c = new_block(Words(100, 3), 100);  // 1 record at K + 5
  ASSERT_EQ(b, K + 2);
  ASSERT_EQ(c, K + 5);
  const int32_t bkey = b;
  FILFRE(250, a);
  FILFRE(375, b);
  EXPECT_EQ(a, kNoBlock);
  EXPECT_EQ(b, kNoBlock);
  EXPECT_EQ(mapcount(), 11);
  EXPECT_EQ(map_slots()[9], std::make_pair(2, K));
  EXPECT_EQ(map_slots()[10], std::make_pair(3, K + 2));

  // Freeing a block that is free already would hand its records out twice.
  int32_t again = bkey;
  auto r = stops([&] { FILFRE(375, again); });
  EXPECT_EQ(r.message, "BAD BLOCK FREE REQUEST");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"LENGTH 375", "BLK NUM 211000005"}));
  again = K + 4;
  r = stops([&] { FILFRE(100, again); });
  EXPECT_EQ(r.message, "BAD BLOCK FREE REQUEST");

  FISORT(0);
  EXPECT_EQ(mapcount(), 10);
  EXPECT_EQ(map_slots()[0], std::make_pair(999997 - 6, K + 6));
  EXPECT_EQ(map_slots()[9], std::make_pair(5, K));
  FILFRE(100, c);
  FISORT(0);
  EXPECT_EQ(map_slots(), (Slots{{999997, K}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(DiskBlocks, AllocationTakesTheSmallestSuitableExtent) {
  open_group("CASE.nv", {125, 125});
  set_map({{1000, 211000100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
           {4, 211002000}, {10, 211003000}, {6, 211004000}, {8, 212005000}});
  FISORT(0);
  EXPECT_EQ(map_slots(), (Slots{{1000, 211000100}, {8, 212005000}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                {0, 0}, {0, 0}, {10, 211003000}, {6, 211004000}, {4, 211002000}}));
  // 5 records in file 1: the shortest extent that holds them.
  EXPECT_EQ(new_block(Words(600, 1), 600, 211000000), 211004000);
  EXPECT_EQ(map_slots()[10], std::make_pair(1, 211004005));
  // An extent freed since the compaction is found first.
  int32_t freed = 211009000;
  FILFRE(600, freed);
  EXPECT_EQ(new_block(Words(600, 1), 600, 211000000), 211009000);
  // No extent of the file holds the block; the largest one is taken last.
  EXPECT_EQ(new_block(Words(1250, 1), 1250, 211000000), 211003000);
  EXPECT_EQ(new_block(Words(1250, 1), 1250, 211000000), 211000100);
}

TEST_F(DiskBlocks, CompactionKeepsTheLongestExtents) {
  open_group("CASE.nv", {125});
  // 60 extents of file 1, lengths 1 to 60, not adjacent, in slots 3 to 62.
  Slots slots(2, {0, 0});
  for (int32_t i = 1; i <= 60; ++i) slots.emplace_back(i, 211000000 + 100 * i);
  struct Case {
    int32_t flag, n, shortest;
  };
  for (const Case c : {Case{0, 62, 7}, Case{1, 54, 15}, Case{-1, 54, 15}}) {
    set_map(slots);
    FISORT(c.flag);
    EXPECT_EQ(mapcount(), c.n) << c.flag;
    EXPECT_EQ(map_slots()[0], std::make_pair(60, 211006000));
    EXPECT_EQ(maplen(10), 59);
    EXPECT_EQ(maplen(c.n), c.shortest);
  }
  // A free with the map full compacts first, keeping 45 further extents.
  set_map(slots);
  // The map does not keep file 1's largest extent in slot 1: the allocation
  // compacts it and takes the shortest extent kept.
  int32_t key = new_block(Words(10, 1), 10, 211000000);
  EXPECT_EQ(key, 211000700);
  EXPECT_EQ(mapcount(), 62);
  FILFRE(10, key);
  EXPECT_EQ(mapcount(), 55);
  EXPECT_EQ(map_slots()[54], std::make_pair(1, 211000700));
}

TEST_F(DiskBlocks, AllocationNeverRunsPastTheLastRecord) {
  open_group("CASE.nv", {125});
  const Slots maps[] = {
      {{10, 211999995}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},  // records to 1,000,004
      {{9, 211000003}},                                                                  // too short
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 212000001}},  // other file
  };
  for (const Slots& m : maps) {
    set_map(m);
    Words w(1250, 1);
    int32_t key = kNoBlock;
    const auto r = stops([&] { FILEIO(2, w, 1250, 1250, key); });
    EXPECT_EQ(r.message, "NO SPACE AVAILABLE FOR NEW BLOCKS");
    EXPECT_EQ(r.routine, "FINEW");
    EXPECT_EQ(r.entries, std::vector<std::string>{"LENGTH 1250"});
  }
}

TEST_F(DiskBlocks, PartialReadsKeepOneRecordInCore) {
  open_group("CASE.nv", {125});
  const int32_t key = new_block(counting(300, 1), 300);
  const auto& cache = FITABLES.cache;
  EXPECT_EQ(cache.key, 0);

  Words w(10);
  FILPRT(1, w, 10, 300, key, 130);
  EXPECT_EQ(w, counting(10, 130));
  EXPECT_EQ(calls(kTimeFIURN), 1);
  EXPECT_EQ(cache.key, key + 1);
  EXPECT_EQ(cache.valid, 14);
  EXPECT_EQ(Words(cache.words, cache.words + 14), counting(14, 126));
  w.assign(10, 0);
  FILPRT(1, w, 10, 300, key, 130);
  EXPECT_EQ(w, counting(10, 130));
  EXPECT_EQ(calls(kTimeFIURN), 1);
  EXPECT_EQ(calls(kTimeFILPRT), 2);

  // Further words of the record: the cache is read again, up to the last word needed.
  FILPRT(1, w, 10, 300, key, 140);
  EXPECT_EQ(w, counting(10, 140));
  EXPECT_EQ(calls(kTimeFIURN), 2);
  EXPECT_EQ(cache.valid, 24);
  // Words from a record's first word are read directly; a read across a
  // record boundary takes the rest of the first through the cache.
  Words across(20);
  FILPRT(1, across, 20, 300, key, 116);
  EXPECT_EQ(across, counting(20, 116));
  EXPECT_EQ(cache.key, key);  // record 2 was read directly: the cache holds record 1
  EXPECT_EQ(calls(kTimeFIURN), 4);

  // A whole-block write of the cached record empties the cache.
  Words block = counting(300, 1);
  int32_t k = key;
  FILEIO(2, block, 300, 300, k);
  EXPECT_EQ(cache.key, 0);
}

TEST_F(DiskBlocks, PartialWritesKeepTheBlockWhole) {
  open_group("CASE.nv", {125});
  Words model = counting(500, 1);
  const int32_t key = new_block(Words(model.begin(), model.begin() + 300), 500);
  struct Case {
    int32_t ispos, lendat, lenuse;
  };
  const Case cases[] = {
      {5, 10, 300},     // within record 1
      {120, 10, 300},   // across records 1 and 2: the rest through the cache
      {100, 200, 300},  // part of 1, all of 2, part of 3
      {301, 50, 300},   // appended in record 3
      {351, 150, 350},  // the rest of record 3 and all of record 4
      {1, 3, 500},      // the first words of a record
      {251, 125, 500},  // exactly record 3
  };
  int32_t value = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ispos);
    Words data = counting(c.lendat, value);
    value += 1000;
    std::copy(data.begin(), data.end(), model.begin() + c.ispos - 1);
    FILPRT(2, data, c.lendat, c.lenuse, key, c.ispos);
    const int32_t used = std::max(c.lenuse, c.ispos + c.lendat - 1);
    EXPECT_EQ(read_block(key, used, 500), Words(model.begin(), model.begin() + used));
    Words part(static_cast<std::size_t>(c.lendat));
    FILPRT(1, part, c.lendat, used, key, c.ispos);
    EXPECT_EQ(part, Words(model.begin() + c.ispos - 1, model.begin() + c.ispos - 1 + c.lendat));
  }
}

}  // namespace
