#include "datamgr/coremem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cmcheck.h"
#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"
#include "platform/stop.h"

namespace {

using namespace datamgr;

enum class Type { I, S, R, D };

int32_t get(Type t, int32_t n, int32_t option) {
  switch (t) {
    case Type::I: return ICMGTI(n, option);
    case Type::S: return ICMGTS(n, option);
    case Type::R: return ICMGTR(n, option);
    case Type::D: return ICMGTD(n, option);
  }
  return 0;
}

void release(Type t, int32_t& h) {
  switch (t) {
    case Type::I: CMFREI(h); break;
    case Type::S: CMFRES(h); break;
    case Type::R: CMFRER(h); break;
    case Type::D: CMFRED(h); break;
  }
}

bool isdouble(Type t) { return t == Type::R || t == Type::D; }

// Area base of handle h.
int64_t base(Type t, int32_t h) { return (isdouble(t) ? 2 * int64_t{h} : h) - 2; }
// Length word of the area of handle h.
int32_t arealength(Type t, int32_t h) { return iw(base(t, h) + 2); }

std::string trimmed(std::string_view s) { return std::string(s.substr(0, TRIMLEN(s))); }
std::string pad(std::string s, std::size_t n) { return s.append(n - std::min(n, s.size()), ' '); }

struct Stopped {
  bool stopped = false;
  int code = 0;
  std::vector<std::string> lines;    // composed report lines, trailing blanks removed
  std::vector<std::string> entries;  // abort entries, trailing blanks removed
};

Stopped run_to_stop(const std::function<void()>& f) {
  Stopped s;
  try {
    f();
  } catch (const platform::RunStopped& e) {
    s.stopped = true;
    s.code = e.code;
    for (int i = 0; i < MSGSTATE.nlines; ++i) s.lines.push_back(trimmed(MSGSTATE.lines[i]));
    for (int i = 0; i < MSGSTATE.nentries; ++i) s.entries.push_back(trimmed(MSGSTATE.entries[i]));
  }
  return s;
}

// Identification line of a report.
std::string idline(const std::string& routine, const std::string& usercall) {
  std::string line = std::string(15, ' ') + pad("SUBSYSTEM CM", 21) + pad("FAILED IN " + routine, 21);
  if (usercall != routine) line += "USER CALL " + usercall;
  return trimmed(line);
}

class CoreMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_stop_action(platform::throw_on_stop);
    MSGSTATE = MsgState{};
    CMINIT(0, 0, 0);
  }
  void TearDown() override {
    platform::set_stop_action(nullptr);
    CMINIT(0, 0, 0);  // gives back the heap regions a test took
  }
  static void expect_sound() {
    const cmtest::CmWalk w = cmtest::cm_walk();
    EXPECT_EQ(w.fault, "");
  }
};

TEST_F(CoreMemory, FirstHandlesAfterStart) {
  EXPECT_EQ(ICMGTI(1, 0), 4);
  CMINIT(0, 0, 0);
  EXPECT_EQ(ICMGTR(1, 0), 2);
  CMINIT(0, 0, 0);
  EXPECT_EQ(ICMGTS(1, 0), 4);
  EXPECT_EQ(ICMGTD(1, 0), 7);  // area base 12 after the first area of 10 words
  EXPECT_EQ(WORKARRAY.size, 250000);
  EXPECT_EQ(CMCONTROL.count, 1);
  expect_sound();
}

TEST_F(CoreMemory, AreaLengthsRoundUpToEvenAndAtLeastTen) {
  struct Case { Type type; int32_t n; int32_t words; };
  const Case cases[] = {
      {Type::I, 1, 10}, {Type::I, 6, 10}, {Type::I, 7, 12}, {Type::I, 8, 12}, {Type::S, 9, 14},
      {Type::D, 1, 10}, {Type::R, 3, 10}, {Type::D, 4, 12}, {Type::R, 100, 204},
  };
  int64_t next = 2;  // areas are cut from the low end of the free space in turn
  for (const auto& c : cases) {
    const int32_t h = get(c.type, c.n, 0);
    EXPECT_EQ(base(c.type, h), next) << c.n;
    EXPECT_EQ(arealength(c.type, h), c.words) << c.n;
    next += c.words;
  }
  expect_sound();
}

