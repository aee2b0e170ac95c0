// Method sets on a built database of three sets: selection and loading,
// the decoding of the K-value option word, the spreading into METHODCODES,
// the set's own component data, the missing set, the correlation-data
// directory search, and the method-code classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../simdb/recfixture.h"
#include "datamgr/messages.h"
#include "datamgr/msgstate.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "dbbuild/methsets.h"
#include "propmethods/compoverride.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcurrent.h"
#include "simdb/compdir.h"
#include "simdb/xpdatadir.h"

namespace {

using namespace propmethods;
using datamgr::iw;
using rectest::U;

constexpr int32_t kNone = 990000000;
constexpr int32_t M = -2111111111;

TEST(MethodCodeClasses, MembershipOfEveryTestAtItsBoundaries) {
  struct Case {
    int32_t code;
    bool act, xcomp, poly, lle, m72x, m71x;
    int32_t package;
  };
  const std::vector<Case> cases = {
      {1, true, false, false, false, false, false, 0},     {101, false, true, false, false, false, false, 0},
      {110, false, false, false, false, false, false, 0},  {125, false, false, true, false, false, false, 0},
      {128, false, false, true, false, false, false, 0},   {129, false, false, false, false, false, false, 0},
      {401, true, false, false, false, false, false, 0},   {407, true, false, true, false, false, false, 0},
      {415, true, false, true, false, false, false, 0},    {416, false, false, false, false, false, false, 0},
      {502, false, true, false, false, false, false, 0},   {503, false, false, false, true, false, false, 0},
      {513, true, false, true, false, false, false, 0},    {516, true, false, true, false, false, false, 0},
      {600, false, false, false, false, false, false, 0},  {601, false, false, false, false, false, false, 1},
      {660, false, false, false, false, false, false, 1},  {661, false, false, false, false, false, false, 0},
      {705, false, false, false, false, false, false, 1},  {707, false, false, false, false, false, false, 0},
      {711, false, false, false, false, false, true, 2},   {716, false, false, false, false, false, false, 0},
      {719, false, false, false, false, false, true, 2},   {713, true, false, false, false, false, true, 2},
      {721, false, true, false, false, true, false, 4},    {729, false, false, false, false, true, false, 4},
      {730, false, false, false, false, false, false, 0},  {750, false, false, false, false, false, false, 0},
      {751, false, false, false, false, true, false, 4},   {754, true, false, false, false, true, false, 4},
      {759, false, false, false, false, true, false, 4},   {901, false, false, false, false, false, false, 0},
      {760, false, false, false, false, false, false, 5},  {765, false, false, false, false, false, false, 5},
      {766, false, false, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ISACTMETH(c.code), c.act) << c.code;
    EXPECT_EQ(ISMETHXCOMP(c.code), c.xcomp) << c.code;
    EXPECT_EQ(ISPOLYMETH(c.code), c.poly) << c.code;
    EXPECT_EQ(ISLLEMETH(c.code), c.lle) << c.code;
    EXPECT_EQ(ISMETH72X(c.code), c.m72x) << c.code;
    EXPECT_EQ(ISMETH71X(c.code), c.m71x) << c.code;
    EXPECT_EQ(METHPACKAGE(c.code), c.package) << c.code;
  }
}

// Every code from -1 to 1000 against the classes' lists as the method-code
// documentation gives them (methcodes.h): a member dropped from a switch or
// a range cut short inside its ends is not seen by the boundary cases.
TEST(MethodCodeClasses, EveryCodeAgainstTheDocumentedLists) {
  using Codes = std::vector<int32_t>;
  const auto span = [](int32_t lo, int32_t hi) {
    Codes c;
    for (int32_t i = lo; i <= hi; ++i) c.push_back(i);
    return c;
  };
  const auto join = [](std::initializer_list<Codes> parts) {
    Codes c;
    for (const Codes& p : parts) c.insert(c.end(), p.begin(), p.end());
    return c;
  };
  const auto in = [](const Codes& c, int32_t code) { return std::find(c.begin(), c.end(), code) != c.end(); };
  const Codes act = join({{1}, span(401, 415), {501, 513, 514, 516, 713, 715, 723, 724, 725, 726, 754}});
  const Codes xcomp = {101, 102, 108, 109, 111, 112, 114, 116, 117, 121, 122, 124, 502, 712, 721, 727, 732, 733, 752};
  const Codes poly = join({span(125, 128), {407, 409, 415, 513, 514, 516}});
  const Codes lle = {503, 510, 511, 512};
  const Codes m72x = join({span(721, 729), span(751, 759)});
  const Codes m71x = join({span(711, 715), {719}});
  const Codes user = span(901, 915);
  const Codes addon = join({span(601, 660), {705, 706}});
  for (int32_t code = -1; code <= 1000; ++code) {
    EXPECT_EQ(ISACTMETH(code), in(act, code)) << code;
    EXPECT_EQ(ISMETHXCOMP(code), in(xcomp, code)) << code;
    EXPECT_EQ(ISPOLYMETH(code), in(poly, code)) << code;
    EXPECT_EQ(ISLLEMETH(code), in(lle, code)) << code;
    EXPECT_EQ(ISMETH72X(code), in(m72x, code)) << code;
    EXPECT_EQ(ISMETH71X(code), in(m71x, code)) << code;
    EXPECT_EQ(ISUSERMETH(code), in(user, code)) << code;
    const int32_t package = code >= 760 && code <= 765 ? 5
                            : in(m71x, code)            ? 2
                            : in(m72x, code)            ? 4
                            : in(addon, code)           ? 1
                                                        : 0;
    EXPECT_EQ(METHPACKAGE(code), package) << code;
  }
}

// Set 1: an activity method with Henry solutes and activity-based liquid
// enthalpy and density; K-value option word with digits 1,1,2,3,4,5 from
// the hundred-thousands down. Set 2: an equation of state with free water
// switched off by its option word 5 and a component-data block of its own.
// Set 3: no live set (state 1). Water is component 6; set 2 is the default.
class MethSetTest : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    mdblock1 = dbbuild::newblock({{{1, 2, 3}}, {{1.5}}, {}, {}, {}});
    mdblock7 = dbbuild::newblock({{{7, 7, 7, 7, 7}}, {}, {}, {}, {}});
    compblock = dbbuild::newblock({{{11, 12, 13}, {}, {31, 32}}, {{0.25, 0.5}, {}, {}}, {}, {}, {}});

