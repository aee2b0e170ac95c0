// The reaction module on a built database: look-ups by one or both ids,
// the current reactions of hierarchies 1 and 2, the loaded reaction sets,
// and the failure reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/msgstate.h"
#include "datamgr/sblayout.h"
#include "datamgr/workarray.h"
#include "dbbuild/entities.h"
#include "recfixture.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"

namespace {

using namespace rectest;
using namespace simdb;
using datamgr::iw;

// Reactions: 3 is "RX" of SETA whose word 4 names 5, "RX" of SETB; 4 has a
// "$" id; 6 has status 1, 7 status 0; 8 has words 3 and 4 0.
struct R {
  const char* id;
  const char* set;
  int32_t status;
  std::optional<int32_t> word3, word4;
};
const std::vector<R> kReactions{{"R1", "SETA", 2, {}, {}},  {"R2", "SETA", 2, {}, {}}, {"RX", "SETA", 2, {}, 5},
                                {"$R4", "SETB", 2, {}, {}}, {"RX", "SETB", 2, {}, {}}, {"R6", "SETB", 1, {}, {}},
                                {"R7", "SETC", 0, {}, {}},  {"R8", "SETD", 2, 0, 0}};
constexpr int kSets = 3;
constexpr int kSetNameOnly = 3;

class ReactionTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    std::vector<dbbuild::Entity> sets;
    for (int s = 1; s <= kSets; ++s) {
      dbbuild::Entity x;
      x.id = std::string("SET") + static_cast<char>('A' + s - 1);
      x.status = s == kSetNameOnly ? 1 : 2;
      x.record.integer = {{11 * s}, {22 * s, 23 * s}};
      sets.push_back(x);
    }
    EXPECT_EQ(dbbuild::write_reaction_sets(sets), (std::vector<int32_t>{1, 2, 3}));
    std::vector<dbbuild::Reaction> reactions;
    for (std::size_t i = 0; i < kReactions.size(); ++i) {
      const R& r = kReactions[i];
      dbbuild::Reaction x{r.id, r.set, r.status, 0, r.word3, r.word4, {}};
      const int n = static_cast<int>(i) + 1;
      for (int k = 1; k <= 9; ++k) x.record.integer.push_back({100 * n + k});
      for (int k = 1; k <= 13; ++k) x.record.real.push_back({n + k / 100.0});
      reactions.push_back(x);
    }
    dbbuild::write_reactions(reactions);
    reopen_with(0);
  }

  void reopen_with(int32_t option) {
    save_all();
    reopen();
    restore_all(option);
  }

  static void expect_current(int h, int n) {
    const RxCurrentSet& s = RXCURRENT.set[h - 1];
    ASSERT_EQ(s.number, n);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(iw(int64_t{s.intpos[k - 1]} + 1), 100 * n + k);
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(datamgr::dw(int64_t{s.realpos[k - 1]} + 1), n + k / 100.0);
  }

  // Word 1 of INTEGER sector 1 and 2 of loaded set area which.
  static std::pair<int32_t, int32_t> loaded(int which) {
    const RxLoadedSet& s = RXCURRENT.loaded[which - 1];
    return {iw(int64_t{s.int1} + 1), iw(int64_t{s.int2} + 1)};
  }
};

TEST_F(ReactionTest, LookUps) {
  struct Case {
    std::string set, id;
    int32_t number;
  };
  for (const Case& c : std::vector<Case>{{"SETA", "R1", 1},
                                         {"SETB", "RX", 5},
                                         {"SETB", "R1", 0},
                                         {"SETZ", "R1", 0},
                                         {"", "R1", 1},
                                         {"", "RX", -3},  // the first RX names entry 5
                                         {"", "R6", 6},   // status 1 is live here
                                         {"", "R7", 0},   // status 0
                                         {"", "R8", 0},   // word 4 is 0
                                         {"SETB", "", 4},
                                         {"SETC", "", 0},
                                         {"SETD", "", 0},  // word 3 is 0
                                         {"", "", 0}}) {
    SCOPED_TRACE(c.set + "/" + c.id);
    EXPECT_EQ(IRXNO(c.set, c.id), c.number);
  }
  EXPECT_EQ(IRXNOR(), 8);
  EXPECT_EQ(IRXID(1), "R1");
  EXPECT_EQ(IRXID(4), "");
  EXPECT_EQ(IRXSID(4), "SETB");
  for (int n : {0, -1, 9}) {
    EXPECT_EQ(IRXID(n), "");
    EXPECT_EQ(IRXSID(n), "");
  }
  EXPECT_EQ(IRSNO("SETB"), 2);
  EXPECT_EQ(IRSNO(""), 0);
  EXPECT_EQ(IRSNO("NOSUCH"), 0);
}

TEST_F(ReactionTest, CurrentReactionsOfBothHierarchies) {
  for (int n : {1, 2, 3, 4, 5, 8}) {
    RXSET(n, 12);
    expect_current(2, n);
    int32_t area = 0;
    RXSTUP(n, 1, 10, area);
    expect_current(1, n);
    EXPECT_NE(area, 0);
  }
  // Hierarchy 3 has no words: a reaction is brought in, nothing else changes.
  int32_t area = 0;
  RXSTUP(1, 3, 10, area);
  expect_current(1, 8);
  expect_current(2, 8);
}

