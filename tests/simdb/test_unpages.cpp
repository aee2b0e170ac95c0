// The result pages of a composite column copied into its members' stored
// data blocks, on a built database of three members and a composite. The
// expected member blocks are the blocks as written with the hand-computed
// changes applied, compared word for word, so that a write to any other
// word (past a member's sector, into another sector) shows.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "access/undata.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/workarray.h"
#include "dbbuild/units.h"
#include "recfixture.h"
#include "simdb/gvalues.h"
#include "simdb/postopen.h"
#include "simdb/probdims.h"
#include "simdb/unbuf.h"
#include "simdb/uncurrent.h"
#include "simdb/unpages.h"
#include "simdb/unslot.h"

namespace {

using namespace simdb;
using datamgr::iw;
using Ints = std::vector<int32_t>;
using Reals = std::vector<double>;

constexpr int kM1 = 1, kM2 = 2, kM3 = 3, kComposite = 4, kLonely = 5;
constexpr int32_t kF1 = 7, kF2 = 11;  // the composite's solution-flags and request words
constexpr int kNP = 2;                // components of the problem
constexpr int32_t kMark = -1;         // every member word before the restore
constexpr int kTrays = 21;            // trays of the composite

const Ints kTraySectors = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 118};
const Ints kCompSectors = {20, 21, 22};
const Ints kItemSectors = {109, 110, 111, 112, 113, 114, 115, 116, 117};
const Ints kRowSectors = {23, 35, 36, 38, 39, 40, 41, 42, 56, 57};
const Ints kShared = {44, 47, 50, 53, 56, 95};

// Value i of the composite's REAL sector s, and values from + 1 to from + k.
double cr(int s, int64_t i) { return s * 1000.0 + static_cast<double>(i) + 0.5; }
Reals crange(int s, int64_t from, int64_t k) {
  Reals v;
  for (int64_t i = 1; i <= k; ++i) v.push_back(cr(s, from + i));
  return v;
}
Reals values(int n, double x) { return Reals(static_cast<std::size_t>(n), x); }

dbbuild::Unit composite() {
  dbbuild::Unit x;
  x.id = "COMPOSITE";
  x.status = 3;
  x.type = 120003;
  x.words = {kF1, kF2};
  auto& in = x.data.integer;
  in.assign(49, {});
  in[0].assign(159, 0);
  in[0][7] = 4;  // C, the length of each array of sector 49
  for (int32_t w : kShared) in[0][w - 1] = 9000 + w;
  in[0][157] = 4;    // R rows
  in[0][158] = 777;  // V
  in[1] = {10010, 40012, 200021};  // trays 1-10, 4-12 (9 trays), 20-21
  in[2] = {kM1, kM2, kM3};
  in[4] = {30007, 210005};
  in[10] = {10001, 50002, 120045, -120045, 100120045, 200099};
  in[14] = {5, 6, 7, 8, 9, 10};
  for (int i = 1; i <= 20; ++i) in[19].push_back(100 + i);  // 4 rows of 5 words
  for (int j = 0; j < 4; ++j) {
    for (int e = 1; e <= 4; ++e) in[48].push_back(1000 * (j + 1) + 10 * e);
  }
  auto& re = x.data.real;
  re.assign(118, {});
  const auto fill = [&](int s, int n) { re[s - 1] = crange(s, 0, n); };
  for (int s : kTraySectors) fill(s, kTrays);
  for (int s : kRowSectors) fill(s, kTrays);
  for (int s : kCompSectors) fill(s, kTrays * kNP);
  for (int s : kItemSectors) fill(s, 4);
  fill(1, 190);  // fewer than the last member's tray offset + 175
  fill(4, 3);
  fill(6, 3);
  fill(34, 8);  // 2 values per row
  return x;
}

// What a member holds: its counts and the lengths of its sectors (0: none).
struct Shape {
  int32_t trays, t5, t7, t8, t9, rows;
  int int5, int11, int15, int20, int49;
  int real1, real4, real6, real34, items;
};
const Shape kShapes[3] = {
    // INTEGER sector 11 too short for t5; no REAL sector 6.
    {10, 2, 1, 2, 0, 1, 1, 1, 1, 5, 8, 175, 1, 0, 2, 2},
    // No INTEGER sector 5; word 8 = 0; sector 15 of 3 words; REAL sector 1 of 100 values.
    {9, 3, 2, 0, 2, 0, 0, 3, 3, 5, 4, 100, 2, 2, 2, 1},
    // Sector 20 shorter than its rows (3 rows of 5 words in 10 words).
    {2, 1, 1, 1, 1, 3, 1, 1, 2, 10, 4, 175, 1, 1, 6, 1},
};