TEST_F(CoreMemory, NothingRequestedGivesHandleZeroAndTakesNothing) {
  const std::pair<Type, const char*> routines[] = {
      {Type::I, "ICMGTI"}, {Type::S, "ICMGTS"}, {Type::R, "ICMGTR"}, {Type::D, "ICMGTD"}};
  for (const auto& [t, name] : routines) {
    USERCALLNAME.CM = "";
    EXPECT_EQ(get(t, 0, 1), 0) << name;
    EXPECT_EQ(get(t, -3, 12), 0) << name;
    EXPECT_EQ(USERCALLNAME.CM, name);
  }
  EXPECT_EQ(ICMGTI(1, 0), 4);
}

// A free area of R + 10 words is handed out whole, one of R + 12 is split.
TEST_F(CoreMemory, SplitRule) {
  for (const int32_t extra : {10, 12}) {
    CMINIT(0, 0, 0);
    int32_t a = ICMGTI(20 + extra - 4, 0);
    const int32_t held = a;
    ICMGTI(1, 0);  // keeps the area apart from the rest of the free space
    CMFREI(a);
    const int32_t h = ICMGTI(16, 0);  // 20 words
    EXPECT_EQ(h, held) << extra;
    if (extra == 10) {
      EXPECT_EQ(arealength(Type::I, h), 30);
    } else {
      EXPECT_EQ(arealength(Type::I, h), 20);
      const int64_t rest = base(Type::I, h) + 20;
      EXPECT_EQ(iw(rest + 1), rest);
      EXPECT_EQ(iw(rest + 2), 12);
    }
    expect_sound();
  }
}

// The second of two equal free areas hangs to the right of the first (here
// it becomes the root through a double rotation); both are found.
TEST_F(CoreMemory, EqualLengthsAreBothFound) {
  int32_t a = ICMGTI(16, 0);
  ICMGTI(1, 0);
  int32_t b = ICMGTI(16, 0);
  ICMGTI(1, 0);
  const int32_t ha = a, hb = b;
  CMFREI(a);
  CMFREI(b);
  EXPECT_EQ(iw(kCmAnchor + 6), base(Type::I, hb));
  expect_sound();
  EXPECT_EQ(ICMGTI(16, 0), hb);
  EXPECT_EQ(ICMGTI(16, 0), ha);
  expect_sound();
}

// Taking a node with two children: its in-order predecessor takes its place
// after the rebalance from the predecessor's parent, which here rotates at
// the node itself.
TEST_F(CoreMemory, UnlinkOfANodeWithTwoChildren) {
  int32_t a = ICMGTI(16, 0);  // 20 words at base 2
  ICMGTI(1, 0);
  int32_t b = ICMGTI(26, 0);  // 30 words at base 32
  ICMGTI(1, 0);
  int32_t c = ICMGTI(36, 0);  // 40 words at base 72
  ICMGTI(1, 0);               // the rest of the free space has base 122
  const int64_t right = kCmAnchor + 6;
  CMFREI(a);
  CMFREI(b);
  CMFREI(c);
  EXPECT_EQ(iw(right), 32);
  EXPECT_EQ(iw(32 + 5), 2);
  EXPECT_EQ(iw(32 + 6), 122);
  EXPECT_EQ(iw(122 + 5), 72);
  expect_sound();

  EXPECT_EQ(ICMGTI(26, 0), 34);
  EXPECT_EQ(iw(right), 72);
  EXPECT_EQ(iw(72 + 5), 2);
  EXPECT_EQ(iw(72 + 6), 122);
  expect_sound();
  EXPECT_EQ(ICMGTI(16, 0), 4);
  expect_sound();
}

TEST_F(CoreMemory, ThreeNeighboursMergeInAnyOrder) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    CMINIT(0, 0, 0);
    const Type types[3] = {Type::I, Type::R, Type::S};
    int32_t h[3] = {ICMGTI(6, 0), ICMGTR(4, 0), ICMGTS(10, 0)};  // 10, 12 and 14 words
    const int32_t fence = ICMGTI(1, 0);
    const int64_t first = base(Type::I, h[0]);
    for (const int k : order) {
      release(types[k], h[k]);
      EXPECT_EQ(h[k], kCmFreedHandle);
      expect_sound();
    }
    EXPECT_EQ(iw(first + 1), first) << order[0] << order[1] << order[2];
    EXPECT_EQ(iw(first + 2), 36) << order[0] << order[1] << order[2];
    const cmtest::CmWalk w = cmtest::cm_walk();
    EXPECT_EQ(w.nfree, 2);
    EXPECT_EQ(w.inuse, std::vector<int64_t>{base(Type::I, fence)});
  } while (std::next_permutation(order.begin(), order.end()));
}

