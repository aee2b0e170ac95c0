// Slot control: the choice of slot, write-back, area reuse, hierarchies,
// slot attributes and the failure reports.
#include "datamgr/slotctl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cmcheck.h"
#include "datamgr/coremem.h"
#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "platform/stop.h"

namespace {

using namespace datamgr;

// Exercises slot control, which lets a limited number of slots in the core array hold data areas
// for a larger set of entities. The tests build a structure with make, request slots through find,
// and read the outcome back through get or straight from the structure's words. A request may take
// two calls: a positive status names an entity whose modified data must be written back first, and
// repeating the request then delivers the slot. The core array and message state are shared by all
// tests, so the fixture resets them, and a handle obtained before a CMINIT must not be used after
// it.
constexpr int32_t U = 2111111111;

// Status -1 means the slot is assigned but its data must be loaded, 0 that the entity's data is
// already there, and a positive value is the entity to write back. When no slot can be given the
// result is slot 0, area U, status 0, so the slot has to be tested before the status.
struct Found {
  int32_t slot, area, status;
  bool operator==(const Found&) const = default;
};

Found find(int32_t entity, int32_t length, int32_t hierarchy, int32_t h) {
  Found f{};
  SCFIND(entity, length, hierarchy, h, f.slot, f.area, f.status);
  return f;
}

// Level and write flag are unpacked from one state word by SCGET. Entity -1 marks a slot without a
// holder; such a slot may still own an area, in which case length and area stay nonzero.
struct Slot {
  int32_t entity, length, area, level, write, hier;
  bool operator==(const Slot&) const = default;
};

Slot get(int32_t h, int32_t k) {
  Slot s{};
  SCGET(h, k, s.entity, s.length, s.area, s.level, s.write, s.hier);
  return s;
}

// Widening the handle first makes the index sum a 64-bit one, so it cannot overflow int32_t.
int64_t word(int32_t h, int64_t i) { return iw(int64_t{h} + i); }
// Slot k occupies the five words after h + 5k: entity, length, area, state, hierarchy. The state
// word is level x 100000 + write flag x 10000 + recency, so level 1, write flag 1 and recency 9998
// read as 119998.
int32_t state(int32_t h, int32_t k) { return iw(int64_t{h} + 5 * k + 4); }
// The last four digits of the state word; 9999 belongs to the most recently used slot and lower
// values to earlier use.
int32_t recency(int32_t h, int32_t k) { return state(h, k) % 10000; }

std::string trimmed(std::string_view s) { return std::string(s.substr(0, TRIMLEN(s))); }
// Taking the smaller of n and the size keeps the unsigned subtraction from wrapping: text longer
// than n is returned uncut and without padding.
std::string pad(std::string s, std::size_t n) { return s.append(n - std::min(n, s.size()), ' '); }

class SlotControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // An abort in the tested code then surfaces as a RunStopped exception, which FailureReports
    // catches to examine the stop code and the message lines.
    platform::set_stop_action(platform::throw_on_stop);
    MSGSTATE = MsgState{};
    CMINIT(0, 0, 0);
  }
  void TearDown() override {
    // The stop action is global state, so it is put back for tests outside this fixture.
    platform::set_stop_action(nullptr);
    CMINIT(0, 0, 0);
  }
  static int32_t make(int32_t level_option, int32_t hierarchy_option, int32_t n) {
    // SCCREA requires the handle to be U on entry and takes any other value tried here, such as 0,
    // for an existing structure.
    int32_t h = U;
    SCCREA(level_option, hierarchy_option, n, h);
    return h;
  }
};

