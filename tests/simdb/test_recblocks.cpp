// The record set-ups that work on blocks in core: BPDEFAULTS, the problem
// dimensions of the component record, the component-list state count and
// the method-set name.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "flashdrv/methsetentry.h"
#include "propmethods/thsethead.h"
#include "recfixture.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "streamprops/petroptions.h"

namespace {

using namespace rectest;
using namespace simdb;
using datamgr::iw;
using datamgr::kSbInteger;
using datamgr::kSbReal;

constexpr int32_t M = -2111111111;
constexpr double R = -1.5e35;

int32_t& intword(const CoreBlock& b, int n, int k) {
  datamgr::SBSETC(b.handle);
  return iw(int64_t{datamgr::sbpos(kSbInteger, n)} + k);
}
double realword(const CoreBlock& b, int n, int k) {
  datamgr::SBSETC(b.handle);
  return datamgr::dw(int64_t{datamgr::sbpos(kSbReal, n)} + k);
}
void setreal(const CoreBlock& b, int n, int k, double v) {
  datamgr::SBSETC(b.handle);
  datamgr::set_dw(int64_t{datamgr::sbpos(kSbReal, n)} + k, v);
}

class RecordBlocks : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    // The start-up discarded the core areas of the test before, whose "TH"
    // record may still name its set index: start with none open, as a
    // fresh process does.
    THREC = {};
  }
};

TEST_F(RecordBlocks, BpDefaultsFillMissingOptionsAndPetroleumOptions) {
  struct Case {
    const char* what;
    int32_t ncount;                // words of INTEGER sector 1
    std::array<int32_t, 7> opts;   // stored options (first ncount used)
    std::array<double, 2> reals;   // stored reals
    int32_t th1w7, th2w7;          // "TH" words; th1w7 0 means no "TH" block
    std::array<int32_t, 7> want;
    std::array<double, 2> wantreals;
  };
  const Case cases[] = {
      {"all stored", 7, {11, 12, 13, 14, 15, 16, 17}, {0.5, 95.0}, 0, 0, {11, 12, 13, 14, 15, 16, 17}, {0.5, 95.0}},
      {"all missing, no TH", 7, {M, M, M, M, M, M, M}, {R, R}, 0, 0, {3, 3, 1, 0, 2, 2, 0}, {1.0, 98.0}},
      {"all missing, TH words set", 7, {M, M, M, M, M, M, M}, {R, R}, 5, 1, {7, 7, 1, 0, 5, 2, 0}, {1.0, 98.0}},
      {"TH word 7 of sector 1 missing", 7, {M, M, M, M, M, M, M}, {R, R}, M, 1, {3, 3, 1, 0, 2, 2, 0}, {1.0, 98.0}},
      {"TH word 7 of sector 2 zero", 7, {M, M, M, M, M, M, M}, {R, R}, 5, 0, {3, 3, 1, 0, 2, 2, 0}, {1.0, 98.0}},
      {"option 3 and real 2 missing", 7, {4, 4, M, 1, 3, 3, 9}, {2.0, R}, 0, 0, {4, 4, 1, 1, 3, 3, 9}, {2.0, 98.0}},
      {"short sector 1", 3, {6, 6, 6, 0, 0, 0, 0}, {R, 50.0}, 0, 0, {6, 6, 6, 0, 2, 2, 0}, {1.0, 50.0}},
  };
  for (const Case& c : cases) {
    streamprops::PETROPTIONSINIT();
    sbdrop(THREC.h.block);
    if (c.th1w7 != 0) {
      plant(THREC.h.block, {8, 8}, {1}, 0);
      intword(THREC.h.block, 1, 7) = c.th1w7;
      intword(THREC.h.block, 2, 7) = c.th2w7;
    }
    sbdrop(BPREC.h.block);
    plant(BPREC.h.block, {c.ncount, 7}, {2, 2}, 0);
    for (int k = 1; k <= c.ncount; ++k) intword(BPREC.h.block, 1, k) = c.opts[k - 1];
    setreal(BPREC.h.block, 1, 1, c.reals[0]);
    setreal(BPREC.h.block, 1, 2, c.reals[1]);

    BPDEFAULTS();
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(intword(BPREC.h.block, 2, k), c.want[k - 1]) << c.what << " option " << k;
      EXPECT_EQ(streamprops::petroption(k), c.want[k - 1]) << c.what << " option " << k;
    }
    EXPECT_EQ(realword(BPREC.h.block, 2, 1), c.wantreals[0]) << c.what;
    EXPECT_EQ(realword(BPREC.h.block, 2, 2), c.wantreals[1]) << c.what;
    // Real 1 is the second real of the options, real 2 the first.
    EXPECT_EQ(streamprops::PETROPTIONS.real2, c.wantreals[0]) << c.what;
    EXPECT_EQ(streamprops::PETROPTIONS.real1, c.wantreals[1]) << c.what;
    // The stored options stay as they were.
    EXPECT_EQ(intword(BPREC.h.block, 1, 1), c.opts[0]) << c.what;
  }
}

