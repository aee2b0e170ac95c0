// Stream sub-records: layout lengths worked out by hand, the initial values
// of the kinds, the reduced positions of kind 3, the item groups, the phase
// totals, and the reading, writing and clearing of sub-records of a stream.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"
#include "dbbuild/streams.h"
#include "propmethods/thsethead.h"
#include "recfixture.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace {

using namespace simdb;
using datamgr::dw;
using datamgr::iw;
using datamgr::kSbInteger;
using datamgr::kSbReal;
using datamgr::sbcount;
using datamgr::sbnsect;
using datamgr::sbpos;

bool missing(double v) { return v < -1e35; }

// A case with one stream "S1" of 2 components, current at level 2.
class SubRecordTest : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    start();
  }
  void start() {
    restore_all();
    probdim(kPdVectorLength) = 2;
    probdim(kPdFirstSolid) = 0;
    probdim(kPdSolidsSwitch1) = 0;
    probdim(kPdSolidsSwitch2) = 0;
    propmethods::THSETHEAD.fwpos = 0;
    SRSUBOWNER = {};
  }
  int32_t stream(const std::string& id) {
    dbbuild::Stream s;
    s.id = id;
    const int32_t n = dbbuild::write_stream(s);
    SRSET(n, 2);
    return n;
  }
  // Lays kind out in a new core area and returns the area.
  int32_t lay(int32_t kind) {
    int32_t length = 0;
    SRLAYOUT(1, kind, length, 0);
    int32_t area = datamgr::ICMGTI(length, 0);
    SRLAYOUT(2, kind, length, area);
    return area;
  }
  // Values of the REAL sectors first to last of the current block.
  static std::vector<double> reals(int first, int last) {
    std::vector<double> v;
    for (int s = first; s <= last; ++s) {
      for (int i = 1; i <= sbcount(kSbReal, s); ++i) v.push_back(dw(int64_t{sbpos(kSbReal, s)} + i));
    }
    return v;
  }
  static int count_missing(const std::vector<double>& v) {
    int n = 0;
    for (double x : v) n += missing(x) ? 1 : 0;
    return n;
  }
  // Real k of the main record of the primary current stream.
  static void set_main(int k, double v) { datamgr::set_dw(int64_t{srcurrent(2).real[0]} + k, v); }
};

// Lengths worked out from the storage-block layout: 22 header words, one
// word per sizing value, directories of 3 words per DISK POINTER sector and
// 2 per other sector, INTEGER sectors of their count (at least 1), REAL
// sectors of twice their count (at least 2), one padding word when REAL
// values would start at an odd word; the total rounded up to even.
TEST_F(SubRecordTest, LayoutLengthsByHand) {
  struct Case {
    int32_t kind, nc, switches;
    int32_t length;
  };
  const Case cases[] = {
      // 22 + 1 sizing (NC) + 3 + 2 + 10 = 38; 31 x 9 = 279 -> 317; 46 -> 363; pad -> 364; (95 + 4 x 3) x 2 = 214.
      {0, 3, 0, 578},
      // sizing NC = 2, 3 NC = 6: 24 + 2 + 26 = 52; INTEGER 2 -> 54; REAL (7 + 5 x 2) x 2 + 6 = 40 values -> 134.
      {3, 2, 0, 134},
      // sizing 0: 23 + 10 = 33, pad -> 34; 3 x 26 x 2 = 156 -> 190; two empty sectors 2 + 2 -> 194.
      {4, 2, 0, 194},
      // sizing 26, 15: 24 + 10 = 34; (78 + 26 + 15) x 2 = 238 -> 272.
      {4, 2, 1, 272},
      // sizing NC = 2: 23 + 4 + 16 = 43; INTEGER 2 + 4 -> 49, pad -> 50; (11 + 2) x 4 x 2 = 104 -> 154.
      {5, 2, 0, 154},
      // sizing 10, 30, 225: 25 + 2 + 18 = 45; INTEGER 10 -> 55, pad -> 56;
      // (2 + 10 + 10 + 30 + 10 + 4 x 225) x 2 = 1924 -> 1980.
      {16, 10, 0, 1980},
  };
  for (const Case& c : cases) {
    probdim(kPdVectorLength) = c.nc;
    probdim(kPdSolidsSwitch1) = probdim(kPdSolidsSwitch2) = c.switches;
    int32_t length = -1;
    SRLAYOUT(1, c.kind, length, 0);
    EXPECT_EQ(length, c.length) << "kind " << c.kind;
  }
  EXPECT_EQ(SRREC.ints[1], 578);  // kind 0 keeps its length as stream word 2
  probdim(kPdVectorLength) = 10;
  lay(16);
  for (int s = 6; s <= 9; ++s) EXPECT_EQ(sbcount(kSbReal, s), 225);

  // Kind 21 has no layout: nothing is computed or published.
  const SrPointers before = SRPOINTERS;
  int32_t length = 12345;
  SRLAYOUT(1, 21, length, 0);
  SRLAYOUT(2, 21, length, 0);
  EXPECT_EQ(length, 12345);
  EXPECT_EQ(std::memcmp(&before, &SRPOINTERS, sizeof before), 0);
}