// Checks the word layout of a new structure first, then that killing one with areas in several
// conditions leaves no area in use.
TEST_F(SlotControl, CreateLaysOutTheStructureAndKillGivesEverythingBack) {
  int32_t h = make(2, 1, 3);
  EXPECT_EQ(iw(h), 24);  // the core area's length word: 5 x 3 + 5 words and 4 of its own
  const std::vector<int64_t> head{word(h, 1), word(h, 2), word(h, 3), word(h, 4), word(h, 5)};
  EXPECT_EQ(head, (std::vector<int64_t>{0, 3, 0, 2, 1}));
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(get(h, k), (Slot{-1, 0, 0, 0, 0, 0})) << k;
    EXPECT_EQ(state(h, k), 0) << k;
  }

  // Areas taken, grown, released and replaced all go back with the structure.
  SCKILL(h);
  h = make(2, 0, 2);
  find(1, 40, 0, h);
  find(2, 100, 0, h);
  // Besides outgrowing its 40 words, this call makes entity 1 the most recently used, which leaves
  // slot 2 as the one to be given up next.
  find(1, 150, 0, h);  // grows
  SCSET(h, 1, "WRITE", "STORE", 1);
  SCSET(h, 2, "WRITE", "STORE", 1);
  EXPECT_EQ(find(3, 500, 0, h).status, 2);  // releases slot 2 for write-back
  // Slot 2 was released with its area of 100 words. A request for 20 is under a third of that (3 x
  // 20 = 60), so a new area is taken instead of reusing the old one.
  EXPECT_EQ(find(3, 20, 0, h).status, -1);  // replaces its area
  SCKILL(h);
  EXPECT_EQ(h, U);
  EXPECT_EQ(cmtest::cm_walk().fault, "");
  EXPECT_EQ(ICMGTI(1, 0), 4);  // the array is one free area again
}