    dbbuild::MethodSetDesc s1;
    s1.name = "ACTIVITY";
    s1.codes = {401, M, M, M, M, 418, 101, 419, 101, 101, 101, 2, 3, 4, 5, 6, 1, 5, M};
    s1.options[0] = 112345;
    s1.options[5] = 27;
    s1.options[7] = 9;
    s1.setoptions = {{1, 5}, {8, 1}};
    s1.mddir = {{1, mdblock1}, {7, mdblock7}};
    dbbuild::MethodSetDesc s2;
    s2.name = "PR";
    s2.codes = {102, 0, M, M, M, 102, 102, 305, 102, 102, 102, 2, 2, 2, 2, 2, 107, 0, M};
    s2.options[0] = 100000;
    s2.setoptions = {{1, 5}, {5, 1}};
    s2.compdata = compblock;
    dbbuild::MethodSetDesc s3;
    s3.name = "IDLE";
    s3.state = 1;
    // "TH": water is component 6, set 2 the default.
    dbbuild::ThBlock th;
    th.int1[0] = 6;
    th.int2[5] = 2;
    dbbuild::write_th_record(mb, th, {s1, s2, s3});
    reopen();
    restore_all();
    compdir_db = simdb::COMPDIR;
    THSETHEAD.defaultset = 2;
    THSETHEAD.loadedset = -1;
  }

  static int32_t select(int32_t set, std::array<int32_t, 4>* out = nullptr) {
    std::array<int32_t, 4> o{-7, -7, -7, -7};
    THSETSELECT(o[0], o[1], o[2], o[3], set);
    if (out != nullptr) *out = o;
    return THSETHEAD.loadedset;
  }

  datamgr::BLOCKPTR mdblock1{}, mdblock7{}, compblock{};
  simdb::CompDir compdir_db{};
};

