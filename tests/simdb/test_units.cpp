// The unit slot module on a built database of 30 units: every unit found
// and made current with its record as written, more units than slots with
// modified records written back, the current-unit words when slots pass
// to other units, the storage locations, the key lists and the labels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/slotctl.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "dbbuild/units.h"
#include "flashdrv/unitemcode.h"
#include "recfixture.h"
#include "simdb/entslot.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace {

using namespace rectest;
using namespace simdb;
using datamgr::iw;

constexpr int kUnits = 30;
constexpr int kTemp = 29;      // id "$TEMP"
constexpr int kNameOnly = 30;  // status 1: no record, no data block
constexpr int kRecorded = 4;   // page entry word 5 set apart from the block length

std::string unit_id(int u) {
  if (u == kTemp) return "$TEMP";
  if (u == kNameOnly) return "NAMEONLY";
  return (u < 10 ? "U0" : "U") + std::to_string(u);
}
std::string unit_desc(int u) { return "DESCRIPTION OF UNIT " + std::to_string(u); }
int32_t record_word(int u, int i) { return 1000 * u + i; }

dbbuild::Unit make_unit(int u) {
  dbbuild::Unit x;
  x.id = unit_id(u);
  x.status = u == kNameOnly ? 1 : u % 7 == 0 ? 3 : 2;
  x.type = 10000 + u;
  x.desc = unit_desc(u);
  for (int i = 1; i <= 12; ++i) x.words.push_back(record_word(u, i));
  x.items = {{u, 10 + u, 20 + u, 30 + u}};
  x.data.integer.assign(75, {});
  x.data.integer[0] = {u};
  const std::vector<std::string> list53{"KA", "KB" + std::to_string(u), "KC"}, list75{"X1", "X2"};
  x.data.integer[52] = dbbuild::pack_keys(list53);
  x.data.integer[74] = dbbuild::pack_keys(list75);
  x.data.real = {{u + 0.5}};
  if (u == kRecorded) x.recorded = 100;
  return x;
}

class UnitTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    std::vector<dbbuild::Unit> units;
    for (int u = 1; u <= kUnits; ++u) units.push_back(make_unit(u));
    numbers = dbbuild::write_units(units);
    save_all();
    reopen();
    restore_all();
  }

  // Checks the UNCURRENT set of hierarchy h against what was written for u.
  static void expect_current(int h, int u) {
    const UnCurrentSet& s = uncurrent(h);
    ASSERT_EQ(s.number, u);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(iw(int64_t{s.int1} + i), record_word(u, i)) << "unit " << u;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(iw(int64_t{s.vat1} + i), 10 * (i - 1) + u);
    EXPECT_EQ(iw(int64_t{s.vat1} + 5), kIntMissing);  // descriptor 2, padding
    EXPECT_EQ(iw(int64_t{s.dp1} + 8), kNone);         // the record's one empty pointer
    EXPECT_EQ(s.id, u == kTemp ? "" : unit_id(u));
    EXPECT_EQ(s.desc, unit_desc(u));
  }

  std::vector<int32_t> numbers;
};

TEST_F(UnitTest, EveryUnitIsFoundAndMadeCurrentWithItsRecord) {
  std::vector<int32_t> expected;
  for (int u = 1; u <= kUnits; ++u) expected.push_back(u);
  ASSERT_EQ(numbers, expected);
  EXPECT_EQ(IUNNOU(), kUnits);
  for (int u = 1; u <= kUnits; ++u) {
    SCOPED_TRACE(u);
    EXPECT_EQ(IUNSTA(u), u == kNameOnly ? 1 : u % 7 == 0 ? 3 : 2);
    EXPECT_EQ(KUNTYP(u), 10000 + u);
    EXPECT_EQ(UNTYPE(u), 10000 + u);
    EXPECT_EQ(KUNID(u), u == kTemp ? "" : unit_id(u));
    EXPECT_EQ(UNIDSTR(u), KUNID(u).sv());
    EXPECT_EQ(UNDESC(u), unit_desc(u));
    if (u == kNameOnly) continue;
    // Each hierarchy in turn; every set must be right while the others change.
    UNSET(u, 12);
    expect_current(2, u);
    UNFREE(u, 0);
    UNSETT(u);
    expect_current(1, u);
    UNSETC(u);
    expect_current(3, u);
    UNFREE(u, 0);
  }
  // Out of range: nothing found, and nothing fails.
  for (int u : {0, -3, kUnits + 1}) {
    EXPECT_EQ(IUNSTA(u), 0);
    EXPECT_EQ(KUNTYP(u), 0);
    EXPECT_EQ(UNTYPE(u), 0);
    EXPECT_EQ(KUNID(u), "");
    EXPECT_EQ(UNDESC(u), "");
  }
}

TEST_F(UnitTest, CurrentLabelIsTheUnitLabelOfOptionOne) {
  UNSET(5, 10);
  EXPECT_EQ(uncurrent(2).label, "UNIT 5, 'U05', 'DESCRIPTION OF UNIT 5'");
  UNSET(kTemp, 10);
  EXPECT_EQ(uncurrent(2).label, "UNIT 29, 'DESCRIPTION OF UNIT 29'");
}