// The choice of slot, on slot words set up directly.
TEST_F(SlotControl, PickPreferenceOrder) {
  struct Spec {
    int32_t entity, length, level, write, recency, hier;
  };
  const Spec none{-1, 0, 0, 0, 0, 0};
  // A slot whose entity has gone but whose area remains: entity -1 with a nonzero length.
  const auto released = [](int32_t length) { return Spec{-1, length, 0, 0, 5, 0}; };
  const auto held = [](int32_t e, int32_t level, int32_t write, int32_t rec, int32_t hier = 0) {
    return Spec{e, 50, level, write, rec, hier};
  };
  struct Case {
    const char* name;
    int32_t level_option, hierarchy_option;
    std::vector<Spec> slots;
    int32_t entity, length, hierarchy, expect;
  };
  // Among held slots the expected choice agrees with the smallest state word: level 0, write flag
  // 1, recency 9999 gives 19999 and goes before level 1, recency 1, which gives 100001. For
  // released areas the best fit wins: of 80, 40, 60 and 20 a request for 40 takes the 40, and one
  // for 41 takes the 60. If none is long enough, a short one is still preferred to a slot without
  // an area.
  const Case cases[] = {
      {"own slot over all, whatever its level", 2, 0,
       {released(50), held(7, 9, 1, 1), none}, 7, 50, 0, 2},
      {"smallest released area that suffices", 2, 0,
       {released(80), released(40), released(60), released(20), none, held(3, 0, 0, 1)}, 9, 40, 0, 2},
      {"next larger released area", 2, 0,
       {released(80), released(40), released(60), released(20), none, held(3, 0, 0, 1)}, 9, 41, 0, 3},
      {"smallest shorter released area before a slot without area", 2, 0,
       {released(30), released(20), none, held(3, 0, 0, 1)}, 9, 40, 0, 2},
      {"first slot without area before taking a held one", 2, 0,
       {held(1, 0, 0, 1), none, none}, 9, 10, 0, 2},
      {"lowest level first", 2, 0,
       {held(1, 1, 0, 1), held(2, 0, 1, 9999)}, 9, 10, 0, 2},
      {"write flag 0 before 1 whatever the recency", 2, 0,
       {held(1, 0, 1, 1), held(2, 0, 0, 9999)}, 9, 10, 0, 2},
      {"least recently used last", 2, 0,
       {held(1, 0, 1, 9998), held(2, 0, 1, 9997), held(3, 0, 1, 9999)}, 9, 10, 0, 2},
      {"levels at the level option are kept", 2, 0,
       {held(1, 2, 0, 1), held(2, 2, 0, 2)}, 9, 10, 0, 0},
      {"level option 0 takes nothing", 0, 0, {held(1, 0, 0, 1)}, 9, 10, 0, 0},
      {"large level option takes every level", 10, 0, {held(1, 9, 1, 1)}, 9, 10, 0, 1},
      {"option 2: a higher hierarchy is kept", 2, 2,
       {held(1, 0, 0, 1, 2), held(2, 0, 0, 2, 1)}, 9, 10, 1, 2},
      {"option 2: an equal hierarchy may go", 2, 2, {held(1, 0, 0, 1, 1)}, 9, 10, 1, 1},
      {"option 2: the highest request takes any", 2, 2,
       {held(1, 0, 0, 1, 2), held(2, 0, 0, 2, 1)}, 9, 10, 2, 1},
      {"option 2: a request of hierarchy 0 takes any", 2, 2,
       {held(1, 0, 0, 1, 2), held(2, 0, 0, 2, 1)}, 9, 10, 0, 1},
      {"option 0 ignores hierarchies", 2, 0,
       {held(1, 0, 0, 1, 2), held(2, 0, 0, 2, 1)}, 9, 10, 1, 1},
      {"option 1: only slot h", 2, 1, {none, none, none, held(4, 0, 0, 1)}, 9, 10, 3, 3},
      {"option 1: slot h held by another", 2, 1, {none, none, none, held(4, 0, 0, 1)}, 9, 10, 4, 4},
      {"option 1: own slot elsewhere is not seen", 2, 1, {held(9, 0, 0, 1), none, none}, 9, 10, 3, 3},
      {"option 1: hierarchy 0", 2, 1, {none, none}, 9, 10, 0, 0},
      {"option 1: hierarchy beyond the slots", 2, 1, {none, none}, 9, 10, 3, 0},
  };
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    const int32_t n = static_cast<int32_t>(c.slots.size());
    const int32_t h = make(c.level_option, c.hierarchy_option, n);
    for (int32_t k = 1; k <= n; ++k) {
      const Spec& s = c.slots[k - 1];
      const int64_t b = int64_t{h} + 5 * k;
      iw(b + 1) = s.entity;
      iw(b + 2) = s.length;
      // Slots with a length get a real area from the core array, so the structure stays consistent
      // with what SCFIND would have built.
      iw(b + 3) = s.length > 0 ? ICMGTI(s.length, 0) : 0;
      iw(b + 4) = s.level * 100000 + s.write * 10000 + s.recency;
      iw(b + 5) = s.hier;
    }
    // Neither start value is a possible answer, so the checks also prove that SCPICK sets both
    // outputs, including the zeros for no slot.
    int32_t slot = -1;
    int64_t base = -1;
    SCPICK(c.entity, c.length, c.hierarchy, h, slot, base);
    EXPECT_EQ(slot, c.expect) << c.name;
    EXPECT_EQ(base, c.expect == 0 ? 0 : int64_t{h} + 5 * c.expect) << c.name;
  }
}