// The fill covers the n elements asked for and nothing more; without a fill
// the words keep what they held (apart from the node words a free area
// carries in its words 3 to 7).
TEST_F(CoreMemory, FillOptions) {
  struct Case { int32_t option; int fill; };  // fill: 0 none, 1 zeros, 2 missing marker
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {9, 0}, {10, 0},
                        {11, 1}, {12, 2}, {102, 2}, {1011, 1}};
  constexpr int32_t kPattern = 0x13572468;
  for (const Type t : {Type::I, Type::S, Type::D}) {
    const int32_t n = isdouble(t) ? 6 : 12;  // 16 words asked for
    for (const auto& c : cases) {
      CMINIT(0, 0, 0);
      // A free area of 24 words between areas in use is handed out whole.
      int32_t a = ICMGTI(20, 0);
      ICMGTI(1, 0);
      const int64_t p = base(Type::I, a);
      for (int64_t k = p + 3; k <= p + 22; ++k) iw(k) = kPattern;
      CMFREI(a);
      const int32_t h = get(t, n, c.option);
      ASSERT_EQ(base(t, h), p);
      ASSERT_EQ(iw(p + 2), 24);
      for (int32_t i = 1; i <= n; ++i) {
        const std::string where = std::to_string(c.option) + " element " + std::to_string(i);
        const int64_t word = isdouble(t) ? 2 * int64_t{h} + 2 * i - 1 : h + i;
        switch (c.fill) {
          case 0:
            if (word >= p + 8) {
              EXPECT_EQ(iw(word), kPattern) << where;
            }
            break;
          case 1:
            if (isdouble(t)) {
              EXPECT_EQ(dw(h + i), 0.0) << where;
            } else {
              EXPECT_EQ(iw(h + i), 0) << where;
            }
            break;
          default:
            if (t == Type::I) {
              EXPECT_EQ(iw(h + i), -2111111111) << where;
            } else if (t == Type::S) {
              EXPECT_EQ(sw(h + i), -1.5e35f) << where;
            } else {
              EXPECT_EQ(dw(h + i), -1.5e35) << where;
            }
        }
      }
      for (int64_t k = p + 15; k <= p + 22; ++k) EXPECT_EQ(iw(k), kPattern) << c.option;
    }
  }
}

// Filling region 1 takes heap regions, placed above the anchor one after the
// other and reached through the same accessors; their guard words stop merging.
TEST_F(CoreMemory, HeapRegionsAndTheirGuardWords) {
  CMINIT(100, 0, 0);
  int32_t whole = ICMGTI(92, 0);
  EXPECT_EQ(whole, 4);
  EXPECT_EQ(arealength(Type::I, whole), 96);

  int32_t d = ICMGTR(5, 2);
  ASSERT_EQ(CMCONTROL.count, 2);
  EXPECT_EQ(CMCONTROL.base[1], 250008);
  EXPECT_EQ(CMCONTROL.size[1], 200000);
  EXPECT_EQ(base(Type::R, d), 250010);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(dw(d + i), -1.5e35);
  for (int i = 1; i <= 5; ++i) set_dw(d + i, 0.5 * i);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(dw(d + i), 0.5 * i);
  expect_sound();

  CMFREI(whole);
  CMFRER(d);
  EXPECT_EQ(iw(3), 2);  // region 1 is one free area again, not merged across the guards
  EXPECT_EQ(iw(4), 96);
  EXPECT_EQ(iw(250011), 250010);
  EXPECT_EQ(iw(250012), 199996);
  expect_sound();

  // A second heap region follows the first in the index space.
  whole = ICMGTI(92, 0);
  EXPECT_EQ(whole, 4);
  int32_t big = ICMGTI(199992, 0);
  EXPECT_EQ(big, 250012);
  int32_t s = ICMGTS(3, 1);
  ASSERT_EQ(CMCONTROL.count, 3);
  EXPECT_EQ(CMCONTROL.base[2], 450008);
  EXPECT_EQ(s, 450012);
  set_sw(s + 3, 2.25f);
  EXPECT_EQ(sw(s + 1), 0.0f);
  EXPECT_EQ(sw(s + 3), 2.25f);
  expect_sound();
  CMFREI(big);
  CMFRES(s);
  CMFREI(whole);
  EXPECT_EQ(cmtest::cm_walk().nfree, 3);
  expect_sound();

  // A new start gives the heap regions back; taken anew, their words read 0
  // (apart from the node words of the free area the new one is cut from).
  for (int32_t k = 1; k <= 20; ++k) iw(250020 + k) = k;
  CMINIT(0, 0, 0);
  EXPECT_EQ(CMCONTROL.count, 1);
  EXPECT_EQ(ICMGTI(1, 0), 4);
  CMINIT(100, 0, 0);
  ICMGTI(92, 0);
  const int32_t again = ICMGTI(40, 0);
  EXPECT_EQ(again, 250012);
  for (int32_t i = 6; i <= 40; ++i) EXPECT_EQ(iw(again + i), 0) << i;
}