TEST_F(MethSetTest, ActivitySetIsSpreadIntoMethodCodes) {
  std::array<int32_t, 4> out{};
  ASSERT_EQ(select(1, &out), 1);
  EXPECT_EQ(out, (std::array<int32_t, 4>{3, 2, 1, 3}));
  const auto& mc = METHODCODES;
  EXPECT_EQ(mc.kvalue.code, 401);
  EXPECT_EQ(mc.kvalue.option, 5);  // the tens digit 4 is not decoded
  EXPECT_EQ(mc.kvalue.key, mdblock1(8));
  EXPECT_EQ(mc.kvalue.length, mdblock1(4));
  EXPECT_EQ(mc.kvalue.henry, 1);
  EXPECT_EQ(THSETHEAD.fwpos, 5);
  EXPECT_EQ(THSETHEAD.waterpos, 6);
  // 10000 Henry + 1000 for 418 + 110 (fugacity method not 107) + 1 (option word 8).
  EXPECT_EQ(mc.activity.code, 401);
  EXPECT_EQ(mc.activity.option, 11111);
  EXPECT_EQ(mc.activity.key, mdblock1(8));
  // Codes 418 and 419 move to their own entries; the ordinary ones hold the ideal method.
  EXPECT_EQ(mc.liqenth.code, 1);
  EXPECT_EQ(mc.liqenth.key, kNone);
  EXPECT_EQ(mc.liqenth.option, 7);
  EXPECT_EQ(mc.liqentha.code, 418);
  EXPECT_EQ(mc.liqdens.code, 1);
  EXPECT_EQ(mc.liqdens.option, 9);
  EXPECT_EQ(mc.liqdensa.code, 419);
  EXPECT_EQ(mc.vapenth.code, 101);
  EXPECT_EQ(mc.vapenth.key, mdblock7(8));
  EXPECT_EQ(mc.vapenth.length, mdblock7(4));
  EXPECT_EQ(mc.vapdens.key, kNone);
  const std::vector<std::pair<const MethEntry*, int32_t>> transport = {
      {&mc.liqvisc, 2}, {&mc.vapvisc, 3}, {&mc.liqcond, 4}, {&mc.vapcond, 5}, {&mc.surften, 6}, {&mc.vapfug, 1}};
  for (const auto& [e, code] : transport) EXPECT_EQ(e->code, code);
}

TEST_F(MethSetTest, EquationOfStateSetHasNoActivityEntryAndFreeWaterOff) {
  std::array<int32_t, 4> out{};
  ASSERT_EQ(select(2, &out), 2);
  EXPECT_EQ(out, (std::array<int32_t, 4>{0, 0, 0, 3}));
  const auto& mc = METHODCODES;
  EXPECT_EQ(mc.kvalue.code, 102);
  EXPECT_EQ(mc.kvalue.henry, 0);
  EXPECT_EQ(mc.activity.code, 0);
  EXPECT_EQ(mc.activity.key, kNone);
  EXPECT_EQ(mc.liqentha.code, 0);
  EXPECT_EQ(mc.liqentha.key, kNone);
  EXPECT_EQ(mc.liqdens.code, 305);
  // Free water asked for by the option word, switched off by set option 5.
  EXPECT_EQ(THSETHEAD.fwpos, 0);
  EXPECT_EQ(THSETHEAD.setopt[3], 1);
}

TEST_F(MethSetTest, SetIsReadOnlyWhenItChangesButDecodedOnEveryCall) {
  ASSERT_EQ(select(1), 1);
  const int32_t area = THSETHEAD.setblockhandle;
  methlist(9) = 4242;  // a change in core shows whether the block is read again
  optlist(1) = 654321;
  std::array<int32_t, 4> out{};
  select(1, &out);
  EXPECT_EQ(methlist(9), 4242);
  EXPECT_EQ(out, (std::array<int32_t, 4>{3, 4, 5, 3}));
  EXPECT_EQ(METHODCODES.kvalue.option, 1);
  EXPECT_EQ(THSETHEAD.fwpos, 0);  // hundred-thousands digit 6, not 1

  ASSERT_EQ(select(0), 2);  // below 1: the default set
  ASSERT_EQ(select(1), 1);
  EXPECT_EQ(methlist(9), 101);
  EXPECT_EQ(optlist(1), 112345);
  EXPECT_EQ(THSETHEAD.setblockhandle, area);  // the area is large enough for both
}

TEST_F(MethSetTest, ComponentDataOfASetLastOnlyWhileItIsLoaded) {
  ASSERT_EQ(select(2), 2);
  const auto& d = simdb::COMPDIR;
  EXPECT_NE(d.intpos[0], compdir_db.intpos[0]);
  EXPECT_EQ(iw(int64_t{d.intpos[0]} + 2), 12);
  EXPECT_EQ(d.intpos[1], compdir_db.intpos[1]);  // sector 2 of no length keeps the database's
  EXPECT_EQ(iw(int64_t{d.intpos[2]} + 1), 31);
  EXPECT_DOUBLE_EQ(datamgr::dw(int64_t{d.realpos[0]} + 2), 0.5);
  EXPECT_EQ(d.realpos[1], compdir_db.realpos[1]);

  ASSERT_EQ(select(1), 1);  // a set without a block of its own: the database's data again
  for (std::size_t k = 0; k < std::size(d.intpos); ++k) EXPECT_EQ(d.intpos[k], compdir_db.intpos[k]) << k;
  for (std::size_t k = 0; k < std::size(d.realpos); ++k) EXPECT_EQ(d.realpos[k], compdir_db.realpos[k]) << k;
}