// Two held slots with modified data: the less recently used one is released
// for write-back first, then given to the new entity.
TEST_F(SlotControl, ModifiedDataIsHandedBackBeforeTheSlotIsTaken) {
  const int32_t h = make(2, 0, 2);
  const Found one = find(11, 30, 1, h);
  const Found two = find(12, 30, 0, h);
  // The area is wherever the allocator put it, so it is compared with itself and only slot and
  // status are pinned down.
  EXPECT_EQ(one, (Found{1, one.area, -1}));
  EXPECT_EQ(two, (Found{2, two.area, -1}));
  // Both state words become level 1 and write flag 1, 119998 and 119999. Level 1 is below the
  // level option 2, so either slot may be taken, and recency decides for slot 1.
  for (int32_t k = 1; k <= 2; ++k) {
    SCSET(h, k, "LEVEL", "INCREASE", 1);
    SCSET(h, k, "WRITE", "INCREASE", 1);
  }
  const int32_t other = state(h, 2);

  // Status 11 is the entity to write back, not the one requested. The slot is released but its
  // area is kept, so the caller can still save the data from it before asking again.
  EXPECT_EQ(find(13, 30, 0, h), (Found{1, one.area, 11}));
  EXPECT_EQ(get(h, 1), (Slot{-1, 30, one.area, 0, 0, 0}));
  EXPECT_EQ(recency(h, 1), 9998);  // kept: nothing else changes on release
  EXPECT_EQ(state(h, 2), other);

  EXPECT_EQ(find(13, 30, 0, h), (Found{1, one.area, -1}));
  EXPECT_EQ(get(h, 1), (Slot{13, 30, one.area, 0, 0, 0}));
  EXPECT_EQ(recency(h, 1), 9999);
  EXPECT_EQ(recency(h, 2), 9998);

  // Entity 0 is never written back nor found present: it is always reloaded.
  EXPECT_EQ(find(0, 30, 0, h), (Found{1, one.area, -1}));  // 13 was not modified
  // Entity 0 does sit in slot 1 now, yet the answer is -1 and not 0, so its data is loaded again.
  EXPECT_EQ(find(0, 30, 0, h), (Found{1, one.area, -1}));
  SCSET(h, 1, "WRITE", "STORE", 1);
  SCSET(h, 1, "LEVEL", "STORE", 1);
  // Slot 2 is the less recently used of two slots with equal level and write flag, but entity 0
  // still gets its own slot 1 back. No write-back is asked for despite the write flag, and level
  // and flag return to 0.
  EXPECT_EQ(find(0, 30, 0, h), (Found{1, one.area, -1}));
  EXPECT_EQ(get(h, 1), (Slot{0, 30, one.area, 0, 0, 0}));
  EXPECT_EQ(get(h, 2), (Slot{12, 30, two.area, 1, 1, 0}));
}

// A released area serves a request of a third of its length up to its
// whole length; otherwise it is replaced.
TEST_F(SlotControl, ReleasedAreaIsReusedWithinAFactorOfThree) {
  struct Case {
    int32_t have, request;
    bool kept;
  };
  // The limits lie at three times the request: 3 x 34 = 102 covers 100 and 3 x 33 = 99 covers 99,
  // so those areas are kept, while 99 falls short of 100 and the area is replaced. A request for
  // 101 is longer than the area itself.
  const Case cases[] = {{100, 100, true}, {100, 40, true},  {100, 34, true}, {99, 33, true},
                        {100, 33, false}, {100, 30, false}, {100, 101, false}};
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    const int32_t h = make(2, 0, 1);
    const Found first = find(1, c.have, 0, h);
    // The write flag forces the release step, so the second request meets a released area and not
    // a held slot.
    SCSET(h, 1, "WRITE", "STORE", 1);
    ASSERT_EQ(find(2, c.request, 0, h).status, 1);
    const Found f = find(2, c.request, 0, h);
    EXPECT_EQ(f.status, -1) << c.have << " " << c.request;
    EXPECT_EQ(get(h, 1).length, c.kept ? c.have : c.request) << c.have << " " << c.request;
    // For a replaced area nothing is said about its position, because the allocator may hand out
    // the same place again.
    if (c.kept) {
      EXPECT_EQ(f.area, first.area) << c.have << " " << c.request;
    }
    EXPECT_GE(iw(f.area), c.request + 4) << c.request;  // the core area's own length word
    // The two areas in use are the control structure and the slot's current area.
    EXPECT_EQ(cmtest::cm_walk().inuse.size(), 2u) << c.request;  // the old area was freed
  }
}