// A new start re-initialises region 1 too: an area taken there without a
// fill reads 0 (apart from the node words of the free area it is cut from),
// not what an area of the earlier start held, anywhere in the array.
TEST_F(CoreMemory, ANewStartLeavesNothingOfTheEarlierAreas) {
  const int32_t first = ICMGTI(40, 0);
  ASSERT_EQ(first, 4);
  const int32_t last = ICMGTI(kWorkSize - 60, 0);  // up to the end of region 1
  for (int32_t i = 1; i <= 40; ++i) iw(first + i) = 0x5a5a5a5a;
  iw(last + kWorkSize - 60) = 0x5a5a5a5a;
  CMINIT(0, 0, 0);
  EXPECT_EQ(ICMGTI(40, 0), first);
  for (int32_t i = 6; i <= 40; ++i) EXPECT_EQ(iw(first + i), 0) << i;
  EXPECT_EQ(ICMGTI(kWorkSize - 60, 0), last);
  EXPECT_EQ(iw(last + kWorkSize - 60), 0);
}

// A word outside every region, asked for through the accessors or reached
// through a corrupt link of the tree, ends the run with its index.
TEST_F(CoreMemory, AWordOutsideEveryRegionEndsTheRun) {
  CMINIT(100, 0, 0);
  ICMGTI(92, 0);
  ICMGTI(6, 0);  // takes the first heap region
  const int64_t top = int64_t{CMCONTROL.base[1]} + CMCONTROL.size[1];
  EXPECT_EQ(iw(top), 0);  // the region's last guard word
  for (const int64_t k : {int64_t{0}, int64_t{-4}, top + 1, kCmIndexLimit}) {
    MSGSTATE = MsgState{};
    const Stopped s = run_to_stop([&] { iw(k) = 1; });
    ASSERT_TRUE(s.stopped) << k;
    EXPECT_EQ(s.code, 15) << k;
    EXPECT_EQ(s.entries, std::vector<std::string>{"POINTER " + std::to_string(k)}) << k;
    ASSERT_GE(s.lines.size(), 2u) << k;
    EXPECT_EQ(s.lines[0], "*** ABORT ***  BAD STARTING ADDRESS POINTER") << k;
    EXPECT_EQ(s.lines[1], idline("CMWORD", "ICMGTI")) << k;
  }
  MSGSTATE = MsgState{};
  iw(kCmAnchor + 6) = static_cast<int32_t>(top + 2);
  const Stopped s = run_to_stop([] { ICMGTS(3, 0); });
  ASSERT_TRUE(s.stopped);
  EXPECT_EQ(s.entries, std::vector<std::string>{"POINTER " + std::to_string(top + 2)});
  ASSERT_GE(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[1], idline("CMWORD", "ICMGTS"));
}

// Heap regions of the extension size and larger ones for long requests
// mixed: every area is found in its region when it is freed, and a handle
// beyond the last region is none.
TEST_F(CoreMemory, AreasOfRegionsOfDifferentSizesAreFreed) {
  CMINIT(100, 1000, 10);
  std::vector<int32_t> h;
  for (const int32_t n : {92, 400, 2500, 300, 5000, 600, 300, 700}) h.push_back(ICMGTI(n, 0));
  ASSERT_EQ(CMCONTROL.count, 6);
  EXPECT_EQ(std::vector<int32_t>(CMCONTROL.size + 1, CMCONTROL.size + 6),
            (std::vector<int32_t>{1000, 2514, 5014, 1000, 1000}));
  expect_sound();
  for (auto it = h.rbegin(); it != h.rend(); ++it) {
    CMFREI(*it);
    EXPECT_EQ(*it, kCmFreedHandle);
    expect_sound();
  }
  EXPECT_EQ(cmtest::cm_walk().nfree, 6);

  int32_t beyond = CMCONTROL.base[5] + CMCONTROL.size[5] + 4;
  const Stopped s = run_to_stop([&] { CMFREI(beyond); });
  ASSERT_TRUE(s.stopped);
  EXPECT_EQ(s.entries, (std::vector<std::string>{"POINTER " + std::to_string(beyond - 2), "H1 (0) MISSING",
                                                  "H2 (LEN) MISSING", "T1 (LEN) MISSING", "T2 (0) MISSING"}));
}

