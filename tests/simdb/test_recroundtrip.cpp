// Every named record saved and restored through a close and a new open:
// values, index entries, storage blocks, flat and paged blocks and the slot
// write-backs come back; a save without changes leaves the master block as
// it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamgr/fbpaged.h"
#include "datamgr/fixedtext.h"
#include "recfixture.h"
#include "simdb/compdir.h"
#include "simdb/gscvalues.h"
#include "simdb/gvalues.h"
#include "simdb/probdims.h"
#include "simdb/runswitches.h"
#include "simdb/titleblock.h"

namespace {

using namespace rectest;
using namespace simdb;
using datamgr::FText;

// Every index the restores open, by record.
std::vector<std::pair<std::string, int32_t*>> indexes() {
  return {{"GOM", &GOMREC.h.index},     {"TH", &THREC.h.setindex},   {"BP", &BPREC.h.index},
          {"CO5", &COREC.h.index[0]},   {"CO6", &COREC.h.index[1]},  {"CO7", &COREC.h.index[2]},
          {"NC", &NCREC.h.index},       {"PR", &PRREC.h.index},      {"RG1", &RGREC.h.index[0]},
          {"RG2", &RGREC.h.index[1]},   {"LP", &LPREC.h.index},      {"RXS", &RXREC.h.setindex},
          {"RX", &RXREC.h.index},       {"SR", &SRREC.h.index},      {"UN", &UNREC.h.index},
          {"VS", &VSREC.h.index},       {"VI", &VIREC.h.index}};
}

// Every storage block the restores read into core.
std::vector<CoreBlock*> blocks() {
  // The order sets the markers: populate() and expect_populated() both count from 5001 along this
  // list, so THREC.h.block gets 5001 and COREC.h.block[3], the seventh, 5007.
  return {&THREC.h.block,     &BPREC.h.block,     &PRREC.h.block,     &COREC.h.block[0], &COREC.h.block[1],
          &COREC.h.block[2],  &COREC.h.block[3],  &COREC.h.sprop[0], &COREC.h.sprop[1], &COMPDIR.extra[0],
          &COMPDIR.extra[1],  &COMPDIR.extra[2],  &CSREC.h.block,    &LPREC.h.block,     &SQREC.h.block[0],
          &SQREC.h.block[1],  &SQREC.h.block[2]};
}

// The slot controls with a write-back, their index and record name.
struct Slots {
  const char* name;
  SlotCtl* sc;
  // Address of the index word, so that its value is read at the time of use and not when the list
  // is built.
  int32_t* index;
};
std::vector<Slots> slotted() {
  return {{"NC", &NCREC.h.slots, &NCREC.h.index},       {"VS", &VSREC.h.slots, &VSREC.h.index},
          {"SR", &SRREC.h.main, &SRREC.h.index},        {"UN", &UNREC.h.slots, &UNREC.h.index},
          {"RX", &RXREC.h.slots, &RXREC.h.index},       {"LP", &LPREC.h.slots, &LPREC.h.index},
          {"CO5", &COREC.h.slots[0], &COREC.h.index[0]}, {"CO6", &COREC.h.slots[1], &COREC.h.index[1]}};
}

// Gives the elements first, first + 1 and so on, cast to the element type, so that it serves
// INTEGER and REAL arrays alike. With first 100 the element at index 25 becomes 125.
template <class A>
void iota_from(A& a, int first) {
  int v = first;
  for (auto& x : a) x = static_cast<std::remove_reference_t<decltype(x)>>(v++);
}

// Pairs populate() with expect_populated(): the checks repeat the start values, keys and markers
// as literals, so a change in one method needs the same change in the other.
class RecordRoundTrip : public RecTest {
 protected:
  // Fills every record with values of its own.
  void populate() {
    iota_from(GCLVALUES.ints, 100);
    GCLVALUES.reals[0] = 1.5;
    GCLVALUES.reals[1] = 2.5;
    // Hands the working values on to what the save writes; a later change to GCLVALUES without
    // this call is not saved.
    GCLCOPY(1);
    iota_from(GDBVALUES.ints, 200);
    GDBCOPY(1);
    iota_from(GDPVALUES.ints, 300);
    iota_from(RUNSWITCHES.word, 400);
    GDPCOPY(1);
    iota_from(GPRVALUES.ints, 500);
    iota_from(GPRVALUES.reals, 7);
    GPRVALUES.text = "PROPERTY TEXT";
    GPRCOPY(1);
    iota_from(GSCVALUES.ints, 600);
    GSCVALUES.reals = {1.0, 2.0, -1.5e35, 4.0};
    GSCVALUES.text = "SCALE";
    GSCCOPY(1);
    TITLEBLOCK.ints[0] = 7;
    TITLEBLOCK.ints[1] = 8;
    TITLEBLOCK.area.blank();
    // Position 733 counts from 1, so the check finds the text at offset 732. The area is blanked
    // first because just the 7 letters are copied, with no terminator or padding.
    std::copy_n("PROJECT", 7, &TITLEBLOCK.area.at(733));
    std::copy_n("LAST", 4, &TITLEBLOCK.area.at(1461));
    GTICOPY(1);
    iota_from(GTOVALUES.reals, 1);
    GTOCOPY(1);
    std::span<int32_t> global = globalwords();
    iota_from(global, 700);

    BPREC.ints[0] = 5;
    datamgr::txtset(BPREC.text, "BPTEXT");
    NCREC.ints[0] = 3;
    LPREC.ints[0] = 4;
    RXREC.ints[0] = 6;
    iota_from(SRREC.ints, 800);
    iota_from(UNREC.ints, 900);
    VSREC.ints[0] = 9;
    iota_from(RWWORDS.word, 1000);

    // The values 11 to 21 serve entries of up to 11 words; expect_populated() compares as many as
    // the entry length of the index, and a longer entry would need more values here.
    for (auto& [name, ctl] : indexes()) put_entry(*ctl, "KEY-" + name, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
    // C1 and C3 carry 2 in their second word, C2 carries 1 and "KEY-CO7" 12; the restore is
    // expected to give a list3count of 2.
    put_entry(COREC.h.index[2], "C1", {0, 2});
    put_entry(COREC.h.index[2], "C2", {0, 1});
    put_entry(COREC.h.index[2], "C3", {0, 2});

    int32_t m = 5001;
    for (CoreBlock* b : blocks()) plant(*b, {3, 2}, {2}, m++);
    // Block 3 of "CO" holds the problem dimensions in INTEGER sector 2.
    sbdrop(COREC.h.block[2]);
    // The loop gave this block an INTEGER sector 2 of 2 words, too short for the dimensions. It is
    // therefore dropped and planted again at full length, with the marker 5100 in place of 5006.
    plant(COREC.h.block[2], {1, kProbDimsWords}, {}, 5100);
    for (int k = 1; k <= kProbDimsWords; ++k) probdim(k) = 3 * k;

    // Mode 2 writes and mode 1, used in expect_populated(), reads; the number and length must
    // agree between the two calls.
    datamgr::FBPCHR(2, UNREC.h.descs, 1, 40, FText<40>("FIRST UNIT").sp());
    for (int k = 0; k < 3; ++k) datamgr::FBPCHR(2, COREC.h.paged[k], 2, 96, FText<96>("PAGED TEXT").sp());

    // One modified entity in every slot control with a write-back.
    m = 6001;
    for (const Slots& s : slotted()) {
      const int32_t entity = put_entry(*s.index, std::string("SLOT-") + s.name, {2, 0, 0, 0});
      plant_in_slot(*s.sc, entity, m++);
    }
    // One object in the "GOM" table.
    GOMREC.h.table[0].entry = put_entry(GOMREC.h.index, "OBJECT", {1});
    plant(GOMREC.h.table[0].block, {2}, {}, 7001);
  }

  // Builds the block in a temporary area, has SCFIND provide a slot for the entity, copies the
  // words across and marks the slot as modified. The disk is not written here; that is left to the
  // save.
  static void plant_in_slot(const SlotCtl& sc, int32_t entity, int32_t m) {
    CoreBlock temp;
    plant(temp, {2}, {}, m);
    int32_t slot = 0, area = 0, status = 0;
    datamgr::SCFIND(entity, temp.length, 2, sc.handle, slot, area, status);
    ASSERT_GT(slot, 0);
    // The words of an area start one past its handle, on both sides of the copy. The sums are made
    // in 64 bits so that a large handle cannot overflow.
    std::copy_n(&datamgr::iw(int64_t{temp.handle} + 1), temp.length, &datamgr::iw(int64_t{area} + 1));
    areafree(temp.length, temp.handle);
    // The write flag tells the save that this slot has to go to disk; expect_stored() later looks
    // for the block under the entity's entry.
    datamgr::SCSET(sc.handle, slot, "WRITE", "STORE", 1);
  }

  // The values populate() gave, as a restore brings them back.
  void expect_populated() {
    EXPECT_EQ(GCLVALUES.ints[25], 125);
    // outputstatus() reads the same word as GCLVALUES.ints[25], hence 100 + 25 again.
    EXPECT_EQ(outputstatus(), 125);
    EXPECT_EQ(GCLVALUES.reals[1], 2.5);
    EXPECT_EQ(GDBVALUES.ints[19], 219);
    EXPECT_EQ(GDPVALUES.ints[0], 300);
    EXPECT_EQ(RUNSWITCHES.word[99], 499);
    EXPECT_EQ(GPRVALUES.ints[79], 579);
    EXPECT_EQ(GPRVALUES.reals[5], 12.0);
    EXPECT_EQ(GPRVALUES.text, "PROPERTY TEXT");
    EXPECT_EQ(GSCVALUES.ints[7], 607);
    EXPECT_EQ(GSCVALUES.reals[2], -1.5e35);
    EXPECT_EQ(GSCVALUES.reals[3], 4.0);
    EXPECT_EQ(GSCVALUES.text, "SCALE");
    EXPECT_EQ(TITLEBLOCK.ints[1], 8);
    EXPECT_EQ(TITLEBLOCK.area.sv().substr(732, 7), "PROJECT");
    EXPECT_EQ(TITLEBLOCK.area.sv().substr(1460, 4), "LAST");
    EXPECT_EQ(GTOVALUES.reals[25], 26.0);
    EXPECT_EQ(globalwords()[99], 799);

    EXPECT_EQ(BPREC.ints[0], 5);
    EXPECT_EQ(std::string_view(BPREC.text.data(), 12), "BPTEXT      ");
    EXPECT_EQ(NCREC.ints[0], 3);
    EXPECT_EQ(LPREC.ints[0], 4);
    EXPECT_EQ(RXREC.ints[0], 6);
    EXPECT_EQ(SRREC.ints[22], 822);
    EXPECT_EQ(UNREC.ints[99], 999);
    EXPECT_EQ(VSREC.ints[0], 9);
    EXPECT_EQ(RWWORDS.word[122], 1122);

    for (auto& [name, ctl] : indexes()) {
      const std::vector<int32_t> data = get_entry(*ctl, "KEY-" + name);
      ASSERT_FALSE(data.empty()) << name;
      const int32_t ndata = datamgr::fbpgctl(*ctl, datamgr::kFbcEntryLength);
      for (int32_t k = 0; k < ndata; ++k) EXPECT_EQ(data[static_cast<std::size_t>(k)], 11 + k) << name;
    }
    EXPECT_EQ(COREC.h.list3count, 2);

    int32_t m = 5001;
    for (CoreBlock* b : blocks()) {
      if (b == &COREC.h.block[2]) {
        EXPECT_EQ(marker(*b), 5100);
        // The marker 5006 went to the block that was dropped, so the count moves on without a
        // comparison and the next block is still expected to hold 5007.
        ++m;
        continue;
      }
      EXPECT_EQ(marker(*b), m++);
    }
    for (int k = 1; k <= kProbDimsWords; ++k) ASSERT_EQ(probdim(k), 3 * k) << k;
    EXPECT_NE(COMPDIR.intpos[0], U);
    EXPECT_NE(COMPDIR.csintpos[0], U);
    EXPECT_EQ(COMPDIR.csrealpos[1], U);  // the "CS" block has one REAL sector

    FText<40> desc;
    datamgr::FBPCHR(1, UNREC.h.descs, 1, 40, desc.sp());
    EXPECT_EQ(desc, "FIRST UNIT");
    for (int k = 0; k < 3; ++k) {
      FText<96> text;
      datamgr::FBPCHR(1, COREC.h.paged[k], 2, 96, text.sp());
      EXPECT_EQ(text, "PAGED TEXT");
    }

    // The written-back entities and the object are stored under their entries.
    m = 6001;
    for (const Slots& s : slotted()) expect_stored(*s.index, std::string("SLOT-") + s.name, m++);
    expect_stored(GOMREC.h.index, "OBJECT", 7001);
  }

  // Follows the entry's pointer to the disk and opens the block from there, so a copy that exists
  // just in a slot does not pass. A p(8) of kNone means no stored block, which is ruled out before
  // the open.
  static void expect_stored(int32_t index, const std::string& key, int32_t m) {
    BLOCKPTR p;
    ASSERT_FALSE(get_entry(index, key, &p).empty()) << key;
    ASSERT_NE(p(8), kNone) << key;
    CoreBlock b;
    ASSERT_EQ(sbopen(p, b), 0);
    EXPECT_EQ(marker(b), m) << key;
    sbdrop(b);
  }
};

TEST_F(RecordRoundTrip, EveryRecordComesBackAndAnUnchangedSaveKeepsTheMasterBlock) {
  restore_all();
  populate();
  save_all();
  reopen();
  restore_all();
  expect_populated();

  // Saving again without a change rewrites every block in place.
  const std::vector<int32_t> before = mb;
  save_all();
  // Compares the whole master block, so a save that moved a block or took new space would show.
  // The same comparison after the next reopen covers the copy read from disk.
  EXPECT_EQ(mb, before);
  reopen();
  restore_all();
  expect_populated();
  EXPECT_EQ(mb, before);
}

TEST_F(RecordRoundTrip, MissingRecordsAreCreatedAndSavesWriteTheRecordsAsRestored) {
  restore_all();
  save_all();
  for (const Rec& r : records()) EXPECT_GT(datamgr::MBFIND(mb, r.name), 0) << r.name;
  GCLVALUES.ints[25] = 1;
  GCLCOPY(1);
  save_all();
  reopen();
  restore_all();
  EXPECT_EQ(outputstatus(), 1);
  // The open marks completeness in the working block only.
  outputstatus() = 11;
  // The 11 was set without GCLCOPY(1), so this save writes the 1 copied earlier, and that is what
  // the restore brings back.
  save_all();
  reopen();
  restore_all();
  EXPECT_EQ(outputstatus(), 1);
}

}  // namespace