// The entity already in its slot keeps its data, level and write flag
// whatever the new length; the area is replaced outside the factor of three.
TEST_F(SlotControl, PresentEntityKeepsItsDataWhenItsAreaIsResized) {
  struct Case {
    int32_t request;
    bool kept;
  };
  const Case cases[] = {{40, true}, {34, true}, {33, false}, {150, false}, {300, false}};
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    const int32_t h = make(2, 0, 2);
    find(5, 10, 0, h);
    const Found first = find(1, 100, 1, h);
    // The data words of an area start at area + 1; the word at the area itself holds its length.
    for (int32_t i = 1; i <= 100; ++i) iw(int64_t{first.area} + i) = 1000 + i;
    SCSET(h, 2, "LEVEL", "STORE", 2);
    SCSET(h, 2, "WRITE", "STORE", 1);
    // Makes slot 1 the most recent, so the 9999 expected for slot 2 further down can only come
    // from the request under test.
    find(5, 10, 0, h);

    // Level 2 equals the level option, which would protect the slot from other entities but does
    // not keep its own entity from being found. The higher hierarchy 2 replaces the earlier 1.
    const Found f = find(1, c.request, 2, h);
    EXPECT_EQ(f.slot, 2) << c.request;
    EXPECT_EQ(f.status, 0) << c.request;
    EXPECT_EQ(f.area == first.area, c.kept) << c.request;
    EXPECT_EQ(get(h, 2), (Slot{1, c.kept ? 100 : c.request, f.area, 2, 1, 2})) << c.request;
    EXPECT_EQ(recency(h, 2), 9999) << c.request;
    // A smaller area can hold only the first part of the data, so for a request of 33 the first 33
    // words are compared, and for 150 the original 100.
    for (int32_t i = 1; i <= std::min(100, c.request); ++i) {
      ASSERT_EQ(iw(int64_t{f.area} + i), 1000 + i) << c.request << " word " << i;
    }
    EXPECT_EQ(cmtest::cm_walk().inuse.size(), 3u) << c.request;
  }
}

// More entities than slots, all at level 0 and unmodified: the slots behave
// as a least-recently-used cache, checked against a plain model of one.
TEST_F(SlotControl, MoreEntitiesThanSlotsAreServedLeastRecentlyUsedFirst) {
  const int32_t n = 3;
  const int32_t h = make(1, 0, n);
  std::vector<int32_t> order;            // entities, most recently used last
  // Index 0 is unused, so that an index into the vector is a slot number.
  std::vector<int32_t> holder(n + 1, -1);  // entity of each slot in the model
  const auto slot_of = [&](int32_t e) {
    return static_cast<int32_t>(std::find(holder.begin(), holder.end(), e) - holder.begin());
  };
  // After 1, 2, 1, 3 the order of use is 2, 1, 3, so entity 4 takes slot 2 from entity 2. The
  // repeated 4 is then a hit with status 0, and the returning 2 takes slot 1 from entity 1.
  const int32_t sequence[] = {1, 2, 1, 3, 4, 4, 2, 5, 1, 6, 6, 3, 2, 7, 1, 5};
  for (const int32_t e : sequence) {
    const auto at = std::find(order.begin(), order.end(), e);
    int32_t slot;
    if (at != order.end()) {
      slot = slot_of(e);
      order.erase(at);
    } else if (order.size() < static_cast<std::size_t>(n)) {
      slot = static_cast<int32_t>(order.size()) + 1;
    } else {
      slot = slot_of(order.front());
      order.erase(order.begin());
    }
    order.push_back(e);
    const Found f = find(e, 20, 0, h);
    EXPECT_EQ(f.slot, slot) << "entity " << e;
    // The model's holder must still be the one from before the request here; updating it first
    // would make every request look like a hit.
    EXPECT_EQ(f.status, holder[slot] == e ? 0 : -1) << "entity " << e;
    holder[slot] = e;
    // Recency ranks follow the order of use.
    for (std::size_t r = 0; r < order.size(); ++r) {
      const auto rank = static_cast<int32_t>(order.size() - 1 - r);  // 0 for the last used
      EXPECT_EQ(recency(h, slot_of(order[r])), 9999 - rank) << "entity " << e;
    }
  }

  // Held at the level option, no slot can be given.
  for (int32_t k = 1; k <= n; ++k) SCSET(h, k, "LEVEL", "INCREASE", 1);
  EXPECT_EQ(find(99, 20, 0, h), (Found{0, U, 0}));
}