// A stored set block of the 17 vectors alone, without the directory tables:
// the set still gets its own method codes (and no method data).
TEST_F(MethSetTest, SetWithoutDirectoryTablesStillGetsItsMethodCodes) {
  ASSERT_EQ(select(2), 2);
  open_new("BARE.nv");
  std::vector<std::vector<int32_t>> vectors(kSetVectors, std::vector<int32_t>(kPositions, 0));
  vectors[0].assign(kSetOptionWords, 0);
  vectors[1].assign(kSetOptionWords, 0);
  vectors[kMethList - 1][0] = 402;
  for (int i = 0; i < kPositions; ++i) vectors[kSetIndex - 1][static_cast<std::size_t>(i)] = i + 1;
  const auto bare = dbbuild::newblock({vectors, {}, {}, {}, {}});
  std::array<datamgr::BLOCKPTR, 4> th{dbbuild::newblock({{{0}, {0}}, {{0.0}}, {}, {}, {}}),
                                       dbbuild::newindex(simdb::kThSetIndex, {{"BARE", {2}, bare}}),
                                       dbbuild::emptyptr(), dbbuild::newpaged(simdb::kThPaged)};
  dbbuild::RecordValues none;
  dbbuild::putrecord(mb, "TH", none, th);
  reopen();
  restore_all();
  THSETHEAD.loadedset = -1;  // as the open leaves them
  COMPOVERRIDE.active = 0;
  ASSERT_EQ(select(1), 1);
  EXPECT_EQ(METHODCODES.kvalue.code, 402);
  EXPECT_EQ(METHODCODES.kvalue.key, kNone);
  EXPECT_EQ(METHODCODES.activity.code, 402);
  EXPECT_EQ(METHODCODES.activity.key, kNone);
  EXPECT_EQ(METHODCODES.vapenth.code, 0);
}

TEST_F(MethSetTest, MissingSetEndsTheRunNamingIt) {
  const auto copy = dir / "novrk.err";
  std::filesystem::copy_file(std::filesystem::path(MEVLON_SOURCE_DIR) / "data" / "novrk.err", copy);
  constexpr int kUnit = 77;
  ASSERT_EQ(platform::open_sequential(kUnit, copy.string(), platform::FileStatus::Old,
                                      platform::FileForm::Formatted, true),
            0);
  datamgr::MSGCONTROL("FILE", kUnit);
  for (int32_t set : {4, -3}) {
    datamgr::MSGSTATE.filestate = 0;
    THSETHEAD.defaultset = -3;
    EXPECT_THROW(select(set), platform::RunStopped);
    std::string text;
    for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) text += std::string(datamgr::MSGSTATE.lines[i].sv());
    EXPECT_NE(text.find("METHOD SET " + std::to_string(set) + " DOES NOT EXIST"), std::string::npos) << text;
    EXPECT_NE(text.find("CALLED FROM FCINIT"), std::string::npos) << text;
  }
}

TEST_F(MethSetTest, BlockResetGivesTheDefaultsOfANewSet) {
  ASSERT_EQ(select(1), 1);
  datamgr::BLOCKPTR p{};
  int32_t status = -1;
  THSETBLOCKS(-1, THSETHEAD.setblocklength, THSETHEAD.setblockhandle, p, status);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= kPositions; ++i) {
    EXPECT_EQ(methlist(i), M);
    EXPECT_EQ(optlist(i), 0);
    EXPECT_EQ(setindex(i), i);
    EXPECT_EQ(setvec(12, i), i);
    EXPECT_EQ(setvec(10, i), i == 17 ? 107 : M);
    EXPECT_EQ(setdir(kMdDir, i, kDirKey), kNone);
  }
  EXPECT_EQ(setoption(1), 5);  // word 1 is not a default
  EXPECT_EQ(setoption(8), 0);
  EXPECT_EQ(setoption(12), 7);
  EXPECT_EQ(setoption(24), 1);
  EXPECT_EQ(setvec(kSetOptions2, 6), 0);
  EXPECT_EQ(setvec(kSetOptions2, 5), M);
  THSETBLOCKS(3, THSETHEAD.setblocklength, THSETHEAD.setblockhandle, p, status);
  EXPECT_EQ(status, 1);
}

