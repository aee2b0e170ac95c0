// Records that a database does not hold: they restore with defined values,
// empty indexes and no block in core, also right after a database that had
// them; the slot counts follow the open option; a stored record larger than
// its arrays ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recfixture.h"
#include "simdb/compdir.h"
#include "simdb/gscvalues.h"
#include "simdb/gvalues.h"
#include "simdb/probdims.h"
#include "simdb/runswitches.h"
#include "simdb/titleblock.h"
#include "simdb/workhead.h"
#include "propmethods/thsethead.h"

namespace {

using namespace rectest;
using namespace simdb;

// Every RECDESC: its pointers and its own block pointer.
struct Ptrs {
  const char* name;
  // The spans and the self pointer refer to the live record globals, not to copies, so a list
  // built at any time shows the state at the moment it is read.
  std::span<BLOCKPTR> ptr;
  BLOCKPTR* self;
};
std::vector<Ptrs> pointers() {
  return {{"GOM", GOMREC.ptr, &GOMREC.self}, {"TH", THREC.ptr, &THREC.self},    {"BP", BPREC.ptr, &BPREC.self},
          {"CO", COREC.ptr, &COREC.self},    {"NC", NCREC.ptr, &NCREC.self},    {"PR", PRREC.ptr, &PRREC.self},
          {"RG", RGREC.ptr, &RGREC.self},    {"GCL", GCLREC.ptr, &GCLREC.self}, {"GTI", GTIREC.ptr, &GTIREC.self},
          {"CS", CSREC.ptr, &CSREC.self},    {"LP", LPREC.ptr, &LPREC.self},    {"RW", RWREC.ptr, &RWREC.self},
          {"RX", RXREC.ptr, &RXREC.self},    {"SQ", SQREC.ptr, &SQREC.self},    {"SR", SRREC.ptr, &SRREC.self},
          {"UN", UNREC.ptr, &UNREC.self},    {"VS", VSREC.ptr, &VSREC.self},    {"VI", VIREC.ptr, &VIREC.self},
          {"GLOBAL", GLOBALREC.ptr, &GLOBALREC.self}};
}

// What a restore from a database without any record gives.
void expect_empty() {
  // Word 8 must be kNone both in the record's own pointer and in each pointer it holds. Checking
  // only the first would miss a pointer left over from an earlier database.
  for (const Ptrs& r : pointers()) {
    EXPECT_EQ((*r.self)(8), kNone) << r.name;
    for (const BLOCKPTR& p : r.ptr) EXPECT_EQ(p(8), kNone) << r.name;
  }
  // An index differs from a block here: it must exist after the restore even though it holds
  // nothing, so its control word is set and its highest entry is 0. The ASSERT leaves only this
  // helper, and the calling test goes on.
  for (int32_t ctl : {GOMREC.h.index, THREC.h.setindex, BPREC.h.index, COREC.h.index[0], COREC.h.index[1],
                      COREC.h.index[2], NCREC.h.index, PRREC.h.index, RGREC.h.index[0], RGREC.h.index[1],
                      LPREC.h.index, RXREC.h.setindex, RXREC.h.index, SRREC.h.index, UNREC.h.index,
                      VSREC.h.index, VIREC.h.index}) {
    ASSERT_NE(ctl, U);
    EXPECT_EQ(highest(ctl), 0);
  }
  // These blocks are not created for a missing record, so none may be in core.
  for (const CoreBlock* b : {&THREC.h.block, &BPREC.h.block, &PRREC.h.block, &COREC.h.block[0],
                             &COREC.h.block[2], &COREC.h.block[3], &COREC.h.sprop[0], &COMPDIR.extra[0],
                             &CSREC.h.block, &LPREC.h.block, &SQREC.h.block[2]}) {
    EXPECT_FALSE(incore(*b));
  }
  // Values derived from the blocks have to be reset with them. A position kept from an earlier
  // database would still index the work array, but at words that no longer belong to that block.
  EXPECT_EQ(propmethods::THSETHEAD.setcount, 0);
  EXPECT_EQ(WORKHEAD.thint1, U);
  EXPECT_EQ(COMPDIR.intpos[0], U);
  EXPECT_EQ(COMPDIR.int4list2, U);
  EXPECT_EQ(COMPDIR.b4realpos, U);
  EXPECT_EQ(COMPDIR.b4half, 0);
  EXPECT_EQ(COMPDIR.csintpos[0], U);
  EXPECT_EQ(LPREC.h.intpos[0], U);
  EXPECT_EQ(SQREC.h.third[0], U);
  EXPECT_EQ(COREC.h.list3count, 0);
  EXPECT_TRUE(std::all_of(std::begin(PROBDIMS.word), std::end(PROBDIMS.word), [](int32_t w) { return w == 0; }));

  // Working blocks: integers 0, reals missing, texts blank.
  EXPECT_TRUE(std::all_of(std::begin(GCLVALUES.ints), std::end(GCLVALUES.ints), [](int32_t w) { return w == 0; }));
  EXPECT_EQ(GCLVALUES.reals[1], kRealMissing);
  EXPECT_TRUE(std::all_of(std::begin(RUNSWITCHES.word), std::end(RUNSWITCHES.word), [](int32_t w) { return w == 0; }));
  EXPECT_EQ(GDPVALUES.ints[0], 0);
  EXPECT_EQ(GSCVALUES.reals[2], kRealMissing);
  EXPECT_EQ(GSCVALUES.ints[0], 0);
  EXPECT_EQ(GPRVALUES.text, "");
  EXPECT_EQ(TITLEBLOCK.area, "");
  EXPECT_EQ(GTOVALUES.reals[13], kRealMissing);
  EXPECT_EQ(globalwords()[0], 0);
  EXPECT_EQ(RWWORDS.word[122], 0);
  EXPECT_EQ(SRREC.ints[0], 0);
  EXPECT_EQ(std::string_view(BPREC.text.data(), 12), std::string(12, ' '));
}

class MissingRecords : public RecTest {};

TEST_F(MissingRecords, RestoreEmptyAlsoAfterADatabaseThatHadThem) {
  restore_all();
  expect_empty();
  // A database with every record, its values restored into core...
  for (auto& [name, ctl] : std::vector<std::pair<std::string, int32_t>>{
           {"GOM", GOMREC.h.index}, {"TH", THREC.h.setindex}, {"CO", COREC.h.index[2]}, {"SR", SRREC.h.index},
           {"UN", UNREC.h.index}, {"VI", VIREC.h.index}}) {
    // Word 2 of the "CO" entry is its state; the value 2 makes the entry count in list3count,
    // which is asserted as 1 after the reopen.
    put_entry(ctl, "KEY-" + name, {2, 2});
  }
  // The planted "TH", "CO" and "CS" blocks are among those that expect_empty wants out of core at
  // the end.
  plant(THREC.h.block, {8, 8}, {1}, 1);
  plant(COREC.h.block[2], {1, kProbDimsWords}, {}, 2);
  plant(CSREC.h.block, {1}, {1}, 3);
  // Every dimension gets a nonzero value, so a single word left behind would fail the all-zero
  // check.
  for (int k = 1; k <= kProbDimsWords; ++k) probdim(k) = k;
  // The values set from here on differ from the 0 or missing value that expect_empty looks for in
  // the same words, so a leftover shows up.
  GCLVALUES.ints[25] = 1;
  GCLCOPY(1);
  RUNSWITCHES.word[40] = 2;
  GDPCOPY(1);
  GTOVALUES.reals[13] = 0.01;
  GTOCOPY(1);
  globalwords()[0] = 4;
  RWWORDS.word[122] = 5;
  SRREC.ints[0] = 6;
  save_all();
  reopen();
  restore_all();
  // These checks prove that the first database really brought its values back into core. Without
  // them the final expect_empty could pass with nothing to clear.
  ASSERT_EQ(highest(SRREC.h.index), 1);
  ASSERT_EQ(probdim(1), 1);
  ASSERT_EQ(COREC.h.list3count, 1);
  ASSERT_EQ(RUNSWITCHES.word[40], 2);
  clear_all();
  datamgr::FIDTCH(seq, 3);

  // ...then a database without any: nothing of the first one remains.
  open_new("DB2.nv");
  restore_all();
  expect_empty();
}

TEST_F(MissingRecords, SlotCountsFollowTheOpenOption) {
  struct Count {
    const char* name;
    // Points at the live slot control, so the one table serves each pass of the option loop.
    const SlotCtl* sc;
    int32_t n0;
  };
  std::vector<Count> counts = {{"NC", &NCREC.h.slots, 20},     {"VS", &VSREC.h.slots, 20},
                               {"SR", &SRREC.h.main, 30},      {"UN", &UNREC.h.slots, 5},
                               {"RX", &RXREC.h.slots, 20},     {"LP", &LPREC.h.slots, 5},
                               {"CO5", &COREC.h.slots[0], 25}, {"CO6", &COREC.h.slots[1], 25}};
  for (int k = 0; k < kSubRecordKinds; ++k) counts.push_back({"SR sub", &SRREC.h.sub[k], 2});
  // Option 7 shows that a nonzero option other than 1 also gives one slot. For example, "SR" has
  // 30 slots with option 0 and 1 slot with options 1 and 7.
  for (int32_t option : {0, 1, 7}) {
    restore_all(option);
    for (const Count& c : counts) {
      const int32_t n = option == 0 ? c.n0 : 1;
      EXPECT_EQ(c.sc->nslots, n) << c.name << " option " << option;
      // The count is also kept in word 2 of the slot area itself, and the two must agree.
      EXPECT_EQ(datamgr::iw(int64_t{c.sc->handle} + 2), n) << c.name << " option " << option;
    }
    clear_all();
    // The clears leave the sub-record structures of "SR"; a new open starts core memory afresh.
    datamgr::FIDTCH(seq, 3);
    open_new("DB" + std::to_string(option) + ".nv");
  }
}

TEST_F(MissingRecords, AStoredRecordLargerThanItsArraysEndsTheRun) {
  struct Case {
    const char* name;
    int32_t ni, nr, nc;
    void (*restore)(std::span<int32_t>);
    const char* message;
  };
  // Each case gives the stored counts of integers, reals and characters, the restore to run, and
  // the message naming the kind that does not fit.
  const Case cases[] = {{"GCL", 31, 2, 0, GCLRESTORE, "INTEGER SIZES DO NOT MATCH"},
                        {"GTO", 0, 27, 0, GTORESTORE, "REAL SIZES DO NOT MATCH"},
                        {"GTI", 2, 0, 1468, GTIRESTORE, "CHARACTER SIZES DO NOT MATCH"}};
  for (const Case& c : cases) {
    std::vector<int32_t> ints(static_cast<std::size_t>(c.ni));
    std::vector<double> reals(static_cast<std::size_t>(c.nr));
    std::vector<char> text(static_cast<std::size_t>(c.nc), 'x');
    BLOCKPTR p = empty_pointer();
    int32_t status = -1;
    // The block is written from an empty pointer and the pointer is then entered under the
    // record's name, which is where the restore looks for it.
    datamgr::FBSHRT(2, p, {c.ni, ints, c.nr, reals, 0, {}, c.nc, text}, status);
    datamgr::MBPUT(mb, c.name, 0, p);
    // The stop is caught and returned as a report, so the loop can go on to the next record.
    const fitest::Report r = fitest::stops([&] { c.restore(mb); });
    EXPECT_TRUE(r.stopped) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(r.routine, "FBSHRT") << c.name;
  }
}

}  // namespace