// Hierarchy option 2: a hierarchy value stays with one slot, a present
// entity keeps the higher of its values, and a request of hierarchy 1 does
// not take the slot of hierarchy 2.
TEST_F(SlotControl, HierarchyOption2) {
  const int32_t h = make(2, 2, 3);
  find(1, 10, 2, h);
  // Hierarchy 2 moves with this request to slot 2, and slot 1 drops to 0.
  find(2, 10, 2, h);
  EXPECT_EQ(get(h, 1).hier, 0);
  EXPECT_EQ(get(h, 2).hier, 2);
  find(3, 10, 1, h);
  // Entity 2 keeps its higher value 2, but the request for hierarchy 1 still takes that value away
  // from slot 3, which ends at 0.
  EXPECT_EQ(find(2, 10, 1, h).status, 0);
  EXPECT_EQ(get(h, 2).hier, 2);
  EXPECT_EQ(get(h, 3).hier, 0);
  // Slot 2 now holds hierarchy 2 and is the most recent; slot 1 the least.
  find(3, 10, 0, h);
  find(1, 10, 0, h);
  find(2, 10, 0, h);  // order of use now 3, 1, 2
  EXPECT_EQ(find(4, 10, 1, h).slot, 3);
  EXPECT_EQ(find(5, 10, 1, h).slot, 1);
  EXPECT_EQ(get(h, 3).hier, 0);  // hierarchy 1 moved on to slot 1
  // Slot 2 is now the least recently used, but its hierarchy 2 is above the requested 1, so the
  // next oldest, slot 3, is taken. The request of hierarchy 2 that follows may take slot 2.
  EXPECT_EQ(find(6, 10, 1, h).slot, 3);
  EXPECT_EQ(find(7, 10, 2, h).slot, 2);
}

// Hierarchy option 1: the entity of hierarchy h lives in slot h only, so
// it may be in two slots at once, and SCLOC finds nothing.
TEST_F(SlotControl, HierarchyOption1) {
  const int32_t h = make(1, 1, 4);
  const Found third = find(7, 10, 3, h);
  EXPECT_EQ(third, (Found{3, third.area, -1}));
  const Found first = find(7, 10, 1, h);
  EXPECT_EQ(first, (Found{1, first.area, -1}));
  EXPECT_EQ(find(7, 10, 3, h), (Found{3, third.area, 0}));
  EXPECT_EQ(get(h, 3).hier, 3);
  EXPECT_EQ(get(h, 2), (Slot{-1, 0, 0, 0, 0, 0}));
  // Hierarchy 5 names a slot beyond the four that exist, which yields no slot and does not abort.
  EXPECT_EQ(find(8, 10, 5, h), (Found{0, U, 0}));
  int32_t slot = -1, area = -1;
  SCLOC(7, h, slot, area);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(area, U);
}

TEST_F(SlotControl, LocateFindsTheHolderAndChangesNothing) {
  const int32_t h = make(2, 0, 3);
  find(4, 10, 0, h);
  const Found f = find(5, 10, 0, h);
  std::vector<int32_t> before;
  // Twenty words cover the whole structure: 5 of heading and 5 for each of the 3 slots.
  for (int64_t i = 1; i <= 20; ++i) before.push_back(iw(int64_t{h} + i));
  int32_t slot = -1, area = -1;
  SCLOC(5, h, slot, area);
  EXPECT_EQ(slot, f.slot);
  EXPECT_EQ(area, f.area);
  SCLOC(6, h, slot, area);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(area, U);
  std::vector<int32_t> after;
  for (int64_t i = 1; i <= 20; ++i) after.push_back(iw(int64_t{h} + i));
  EXPECT_EQ(before, after);
}

