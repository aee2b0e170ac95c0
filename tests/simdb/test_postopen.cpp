// The post-open set-up on built databases: the settings blocks, the
// default and user-added method sets, the partition of the flash work
// areas among the thermodynamic work vectors (lengths worked out by hand
// from the length table), the widening of the temperature-dependent data
// directory, the completeness of the output calculations and the output
// status word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "access/rptstate.h"
#include "addons/useraddcom.h"
#include "datamgr/diskblocks.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "dbbuild/methsets.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/units.h"
#include "mevlon511_useradd.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "propmethods/xpcurrent.h"
#include "recfixture.h"
#include "simdb/dbstate.h"
#include "simdb/flashwork.h"
#include "simdb/gvalues.h"
#include "simdb/postopen.h"
#include "simdb/probdims.h"
#include "simdb/solstat.h"
#include "simdb/thworkptrs.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"
#include "simdb/workhead.h"
#include "simdb/xpdatadir.h"
#include "streamprops/petroptions.h"

namespace {

using namespace simdb;
using datamgr::iw;
using rectest::U;
constexpr int32_t M = -2111111111;

TEST(SolStat, KeysQueryAndSetTheOutputStatusWord) {
  struct Case {
    std::string key;
    int32_t w, value, result, wafter;
  };
  const std::vector<Case> cases = {
      {"CHECK", 3, 3, 0, 3},       {"CHECK", 3, 0, 1, 3},       {"CHECK", 3, 5, -1, 3},
      {"COMPLETE", 9, 0, 0, 9},    {"COMPLETE", 12, 0, 1, 12},  {"COMPLETENESS", 10, 0, 1, 10},
      {"SET", 7, 0, -5, 17},       {"SETTING", 17, 0, -5, 17},  {"SET", 42, 0, -5, 12},
      {"CHEC", 3, 3, 99, 3},       {"STATUS", 3, 3, 99, 3},     {"", 3, 3, 99, 3},
  };
  for (const Case& c : cases) {
    outputstatus() = c.w;
    int32_t result = -5;
    SOLSTAT(c.key, c.value, result);
    EXPECT_EQ(result, c.result) << c.key << " " << c.w;
    EXPECT_EQ(outputstatus(), c.wafter) << c.key << " " << c.w;
  }
}

// A database with method sets in "TH" (default set 1), opened.
class PostOpenTest : public rectest::RecTest {
 protected:
  void open_with(const std::vector<dbbuild::MethodSetDesc>& sets) {
    dbbuild::write_th_record(mb, dbbuild::ThBlock{}, sets);  // default set 1
    reopen();
    restore_all();
    FLASHWORK = FlashWork{};
    probdim(kPdVapourCount) = 3;
    probdim(kPdLiquidCount) = 4;
    probdim(kPdVectorLength) = 5;
  }