TEST_F(ReactionTest, WordsOfAReactionThatLostItsSlotAreDropped) {
  reopen_with(1);  // one slot
  int32_t area = 0;
  RXSTUP(1, 1, 10, area);  // unmodified
  RXSET(2, 10);            // takes the slot from reaction 1
  EXPECT_EQ(RXCURRENT.set[0].number, 0);
  expect_current(2, 2);
  // A modified reaction is written back on the way out.
  RXSET(2, 1);
  iw(int64_t{RXCURRENT.set[1].intpos[4]} + 1) = 4242;
  RXSTUP(1, 1, 10, area);
  EXPECT_EQ(RXCURRENT.set[1].number, 0);
  RXSET(2, 10);
  EXPECT_EQ(iw(int64_t{RXCURRENT.set[1].intpos[4]} + 1), 4242);
}

TEST_F(ReactionTest, ReactionSetsLoadedWrittenBackAndFreed) {
  int32_t status = -1;
  RXSGET(1, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(loaded(2), std::make_pair(11, 22));
  // Loading area 2 again frees the area it held: no growth over many loads.
  const int32_t regions = datamgr::CMCONTROL.count;
  for (int i = 0; i < 20000; ++i) RXSGET(2, 2, status);
  EXPECT_EQ(datamgr::CMCONTROL.count, regions);
  EXPECT_EQ(loaded(2), std::make_pair(22, 44));

  iw(int64_t{RXCURRENT.loaded[1].int2} + 2) = 999;
  RXSFRE(2, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RXCURRENT.loaded[1].handle, 0);
  EXPECT_EQ(RXCURRENT.loaded[1].int1, 0);
  RXSGET1(2, 77, status);
  EXPECT_EQ(iw(int64_t{RXCURRENT.loaded[0].int2} + 2), 999);

  // An area goes back to the set it was read from, whatever set is named.
  RXSGET(1, 3, status);
  iw(int64_t{RXCURRENT.loaded[2].int1} + 1) = 555;
  RXSFRE(2, 3, status);
  RXSGET(1, 3, status);
  EXPECT_EQ(loaded(3), std::make_pair(555, 22));
  RXSGET(2, 3, status);
  EXPECT_EQ(loaded(3), std::make_pair(22, 44));
  RXSFRE1(2, 0, status);
  EXPECT_EQ(RXCURRENT.loaded[0].handle, 0);

  // A write that changes the block's pointer (here its identity) leaves
  // the new pointer in the set index.
  RXSGET(1, 1, status);
  datamgr::SBIDC(RXCURRENT.loaded[0].handle, 0, 0, 4711);
  RXSFRE(1, 1, status);
  BLOCKPTR p;
  EXPECT_FALSE(get_entry(RXREC.h.setindex, "SETA", &p).empty());
  EXPECT_EQ(p(7), 4711);

  // Written back and kept through a close.
  reopen_with(0);
  RXSGET(1, 1, status);
  EXPECT_EQ(loaded(1), std::make_pair(555, 22));
}

TEST_F(ReactionTest, BadAreaNumberIsAnsweredWithStatusOne) {
  int32_t status = 0;
  RXSGET(1, 1, status);
  const RxLoadedSet before = RXCURRENT.loaded[0];
  for (int which : {0, 4, -1}) {
    datamgr::MSGSTATE.outtext.blank();
    status = 0;
    RXSGET(1, which, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(datamgr::MSGSTATE.outtext.sv().find("1050000150"), std::string_view::npos);
    status = 0;
    RXSFRE(1, which, status);
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(RXCURRENT.loaded[0].handle, before.handle);
  EXPECT_EQ(loaded(1), std::make_pair(11, 22));
}

TEST_F(ReactionTest, FailureReports) {
  reopen_with(1);
  static int32_t status = 0;
  const std::vector<ReportCase> cases{
      {"reaction status 1", [] { RXSET(6, 2); }, "BAD REACTION NUMBER", "RXSTUP", "RXSET", {"REACTION 6", "STATUS 1"}},
      {"reaction status 0", [] { RXSET(7, 2); }, "BAD REACTION NUMBER", "RXSTUP", "RXSET", {"REACTION 7", "STATUS 0"}},
      {"reaction above", [] { RXSET(9, 2); }, "BAD REACTION NUMBER", "RXSTUP", "RXSET", {"REACTION 9", "STATUS 0"}},
      {"set status 1", [] { RXSGET(kSetNameOnly, 1, status); }, "BAD REACTION SET", "RXSGET", "",
       {"REACTION 3", "STATUS 1"}},
      {"set missing", [] { RXSFRE1(9, 0, status); }, "BAD REACTION SET", "RXSFRE", "", {"REACTION 9", "STATUS 0"}},
      {"slots", [] { RXSET(1, 2), RXSET(2, 2); }, "NO SLOTS AVAILABLE", "RXSLOT", "RXSET", {}},
  };
  for (const ReportCase& c : cases) {
    status = 0;
    expect_report(c);
    if (c.message == "BAD REACTION SET") {
      EXPECT_EQ(status, 2) << c.name;
    }
  }
}

}  // namespace