TEST_F(UnitTest, ModifiedRecordsAreWrittenBackWhenTheirSlotIsTakenAndAtTheSave) {
  UNSET(3, 1);  // level 1, for writing
  iw(int64_t{uncurrent(2).int1} + 5) = 4242;
  UNFREE(3, 0);
  // Five slots: cycling other modified units through them pushes unit 3 out.
  for (int u = 10; u <= 16; ++u) UNSET(u, 0);
  EXPECT_EQ(entheld(UNREC.h.slots, 3), 0);
  UNSET(3, 10);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 5), 4242);
  // Unit 4 stays in its slot; the save writes it.
  UNSET(4, 1);
  iw(int64_t{uncurrent(2).int1} + 5) = 4343;
  save_all();
  reopen();
  restore_all();
  UNSET(3, 10);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 5), 4242);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 6), record_word(3, 6));
  UNSET(4, 10);
  EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 5), 4343);
}

// A slot holding an unmodified unit is handed to another unit as a fresh
// slot (status -1): the words of the unit that lost it must not keep
// pointing into the area, which now holds another record.
TEST_F(UnitTest, CurrentWordsOfAUnitThatLostItsSlotAreDropped) {
  UNSET(2, 10);  // hierarchy 2, level 0, unmodified: the first slot to go
  ASSERT_EQ(uncurrent(2).number, 2);
  UNSETT(3);
  for (int u = 10; u <= 13; ++u) {
    UNSETC(u);
    UNFREE(u, 0);
    expect_current(3, u);
    if (entheld(UNREC.h.slots, 2) != 0) expect_current(2, 2);
  }
  EXPECT_EQ(entheld(UNREC.h.slots, 2), 0);
  EXPECT_EQ(uncurrent(2).number, 0);
  // The other hierarchies are untouched while their units keep a slot.
  if (entheld(UNREC.h.slots, 3) != 0) expect_current(1, 3);
}

// Making a hierarchy's current unit current again keeps its words true:
// unchanged while nothing changed, in the new area once the record moved to
// a larger one, with the new description (and label) once that changed.
TEST_F(UnitTest, SettingTheCurrentUnitAgainKeepsItsWordsTrue) {
  constexpr int u = 5;
  UNSETC(u);
  UNSETC(u);
  expect_current(3, u);
  EXPECT_EQ(uncurrent(3).label, "UNIT 5, 'U05', 'DESCRIPTION OF UNIT 5'");

  // A longer record length in the index entry: the slot takes a larger
  // area and copies the record into it.
  datamgr::FText<24> key;
  datamgr::BLOCKPTR p;
  int32_t data[2] = {0, 0}, status = 0, slot = 0, area = 0;
  datamgr::FBINUM(datamgr::kFbiGet, UNREC.h.index, u, key.sp(), p, data, status);
  p(4) *= 4;
  datamgr::FBINUM(datamgr::kFbiPut, UNREC.h.index, u, key.sp(), p, data, status);
  UNSETC(u);
  datamgr::SCLOC(u, UNREC.h.slots.handle, slot, area);
  EXPECT_GT(uncurrent(3).int1, area);
  EXPECT_LT(uncurrent(3).int1, area + p(4));
  expect_current(3, u);

  datamgr::FBPCHR(2, UNREC.h.descs, u, 40, datamgr::FText<40>("NEW TEXT").sp());
  UNSETC(u);
  EXPECT_EQ(uncurrent(3).desc, "NEW TEXT");
  EXPECT_EQ(uncurrent(3).label, "UNIT 5, 'U05', 'NEW TEXT'");
}

TEST_F(UnitTest, StorageLocations) {
  struct Case {
    int unit;
    bool record, pages;
  };
  for (const Case c : {Case{1, true, true}, Case{kRecorded, true, true}, Case{kTemp, true, true},
                       Case{kNameOnly, false, false}, Case{0, false, false}, Case{-1, false, false},
                       Case{kUnits + 5, false, false}}) {
    SCOPED_TRACE(c.unit);
    int32_t reclen = -7, reckey = -7, part = -7, total = -7, pagekey = -7;
    UNBLOCKS(c.unit, reclen, reckey, part, total, pagekey);
    if (c.record) {
      EXPECT_GT(reclen, 400);  // 100 item descriptors of 4 words
      EXPECT_NE(reckey, kNone);
    } else {
      EXPECT_EQ(reclen, 0);
      EXPECT_EQ(reckey, kNone);
    }
    if (c.pages) {
      EXPECT_GT(total, 75);
      EXPECT_EQ(part, c.unit == kRecorded ? 100 : total);
      EXPECT_NE(pagekey, kNone);
    } else {
      EXPECT_EQ(part, 0);
      EXPECT_EQ(total, 0);
      EXPECT_EQ(pagekey, kNone);
    }
  }
  // The status-1 unit is the last one: beyond the page block's highest entry.
  int32_t highest = 0;
  ASSERT_NE(UNREC.h.pages, kUnset);
  highest = datamgr::fbpgctl(UNREC.h.pages, datamgr::kFbcHighest);
  EXPECT_EQ(highest, kNameOnly - 1);
}