// The region table holds 100 regions. Settings of 1 are rounded to 2; the
// margin is raised to the 4 guard words so that a region holds the request.
TEST_F(CoreMemory, RegionTableFull) {
  CMINIT(0, 1, 1);
  ICMGTI(249992, 0);
  for (int k = 2; k <= 100; ++k) {
    const int32_t h = ICMGTI(6, 0);
    ASSERT_EQ(CMCONTROL.count, k);
    EXPECT_EQ(h, CMCONTROL.base[k - 1] + 4);
    EXPECT_EQ(CMCONTROL.size[k - 1], 14);
  }
  EXPECT_EQ(ICMGTI(6, 10), 0);
  EXPECT_EQ(CMCONTROL.count, 100);
  expect_sound();

  const Stopped s = run_to_stop([] { ICMGTI(6, 0); });
  ASSERT_TRUE(s.stopped);
  EXPECT_EQ(s.code, 15);
  EXPECT_EQ(s.entries, (std::vector<std::string>{"REQUEST 10", "AVAIL 0"}));
}

TEST_F(CoreMemory, ImpossibleRequest) {
  EXPECT_EQ(ICMGTI(2000000000, 10), 0);
  EXPECT_EQ(ICMGTD(2147483647, 12), 0);
  // Requests the index space could hold but no get may take (a corrupt
  // length, say): no heap region is taken for them, however large.
  EXPECT_EQ(ICMGTI(static_cast<int32_t>(kCmMaxRequest) - 3, 10), 0);
  EXPECT_EQ(ICMGTI(400000000, 10), 0);
  EXPECT_EQ(ICMGTD(100000000, 10), 0);
  EXPECT_EQ(CMCONTROL.count, 1);
  expect_sound();
  EXPECT_EQ(cmtest::cm_walk().inuse.size(), 0u);

  const Stopped s = run_to_stop([] { ICMGTR(1000000000, 0); });
  ASSERT_TRUE(s.stopped);
  EXPECT_EQ(s.code, 15);
  EXPECT_EQ(s.lines, (std::vector<std::string>{
                         "*** ABORT ***  INSUFFICIENT STORAGE AVAILABLE FOR GET",
                         idline("CMGET", "ICMGTR"),
                         std::string(15, ' ') + pad("REQUEST 2000000004", 21) + "AVAIL 0"}));
}

TEST_F(CoreMemory, StartSizes) {
  CMINIT(101, 0, 0);  // odd sizes are rounded up
  EXPECT_EQ(WORKARRAY.size, 102);
  EXPECT_EQ(arealength(Type::I, ICMGTI(94, 0)), 98);
  CMINIT(3, 0, 0);  // raised to room for one area
  EXPECT_EQ(WORKARRAY.size, 14);
  EXPECT_EQ(ICMGTI(6, 0), 4);
  expect_sound();

  struct Case { int32_t size; std::string request; };
  for (const Case& c : {Case{250001, "REQUEST 250002"}, Case{2147483647, "REQUEST MISSING"}}) {
    MSGSTATE = MsgState{};
    const Stopped s = run_to_stop([&] { CMINIT(c.size, 0, 0); });
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.code, 15);
    EXPECT_EQ(s.lines, (std::vector<std::string>{
                           "*** ABORT ***  INSUFFICIENT STORAGE AVAILABLE FOR INITIALIZATION",
                           idline("CMINIT", "CMINIT"),
                           std::string(15, ' ') + pad(c.request, 21) + "AVAIL 250000"}));
  }
}