dbbuild::Unit member(int k) {
  const Shape& s = kShapes[k - 1];
  dbbuild::Unit x;
  x.id = "MEMBER" + std::to_string(k);
  x.type = 120001;
  x.words.assign(10, 0);
  auto& in = x.data.integer;
  in.assign(49, {});
  in[0].assign(159, kMark);
  in[0][3] = s.trays;
  in[0][4] = s.t5;
  in[0][6] = s.t7;
  in[0][7] = s.t8;
  in[0][8] = s.t9;
  in[0][92] = kComposite;  // the column names its composite
  in[0][157] = s.rows;
  const auto ints = [&](int n, int len) { in[n - 1].assign(static_cast<std::size_t>(len), kMark); };
  ints(5, s.int5);
  ints(11, s.int11);
  ints(12, 1);
  ints(15, s.int15);
  ints(16, 1);
  ints(20, s.int20);
  ints(49, s.int49);
  auto& re = x.data.real;
  re.assign(118, {});
  for (int n : kTraySectors) re[n - 1] = values(s.trays, kMark);
  for (int n : kRowSectors) re[n - 1] = values(s.trays, kMark);
  for (int n : kCompSectors) re[n - 1] = values(s.trays * kNP, kMark);
  for (int n : kItemSectors) re[n - 1] = values(s.items, kMark);
  re[0] = values(s.real1, kMark);
  re[3] = values(s.real4, kMark);
  re[5] = values(s.real6, kMark);
  re[33] = values(s.real34, kMark);
  return x;
}

// A unit's stored data block, read whole.
struct Stored {
  int32_t total = 0, key = 0;
  Ints w;
};

Stored stored(int u) {
  Stored b;
  int32_t reclen = 0, reckey = 0, part = 0;
  UNBLOCKS(u, reclen, reckey, part, b.total, b.key);
  b.w.assign(static_cast<std::size_t>(b.total), 0);
  datamgr::FILEIO(1, b.w, b.total, b.total, b.key);
  return b;
}

int32_t offset(const Stored& b, int kind, int n) {
  int32_t status = -1, nwords = 0, off = 0;
  datamgr::SBDLOC(b.total, b.key, kind, n, status, nwords, off);
  EXPECT_EQ(status, 0) << kind << " " << n;
  return off;
}

// Words first onward of INTEGER sector n, values first onward of REAL sector n.
void put(Stored& b, int n, int first, const Ints& v) {
  const int32_t off = offset(b, datamgr::kSbInteger, n);
  for (std::size_t i = 0; i < v.size(); ++i) b.w[static_cast<std::size_t>(off + first - 1) + i] = v[i];
}
void put(Stored& b, int n, int first, const Reals& v) {
  const int32_t off = offset(b, datamgr::kSbReal, n);
  for (std::size_t j = 0; j < v.size(); ++j) {
    std::memcpy(&b.w[static_cast<std::size_t>(off + 2 * (first - 1)) + 2 * j], &v[j], sizeof(double));
  }
}

void expect_block(int u, const Stored& want) {
  const Stored got = stored(u);
  ASSERT_EQ(got.w.size(), want.w.size());
  int shown = 0;
  for (std::size_t i = 0; i < got.w.size() && shown < 10; ++i) {
    if (got.w[i] == want.w[i]) continue;
    ADD_FAILURE() << "unit " << u << " block word " << i << ": " << got.w[i] << ", expected " << want.w[i];
    ++shown;
  }
}