TEST_F(SubRecordTest, InitialValuesOfKinds) {
  stream("S1");
  // Kind 4: all reals missing, 78 or 119 of them; word 11 of the current
  // stream's main record keeps only its lowest bit.
  iw(int64_t{srcurrent(2).int1} + 11) = 7;
  lay(4);
  EXPECT_EQ(sbcount(kSbReal, 4) + sbcount(kSbReal, 5), 0);
  EXPECT_EQ(count_missing(reals(1, 5)), 78);
  EXPECT_EQ(iw(int64_t{srcurrent(2).int1} + 11), 1);
  probdim(kPdSolidsSwitch1) = probdim(kPdSolidsSwitch2) = 1;
  lay(4);
  EXPECT_EQ(count_missing(reals(1, 5)), 119);

  // Kind 5: INTEGER sector 2 holds 4, 3, 2, 1; the reals are 0.
  lay(5);
  std::vector<int32_t> ints;
  for (int i = 1; i <= 4; ++i) ints.push_back(iw(int64_t{sbpos(kSbInteger, 2)} + i));
  EXPECT_EQ(ints, (std::vector<int32_t>{4, 3, 2, 1}));
  for (double v : reals(1, 8)) EXPECT_EQ(v, 0.0);

  // Kind 3 with NC = 2: sectors 1 to 6 (17 values) missing, 7 to 13 zero.
  lay(3);
  const auto first = reals(1, 6), second = reals(7, 13);
  EXPECT_EQ(first.size(), 17u);
  EXPECT_EQ(count_missing(first), 17);
  for (double v : second) EXPECT_EQ(v, 0.0);
  // Value 1 of REAL sector 7 is value 1 of sector 1 of half 2.
  datamgr::set_dw(int64_t{sbpos(kSbReal, 7)} + 1, 42.0);
  const SrPointers& sp = SRPOINTERS;
  EXPECT_EQ(sp.k3half, 17);
  EXPECT_EQ(dw(int64_t{sp.k3real[0]} + 2 * sp.k3half + 1), 42.0);
  EXPECT_TRUE(missing(dw(int64_t{sp.k3real[0]} + 1 * sp.k3half + 1)));

  // Kind 8: the marker word, blank texts, the dimension words.
  lay(8);
  const int64_t i1 = sbpos(kSbInteger, 1);
  EXPECT_EQ(iw(i1 + 9), 110330000);
  EXPECT_EQ(iw(i1 + 13), 0x20202020);
  EXPECT_EQ(iw(i1 + 55), 0x20202020);
  EXPECT_EQ(iw(i1 + 42), kIntMissing);
  EXPECT_EQ(iw(i1 + 44), 2);
  EXPECT_EQ(count_missing(reals(1, sbnsect(kSbReal))), 41 + 2 + 2);

  // Kind 19: integers missing but words 19 to 22 (P0) and 10 to 13, 23 to 26.
  probdim(kPdFirstSolid) = 3;
  lay(19);
  const int64_t j1 = sbpos(kSbInteger, 1);
  EXPECT_EQ(iw(j1 + 9), kIntMissing);
  EXPECT_EQ(iw(j1 + 10), 0);
  EXPECT_EQ(iw(j1 + 19), 3);
  EXPECT_EQ(iw(j1 + 26), 0);
  EXPECT_EQ(iw(j1 + 27), kIntMissing);
  EXPECT_EQ(sbcount(kSbInteger, 2), 3);  // P
}

