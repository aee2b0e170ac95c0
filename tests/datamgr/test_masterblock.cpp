// Master blocks: finding, getting and putting named records, the refusals,
// the builder's empty master block, and a record kept across a detach.
#include "datamgr/masterblock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbflat.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/textpack.h"
#include "dbbuild/masterblock.h"
#include "figroup.h"

namespace {

using namespace datamgr;
using fitest::stops;

// Words 4 and 5 both take the length and word 8 the key. All calls fill words 1, 3, 6, 7 and 9
// alike, so two pointers made here can differ only in type, length and key.
BLOCKPTR ptr(int32_t type, int32_t length, int32_t key) { return {{0, type, 0, length, length, 31, 0, key, 0}}; }

// Copies all nine words, so that one comparison covers the whole pointer and a failure prints
// every word.
std::vector<int32_t> words(const BLOCKPTR& p) { return {p.w, p.w + 9}; }

class MasterBlock : public fitest::GroupTest {
 protected:
  // The block is laid out over words of -7, so a word the layout fails to set shows as -7 and
  // cannot pass for a zero. The 500 words are more than the 495 a block of capacity 45 takes.
  void SetUp() override {
    GroupTest::SetUp();
    DMSTARTUP();
    mb.assign(500, -7);
    dbbuild::layout_master_block(mb, dbbuild::kDatabaseMasterCapacity);
  }

 public:
  // Word i (from 1) of INTEGER sector s.
  int32_t& intword(int s, int i) {
    // sbpos gets only a kind and a sector number, so SBSETA must first make mb the current block.
    // Its result is the index of element 1: for capacity 45, INTEGER sector 1 starts at 43 + 6 x
    // 45 = 313, and intword(1, 2) is mb[314].
    SBSETA(mb);
    return mb[static_cast<std::size_t>(sbpos(kSbInteger, s) + i - 1)];
  }
  // INTEGER sector 1 holds the capacity in word 1 and the count of entries in use in word 2.
  int32_t inuse() { return intword(1, 2); }
  void put(std::string_view name, int32_t entry, const BLOCKPTR& p) { MBPUT(mb, name, entry, p); }
  // The entry word starts at -1, so a zero in the result was really set by MBGET.
  std::pair<int32_t, BLOCKPTR> get(std::string_view name) {
    std::pair<int32_t, BLOCKPTR> r{-1, {}};
    MBGET(mb, name, r.first, r.second);
    return r;
  }
  std::vector<int32_t> mb;
};

// The builder's layout, pinned word by word from its independent description:
// header 22 + 2 x 3 + 3 x 2 = 34 words; DP sectors at 34 (9) and 43 (6 N);
// INTEGER sectors at 43 + 6 N, 45 + 6 N and 45 + 9 N; total 45 + 10 N.
TEST_F(MasterBlock, EmptyBlockLayout) {
  for (const int32_t n : {dbbuild::kDatabaseMasterCapacity, dbbuild::kSupportMasterCapacity}) {
    SCOPED_TRACE(n);
    std::vector<int32_t> b(dbbuild::master_block_length(n));
    dbbuild::layout_master_block(b, n);
    // 34 + 9 + 6 N + 2 + 3 N + N = 45 + 10 N, which is 495 for a capacity of 45.
    const int32_t total = 45 + 10 * n;
    // Word 1 is the block type and word 5 the offset of the first sector. Words 8 and 11 count 2
    // DISK POINTER and 3 INTEGER sectors, whose directories start at 22 and 28; 2111111111 stands
    // for the directories of absent kinds.
    EXPECT_EQ(std::vector<int32_t>(b.begin(), b.begin() + 22),
              (std::vector<int32_t>{2, 0, total, total, 34, 0, 0, 2, 0, 0, 3, 0, 0, 0, 2111111111, 22,
                                    2111111111, 2111111111, 28, 2111111111, 2111111111, 2111111111}));
    // Counts, offsets and widths of the DISK POINTER sectors, then counts and offsets of the
    // INTEGER sectors. For N = 45 the latter are 2, 135, 45 and 313, 315, 450.
    EXPECT_EQ(std::vector<int32_t>(b.begin() + 22, b.begin() + 34),
              (std::vector<int32_t>{1, n, 34, 43, 9, 6, 2, 3 * n, n, 43 + 6 * n, 45 + 6 * n, 45 + 9 * n}));
    EXPECT_EQ(b[34], 2);                          // primary entry names sector 2
    EXPECT_EQ(b[35], 0);                          // shared words not filled yet
    // Looks at the fifth of the six words of the last record, index 311 for N = 45, so a fill that
    // ends too early is noticed.
    EXPECT_EQ(b[43 + 6 * (n - 1) + 4], kNoBlock);  // every record pointer empty
    EXPECT_EQ(b[43 + 6 * n], n);
    EXPECT_EQ(b[44 + 6 * n], 0);
  }
  EXPECT_EQ(dbbuild::master_block_length(45), 495);
  EXPECT_EQ(dbbuild::master_block_length(20), 245);
}

// While the block has free places a missing name is a normal answer, not a stop. The count of 1 at
// the end shows that the lookup entered nothing.
TEST_F(MasterBlock, MissingNameGivesEntryWordZeroAndAnEmptyPointer) {
  put("GOM", 5, ptr(3, 44, 211000007));
  const auto [entry, p] = get("CASE");
  EXPECT_EQ(entry, 0);
  EXPECT_EQ(words(p), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, kNoBlock, 0}));
  EXPECT_EQ(inuse(), 1);
}