TEST_F(CoreMemory, FreeOfNoAreaEndsTheRun) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> entries;
    const char* usercall;
  };
  const std::string none = "MISSING";
  const Case cases[] = {
      {"handle 0", [] { int32_t h = 0; CMFREI(h); },
       {"POINTER -2", "H1 (0) " + none, "H2 (LEN) " + none, "T1 (LEN) " + none, "T2 (0) " + none},
       "CMFREI"},
      {"double handle 0", [] { int32_t h = 0; CMFRED(h); },
       {"POINTER -2", "H1 (0) " + none, "H2 (LEN) " + none, "T1 (LEN) " + none, "T2 (0) " + none},
       "CMFRED"},
      {"integer freed twice", [] { int32_t h = ICMGTI(6, 0); CMFREI(h); CMFREI(h); },
       {"POINTER 2111111109", "H1 (0) " + none, "H2 (LEN) " + none, "T1 (LEN) " + none,
        "T2 (0) " + none},
       "CMFREI"},
      {"double freed twice", [] { int32_t h = ICMGTR(3, 0); CMFRER(h); CMFRER(h); },
       {"POINTER " + none, "H1 (0) " + none, "H2 (LEN) " + none, "T1 (LEN) " + none,
        "T2 (0) " + none},
       "CMFRER"},
      {"never taken", [] { int32_t h = ICMGTI(6, 1) + 2; CMFRES(h); },
       {"POINTER 4", "H1 (0) 0", "H2 (LEN) 0", "T1 (LEN) " + none, "T2 (0) " + none},
       "CMFRES"},
      {"overwritten T1", [] { int32_t h = ICMGTI(6, 0); iw(h + 7) = 99; CMFREI(h); },
       {"POINTER 2", "H1 (0) 0", "H2 (LEN) 10", "T1 (LEN) 99", "T2 (0) 0"}, "CMFREI"},
      // Boundary words forged inside an area's data at an odd base: no area
      // can start there, so the check refuses it.
      {"odd base", [] {
         const int32_t h = ICMGTI(40, 1);
         iw(h + 5) = 10;
         iw(h + 12) = 10;
         int32_t forged = h + 5;
         CMFREI(forged);
       },
       {"POINTER 7", "H1 (0) 0", "H2 (LEN) 10", "T1 (LEN) " + none, "T2 (0) " + none}, "CMFREI"},
      {"beyond every region", [] { int32_t h = 300000000; CMFREI(h); },
       {"POINTER 299999998", "H1 (0) " + none, "H2 (LEN) " + none, "T1 (LEN) " + none,
        "T2 (0) " + none},
       "CMFREI"},
  };
  for (const auto& c : cases) {
    CMINIT(0, 0, 0);
    MSGSTATE = MsgState{};
    const Stopped s = run_to_stop(c.act);
    ASSERT_TRUE(s.stopped) << c.what;
    EXPECT_EQ(s.code, 15) << c.what;
    EXPECT_EQ(s.entries, c.entries) << c.what;
    ASSERT_GE(s.lines.size(), 2u) << c.what;
    EXPECT_EQ(s.lines[0], "*** ABORT ***  BAD STARTING ADDRESS POINTER") << c.what;
    EXPECT_EQ(s.lines[1], idline("CMCHEK", c.usercall)) << c.what;
  }
}

TEST_F(CoreMemory, ReportOfAFreeOfHandleZero) {
  const Stopped s = run_to_stop([] { int32_t h = 0; CMFREI(h); });
  EXPECT_EQ(s.lines, (std::vector<std::string>{
                         "*** ABORT ***  BAD STARTING ADDRESS POINTER",
                         "               SUBSYSTEM CM         FAILED IN CMCHEK     USER CALL CMFREI",
                         "               POINTER -2           H1 (0) MISSING       H2 (LEN) MISSING",
                         "               T1 (LEN) MISSING     T2 (0) MISSING"}));
}

// A long random sequence of gets and frees of every type and of mixed sizes;
// after every step the tree, the boundary words and the tiling of the regions
// hold, the areas in use are exactly the live ones and their data is intact.
struct RandomCase { int32_t size, extension, margin; unsigned seed; };

class CoreMemoryRandom : public CoreMemory, public ::testing::WithParamInterface<RandomCase> {};

struct LiveArea {
  Type type;
  int32_t n;
  int32_t h;
  int32_t tag;
};

void write_data(const LiveArea& a) {
  for (int32_t i = 1; i <= a.n; ++i) {
    switch (a.type) {
      case Type::I: iw(a.h + i) = a.tag * 7919 + i; break;
      case Type::S: set_sw(a.h + i, static_cast<float>(a.tag) + 0.25f * static_cast<float>(i)); break;
      default: set_dw(a.h + i, a.tag * 1.0e6 + i + 0.125); break;
    }
  }
}