TEST_F(UnitTest, KeyFindRestoresHierarchyOneAndTheUnitItem) {
  const auto packed = [](const std::string& k) {
    std::array<int32_t, 3> w{};
    datamgr::PACKCH(datamgr::FText<12>(k).sv(), w);
    return w;
  };
  struct Case {
    std::string key;
    int32_t option, position;
  };
  const std::vector<Case> cases{{"KA", 1, 1}, {"KB8", 1, 2}, {"KC", 1, 3}, {"KB9", 1, 0},
                                {"X2", 0, 2}, {"X2", 2, 2},  {"KA", 0, 0}, {"", 1, 0}};
  UNSETT(6);
  flashdrv::UNITEMCODE.section = 77;
  flashdrv::UNITEMCODE.linked = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int32_t position = -1;
    UNKEYFIND(8, position, packed(c.key), c.option);
    EXPECT_EQ(position, c.position);
    expect_current(1, 6);
    EXPECT_EQ(flashdrv::UNITEMCODE.section, 77);
    EXPECT_EQ(flashdrv::UNITEMCODE.linked, 5);
  }
  // Without a unit of hierarchy 1 before, the unit searched stays current.
  uncurrent(1).number = 0;
  int32_t position = -1;
  UNKEYFIND(8, position, packed("KC"), 1);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(uncurrent(1).number, 8);
}

TEST_F(UnitTest, Labels) {
  struct Case {
    int32_t option, unit;
    std::string id, desc, label;
  };
  const std::string pad = std::string(10, ' ');
  const std::vector<Case> cases{
      {1, 5, "F1", "FLASH DRUM", "UNIT 5, 'F1', 'FLASH DRUM'"},
      {-1, 5, "F1", "FLASH DRUM", "UNIT 5, 'F1'"},
      {1, 5, "", "", "UNIT 5"},
      {1, 5, "", "FLASH DRUM", "UNIT 5, 'FLASH DRUM'"},
      {101, 5, "F1", "FLASH DRUM", "5, 'F1', 'FLASH DRUM'"},
      {11, 12, "IGNORED", "IGNORED", "UNIT 12, 'U12', 'DESCRIPTION OF UNIT 12'"},
      {-11, 12, "", "", "UNIT 12, 'U12'"},
      {0, 5, "F1", "FLASH DRUM", "UNIT    5 - 'F1" + pad + "' - 'FLASH DRUM" + std::string(30, ' ') + "'"},
      {0, 5, "", "", "UNIT    5"},
      {100, 5, "", "FLASH DRUM", "   5 - '" + std::string(12, ' ') + "' - 'FLASH DRUM" + std::string(30, ' ') + "'"},
      // A number that needs more than four places is written whole.
      {1, 123456, "F1", "", "UNIT 123456, 'F1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    datamgr::FText<kUnitLabelLength> label;
    UNITLABEL(label.sp(), c.option, c.unit, c.id, c.desc);
    EXPECT_EQ(label, c.label);
  }
  // A shorter label receives the beginning.
  datamgr::FText<8> shortlabel;
  UNITLABEL(shortlabel.sp(), 1, 5, "F1", "");
  EXPECT_EQ(shortlabel, "UNIT 5, ");
}

TEST_F(UnitTest, FailureReports) {
  // Unit 30 made a unit of the simulation while its entry names no record:
  // nothing could be brought into core, so it is a bad unit number too.
  const auto live_without_record = [] {
    datamgr::FText<24> key;
    datamgr::BLOCKPTR p;
    int32_t data[2] = {0, 0}, status = 0;
    datamgr::FBINUM(datamgr::kFbiGet, UNREC.h.index, kNameOnly, key.sp(), p, data, status);
    data[0] = 2;
    datamgr::FBINUM(datamgr::kFbiPut, UNREC.h.index, kNameOnly, key.sp(), p, data, status);
    UNSET(kNameOnly, 2);
  };
  const std::vector<ReportCase> cases{
      {"status 1", [] { UNSETT(kNameOnly); }, "BAD UNIT NUMBER", "UNSTUP", "UNSETT", {"UNIT 30", "STATUS 1"}},
      {"above highest", [] { UNSET(kUnits + 1, 2); }, "BAD UNIT NUMBER", "UNSTUP", "UNSET", {"UNIT 31", "STATUS 0"}},
      {"zero", [] { UNSETC(0); }, "BAD UNIT NUMBER", "UNSTUP", "UNSETC", {"UNIT 0", "STATUS 0"}},
      {"no slot", [] { for (int u = 1; u <= 6; ++u) UNSETC(u); }, "NO SLOTS AVAILABLE", "UNSLOT", "UNSETC", {}},
      {"no record (changes unit 30, so last)", live_without_record, "BAD UNIT NUMBER", "UNSTUP", "UNSET", {"UNIT 30", "STATUS 2"}},
  };
  for (const ReportCase& c : cases) expect_report(c);
}

}  // namespace