// From a slot at level 2, write flag 0, hierarchy 1.
TEST_F(SlotControl, SetChangesOneAttributeAndKeepsTheRecency) {
  struct Case {
    const char* attribute;
    const char* operation;
    int32_t value, level, write, hier;
  };
  // INCREASE and DECREASE do not add or subtract: they store the larger or the smaller of the old
  // and the given value. Level 2 with INCREASE 1 stays 2, and hierarchy 1 with DECREASE 3 stays 1.
  // Limiting level and write flag to one digit protects the packed state word: a write flag of 10
  // would add 100000, which is one level. Trailing blanks in the names do not matter.
  const Case cases[] = {
      {"LEVEL", "DECREASE", 1, 1, 0, 1},
      {"LEVEL", "INCREASE", 1, 2, 0, 1},
      {"LEVEL", "INCREASE", 3, 3, 0, 1},
      {"LEVEL", "STORE", 0, 0, 0, 1},
      {"LEVEL   ", "STORE   ", 4, 4, 0, 1},
      {"LEVEL", "ADD", 5, 5, 0, 1},          // any other operation stores
      {"WRITE", "INCREASE", 1, 2, 1, 1},
      {"WRITE", "DECREASE", 1, 2, 0, 1},
      {"HIER", "STORE", 0, 2, 0, 0},
      {"HIER", "INCREASE", 2, 2, 0, 2},
      {"HIER", "DECREASE", 3, 2, 0, 1},
      {"COLOR", "STORE", 5, 2, 0, 1},       // no such attribute: nothing changes
      {"level", "STORE", 5, 2, 0, 1},       // names are case-sensitive
      {"LEVEL", "STORE", 12, 9, 0, 1},      // one digit each: held to 0..9
      {"WRITE", "STORE", 10, 2, 9, 1},
      {"WRITE", "STORE", -1, 2, 0, 1},
      {"LEVEL", "STORE", -3, 0, 0, 1},
  };
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    const int32_t h = make(2, 0, 3);
    find(1, 10, 1, h);
    // The second entity moves slot 1 to recency 9998, a value distinct from the 9999 of a slot
    // just used, so an unwanted update would show.
    find(2, 10, 0, h);
    SCSET(h, 1, "LEVEL", "STORE", 2);
    SCSET(h, 1, c.attribute, c.operation, c.value);
    const Slot s = get(h, 1);
    const std::string what = std::string(c.attribute) + " " + c.operation + " " + std::to_string(c.value);
    EXPECT_EQ((std::vector<int32_t>{s.level, s.write, s.hier}),
              (std::vector<int32_t>{c.level, c.write, c.hier}))
        << what;
    EXPECT_EQ(recency(h, 1), 9998) << what;
  }
}