TEST_F(MasterBlock, EntriesAreAddedInOrderAndOverwrittenByName) {
  for (int i = 1; i <= 10; ++i) put("R" + std::to_string(i), i, ptr(3, 40 + i, 211000000 + i));
  put("NEW", 11, ptr(3, 99, 212000001));
  EXPECT_EQ(MBFIND(mb, "NEW"), 11);
  EXPECT_EQ(inuse(), 11);
  // Putting a known name replaces its entry word and pointer in place: position 11 and the count
  // of 11 both stay.
  put("NEW", 12, ptr(3, 100, 212000005));
  EXPECT_EQ(inuse(), 11);
  EXPECT_EQ(MBFIND(mb, "NEW"), 11);
  const auto [entry, p] = get("NEW");
  EXPECT_EQ(entry, 12);
  EXPECT_EQ(words(p), words(ptr(3, 100, 212000005)));
  // An entry further up must be untouched by the overwrite; R4 still has length 40 + 4 = 44.
  EXPECT_EQ(get("R4").first, 4);
  EXPECT_EQ(words(get("R4").second), words(ptr(3, 44, 211000004)));
  // The name is stored as raw bytes, blank-padded.
  FText<12> name;
  // Each name takes three words of INTEGER sector 2, so that of entry 11 starts at word 3 x 10 + 1
  // = 31.
  UNPACKCH(std::span<const int32_t>(&intword(2, 31), 3), name.sp());
  EXPECT_EQ(name.sv(), "NEW         ");
  EXPECT_NE(intword(2, 31), 0);
}

TEST_F(MasterBlock, NamesCompareAsTwelveBlankPaddedCaseSensitiveCharacters) {
  put("CASE", 1, ptr(3, 44, 211000010));
  put("OLD", 2, ptr(3, 286, 211000020));
  // Sixteen characters are cut to the first twelve when stored. Names to look up are cut the same
  // way, so ABCDEFGHIJKLXYZ finds this entry too.
  put("ABCDEFGHIJKLMNOP", 3, ptr(3, 50, 211000030));
  // Trailing blanks do not count but a leading one does. The empty name finds nothing, although 42
  // of the 45 places are still free.
  const std::vector<std::tuple<std::string, int32_t>> cases = {
      {"CASE", 1}, {"case", 0}, {"OLD", 2}, {"OLD         ", 2}, {" OLD", 0},
      {"ABCDEFGHIJKL", 3}, {"ABCDEFGHIJKLXYZ", 3}, {"", 0},
  };
  for (const auto& [name, entry] : cases) EXPECT_EQ(MBFIND(mb, name), entry) << '"' << name << '"';
}