TEST_F(SubRecordTest, ItemGroups) {
  struct Case {
    int32_t item, group, cls;
  };
  const Case cases[] = {{1, 1, 4},  {26, 1, 4}, {27, 2, 3}, {52, 2, 3}, {53, 3, 3},
                        {82, 7, 3}, {83, 8, 4}, {84, 8, 4}, {85, 9, 4}, {99, 9, 4}};
  for (const Case& c : cases) {
    int32_t group = 0, cls = 0;
    SRITEMGROUP(c.item, group, cls);
    EXPECT_EQ(group, c.group) << c.item;
    EXPECT_EQ(cls, c.cls) << c.item;
  }
  // Kinds 24 and 27: 86 INTEGER and 85 DOUBLE sectors, the DOUBLE values at
  // even words although the block has no REAL sectors.
  const int32_t area = lay(24);
  EXPECT_EQ(sbnsect(kSbInteger), 86);
  EXPECT_EQ(sbnsect(datamgr::kSbDouble), 85);
  EXPECT_EQ((area + datamgr::sboffset(datamgr::kSbDouble, 1)) % 2, 0);
}

// Phase totals of kinds 6 and 7 from a main record, worked by hand: rate
// 10, T 350, P 500, free water 0.1, vapour 0.3, liquid 0.6, no solid,
// water at component 2 with x = 0.2 (total), 0.05 (vapour), 0.4 (liquid).
TEST_F(SubRecordTest, PhaseTotals) {
  stream("S1");
  for (auto [k, v] : std::vector<std::pair<int, double>>{
           {1, 350}, {2, 500}, {11, 10}, {14, 0.1}, {19, 0.3}, {25, 0.6}, {29, 7.5}, {30, 1.0}}) {
    set_main(k, v);
  }
  const SrCurrentSet& cur = srcurrent(2);
  datamgr::set_dw(int64_t{cur.real[1]} + 2, 0.2);
  datamgr::set_dw(int64_t{cur.real[2]} + 2, 0.05);
  datamgr::set_dw(int64_t{cur.real[3]} + 2, 0.4);
  propmethods::THSETHEAD.fwpos = 2;

  const auto block = [](int32_t pos) {
    return std::vector<double>{dw(int64_t{pos} + 1), dw(int64_t{pos} + 2), dw(int64_t{pos} + 3)};
  };
  lay(6);
  const SrPointers& sp = SRPOINTERS;
  EXPECT_EQ(block(sp.k6real[0]), (std::vector<double>{350, 500, 10}));
  EXPECT_EQ(block(sp.k6real[1]), (std::vector<double>{350, 500, 10 * 0.3}));
  EXPECT_EQ(block(sp.k6real[2]), (std::vector<double>{350, 500, 10 * 0.6}));
  EXPECT_EQ(block(sp.k6real[3]), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(dw(int64_t{sp.k6real[2]} + 39), 7.5);
  EXPECT_TRUE(missing(dw(int64_t{sp.k6real[0]} + 4)));  // the other values are not touched

  lay(7);
  const double rates[] = {7.2, 2.85, 3.6, 9.0, 1.0};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(dw(int64_t{sp.k7real[b]} + 1), 350);
    EXPECT_NEAR(dw(int64_t{sp.k7real[b]} + 3), rates[b], 1e-12) << "block " << b + 1;
  }
}