class UnPages : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    std::vector<dbbuild::Unit> units = {member(1), member(2), member(3), composite()};
    dbbuild::Unit lonely;  // no members, but rows
    lonely.id = "LONELY";
    lonely.status = 3;
    lonely.type = 120003;
    lonely.words = {1, 1};
    lonely.data.integer = {Ints(159, 0)};
    lonely.data.integer[0][157] = 2;
    units.push_back(lonely);
    dbbuild::write_units(units);
    save_all();
    reopen();
    restore_open();
  }
  void restore_open() {
    restore_all();
    probdim(kPdComponents) = kNP;
  }

  // The member blocks as the restore of composite 4 must leave them.
  static std::vector<Stored> expected() {
    std::vector<Stored> b = {stored(kM1), stored(kM2), stored(kM3)};
    for (Stored& m : b) {
      for (int32_t w : kShared) put(m, 1, w, Ints{9000 + w});
      put(m, 1, 159, Ints{777});
    }
    // Member 1: tray offset 0, every cursor 0.
    Stored& m1 = b[0];
    put(m1, 11, 1, Ints{10001});  // t5 = 2, but the sector holds 1 word
    put(m1, 5, 1, Ints{30007});
    put(m1, 4, 1, crange(4, 0, 1));
    put(m1, 49, 1, Ints{1010, 1020, 2010, 2020, 3010, 3020, 4010, 4020});
    for (int s : kItemSectors) put(m1, s, 1, crange(s, 0, 2));
    for (int s : kTraySectors) put(m1, s, 1, crange(s, 0, 10));
    for (int s : kCompSectors) put(m1, s, 1, crange(s, 0, 20));
    put(m1, 1, 1, crange(1, 0, 175));
    put(m1, 20, 1, Ints{101, 102, 103, 104, 105});  // row 1, tray offset 0
    put(m1, 34, 1, crange(34, 0, 2));
    for (int s : kRowSectors) put(m1, s, 1, crange(s, 0, 10));
    // Member 2: tray offset 10; items 2, sector 11 cursor 2, sector 5 and
    // REAL 4 cursors 1, REAL 6 cursor 0. Range 40012: 9 trays.
    Stored& m2 = b[1];
    put(m2, 11, 1, Ints{20045, -20045, 20045});
    put(m2, 6, 1, crange(6, 0, 2));
    for (int s : kTraySectors) put(m2, s, 1, crange(s, 10, 9));
    for (int s : kCompSectors) put(m2, s, 1, crange(s, 20, 18));
    put(m2, 1, 1, crange(1, 10, 100));  // its sector holds 100 values
    put(m2, 15, 1, Ints{5, 6, 7});      // the first with room: as much of the six words as fit
    // Member 3: tray offset 19; items 2, sector 11 cursor 5, sector 5 and
    // REAL 4 cursors 1 (member 2 had no sector 5), REAL 6 cursor 2.
    Stored& m3 = b[2];
    put(m3, 11, 1, Ints{10099});
    put(m3, 5, 1, Ints{20005});
    put(m3, 4, 1, crange(4, 1, 1));
    put(m3, 6, 1, crange(6, 2, 1));
    put(m3, 49, 1, Ints{1030 - 19, 2030 - 19, 3030, 4030});
    for (int s : kItemSectors) put(m3, s, 1, crange(s, 2, 1));
    for (int s : kTraySectors) put(m3, s, 1, crange(s, 19, 2));
    for (int s : kCompSectors) put(m3, s, 1, crange(s, 38, 4));
    put(m3, 1, 1, crange(1, 19, 171));  // the composite's sector ends at 190
    put(m3, 15, 1, Ints{0});
    // Rows 2 to 4 of the composite (row cursor 1), trays less 19, in 10 words.
    put(m3, 20, 1, Ints{106, 107 - 19, 108 - 19, 109, 110, 111, 112 - 19, 113 - 19, 114, 115});
    put(m3, 34, 1, crange(34, 2, 6));
    for (int s : kRowSectors) put(m3, s, 1, crange(s, 19, 2));
    return b;
  }

  static void expect_flags(int u, int32_t f1, int32_t f2) {
    UNSET(u, 10);
    EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 1), f1) << u;
    EXPECT_EQ(iw(int64_t{uncurrent(2).int1} + 2), f2) << u;
  }
};

TEST(UnPageReloc, TrayNumbersRelativeToTheMembersFirstTray) {
  struct Case {
    int32_t word, offset, result;
  };
  const std::vector<Case> cases = {
      {120045, 10, 20045},   {-120045, 10, -20045}, {100120045, 10, 20045},  // ninth digit dropped
      {30007, 0, 30007},     {45, 0, 45},           {0, 5, 50000},           // sign of 0 is positive
      {20045, 10, 80045},    {-99990001, 3, -99960001},
  };
  for (const Case& c : cases) EXPECT_EQ(unpagereloc(c.word, c.offset), c.result) << c.word << " " << c.offset;
}