TEST_F(MasterBlock, NamesStoredInTheCodePackingAreFound) {
  put("FIRST", 1, ptr(3, 44, 211000010));
  put("DM1", 2, ptr(3, 98, 31000003));
  // Rewrites the name of entry 2, words 4 to 6 of the name sector, in the other packing. The entry
  // word and pointer stay as MBPUT left them.
  PACKCODE("DM1", std::span<int32_t>(&intword(2, 4), 3));
  // Four printable characters kept as raw bytes make at least 538976288 (four blanks), so a
  // smaller value proves that the word now holds the code packing.
  EXPECT_LT(intword(2, 4), 100000000);
  EXPECT_EQ(MBFIND(mb, "DM1"), 2);
  EXPECT_EQ(get("DM1").first, 2);
}

TEST_F(MasterBlock, FullBlockRefusesNewNamesAndLookUpsOfMissingOnes) {
  // Lays out a block of capacity 2 over the old one; it takes 65 words, and the rest of mb is not
  // part of it.
  dbbuild::layout_master_block(mb, 2);
  put("A", 1, ptr(3, 44, 211000010));
  put("B", 2, ptr(3, 44, 211000020));
  put("B", 3, ptr(3, 44, 211000030));  // an existing name still takes a new value
  EXPECT_EQ(get("B").first, 3);
  // In a full block even MBGET stops for a missing name, instead of giving entry word 0 as it does
  // while there is room.
  for (const auto& [routine, call] : std::vector<std::pair<std::string, std::function<void()>>>{
           {"MBPUT", [&] { put("C", 4, ptr(3, 44, 211000040)); }},
           {"MBGET", [&] { get("C"); }}}) {
    const auto r = stops(call);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, "MASTER BLOCK IS FULL");
    EXPECT_EQ(r.routine, routine);
  }
  EXPECT_EQ(inuse(), 2);
}

// The first record fills the shared words and later ones must agree with them. Type 4 against 3 is
// reported as word 2; the lengths 44 and 30 may differ, because each record keeps its own.
TEST_F(MasterBlock, PointerDisagreeingWithTheSharedWordsIsRefused) {
  put("A", 1, ptr(3, 44, 211000010));
  const auto r = stops([&] { put("B", 2, ptr(4, 30, 211000020)); });
  EXPECT_EQ(r.message, "DISK POINTER CONTENTS CONFLICT WITH CURRENT VALUES");
  EXPECT_EQ(r.entries, (std::vector<std::string>{"WORD 2", "OLD VAL 3", "NEW VAL 4"}));
  EXPECT_EQ(inuse(), 1);  // the refused record was not entered
}