TEST_F(SubRecordTest, ReadWriteAndClear) {
  const int32_t a = stream("A");
  int32_t status = -1;
  // No sub-record of the kind yet: nothing is read.
  SRSUBIO(1, 7, 2, status);
  EXPECT_EQ(status, 1);
  SRSUBIO(2, 7, 1, status);
  EXPECT_EQ(status, 1);
  // Clearing a stream without phase sub-records changes nothing.
  SRSUBCLR();
  for (int k : {6, 7, 28, 29}) {
    SRSUBIO(1, k, 1, status);
    EXPECT_EQ(status, 1) << k;
  }

  // Kind 7 created with flags set, written, cleared, read back.
  SRSUBIO(0, 7, 2, status);
  ASSERT_EQ(status, 0);
  for (int s = 1; s <= 5; ++s) iw(int64_t{sbpos(kSbInteger, s)} + 1) = 9;
  SRSUBIO(2, 7, 2, status);
  ASSERT_EQ(status, 0);
  SRSUBCLR();
  SRSUBIO(1, 7, 2, status);
  ASSERT_EQ(status, 0);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(iw(int64_t{sbpos(kSbInteger, s)} + 1), 0);
  int32_t held = 0, length = 0, area = 0, level = 0, write = 0, hier = 0;
  datamgr::SCGET(SRREC.h.sub[6].handle, 2, held, length, area, level, write, hier);
  EXPECT_EQ(SRPOINTERS.k7handle, area);
  EXPECT_EQ(SRSUBOWNER.stream[6][1], a);

  // Each phase kind held alone, behind kinds the stream does not hold, is cleared too.
  for (int k : {6, 28, 29}) {
    const int32_t b = stream("B" + std::to_string(k));
    SRSET(b, 0);
    SRSUBIO(0, k, 1, status);
    ASSERT_EQ(status, 0) << k;
    for (int s = 1; s <= sbnsect(kSbInteger); ++s) iw(int64_t{sbpos(kSbInteger, s)} + 1) = 9;
    SRSUBIO(2, k, 1, status);
    ASSERT_EQ(status, 0) << k;
    SRSUBCLR();
    SRSUBIO(1, k, 1, status);
    ASSERT_EQ(status, 0) << k;
    for (int s = 1; s <= sbnsect(kSbInteger); ++s) EXPECT_EQ(iw(int64_t{sbpos(kSbInteger, s)} + 1), 0) << k;
  }
  SRSET(a, 0);

  // A slot structure that does not exist: status 2, nothing read.
  const int32_t saved = SRREC.h.sub[6].handle;
  SRREC.h.sub[6].handle = kUnset;
  SRSUBIO(1, 7, 2, status);
  EXPECT_EQ(status, 2);
  SRREC.h.sub[6].handle = saved;
  SRSUBIO(1, 0, 2, status);
  EXPECT_EQ(status, 2);
  SRSUBIO(0, 21, 2, status);
  EXPECT_EQ(status, 1);
}

// A sub-record is written back only into the stream it belongs to, and a
// sub-record pointer stored into a stream set up for reading only still
// reaches the disk.
TEST_F(SubRecordTest, WriteBackBelongsToItsStream) {
  const int32_t a = stream("A");
  const int32_t b = stream("B");
  // Stored and opened again: no slot is marked modified.
  save_all();
  reopen();
  start();
  int32_t status = -1;
  SRSET(a, 11);
  SRSUBIO(0, 12, 2, status);
  ASSERT_EQ(status, 0);
  datamgr::set_dw(int64_t{SRPOINTERS.k12real1} + 1, 12.5);
  SRSET(b, 11);
  SRSUBIO(2, 12, 2, status);
  EXPECT_EQ(status, 1);
  SRSUBIO(1, 12, 2, status);
  EXPECT_EQ(status, 1);  // B has none

  SRSET(a, 11);
  SRSUBIO(2, 12, 2, status);
  ASSERT_EQ(status, 0);
  SRFREE(a, 0);
  save_all();
  reopen();
  start();
  SRSET(a, 11);
  SRSUBIO(1, 12, 2, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(dw(int64_t{SRPOINTERS.k12real1} + 1), 12.5);
}

}  // namespace