TEST_F(UnPages, CompositeResultsGoIntoEachMembersPartAndNowhereElse) {
  const std::vector<Stored> want = expected();
  const Stored composite_before = stored(kComposite);
  UNPAGERST(kComposite);
  for (int m = kM1; m <= kM3; ++m) {
    SCOPED_TRACE(m);
    expect_block(m, want[static_cast<std::size_t>(m - 1)]);
  }
  expect_block(kComposite, composite_before);
  EXPECT_EQ(UNCOPYUNITS.page, kComposite);
  EXPECT_EQ(uncurrent(1).number, kM3);
  EXPECT_EQ(uncurrent(2).number, kM3);
  for (int m = kM1; m <= kM3; ++m) expect_flags(m, kF1, kF2);

  // A second run writes the same again.
  UNPAGERST(kComposite);
  for (int m = kM1; m <= kM3; ++m) expect_block(m, want[static_cast<std::size_t>(m - 1)]);

  // The member records, modified in their slots, reach the file at the save.
  save_all();
  reopen();
  restore_open();
  for (int m = kM1; m <= kM3; ++m) expect_flags(m, kF1, kF2);
}

TEST_F(UnPages, CompositeWithoutMembersChangesNothing) {
  const std::vector<Stored> before = {stored(kM1), stored(kM2), stored(kM3)};
  UNPAGERST(kLonely);
  for (int m = kM1; m <= kM3; ++m) {
    expect_block(m, before[static_cast<std::size_t>(m - 1)]);
    expect_flags(m, 0, 0);
  }
}

TEST_F(UnPages, OpenPassSkipsCompositesWhoseFlagsEndInThree) {
  const std::vector<Stored> before = {stored(kM1), stored(kM2), stored(kM3)};
  UNSET(kComposite, 0);
  iw(int64_t{uncurrent(2).int1} + 1) = 13;
  DBUNITPASS();
  for (int m = kM1; m <= kM3; ++m) expect_block(m, before[static_cast<std::size_t>(m - 1)]);

  const std::vector<Stored> want = expected();
  UNSET(kComposite, 0);
  iw(int64_t{uncurrent(2).int1} + 1) = kF1;
  DBUNITPASS();
  for (int m = kM1; m <= kM3; ++m) {
    expect_block(m, want[static_cast<std::size_t>(m - 1)]);
    expect_flags(m, kF1, kF2);
  }
}

// A column with outstanding outputs while the database records an output
// status restores the pages of the composite its data block names.
TEST_F(UnPages, ColumnCheckRestoresItsCompositesPages) {
  const std::vector<Stored> want = expected();
  outputstatus() = 1;
  int32_t type = 0;
  EXPECT_EQ(UNSOLCHECK(kM2, 1, type), 1);
  EXPECT_EQ(type, 120001);
  EXPECT_EQ(uncurrent(2).number, kM2);
  for (int m = kM1; m <= kM3; ++m) expect_block(m, want[static_cast<std::size_t>(m - 1)]);
}

TEST_F(UnPages, Failures) {
  // Not a unit, or a unit without status: the unit module refuses it.
  for (int32_t u : {0, 99}) EXPECT_EQ(fitest::stops([u] { UNPAGERST(u); }).message, "BAD UNIT NUMBER") << u;

  // A member whose directory puts sector 49 past the end of its block.
  const Stored m1 = stored(kM1);
  std::array<int32_t, 22> hdr{};
  datamgr::FILPRT(1, hdr, 22, m1.total, m1.key, 1);
  const int32_t n = hdr[6 + datamgr::kSbInteger], dir = hdr[14 + datamgr::kSbInteger];
  std::array<int32_t, 1> off{m1.total - 2};
  datamgr::FILPRT(2, off, 1, m1.total, m1.key, dir + n + 49);
  const fitest::Report r = fitest::stops([] { UNPAGERST(kComposite); });
  EXPECT_EQ(r.message, "MEMBER SECTOR OUTSIDE ITS DATA BLOCK");
  EXPECT_EQ(r.routine, "UNPAGERST");
  EXPECT_EQ(r.entries.front(), "UNIT 1");
  // Nothing was written past the block.
  const Stored after = stored(kM1);
  EXPECT_EQ(std::vector<int32_t>(after.w.end() - 2, after.w.end()), std::vector<int32_t>(m1.w.end() - 2, m1.w.end()));
}

}  // namespace
