// The specification and control-item modules on a built database: every
// entity set and described by the shared current-entity words, modified
// records written back, the words when slots pass to other entities, and
// the failure reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"
#include "dbbuild/entities.h"
#include "recfixture.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace {

using namespace rectest;
using namespace simdb;
using datamgr::iw;

constexpr int kSpecs = 6, kItems = 4;
constexpr int kSpecNameOnly = 3, kItemNameOnly = 2;  // status 1

// Specifications hold values n * 10 + k, control items n * 10 + 500 + k.
int32_t value(bool item, int n, int k) { return n * 10 + k + (item ? 500 : 0); }

dbbuild::Entity make(bool item, int n, int32_t status) {
  dbbuild::Entity e;
  e.id = (item ? "C" : "S") + std::to_string(n);
  e.status = status;
  for (int k = 1; k <= 4; ++k) e.record.integer.push_back({value(item, n, k)});
  e.record.real = {{value(item, n, 0) + 0.25}};
  e.record.system = {{value(item, n, 9)}};
  return e;
}

class SpecTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    std::vector<dbbuild::Entity> specs, items;
    for (int n = 1; n <= kSpecs; ++n) specs.push_back(make(false, n, n == kSpecNameOnly ? 1 : 2));
    for (int n = 1; n <= kItems; ++n) items.push_back(make(true, n, n == kItemNameOnly ? 1 : 2));
    EXPECT_EQ(dbbuild::write_specs(specs), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dbbuild::write_control_items(items), (std::vector<int32_t>{1, 2, 3, 4}));
    save_all();
    reopen();
    restore_all();
  }

  // Closes and opens again, the slot controls with the option's slot count.
  void reopen_with(int32_t option) {
    save_all();
    reopen();
    restore_all(option);
  }

  static void expect_current(bool item, int n) {
    const VsCurrent& c = VSCURRENT;
    ASSERT_EQ(c.number, n);
    EXPECT_EQ(c.kind, item ? kVsCurItem : kVsCurSpec);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(iw(int64_t{c.intpos[k - 1]} + 1), value(item, n, k));
    EXPECT_EQ(datamgr::dw(int64_t{c.real1} + 1), value(item, n, 0) + 0.25);
    EXPECT_EQ(iw(int64_t{c.system1} + 1), value(item, n, 9));
  }
};

TEST_F(SpecTest, EveryEntityIsSetAndDescribedByTheSharedWords) {
  for (int n = 1; n <= kSpecs; ++n) {
    if (n == kSpecNameOnly) continue;
    VSSET(n, 12);
    expect_current(false, n);
  }
  for (int n = 1; n <= kItems; ++n) {
    if (n == kItemNameOnly) continue;
    NCSET(n, 12);
    expect_current(true, n);
  }
  // Specification 4, then control item 4: the words describe the item.
  VSSET(4, 2);
  NCSET(4, 2);
  expect_current(true, 4);
  VSSET(4, 2);
  expect_current(false, 4);
}

TEST_F(SpecTest, ModifiedRecordsAreWrittenBack) {
  reopen_with(1);  // one slot each
  VSSET(1, 1);
  iw(int64_t{VSCURRENT.intpos[1]} + 1) = 7777;
  VSSET(2, 10);  // takes the only slot: specification 1 is written back
  VSSET(1, 10);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[1]} + 1), 7777);
  NCSET(3, 1);
  iw(int64_t{VSCURRENT.intpos[0]} + 1) = 8888;
  reopen_with(0);  // the save writes item 3 from its slot
  NCSET(3, 10);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[0]} + 1), 8888);
  VSSET(1, 10);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[1]} + 1), 7777);
}

TEST_F(SpecTest, WordsOfAnEntityThatLostItsSlotAreDropped) {
  reopen_with(1);
  // The words describe control item 1; a specification taking the only
  // specification slot does not concern them.
  VSSET(5, 10);
  NCSET(1, 10);
  int32_t slot = 0, area = 0, status = 0;
  VSSLOT(6, 2, 100, slot, area, status);
  EXPECT_EQ(status, -1);
  expect_current(true, 1);
  // The words describe specification 5, unmodified; its slot is handed to 6.
  VSSET(5, 10);
  VSSLOT(6, 2, 100, slot, area, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(VSCURRENT.number, 0);
}

TEST_F(SpecTest, SetUpOfACurrentEntityKeepsTheSlotWords) {
  const int32_t h = VSREC.h.slots.handle;
  struct Words {
    int32_t slot = 0, level = 0, write = 0, hier = 0, recency = 0;
  };
  const auto words = [h](int32_t spec) {
    Words w;
    int32_t area = 0, held = 0, length = 0;
    datamgr::SCLOC(spec, h, w.slot, area);
    if (w.slot == 0) return w;
    datamgr::SCGET(h, w.slot, held, length, area, w.level, w.write, w.hier);
    w.recency = iw(int64_t{h} + 5 * int64_t{w.slot} + 4) % 10000;
    return w;
  };

  // Read-only at level 2, then for writing at level 0: level 2, write flag
  // 1, and the change reaches the disk at the save.
  VSSET(2, 12);
  VSSET(2, 0);
  EXPECT_EQ(words(2).level, 2);
  EXPECT_EQ(words(2).write, 1);
  iw(int64_t{VSCURRENT.intpos[1]} + 1) = 4242;

  // The words still name specification 5 after specification 6 took the
  // hierarchy and the last use: set up again, 5 takes both back.
  VSSET(5, 10);
  int32_t slot = 0, area = 0, status = 0;
  VSSLOT(6, 2, 100, slot, area, status);
  ASSERT_EQ(VSCURRENT.number, 5);
  VSSET(5, 10);
  EXPECT_EQ(words(5).recency, 9999);
  EXPECT_EQ(words(6).recency, 9998);
  EXPECT_EQ(words(5).hier, 2);
  EXPECT_EQ(words(6).hier, 0);
  expect_current(false, 5);

  reopen_with(0);
  VSSET(2, 10);
  EXPECT_EQ(iw(int64_t{VSCURRENT.intpos[1]} + 1), 4242);
}

TEST_F(SpecTest, FailureReports) {
  reopen_with(1);
  const std::vector<ReportCase> cases{
      {"spec above highest", [] { VSSET(kSpecs + 1, 2); }, "BAD SPEC NUMBER", "VSSET", "", {"SPEC 7", "STATUS 0"}},
      {"spec status 1", [] { VSSET(kSpecNameOnly, 2); }, "BAD SPEC NUMBER", "VSSET", "", {"SPEC 3", "STATUS 1"}},
      {"item status 1", [] { NCSET(kItemNameOnly, 2); }, "BAD CS ITEM NUMBER", "NCSET", "",
       {"CS ITEM 2", "STATUS 1"}},
      {"item zero", [] { NCSET(0, 2); }, "BAD CS ITEM NUMBER", "NCSET", "", {"CS ITEM 0", "STATUS 0"}},
      {"spec slots", [] { VSSET(1, 2), VSSET(2, 2); }, "NO SLOTS AVAILABLE", "VSSLOT", "VSSET", {}},
      {"item slots", [] { NCSET(1, 2), NCSET(3, 2); }, "NO SLOTS AVAILABLE", "NCSLOT", "NCSET", {}},
  };
  for (const ReportCase& c : cases) expect_report(c);
}

}  // namespace