TEST_F(SlotControl, FailureReports) {
  struct Case {
    const char* routine;
    std::function<void(int32_t h)> call;
    const char* message;
    std::vector<std::string> entries;
  };
  // Handle 1 stands for the structure made for the case.
  const auto handle_or = [](int32_t handle, int32_t h) { return handle == 1 ? h : handle; };
  const auto create = [](int32_t level, int32_t hierarchy, int32_t n, int32_t handle) {
    return [=](int32_t) {
      // SCCREA and SCKILL may change the handle they are given, so each call works on a local copy
      // of the captured value.
      int32_t hh = handle;
      SCCREA(level, hierarchy, n, hh);
    };
  };
  const auto kill = [](int32_t handle) {
    return [=](int32_t) {
      int32_t hh = handle;
      SCKILL(hh);
    };
  };
  const auto finds = [=](int32_t e, int32_t length, int32_t hierarchy, int32_t handle = 1) {
    return [=](int32_t h) { find(e, length, hierarchy, handle_or(handle, h)); };
  };
  const auto loc = [=](int32_t e, int32_t handle) {
    return [=](int32_t h) {
      int32_t slot, area;
      SCLOC(e, handle_or(handle, h), slot, area);
    };
  };
  const auto gets = [=](int32_t k, int32_t handle = 1) {
    return [=](int32_t h) { get(handle_or(handle, h), k); };
  };
  const auto sets = [](int32_t k) { return [=](int32_t h) { SCSET(h, k, "LEVEL", "STORE", 1); }; };
  const char* absent = "SLOT CONTROL STRUCTURE DOES NOT EXIST";
  // Several cases carry more than one bad argument to fix the order of the checks. SCCREA reports
  // level option, hierarchy option, number of slots, existing structure and memory in that order;
  // SCFIND reports entity, hierarchy, then length. With INT32_MAX slots, five words per slot
  // exceed 32 bits, and the report must still be the one for lack of memory.
  const Case cases[] = {
      {"SCCREA", create(-1, 5, 0, 0), "BAD LEVEL OPTION", {"OPTION -1"}},
      {"SCCREA", create(2, 3, 0, 0), "BAD HIERARCHY OPTION", {"OPTION 3"}},
      {"SCCREA", create(2, -1, 5, U), "BAD HIERARCHY OPTION", {"OPTION -1"}},
      {"SCCREA", create(2, 2, 0, 0), "BAD NUMBER OF SLOTS", {"NUM ER 0"}},
      {"SCCREA", create(2, 2, 3, 0), "SLOT CONTROL STRUCTURE ALREADY EXISTS", {}},
      {"SCCREA", create(2, 2, 200000000, U), "NO MEMORY AVAILABLE FOR SLOT CONTROL STRUCTURE", {}},
      {"SCCREA", create(2, 2, INT32_MAX, U), "NO MEMORY AVAILABLE FOR SLOT CONTROL STRUCTURE", {}},
      {"SCKILL", kill(U), absent, {}},
      {"SCKILL", kill(0), absent, {}},
      {"SCFIND", finds(1, 10, 0, U), absent, {}},
      {"SCFIND", finds(-1, 0, -1), "BAD ENTITY NUMBER", {"NUM ER -1"}},
      {"SCFIND", finds(1, 0, -2), "BAD HIERARCHY", {"HIER -2"}},
      {"SCFIND", finds(1, 0, 0), "BAD ENTITY LENGTH", {"LENGTH 0"}},
      {"SCFIND", finds(1, 600000000, 0), "NO MEMORY AVAILABLE FOR SLOT", {}},
      {"SCLOC", loc(1, 0), absent, {}},
      {"SCLOC", loc(-3, 1), "BAD ENTITY NUMBER", {"NUM ER -3"}},
      {"SCGET", gets(1, U), absent, {}},
      {"SCGET", gets(0), "BAD SLOT NUMBER", {"NUM ER 0", "MAXIMUM 3"}},
      {"SCSET", sets(4), "BAD SLOT NUMBER", {"NUM ER 4", "MAXIMUM 3"}},
  };
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    const int32_t h = make(2, 0, 3);
    // Cleared after the structure is made, so the lines collected below belong to the failing call
    // alone.
    MSGSTATE = MsgState{};
    bool stopped = false;
    try {
      c.call(h);
    } catch (const platform::RunStopped& e) {
      stopped = true;
      EXPECT_EQ(e.code, 15) << c.message;
    }
    // Without a stop there is no report to compare, so the test ends here.
    ASSERT_TRUE(stopped) << c.routine << " " << c.message;
    std::vector<std::string> lines;
    for (int i = 0; i < MSGSTATE.nlines; ++i) lines.push_back(trimmed(MSGSTATE.lines[i]));
    // A report has a heading line, then a line with subsystem and routine, and a third line only
    // if there are entries. Fields are 21 wide after a margin of 15, so the second field of a line
    // starts in column 37.
    std::vector<std::string> expect{"*** ABORT ***  " + std::string(c.message),
                                    std::string(15, ' ') + pad("SUBSYSTEM SC", 21) + "FAILED IN " +
                                        c.routine};
    if (!c.entries.empty()) {
      std::string line(15, ' ');
      for (const auto& e : c.entries) line += pad(e, 21);
      // The padding after the last entry is cut off, because the recorded lines were trimmed too.
      expect.push_back(trimmed(line));
    }
    EXPECT_EQ(lines, expect) << c.routine << " " << c.message;
  }
}

}  // namespace