TEST_F(MethSetTest, CorrelationBlocksAreFoundByTypeAndSetAndReadOnce) {
  const datamgr::BLOCKPTR xp = dbbuild::newblock({{{0, 2, 1, 5, 0, 9}, {1, 2}, {1}}, {{3.0}}, {}, {}, {}});
  simdb::XPDATADIRRESET();
  simdb::xpword(1) = 3;
  const std::vector<std::pair<int32_t, int32_t>> keys = {{1001, 1}, {110, 2}, {1001, 1}};
  for (int i = 1; i <= 3; ++i) {
    simdb::xpcell(1, i) = static_cast<int32_t>(xpkey(keys[static_cast<std::size_t>(i - 1)].first,
                                                      keys[static_cast<std::size_t>(i - 1)].second));
    simdb::xpcell(2, i) = i == 3 ? xp(8) : kNone;  // the last match wins
    simdb::xpcell(3, i) = xp(4);
  }
  XPFINDRESET();
  int32_t found = -1;
  XPFIND(1001, 1, found);
  ASSERT_NE(found, 0);
  EXPECT_EQ(XPCURRENT.listlen, 2);
  EXPECT_EQ(XPCURRENT.entries, 1);
  EXPECT_EQ(XPCURRENT.width, 5);
  EXPECT_EQ(XPCURRENT.coefoff, 9);
  EXPECT_EQ(iw(int64_t{XPCURRENT.int2} + 2), 2);
  EXPECT_DOUBLE_EQ(datamgr::dw(int64_t{XPCURRENT.real1} + 1), 3.0);
  iw(int64_t{XPCURRENT.int2} + 2) = 77;
  XPFIND(1001, 1, found);  // the cached pair: not read again
  EXPECT_NE(found, 0);
  EXPECT_EQ(iw(int64_t{XPCURRENT.int2} + 2), 77);
  XPFIND(1001, 2, found);  // no such block: nothing changes
  EXPECT_EQ(found, 0);
  EXPECT_EQ(XPCURRENT.set, 1);
}

// The blocks found are kept while the database is open: a pair found
// again after another is not read again (the data changed in core stays),
// and only the open's reset forgets them. Before, the one block in core
// was read again whenever a flash took the data of another type in
// between (on the gas plant six reads for every flash after the first).
TEST_F(MethSetTest, CorrelationBlocksFoundAreKeptUntilTheReset) {
  const datamgr::BLOCKPTR a = dbbuild::newblock({{{0, 2, 1, 5, 0, 9}, {1, 2}, {1}}, {{3.0}}, {}, {}, {}});
  const datamgr::BLOCKPTR b = dbbuild::newblock({{{0, 2, 1, 5, 0, 9}, {2, 1}, {1}}, {{4.0}}, {}, {}, {}});
  simdb::XPDATADIRRESET();
  simdb::xpword(1) = 2;
  simdb::xpcell(1, 1) = static_cast<int32_t>(xpkey(1001, 1));
  simdb::xpcell(2, 1) = a(8);
  simdb::xpcell(3, 1) = a(4);
  simdb::xpcell(1, 2) = static_cast<int32_t>(xpkey(110, 1));
  simdb::xpcell(2, 2) = b(8);
  simdb::xpcell(3, 2) = b(4);
  XPFINDRESET();
  int32_t found = 0;
  XPFIND(1001, 1, found);
  ASSERT_EQ(found, 1001);
  iw(int64_t{XPCURRENT.int2} + 2) = 77;
  XPFIND(110, 1, found);
  ASSERT_EQ(found, 110);
  EXPECT_EQ(iw(int64_t{XPCURRENT.int2} + 1), 2);
  EXPECT_DOUBLE_EQ(datamgr::dw(int64_t{XPCURRENT.real1} + 1), 4.0);
  XPFIND(1001, 1, found);
  ASSERT_EQ(found, 1001);
  EXPECT_EQ(iw(int64_t{XPCURRENT.int2} + 2), 77);  // kept, not read again
  EXPECT_DOUBLE_EQ(datamgr::dw(int64_t{XPCURRENT.real1} + 1), 3.0);
  XPFINDRESET();
  XPFIND(1001, 1, found);
  ASSERT_EQ(found, 1001);
  EXPECT_EQ(iw(int64_t{XPCURRENT.int2} + 2), 2);  // read afresh after the reset
}

TEST_F(MethSetTest, SetNumberOfCorrelationTypes) {
  ASSERT_EQ(select(2), 2);
  struct Case {
    int32_t type, switchword, set;
  };
  for (const Case& c : std::vector<Case>{{1907, 0, 2}, {1902, 1, 2}, {211, 0, 1}, {211, 1, 3}, {1231, 1, 3},
                                         {1222, 1, 1}, {216, 1, 1}}) {
    XPSETSWITCH = c.switchword;
    EXPECT_EQ(XPSETNUMBER(c.type), c.set) << c.type << " " << c.switchword;
  }
  XPSETSWITCH = 0;
}

}  // namespace