bool data_intact(const LiveArea& a) {
  for (int32_t i = 1; i <= a.n; ++i) {
    switch (a.type) {
      case Type::I:
        if (iw(a.h + i) != a.tag * 7919 + i) return false;
        break;
      case Type::S:
        if (sw(a.h + i) != static_cast<float>(a.tag) + 0.25f * static_cast<float>(i)) return false;
        break;
      default:
        if (dw(a.h + i) != a.tag * 1.0e6 + i + 0.125) return false;
        break;
    }
  }
  return true;
}

bool filled_as_asked(const LiveArea& a, int fill) {
  for (int32_t i = 1; i <= a.n; ++i) {
    if (fill == 1 && (isdouble(a.type) ? dw(a.h + i) != 0.0 : iw(a.h + i) != 0)) return false;
    if (fill == 2) {
      if (a.type == Type::I && iw(a.h + i) != kCmMissingInt) return false;
      if (a.type == Type::S && sw(a.h + i) != kCmMissingSingle) return false;
      if (isdouble(a.type) && dw(a.h + i) != kCmMissingDouble) return false;
    }
  }
  return true;
}

TEST_P(CoreMemoryRandom, GetsAndFreesKeepTheHeapSound) {
  const RandomCase rc = GetParam();
  CMINIT(rc.size, rc.extension, rc.margin);
  std::mt19937 rng(rc.seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<LiveArea> live;
  const int32_t options[] = {0, 1, 2, 3, 10, 11, 12, 102};
  int32_t tag = 0;
  for (int step = 0; step < 3000; ++step) {
    const bool doget = live.empty() || (live.size() < 150 && uniform(0, 99) < 55) || uniform(0, 99) < 20;
    if (doget) {
      LiveArea a{static_cast<Type>(uniform(0, 3)), uniform(1, 120), 0, ++tag};
      if (uniform(0, 40) == 0) a.n = uniform(1000, 6000);
      const int32_t option = options[uniform(0, 7)];
      a.h = get(a.type, a.n, option);
      ASSERT_NE(a.h, 0) << "step " << step;
      ASSERT_TRUE(filled_as_asked(a, option % 10)) << "step " << step;
      write_data(a);
      live.push_back(a);
    } else {
      const std::size_t k = static_cast<std::size_t>(uniform(0, static_cast<int>(live.size()) - 1));
      release(live[k].type, live[k].h);
      ASSERT_EQ(live[k].h, kCmFreedHandle);
      live[k] = live.back();
      live.pop_back();
    }
    const cmtest::CmWalk w = cmtest::cm_walk();
    ASSERT_EQ(w.fault, "") << "step " << step;
    std::vector<int64_t> bases;
    for (const auto& a : live) {
      bases.push_back(base(a.type, a.h));
      ASSERT_TRUE(data_intact(a)) << "step " << step << " handle " << a.h;
    }
    std::sort(bases.begin(), bases.end());
    ASSERT_EQ(w.inuse, bases) << "step " << step;
  }
  // Everything freed: each region is one free area again.
  while (!live.empty()) {
    release(live.back().type, live.back().h);
    live.pop_back();
  }
  const cmtest::CmWalk w = cmtest::cm_walk();
  EXPECT_EQ(w.fault, "");
  EXPECT_EQ(w.nfree, CMCONTROL.count);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CoreMemoryRandom,
                         ::testing::Values(RandomCase{0, 0, 0, 20240611u},
                                           RandomCase{3000, 4000, 100, 7u},
                                           RandomCase{600, 2000, 30, 99u}),
                         [](const ::testing::TestParamInfo<RandomCase>& info) {
                           const RandomCase& c = info.param;
                           return "size" + std::to_string(c.size) + "_ext" +
                                  std::to_string(c.extension) + "_seed" + std::to_string(c.seed);
                         });

TEST(CoreMemoryDeathTest, DoubleFreeEndsTheProcessWithCode15) {
  EXPECT_EXIT(
      {
        platform::set_stop_action(nullptr);
        CMINIT(0, 0, 0);
        int32_t h = ICMGTI(1, 0);
        CMFREI(h);
        CMFREI(h);
      },
      ::testing::ExitedWithCode(15), "BAD STARTING ADDRESS POINTER");
}

}  // namespace