TEST_F(RecordBlocks, WithoutABpBlockThePetroleumOptionsKeepTheirDefaults) {
  streamprops::PETROPTIONSINIT();
  restore_all();
  EXPECT_EQ(streamprops::PETROPTIONS.real1, 98.0);
  EXPECT_EQ(streamprops::PETROPTIONS.real2, 1.0);
  const int32_t want[7] = {1, 3, 1, 0, 2, 2, 990000000};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(streamprops::petroption(k), want[k - 1]);
}

TEST_F(RecordBlocks, ProblemDimensionsComeFromBlockThreeAndGoBack) {
  restore_all();
  // Block 1 with 13 INTEGER sectors and a REAL sector, block 3 with the dimensions.
  std::vector<int32_t> ints(13, 4);
  plant(COREC.h.block[0], ints, {4}, 1);
  plant(COREC.h.block[2], {1, kProbDimsWords}, {}, 3);
  // The save copies the dimensions into the block, the restore out of it.
  for (int k = 1; k <= kProbDimsWords; ++k) probdim(k) = 1000 + k;
  save_all();
  reopen();
  restore_all();
  for (int k = 1; k <= kProbDimsWords; ++k) {
    ASSERT_EQ(intword(COREC.h.block[2], 2, k), 1000 + k) << k;
    ASSERT_EQ(probdim(k), 1000 + k) << k;
  }
  // The list-2 positions use the component-vector length of this database.
  ASSERT_NE(COMPDIR.intpos[3], U);
  EXPECT_EQ(COMPDIR.int4list2, COMPDIR.intpos[3] + 1004);
  EXPECT_EQ(COMPDIR.int13list2, COMPDIR.intpos[12] + 1004);
  EXPECT_EQ(COMPDIR.real1list2, COMPDIR.realpos[0] + 1004);

  // A change of the dimensions in core is saved with the record.
  probdim(7) = 77;
  probdim(kProbDimsWords) = 336;
  save_all();
  reopen();
  restore_all();
  EXPECT_EQ(probdim(7), 77);
  EXPECT_EQ(probdim(kProbDimsWords), 336);
  EXPECT_EQ(probdim(8), 1008);
}

TEST_F(RecordBlocks, OptionalBlockFourAndTheComponentListStates) {
  restore_all();
  EXPECT_EQ(COMPDIR.b4realpos, U);
  plant(COREC.h.block[3], {1}, {7}, 4);
  for (const auto& [key, state] : std::vector<std::pair<const char*, int32_t>>{
           {"A", 2}, {"B", 1}, {"C", 2}, {"D", 2}, {"E", 0}}) {
    put_entry(COREC.h.index[2], key, {9, state});
  }
  // A deleted entry is not counted.
  int32_t entry = 0, status = -1;
  BLOCKPTR p = empty_pointer();
  std::vector<int32_t> data(2);
  datamgr::FBINAM(datamgr::kFbiDelete, COREC.h.index[2], "D", 1, entry, p, data, status);
  save_all();
  reopen();
  restore_all();
  EXPECT_NE(COMPDIR.b4realpos, U);
  EXPECT_EQ(COMPDIR.b4half, 3);
  EXPECT_EQ(COREC.h.list3count, 2);
  EXPECT_EQ(COLIST3STATE(1), 2);
  EXPECT_EQ(COLIST3STATE(2), 1);
  EXPECT_EQ(COLIST3STATE(4), 0);
  EXPECT_EQ(COLIST3STATE(0), 0);
  EXPECT_EQ(COLIST3STATE(9), 0);
}

TEST_F(RecordBlocks, MethodSetNamesComeFromTheSetIndex) {
  using flashdrv::METHSETENTRY;
  using propmethods::THSETHEAD;
  EXPECT_EQ(METHSETENTRY(1), "");  // no index open
  restore_all();
  put_entry(THREC.h.setindex, "SET1", {2});
  put_entry(THREC.h.setindex, "POLYSYH", {2});
  save_all();
  reopen();
  restore_all();
  EXPECT_EQ(THSETHEAD.setcount, 2);
  EXPECT_EQ(METHSETENTRY(2), "POLYSYH");
  THSETHEAD.defaultset = 1;
  EXPECT_EQ(METHSETENTRY(0), "SET1");
  EXPECT_EQ(METHSETENTRY(-3), "SET1");
  THSETHEAD.defaultset = 0;
  EXPECT_EQ(METHSETENTRY(0), "");
  EXPECT_EQ(METHSETENTRY(3), "");
}

}  // namespace