  static dbbuild::MethodSetDesc set(std::string name, int32_t code1, int32_t code2, int32_t code7, int32_t state = 2) {
    dbbuild::MethodSetDesc s;
    s.name = std::move(name);
    s.state = state;
    s.codes[0] = code1;
    s.codes[1] = code2;
    s.codes[6] = code7;
    return s;
  }
};

// N1 = 3, N2 = 4, N4 = 5. The ordinary set (code 1 above 0, code 2 0,
// code 7 not 1, 5 or a package code) asks for 7 N2 in vector 2, N2 in 8
// vectors and N1 in 12, N1^2 in 3 and N2^2 in 1, and for code 1 N2 in 4,
// N1 in 5 and N2^2 in 1: 28 + 32 + 36 + 27 + 16 + 16 + 15 + 16 = 186.
TEST_F(PostOpenTest, PartitionOfAnOrdinarySetFromTheLengthTable) {
  open_with({set("PR", 102, 0, 102)});
  int32_t rtotal = 0, itotal = 0;
  PARTTN(rtotal, itotal, 1);
  EXPECT_EQ(rtotal, 186);
  EXPECT_EQ(itotal, 10);
  struct Expect {
    int k, len, off;
  };
  const std::vector<Expect> table = {
      {1, 1, 0},    {2, 28, 0},   {3, 4, 28},   {4, 3, 32},   {13, 4, 65},  {19, 1, 0},  {22, 3, 91},
      {23, 4, 91},  {25, 9, 97},  {28, 16, 126}, {31, 1, 0},  {33, 4, 91},  {34, 4, 160}, {35, 3, 160},
      {36, 4, 65},  {37, 3, 65},  {42, 3, 65},  {43, 3, 163}, {47, 1, 0},   {52, 4, 182}, {56, 1, 0},
  };
  for (const Expect& e : table) {
    EXPECT_EQ(thlen(e.k), e.len) << "vector " << e.k;
    EXPECT_EQ(thoff(e.k), e.off) << "vector " << e.k;
  }
  EXPECT_EQ(thilen(1), 5);
  EXPECT_EQ(thioff(2), 5);
  EXPECT_EQ(propmethods::THSETHEAD.loadedset, 0);  // the next selection loads
  EXPECT_EQ(propmethods::PROPCACHEWORDS.vappres.t1, -1.5e35);
  EXPECT_EQ(propmethods::PROPCACHEWORDS.idealgas.set, M);
}

// Polymer set after the ordinary one: m = 2 (code 2 is 0). Vector 1:
// N2 (10m + 18) + 14m + 15 = 4 x 38 + 43 = 195; vector 2: 2 (35m + N2 (N2 +
// 1)/2 + N2 (14 N2 + 32m + 41) + m (m + 1) N2^2) + 7 N2 + 6 = 2 (70 + 10 +
// 644 + 96) + 34 = 1674; vectors 53 to 56 N2; code 7 = 1 adds N1 to 47, 48.
// Total 186 - 28 + 195 + 1674 + 16 + 6 = 2049.
TEST_F(PostOpenTest, PartitionWithAPolymerSetInsideTheFlashWorkAreas) {
  open_with({set("PR", 102, 0, 102), set("POLY", 125, 0, 1)});
  int32_t rtotal = 0, itotal = 0;
  PARTTN(rtotal, itotal, 1);
  EXPECT_EQ(rtotal, 2049);
  EXPECT_EQ(thlen(1), 195);
  EXPECT_EQ(thlen(2), 1674);
  EXPECT_EQ(thlen(53), 4);
  EXPECT_EQ(thlen(48), 3);
  EXPECT_EQ(thlen(19), 1);

  // Option 2: the areas are taken (grown) to hold every vector, shared ones too.
  const int32_t small = datamgr::ICMGTR(10, 0);
  FLASHWORK.handle[kFwThReal - 1] = small;
  FLASHWORK.size[kFwThReal - 1] = 10;
  PARTTN(rtotal, itotal, 2);
  EXPECT_EQ(rtotal, 2050);
  EXPECT_EQ(itotal, 11);
  const int32_t rstart = FLASHWORK.handle[kFwThReal - 1], istart = FLASHWORK.handle[kFwThInt - 1];
  EXPECT_GE(FLASHWORK.size[kFwThReal - 1], 2049);
  EXPECT_EQ(thoff(1), rstart);
  EXPECT_EQ(thoff(2), rstart + 195);
  for (int k = 1; k <= kThRealVectors; ++k) {
    EXPECT_GE(thoff(k), rstart) << k;
    EXPECT_LE(thoff(k) + thlen(k), rstart + FLASHWORK.size[kFwThReal - 1]) << k;
  }
  EXPECT_EQ(thioff(1), istart);
  EXPECT_EQ(thioff(2), istart + 5);
  // Large enough: kept.
  PARTTN(rtotal, itotal, 2);
  EXPECT_EQ(FLASHWORK.handle[kFwThReal - 1], rstart);
  for (int k = 1; k <= kThRealVectors; ++k) datamgr::set_dw(int64_t{thoff(k)} + thlen(k), 1.0);
}

TEST_F(PostOpenTest, PolymerSizingFollowsTheSetNameAndCodes) {
  struct Case {
    const char* name;
    int32_t code1, code2;
    int32_t len1;  // N2 (10m + 18) + 14m + 15, or 1 without polymer sizing
  };
  const std::vector<Case> cases = {
      {"NOPOLYSYH", 125, 0, 1}, {"POLYSYH", 101, 0, 195}, {"POLYSYH", 101, 7, 249},
      {"EOS", 101, 407, 249},   {"EOS", 101, 0, 1},       {"EOS", 101, M, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    open_new("P" + std::to_string(++n) + ".nv");
    open_with({set(c.name, c.code1, c.code2, 101)});
    int32_t rtotal = 0, itotal = 0;
    PARTTN(rtotal, itotal, 1);
    EXPECT_EQ(thlen(1), c.len1) << c.name << " " << c.code1 << " " << c.code2;
    // Code 2 not 0 (the unset marker too) asks for vectors 19 and 51.
    EXPECT_EQ(thlen(19), c.code2 != 0 ? 4 : 1) << c.code2;
  }
}

TEST_F(PostOpenTest, WithoutALiveSetEveryVectorIsOneLongAtTheAreaStart) {
  open_with({set("IDLE", 125, 0, 1, 1)});
  int32_t rtotal = 0, itotal = 0;
  PARTTN(rtotal, itotal, 2);
  const int32_t rstart = FLASHWORK.handle[kFwThReal - 1];
  for (int k = 1; k <= kThRealVectors; ++k) {
    if (k == 23 || k == 33 || k == 34 || (k >= 36 && k <= 42)) continue;  // shared: their own lengths
    EXPECT_EQ(thlen(k), 1) << k;
    EXPECT_EQ(thoff(k), rstart) << k;
  }
  EXPECT_EQ(thilen(1), 1);
  EXPECT_EQ(thioff(1), FLASHWORK.handle[kFwThInt - 1]);
}

// Sets of index entries past a deleted one are still set up.
TEST_F(PostOpenTest, SetsBeyondADeletedEntryAreSetUp) {
  open_with({set("GONE", 101, 0, 101), set("PR", 102, 0, 102), set("POLY", 125, 0, 101)});
  datamgr::FText<12> name;
  datamgr::BLOCKPTR p{};
  int32_t data[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiDelete, THREC.h.setindex, 1, name.sp(), p, data, status);
  ASSERT_EQ(status, 0);
  int32_t rtotal = 0, itotal = 0;
  PARTTN(rtotal, itotal, 1);
  EXPECT_EQ(thlen(1), 195);
}

// A user routine answering its set-up call (kind -1) with the flags 123.
void setupflags() {
  if (USERADDCOMAREA()->ixxflg == -1) USERADD50AREA()->iustat = 123;
}

TEST_F(PostOpenTest, MethodInitSelectsTheDefaultAndRewritesOnlyUserAddedSets) {
  auto user = set("USER", 903, 0, 101);
  user.options[0] = 100000;
  user.setoptions = {{1, 4}};
  auto plain = set("PR", 102, 0, 102);
  plain.options[0] = 154321;
  open_with({plain, user});
  // The routine of slot 3 answers the set-up call of set 2.
  int slot = 3, ierr = 0;
  UKHSSET(&slot, setupflags, &ierr);
  propmethods::MDCACHEKEY = {5, 6};
  DBMETHINIT();
  UKHSSET(&slot, nullptr, &ierr);
  EXPECT_EQ(propmethods::THSETHEAD.defaultset, 1);
  EXPECT_EQ(propmethods::MDCACHEKEY.key, 0);
  EXPECT_EQ(propmethods::THSETHEAD.loadedset, 2);  // the last set looked at

  // Written back: read the sets from the database again.
  save_all();
  reopen();
  restore_all();
  propmethods::THSETHEAD.loadedset = -1;
  std::array<int32_t, 4> out{};
  propmethods::THSETSELECT(out[0], out[1], out[2], out[3], 2);
  EXPECT_EQ(propmethods::optlist(1), 123 * 100 + 100000 + 2);
  EXPECT_EQ(out, (std::array<int32_t, 4>{3, 2, 1, 3}));  // the answer's digits
  EXPECT_EQ(propmethods::THSETHEAD.fwpos, 4);
  propmethods::THSETSELECT(out[0], out[1], out[2], out[3], 1);
  EXPECT_EQ(propmethods::optlist(1), 154321);
}

// Settings block B distributed word by word; block A into the control
// words of METHODDATA from its ninth word, as far as they reach.
class SettingsTest : public rectest::RecTest {
 protected:
  static int32_t rawblock(std::vector<int32_t> w) {
    int32_t key = 990000000;
    const auto n = static_cast<int32_t>(w.size());
    datamgr::FILEIO(2, w, n, n, key);
    return key;
  }
  static void putdouble(std::vector<int32_t>& w, int k, double v) { std::memcpy(&w[static_cast<std::size_t>(k - 1)], &v, 8); }

  void store(int32_t blength) {
    std::vector<int32_t> b(270, 0);
    putdouble(b, 1, 97.5);
    putdouble(b, 3, 0.5);
    putdouble(b, 9, 23.5);
    putdouble(b, 11, 300.25);
    putdouble(b, 13, 99.5);
    for (int k = 101; k <= 111; ++k) b[static_cast<std::size_t>(k - 1)] = 400 + k;
    for (int k = 123; k <= 136; ++k) b[static_cast<std::size_t>(k - 1)] = 1000 + k;
    b[141] = 1;
    b[142] = 7;
    b[144] = 2;
    datamgr::PACKCH("SHORT HEADING", std::span(b).subspan(149, 8));
    datamgr::PACKCH("A LONGER HEADING OF EIGHTY", std::span(b).subspan(157, 20));
    b[224] = 4242;
    b[235] = 0;
    b.resize(static_cast<std::size_t>(blength));
    oldproblem(kOldSetALength) = 7;
    oldproblem(kOldSetAKey) = rawblock({91, 92, 93, 94, 95, 96, 97});
    oldproblem(kOldSetBLength) = blength;
    oldproblem(kOldSetBKey) = rawblock(b);
  }
};

TEST_F(SettingsTest, BlocksAreDistributedWhereTheLibraryReadsThem) {
  store(270);
  propmethods::METHODDATA = {};
  propmethods::METHODDATA.mdmark = 8;
  propmethods::METHODDATA.iseudp = 1;
  DBSETTINGS();
  const auto& md = propmethods::METHODDATA;
  EXPECT_EQ(md.mdmark, 8);
  EXPECT_EQ(md.iscratch, 0);
  EXPECT_EQ(md.rparam, 91);
  EXPECT_EQ(md.rdatalen, 95);
  EXPECT_EQ(md.iseudp, 0);
  EXPECT_DOUBLE_EQ(streamprops::PETROPTIONS.real1, 97.5);
  EXPECT_DOUBLE_EQ(streamprops::PETROPTIONS.real2, 0.5);
  EXPECT_DOUBLE_EQ(WORKHEAD.stdmolvol, 23.5);
  EXPECT_DOUBLE_EQ(WORKHEAD.stdtemp, 300.25);
  EXPECT_DOUBLE_EQ(WORKHEAD.stdpres, 99.5);
  EXPECT_EQ(streamprops::petroption(1), 501);
  EXPECT_EQ(streamprops::petroption(11), 511);
  EXPECT_EQ(FLASHWORK.size[0], 1123);
  EXPECT_EQ(FLASHWORK.size[kFwThReal - 1], 1134);
  EXPECT_EQ(FLASHWORK.size[13], 1136);
  EXPECT_EQ(PROBOPTIONS.addon_package, 1);
  EXPECT_EQ(PROBOPTIONS.petroleum, 7);
  EXPECT_EQ(PROBOPTIONS.report_page, 2);
  EXPECT_EQ(accessif::RPTSTATE.setheading32, "SHORT HEADING");
  EXPECT_EQ(accessif::RPTSTATE.setheading80, "A LONGER HEADING OF EIGHTY");
  EXPECT_EQ(RWWORDS.word[122], 4242);
}

TEST_F(SettingsTest, ShortBlockLeavesTheWordsItDoesNotHold) {
  store(12);
  WORKHEAD.stdpres = 101.325;
  FLASHWORK.size[0] = -1;
  propmethods::METHODDATA.iseudp = 1;
  DBSETTINGS();
  EXPECT_DOUBLE_EQ(WORKHEAD.stdtemp, 300.25);
  EXPECT_DOUBLE_EQ(WORKHEAD.stdpres, 101.325);
  EXPECT_EQ(FLASHWORK.size[0], -1);
  EXPECT_EQ(propmethods::METHODDATA.iseudp, 1);
  EXPECT_EQ(SETTINGSB.length, 12);
}

class XpUpgradeTest : public rectest::RecTest {};

TEST_F(XpUpgradeTest, OlderDirectoryIsWidenedAndStoredAsANewBlock) {
  std::vector<int32_t> old(250, 0);
  const std::vector<dbbuild::XpEntry> entries = {{110, 1, {{0, 0, 0, 77, 0, 0, 0, 210000050, 0}}},
                                                 {1001, 2, {{0, 0, 0, 88, 0, 0, 0, 210000060, 0}}}};
  dbbuild::write_xpdatadir(entries, old, 501);
  int32_t length = old[kOldXpLength - 1], key = old[kOldXpKey - 1];
  const int32_t oldkey = key;
  DBTBLUPGRADE(1, length, key);
  EXPECT_EQ(length, 1001);
  EXPECT_NE(key, oldkey);
  const auto check = [](const char* when) {
    EXPECT_EQ(xpword(1), 2) << when;
    EXPECT_EQ(xpcell(1, 1), 110000001) << when;
    EXPECT_EQ(xpcell(1, 2), 1001000002) << when;
    EXPECT_EQ(xpcell(2, 2), 210000060) << when;
    EXPECT_EQ(xpcell(3, 1), 77) << when;
    for (int j : {1, 2, 3, 5}) {
      EXPECT_EQ(xpcell(j, 100), xpempty(j)) << when << j;   // stored rows in place
      EXPECT_EQ(xpcell(j, 101), M) << when << j;           // new rows missing
      EXPECT_EQ(xpcell(j, 200), M) << when << j;
    }
  };
  check("in core");
  for (int i = 1; i <= kXpRows; ++i) EXPECT_EQ(xpcell(4, i), U) << i;

  // The new block holds the widened table; the finder reads it.
  XPDATADIRRESET();
  datamgr::FILEIO(1, XPDATADIR.word, 1001, 1001, key);
  check("stored");
  EXPECT_EQ(xpcell(4, 150), M);  // stored before column 4 was marked

  // A block in the current layout is left as read.
  int32_t again = key;
  DBTBLUPGRADE(1, length, again);
  EXPECT_EQ(again, key);
  EXPECT_EQ(length, 1001);
  check("current layout");
}

TEST_F(XpUpgradeTest, LongerBlockIsReadOnlyAsFarAsTheDirectoryReaches) {
  std::vector<int32_t> w(1100, 5);
  int32_t key = 990000000;
  datamgr::FILEIO(2, w, 1100, 1100, key);
  int32_t length = 1100;
  XPDATADIR.word.fill(0);
  DBTBLUPGRADE(1, length, key);
  EXPECT_EQ(length, 1100);
  EXPECT_EQ(xpword(1001), 5);
  EXPECT_EQ(xpcell(4, 200), U);
}

// Units for the completeness pass: status, type code and the units digits
// of record words 2 (output requested) and 10 (output done).
struct U2 {
  int32_t status, type, word2, word10;
};

class CompletenessTest : public rectest::RecTest {
 protected:
  void open_units(const std::vector<U2>& units) {
    restore_all();
    std::vector<dbbuild::Unit> list;
    int n = 0;
    for (const U2& u : units) {
      dbbuild::Unit x;
      x.id = "U" + std::to_string(++n);
      x.status = u.status;
      x.type = u.type;
      x.words = {0, 10 + u.word2, 0, 0, 0, 0, 0, 0, 0, 20 + u.word10};
      x.data.integer = {{1}};
      list.push_back(x);
    }
    dbbuild::write_units(list);
    save_all();
    reopen();
    restore_all();
  }
};

TEST_F(CompletenessTest, OutputCalculationsCompleteUnlessAUnitIsOutstanding) {
  struct Case {
    const char* what;
    int32_t w;
    std::vector<U2> units;
    int32_t complete;
  };
  const std::vector<Case> cases = {
      {"no units", 0, {}, 1},
      {"every unit passes", 0, {{2, 20001, 0, 0}, {2, 55555, 1, 0}, {2, 120001, 1, 0}}, 1},
      {"outputs requested, not done", 0, {{2, 20001, 0, 0}, {2, 310004, 1, 0}}, 0},
      {"requested and done", 0, {{2, 310004, 1, 1}}, 1},
      {"first unit done marks all", 0, {{2, 20001, 1, 1}, {2, 20001, 1, 0}}, 1},
      {"status 3 units are not looked at", 0, {{3, 20001, 1, 0}, {2, 20001, 0, 0}}, 1},
      {"column with an output status", 1, {{2, 120001, 0, 0}}, 0},
      {"other type with an output status", 1, {{2, 55555, 1, 0}}, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    open_new("C" + std::to_string(++n) + ".nv");
    open_units(c.units);
    outputstatus() = c.w;
    UNSOLSET();
    int32_t complete = -1;
    SOLSTAT("COMPLETE", 0, complete);
    EXPECT_EQ(complete, c.complete) << c.what;
    EXPECT_EQ(outputstatus() % 10, c.w) << c.what;
  }
}

TEST_F(CompletenessTest, UnitCheckOfColumnsAndOtherTypes) {
  open_units({{2, 120001, 1, 0}, {2, 55555, 1, 0}, {2, 20002, 1, 0}, {2, 20002, 0, 0}});
  int32_t type = 0;
  // Column without an output status: 0, the unit not made current.
  outputstatus() = 0;
  uncurrent(2).number = 0;
  EXPECT_EQ(UNSOLCHECK(1, 1, type), 0);
  EXPECT_EQ(type, 120001);
  EXPECT_EQ(uncurrent(2).number, 0);
  // Another type with an output status: 0, and it stays current.
  outputstatus() = 2;
  EXPECT_EQ(UNSOLCHECK(2, 1, type), 0);
  EXPECT_EQ(type, 55555);
  EXPECT_EQ(uncurrent(2).number, 2);
  // Without the request flag the type alone answers.
  uncurrent(2).number = 0;
  EXPECT_EQ(UNSOLCHECK(4, 0, type), 1);
  EXPECT_EQ(uncurrent(2).number, 0);
  EXPECT_EQ(UNSOLCHECK(4, 1, type), 0);  // its outputs are not requested
  EXPECT_EQ(UNSOLCHECK(3, 1, type), 1);
  EXPECT_EQ(UNSOLCHECK(1, 1, type), 1);  // a column with an output status
}

}  // namespace
