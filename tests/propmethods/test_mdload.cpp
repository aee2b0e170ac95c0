// The method-data loaders on method sets of a built database: one block in
// core read only when another block is there, the keep and clear rules,
// the parameter words of each position, and the K-value, activity and
// Henry's-law loaders.
#include <gtest/gtest.h>

#include "../simdb/recfixture.h"
#include "dbbuild/dbwriteblocks.h"
#include "dbbuild/methsets.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"

namespace {

using namespace propmethods;
using datamgr::iw;

constexpr int32_t M = -2111111111;

class MdLoadTest : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    blocka = dbbuild::newblock({{{7, 7, 7, 7, 7}}, {{1.5, 2.5}}, {}, {}, {}});
    blockk = dbbuild::newblock({{{11, 12}}, {{0.5}}, {}, {}, {}});
    blockh = dbbuild::newblock({{{18}}, {{18.0, 18.5, 19.0}}, {}, {}, {}});
    // Set 1: an activity method (401) with Henry's-law solutes, a
    // vapour-fugacity method other than 107 and option word 8 set; liquid
    // and vapour enthalpy share block A; density and entropy have none.
    dbbuild::MethodSetDesc s1;
    s1.name = "ACTIVITY";
    s1.codes = {401, 402, M, M, M, 101, 101, 101, 101, 101, 101, 1, 1, 1, 1, 1, 5, 1, M};
    s1.setoptions = {{8, 1}};
    s1.mddir = {{1, blockk}, {2, blockk}, {6, blocka}, {7, blocka}, {18, blockh}};
    // Set 2: an equation of state whose K-value data are block A.
    dbbuild::MethodSetDesc s2;
    s2.name = "EOS";
    s2.codes = {101, 0, M, M, M, 101, 101, 101, 101, 101, 101, 1, 1, 1, 1, 1, 107, 0, M};
    s2.mddir = {{1, blocka}, {9, blockk}};
    dbbuild::ThBlock th;
    dbbuild::write_th_record(mb, th, {s1, s2});
    reopen();
    restore_all();
    THSETHEAD.defaultset = 1;
    THSETHEAD.loadedset = -1;
    MDCACHERESET();
    MDAREAS.scratch = 100;
  }

  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, set);
    // Distinct parameter words per position: offset 10 p, count p.
    for (int p = 1; p <= kPositions; ++p) {
      setvec(kParmPtrs, p) = 10 * p;
      setvec(kParmPtrs + 1, p) = p;
    }
  }
  static int32_t firstint() { return iw(int64_t{METHODDATA.idatabase} + 1); }

  datamgr::BLOCKPTR blocka{}, blockk{}, blockh{};
};

TEST_F(MdLoadTest, SharedBlockIsReadOnceAndEachPositionKeepsItsParameters) {
  select(1);
  MDVAPH();
  EXPECT_EQ(MDCACHEKEY.key, blocka(8));
  EXPECT_EQ(MDCACHEKEY.length, blocka(4));
  EXPECT_EQ(METHODDATA.idatalen, 5);
  EXPECT_EQ(METHODDATA.rdatalen, 2);
  EXPECT_EQ(firstint(), 7);
  EXPECT_DOUBLE_EQ(datamgr::dw(int64_t{METHODDATA.rdatabase} + 2), 2.5);
  EXPECT_EQ(METHODDATA.paramoffset, 70);
  EXPECT_EQ(METHODDATA.paramcount, 7);
  EXPECT_EQ(METHODDATA.iscratch, 200);
  EXPECT_EQ(METHODDATA.rparam, (70 + 200 + 1) / 2);

  iw(int64_t{METHODDATA.idatabase} + 1) = 99;  // a reread would put 7 back
  MDLIQH();
  EXPECT_EQ(firstint(), 99);
  EXPECT_EQ(METHODDATA.paramoffset, 60);
  EXPECT_EQ(METHODDATA.paramcount, 6);

  // Keep: a position without a block leaves the data words as they were.
  const MethodData before = METHODDATA;
  MDVAPS();
  EXPECT_EQ(METHODDATA.idatabase, before.idatabase);
  EXPECT_EQ(METHODDATA.rdatalen, before.rdatalen);
  EXPECT_EQ(METHODDATA.paramoffset, 110);
  EXPECT_EQ(MDCACHEKEY.key, blocka(8));

  // Clear: no data, and the block in core is forgotten, so the next
  // refresher with a block reads it again.
  MDVAPD();
  EXPECT_EQ(METHODDATA.idatabase, 0);
  EXPECT_EQ(METHODDATA.idatalen, 0);
  EXPECT_EQ(METHODDATA.rdatabase, 0);
  EXPECT_EQ(METHODDATA.rdatalen, 0);
  EXPECT_EQ(MDCACHEKEY.key, 0);
  MDVAPH();
  EXPECT_EQ(firstint(), 7);
  for (auto* loader : {MDSURF, MDVAPV, MDLIQV, MDLIQD}) {
    MDVAPH();
    loader();
    EXPECT_EQ(METHODDATA.idatabase, 0);
  }
}

TEST_F(MdLoadTest, KValueActivityAndHenryLoaders) {
  select(1);
  MDVAPH();
  KMDLOAD(1);  // an activity method: no block, parameter words 1, nothing read
  EXPECT_EQ(METHODCODES.kvalue.key, kNoBlockKey);
  EXPECT_EQ(METHODCODES.kvalue.length, 0);
  EXPECT_EQ(METHODDATA.paramoffset, 1);
  EXPECT_EQ(METHODDATA.paramcount, 1);
  EXPECT_EQ(MDCACHEKEY.key, blocka(8));

  KMDLOADV(1);
  EXPECT_EQ(METHODCODES.activity.code, 401);
  EXPECT_EQ(METHODCODES.activity.option, 10111);  // Henry + non-ideal vapour + option word 8
  EXPECT_EQ(METHODCODES.activity.datapos, 1);
  EXPECT_EQ(METHODCODES.activity.key, blockk(8));
  EXPECT_EQ(firstint(), 11);
  KMDLOADV(2);  // the second position leaves out the +110 and +1 terms
  EXPECT_EQ(METHODCODES.activity.code, 402);
  EXPECT_EQ(METHODCODES.activity.option, 10000);
  EXPECT_EQ(METHODDATA.paramoffset, 20);

  MDHENRY();
  EXPECT_EQ(METHODCODES.kvalue.key, blockh(8));
  EXPECT_EQ(firstint(), 18);
  EXPECT_EQ(METHODDATA.rdatalen, 3);
  EXPECT_EQ(METHODDATA.paramoffset, 180);

  // Another set whose K-value block is the one in core reads nothing.
  select(1);
  MDVAPH();
  iw(int64_t{METHODDATA.idatabase} + 1) = 98;
  select(2);
  KMDLOAD(1);
  EXPECT_EQ(METHODCODES.kvalue.key, blocka(8));
  EXPECT_EQ(firstint(), 98);
  EXPECT_EQ(METHODDATA.paramoffset, 10);
}

}  // namespace
