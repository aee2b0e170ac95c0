// The special-property blocks of a method set as the builder writes them and
// the library reads them: the stored generic block word by word, the
// per-property cache, the reset at a set's load, the absent data sub-block,
// and the table of property names.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "datamgr/diskblocks.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/methodset.h"
#include "simdb/runswitches.h"
#include "refinery.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"
#include "streamprops/sproptable.h"

namespace {

using namespace streamprops;
using refinery::json;
using Words = std::vector<int32_t>;

constexpr int32_t U = 2111111111;  // no sizing values, no sector of a kind
constexpr int32_t N = 990000000;   // no block

Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Words repeat(const Words& w, int n) {
  Words out;
  for (int k = 0; k < n; ++k) out = out + w;
  return out;
}
Words doubles(const std::vector<double>& v) {
  Words w(2 * v.size());
  std::memcpy(w.data(), v.data(), 8 * v.size());
  return w;
}

struct Find {
  int32_t basis = -1, notlinear = -1, method = -1, data = -1, data2 = -1, ierr = -1;
  double r1 = -1.0, r2 = -1.0;
};
Find find(int32_t kind, int32_t propno) {
  Find f;
  SPROPFIND(kind, propno, f.basis, f.notlinear, f.method, f.r1, f.r2, f.data, f.data2, f.ierr);
  return f;
}
int32_t open(int32_t kind) {
  int32_t ierr = -1;
  SPROPOPEN(kind, ierr);
  return ierr;
}

class SpropStore : public builtdb::BuiltDbTest {};
class Refinery : public refinery::RefineryTest {};

// A generic block of two properties, laid out by hand from the documented
// layout: 22 header words, the sizing values 90, 270, 270, the directories
// of the 2 DISK POINTER (codes, offsets, widths), 10 INTEGER (codes,
// offsets) and 2 REAL sectors (55 header words); then DISK POINTER 1 and 2
// (90 entries of 9 words each), INTEGER 1 (3 words), 2 to 8 (90 each), 9 and
// 10 (270 each), REAL 1 and 2 (90 doubles each, from the even offset 2848):
// 3208 words. The data sub-block of sulfur (4 component values, nothing
// else): 22 + 4 + 4 + 8 = 38 header words, INTEGER 1 and 2 at 38 and 42, a
// padding word, REAL 1 to 4 at 44, 46, 54 and 56 (a sector of size 0 takes
// one value): 58 words.
TEST_F(SpropStore, TheStoredGenericBlockIsTheDocumentedLayout) {
  json sets = json::array({{{"name", "SET"},
                            {"special_properties",
                             json::array({refinery::prop(5, 372, 2, {0.1, 0.2, 1.5, 3.0}),
                                          refinery::prop(45, 373, 3, {90.0, 100.0, 85.0, 100.0}, 1.5, -2.0)})}}});
  json comps = json::array();
  for (int i = 1; i <= 4; ++i) comps.push_back({{"id", "P" + std::to_string(i)}, {"mw", 100.0}, {"sg", 0.7}});
  openbuilt(json{{"name", "GOLD"}, {"components", comps}, {"method_sets", sets}}.dump(), "gold");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  namespace pm = propmethods;
  ASSERT_NE(pm::setdir(pm::kSpDir, 1, pm::kDirKey), N);
  EXPECT_EQ(pm::setdir(pm::kSpDir, 2, pm::kDirKey), N) << "no user block";
  EXPECT_EQ(pm::setdir(pm::kSpDir, 1, 4), 3208);

  int32_t key = pm::setdir(pm::kSpDir, 1, pm::kDirKey);
  Words stored(3208);
  datamgr::FILEIO(1, stored, 3208, 3208, key);

  const Words empty{0, 0, 0, 0, 0, 0, 0, N, 0};
  const Words dataptr = Words(stored.begin() + 865, stored.begin() + 874);
  const Words header = Words{1, 0, 3208, 3208, 55, 0, 3} + Words{2, 0, 0, 10, 0, 2, 0} + Words{22} +
                       Words{25, U, U, 31, U, 51, U};
  const Words dirs = Words{-1, -1, 55, 865, 9, 9} + Words{3, -1, -1, -1, -1, -1, -1, -1, -2, -3} +
                     Words{1675, 1678, 1768, 1858, 1948, 2038, 2128, 2218, 2308, 2578} + Words{-1, -1, 2848, 3028};
  std::vector<double> r1(90, 0.0), r2(90, 0.0);
  r1[1] = 1.5;
  r2[1] = -2.0;
  const auto column = [](int32_t first, int32_t second, int32_t rest) { return Words{first, second} + repeat({rest}, 88); };
  const Words expected = header + Words{90, 270, 270} + dirs + repeat(empty, 90) + dataptr + Words(stored.begin() + 874, stored.begin() + 883) +
                         repeat(empty, 88) + Words{2, 2, 0} + column(5, 45, 0) + column(372, 373, 0) + column(2, 3, 0) +
                         repeat({-2111111111}, 180) + repeat({0}, 180) + repeat({0x20202020}, 540) + doubles(r1) +
                         doubles(r2);
  ASSERT_EQ(expected.size(), 3208u);
  EXPECT_EQ(stored, expected);
  // The data sub-blocks: of the layout above, stored under their own keys.
  EXPECT_EQ(Words(dataptr.begin(), dataptr.begin() + 7), (Words{0, 1, 0, 58, 58, 38, 0}));
  EXPECT_NE(dataptr[7], N);
  Words sub(58);
  key = dataptr[7];
  datamgr::FILEIO(1, sub, 58, 58, key);
  EXPECT_EQ(Words(sub.begin() + 22, sub.begin() + 38), (Words{0, 4, 0, 0, 4, -1, 38, 42, 0, -2, -3, -4, 44, 46, 54, 56}));
  EXPECT_EQ(Words(sub.begin() + 46, sub.begin() + 54), doubles({0.1, 0.2, 1.5, 3.0}));
}

// Block reads from the database files, counted under the timing level.
int32_t reads() { return datamgr::TIMETABLE.count[datamgr::kTimeFILEIO]; }

TEST_F(Refinery, FindReadsASubBlockOnceAndTheSetLoadReadsItAgain) {
  simdb::runswitch(simdb::kTimingLevelWord) = 1;
  int32_t before = reads();
  ASSERT_EQ(open(1), 0);
  EXPECT_EQ(reads(), before + 1) << "the generic block";
  const int32_t handle = sproptr(kSpGenericHandle);
  before = reads();
  const Find f = find(1, 5);
  EXPECT_EQ(reads(), before + 1) << "the sulfur data";
  ASSERT_EQ(f.ierr, 0);
  EXPECT_EQ(f.basis, 2);
  EXPECT_EQ(f.method, 372);
  EXPECT_EQ(f.notlinear, 0);
  EXPECT_EQ(datamgr::dw(int64_t{f.data} + 3), 1.5);
  // A second find hands out the same core words: a mark left in them stays.
  datamgr::set_dw(int64_t{f.data} + 3, -7.0);
  before = reads();
  ASSERT_EQ(open(1), 0);
  EXPECT_EQ(sproptr(kSpGenericHandle), handle) << "the resident block is not read again";
  const Find again = find(1, 5);
  EXPECT_EQ(reads(), before) << "nothing read";
  EXPECT_EQ(again.ierr, 0);
  EXPECT_EQ(again.data, f.data);
  EXPECT_EQ(again.data2, f.data);
  EXPECT_EQ(datamgr::dw(int64_t{again.data} + 3), -7.0);
  // Another property makes its own sub-block current; sulfur's comes back from the cache.
  const Find tan = find(1, 42);
  EXPECT_EQ(sproptr(4), tan.data);
  find(1, 5);
  EXPECT_EQ(sproptr(4), f.data);
  // Property 1's second column is cached beside its values.
  const Find kv = find(1, 1);
  EXPECT_NE(kv.data2, kv.data);
  EXPECT_EQ(find(1, 1).data2, kv.data2);

  // Loading the set again empties the cache: the stored value is read anew.
  refinery::RefineryTest::select(2);
  refinery::RefineryTest::select(1);
  EXPECT_EQ(sproptr(kSpGenericHandle), kSpEmpty);
  before = reads();
  ASSERT_EQ(open(1), 0);
  const Find reread = find(1, 5);
  EXPECT_EQ(reads(), before + 2) << "block and data read again";
  ASSERT_EQ(reread.ierr, 0);
  EXPECT_EQ(datamgr::dw(int64_t{reread.data} + 3), 1.5);
  // So does the reset alone (the set's load frees the areas it forgets).
  datamgr::set_dw(int64_t{reread.data} + 3, -7.0);
  SPROPRESET();
  ASSERT_EQ(open(1), 0);
  EXPECT_EQ(datamgr::dw(int64_t{find(1, 5).data} + 3), 1.5);
}

// The entry found last is remembered per set: after another set's load the
// same property is looked up in that set's block (olefins of the third
// component 0.2 in set 1, 0.1 in set 2, at other entries of the blocks).
TEST_F(Refinery, ThePropertyFoundLastIsLookedUpAfterALoad) {
  for (const auto& [set, olefins] : {std::pair{1, 0.2}, std::pair{2, 0.1}, std::pair{1, 0.2}}) {
    refinery::RefineryTest::select(set);
    ASSERT_EQ(open(1), 0);
    for (int call = 0; call < 2; ++call) {
      const Find f = find(1, 21);
      ASSERT_EQ(f.ierr, 0);
      EXPECT_EQ(datamgr::dw(int64_t{f.data} + 3), olefins) << "set " << set;
    }
    EXPECT_EQ(find(1, 5).ierr, set == 1 ? 0 : 1) << "set " << set;
  }
}

TEST_F(Refinery, EntriesThatCannotBeFound) {
  ASSERT_EQ(open(1), 0);
  EXPECT_EQ(SPROPINDEX(99, 1), 0);
  EXPECT_EQ(find(1, 99).ierr, 1) << "not defined";
  EXPECT_EQ(find(3, 5).ierr, 1) << "no such kind";
  ASSERT_EQ(open(2), 0);
  const Find u = find(2, 2);
  EXPECT_EQ(u.ierr, 0);
  EXPECT_EQ(datamgr::dw(int64_t{u.data} + 4), 4.0);
  refinery::RefineryTest::select(3);
  EXPECT_EQ(open(2), 1) << "a set without user properties";
  EXPECT_EQ(sproptr(kSpUserHandle), kSpEmpty);
  EXPECT_EQ(find(2, 2).ierr, 1);
  EXPECT_EQ(SPROPINDEX(1, 2), 0);
}

// A property stored without its data sub-block is unavailable on every call;
// the cache keeps nothing of it, so it never hands out another property's data.
TEST_F(Refinery, AnAbsentDataSubBlockStaysUnavailable) {
  ASSERT_EQ(open(1), 0);
  const Find sulfur = find(1, 5);
  ASSERT_EQ(sulfur.ierr, 0);
  for (int call = 0; call < 3; ++call) {
    const Find wax = find(1, 43);
    EXPECT_EQ(wax.ierr, 1) << "call " << call;
  }
  EXPECT_EQ(SPROPCACHE.genblk[1][42], kSpEmpty);
  EXPECT_EQ(SPROPCACHE.genblk[0][42], kSpEmpty);
}

TEST_F(SpropStore, TheNameTableAndTheClosedCupNameFollowTheOpenDatabase) {
  std::array<datamgr::FText<12>, 90> sname, code;
  std::array<datamgr::FText<24>, 90> name;
  const auto copy = [&] { SPROPTABCOPY(sname, name, code); };
  json plain{{"name", "PLAIN"},
             {"components", json::array({{{"id", "A"}, {"mw", 100.0}}})},
             {"method_sets", json::array({{{"name", "SET"}}})}};
  json pkg = plain;
  pkg["problem"] = {{"settings", {{"words", {{"142", 1}}}}}};
  openbuilt(pkg.dump(), "pkg");
  copy();
  EXPECT_EQ(name[3], "FLASH POINT(CLOSE CUP)");
  EXPECT_EQ(sname[3].sv(), " FLPT(CLOSE)");
  copy();
  EXPECT_EQ(sname[3].sv(), " FLPT(CLOSE)") << "the name holds for later copies";
  PACLOS();
  opened = false;
  openbuilt(plain.dump(), "plain");
  copy();
  EXPECT_EQ(name[3], "FLASH POINT");
  EXPECT_EQ(sname[3].sv(), " FLASH POINT");
  // Codes padded to 12, short names right-aligned, names left-aligned.
  const struct {
    int entry;
    const char *code, *name, *sname;
  } rows[] = {{1, "KVIS        ", "KINEMATIC VISCOSITY     ", " K VISCOSITY"},
              {3, "POUR        ", "POUR POINT              ", "  POUR POINT"},
              {24, "H2          ", "HYDROGEN                ", "    HYDROGEN"},
              {54, "JT          ", "JOULE THOMPSON, K/KPA   ", "   JT, K/KPA"},
              {90, "SPRO        ", "                        ", " SPROP VALUE"}};
  for (const auto& r : rows) {
    const auto k = static_cast<std::size_t>(r.entry - 1);
    EXPECT_EQ(code[k].sv(), r.code) << r.entry;
    EXPECT_EQ(name[k].sv(), r.name) << r.entry;
    EXPECT_EQ(sname[k].sv(), r.sname) << r.entry;
  }
}

}  // namespace