TEST_F(MasterBlock, BlocksThatAreNoMasterBlocksAreRefused) {
  struct Case {
    std::string what;
    // The lambdas capture nothing and reach the block through the fixture passed in, which is why
    // mb and intword are public.
    std::function<void(MasterBlock&)> spoil;
    std::string message;
    std::vector<std::string> entries;
  };
  // Capacity 45 needs 3 x 45 = 135 name words and 45 entry words, so a capacity of 46 no longer
  // fits the sectors. The third INTEGER sector runs from 450 to 494 and needs an array of 495
  // words; 494 is one too few.
  const std::vector<Case> cases = {
      {"type 11", [](MasterBlock& t) { t.mb[0] = 11; }, "BLOCK IS NOT A MASTER BLOCK", {"BLK TYP 11"}},
      {"capacity beyond the name sector", [](MasterBlock& t) { t.intword(1, 1) = 46; },
       "MASTER BLOCK LAYOUT INVALID", {"CAPACITY 46", "IN USE 0", "NAMES 135", "WORDS 45"}},
      {"more in use than the capacity", [](MasterBlock& t) { t.intword(1, 2) = 46; },
       "MASTER BLOCK LAYOUT INVALID", {"CAPACITY 45", "IN USE 46", "NAMES 135", "WORDS 45"}},
      {"negative count in use", [](MasterBlock& t) { t.intword(1, 2) = -1; },
       "MASTER BLOCK LAYOUT INVALID", {"CAPACITY 45", "IN USE -1", "NAMES 135", "WORDS 45"}},
      {"entry-word sector past the array", [](MasterBlock& t) { t.mb.resize(494); },
       "MASTER BLOCK LAYOUT INVALID", {"SECTOR 3", "OFFSET 450", "COUNT 45"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages the block, and the last one also shortens the array, so both are made
    // anew.
    mb.assign(500, -7);
    dbbuild::layout_master_block(mb, dbbuild::kDatabaseMasterCapacity);
    c.spoil(*this);
    const auto r = stops([&] { get("OLD"); });
    EXPECT_EQ(r.message, c.message);
    // The check sits in MBFIND; MBGET is reported as the call that led there.
    EXPECT_EQ(r.routine, "MBFIND");
    EXPECT_EQ(r.usercall, "MBGET");
    EXPECT_EQ(r.entries, c.entries);
  }
}

// A record saved as a shortcut block and entered in the master block is
// found again after the database has been detached and attached anew.
TEST_F(MasterBlock, RecordSurvivesADetachAndIsFoundAfterTheNextAttach) {
  create("DB.nv", 21, {125, 125, 125});
  const int32_t seq = attach("DB.nv", 21, 1, 20).seq;
  BLOCKPTR mp = dbbuild::create_master_block(seq, dbbuild::kDatabaseMasterCapacity, mb);
  EXPECT_EQ(mp(4), 495);
  // The length and key of the master block stand in the database file itself. The later attach
  // gives the same two values as iumlen and iumpnt.
  EXPECT_EQ(fitest::file_words(path("DB.nv1"), 1, 125, 4, 2), (fitest::Words{495, mp(8)}));

  std::vector<int32_t> ints{11, 12, 13};
  std::vector<BLOCKPTR> ptrs(1);
  SBDPCLR(ptrs[0]);
  std::string none;
  BLOCKPTR rp;
  SBDPCLR(rp);
  int32_t status = -1;
  FBSHRT(2, rp, {3, ints, 0, {}, 1, ptrs, 0, none}, status);
  // MBPUT changes only the array. store_master_block must follow it, and come before the detach,
  // or the new entry would be missing from the file.
  MBPUT(mb, "GLOBAL", 3, rp);
  dbbuild::store_master_block(seq, mb, mp);
  FIDTCH(seq, 3);

  // A new start-up, as every open makes, then the database read-only.
  DMSTARTUP();
  const auto again = attach("DB.nv", 21, 1, 10);
  EXPECT_EQ(again.iumlen, 495);
  EXPECT_EQ(again.iumpnt, mp(8));
  std::vector<int32_t> back(500, 0);
  // The pointer is rebuilt from the two values the attach gave, and the block is read into a fresh
  // array, so nothing left in mb can make the lookup succeed.
  SBRDA(back, dbbuild::master_block_pointer(again.iumlen, again.iumpnt), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MBFIND(back, "GLOBAL"), 1);
  int32_t word = -1;
  BLOCKPTR found;
  MBGET(back, "GLOBAL", word, found);
  EXPECT_EQ(word, 3);
  EXPECT_EQ(words(found), words(rp));
  // Room for five integers where three were saved: the last two must keep their -1.
  std::vector<int32_t> got(5, -1);
  std::vector<BLOCKPTR> gotp(1);
  FBSHRT(1, found, {5, got, 0, {}, 1, gotp, 0, none}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, (std::vector<int32_t>{11, 12, 13, -1, -1}));
  EXPECT_EQ(gotp[0](8), kNoBlock);
}

}  // namespace
