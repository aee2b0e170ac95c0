// Unit-operation item terms (kind 4) on units added to the gas plant: items
// read by their descriptors from a loaded unit and from its stored block,
// array entries with their code pairs, linked items converted by class,
// real parameters put and got with the modified flag, and the parameters
// of side strippers kept in their column. Expected values are the values
// the test writes into the units.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "access/undata.h"
#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "dbbuild/units.h"
#include "flashdrv/unitemcode.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "specfixture.h"
#include "streamprops/speceval.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace {

using namespace spectest;
using streamprops::SpecTerm;

constexpr double kMissing = -1.5e35;
constexpr int32_t kMissingInt = -2111111111;

// The units added to the plant's 11: one whose items are only read, three
// that take puts (stored by a type-4 and a type-1 item, loaded by a type-4
// item), a column and its two side strippers.
constexpr int32_t kItems = 12, kPutA = 13, kPutB = 14, kPutC = 15, kColumn = 16, kStripA = 17, kStripB = 18;

// The item unit's data.
constexpr std::array<double, 3> kParams = {1.5, 2.5, 3.5};       // REAL sector 6
constexpr std::array<double, 3> kReals = {301.5, 42.0, 7.25};    // REAL sector 7
constexpr std::array<int32_t, 3> kInts = {11, 22, 33};           // INTEGER sector 2
constexpr std::array<double, 4> kArray = {10.5, 20.5, 30.5, 40.5};  // REAL sector 8
// The code pairs of the array's entries (VAT sector 1, 4 words an entry):
// entry 2 holds flags 3 and 2 in the thousands and hundreds digits, a tens
// digit that is not kept and read option 0, linked word 77; entry 3 a pair
// whose first word is missing.
constexpr std::array<int32_t, 2> kPair2 = {3210, 77};

// Word 1 of a descriptor: class, section, code section.
constexpr int32_t head(int32_t cls, int32_t section, int32_t code = 0) {
  return cls * 100000000 + section * 10000 + code;
}

// The item descriptor table (item m at index m - 1).
std::vector<std::array<int32_t, 4>> itemtable() {
  std::vector<std::array<int32_t, 4>> t(17, {kMissingInt, kMissingInt, kMissingInt, kMissingInt});
  t[0] = {head(1, 7), 1, 1, 0};     // 1: real entry 1
  t[1] = {head(1, 7), 1, 2, 0};     // 2: real entry 1, read option 2
  t[2] = {head(3, 2), 3, 1, 0};     // 3: integer entry 3
  t[3] = {head(2, 8, 1), 0, 1, 0};  // 4: real array, code pairs in VAT sector 1
  t[4] = {head(5, 0), 0, 0, 15};    // 5: linked to item 15
  t[5] = {head(5, 0), 0, 0, 9};     // 6: linked to item 9
  t[6] = {head(1, 7), 50, 1, 0};    // 7: an entry outside its section
  t[7] = {head(4, 7), 1, 1, 0};     // 8: a class without a value
  t[8] = {head(1, 7), 3, 1, 0};     // 9: real entry 3
  t[10] = {head(5, 0), 0, 0, 17};   // 11: linked to item 17
  t[16] = t[3];                     // 17: the array again (a link to it is not converted)
  t[14] = {head(1, 7), 2, 1, 0};    // 15: real entry 2 (a heat transfer coefficient)
  return t;
}

dbbuild::UnitDesc itemunit(const std::string& id) {
  dbbuild::UnitDesc u;
  u.unit.id = id;
  u.unit.type = 10001;
  u.unit.items = itemtable();
  auto& d = u.data;
  d.integer.count = 2;
  d.integer.values[1][1] = 0;
  for (int k = 1; k <= 3; ++k) d.integer.values[2][k] = kInts[k - 1];
  d.real.count = 8;
  for (int k = 1; k <= 3; ++k) {
    d.real.values[6][k] = kParams[k - 1];
    d.real.values[7][k] = kReals[k - 1];
  }
  for (int k = 1; k <= 4; ++k) d.real.values[8][k] = kArray[k - 1];
  d.vat.count = 1;
  d.vat.values[1] = {{5, kPair2[0]}, {6, kPair2[1]}, {9, kMissingInt}, {10, 5}, {16, 0}};
  return u;
}

// The column's parameters, and the strippers' counts of parameters
// (entry 9 of their headers): A's lie at 1 and 2, B's from 3. The
// strippers' stages lie in the column from its stages 1 and 3; item 10,
// an array in the column and its strippers, is indexed by a stripper's
// place among the column's sub-units.
constexpr std::array<double, 6> kColumnParams = {1.1, 2.2, 3.3, 4.4, 5.5, 6.6};
constexpr std::array<double, 3> kColumnArray = {0.1, 0.2, 0.3};  // REAL sector 8
std::vector<std::array<int32_t, 4>> columntable() {
  std::vector<std::array<int32_t, 4>> t = itemtable();
  t[9] = t[3];
  return t;
}

void addunits(dbbuild::DbDesc& d) {
  auto& units = d.cases[0].units;
  units.push_back(itemunit("ITEMS"));
  units.push_back(itemunit("PUT-A"));
  units.push_back(itemunit("PUT-B"));
  units.push_back(itemunit("PUT-C"));
  dbbuild::UnitDesc col;
  col.unit.id = "COLUMN";
  col.unit.type = 120001;
  col.data.integer.count = 3;
  col.data.integer.values[1] = {{16, 2}, {93, kMissingInt}};
  col.data.integer.values[2] = {{1, 10000}, {2, 30000}};
  col.data.integer.values[3] = {{1, kStripA}, {2, kStripB}};
  col.unit.items = columntable();
  col.data.real.count = 8;
  for (int k = 1; k <= 6; ++k) col.data.real.values[6][k] = kColumnParams[k - 1];
  for (int k = 1; k <= 3; ++k) col.data.real.values[8][k] = kColumnArray[k - 1];
  units.push_back(col);
  for (const auto& [id, count] : {std::pair<std::string, int32_t>{"STRIP-A", 2}, {"STRIP-B", 3}}) {
    dbbuild::UnitDesc s;
    s.unit.id = id;
    s.unit.type = 120002;
    s.unit.items = columntable();
    s.data.integer.count = 53;
    s.data.integer.values[1] = {{9, count}, {93, kColumn}};
    const std::string keys[] = {"FEED-TRAY", "DRAW-RATE"};
    const std::vector<int32_t> packed = dbbuild::pack_keys(keys);
    for (std::size_t k = 0; k < packed.size(); ++k) s.data.integer.values[53][static_cast<int>(k + 1)] = packed[k];
    units.push_back(s);
  }
}

// A kind-4 term of unit word 5 (word 3 = 0). Items 1 to 3 are the
// specifications of the parameter puts, item 4 a defined quantity of item
// 2 of the item unit (read option 2), item 5 the term the tests set word
// by word.
Term unititem(int32_t unit, int32_t m, int32_t index = 0) {
  Term t = kind(4);
  t.more[3] = 0;
  t.more[5] = unit;
  t.more[18] = m;
  t.more[19] = index;
  return t;
}
std::vector<Item> items() {
  Item a;
  a.type = 4;
  a.t1 = unititem(kPutA, 3, 2);
  Item b;
  b.type = 1;
  b.t1 = unititem(kPutB, 3, 2);
  Item c = a;
  c.t1 = unititem(kPutC, 3, 2);
  Item q;
  q.type = 2;
  q.t1 = unititem(kItems, 2);
  Item scratch;
  scratch.type = 2;
  return {a, b, c, q, scratch};
}
constexpr int32_t kStoredFour = 1, kStoredOne = 2, kLoadedFour = 3, kReadOption = 4, kScratch = 5;

class UnitItems : public SpecDb {
 protected:
  static void SetUpTestSuite() { build(items(), addunits); }

  // The first term of item n, made current.
  static SpecTerm term(int32_t n = kScratch) {
    simdb::VSSET(n, 0);
    return SpecTerm{simdb::VSCURRENT.intpos[1]};
  }
  // SPEUNITPAR on item m (index k) of the unit, from a starting value; word
  // 3 = 1 names the current unit instead.
  static double value(int32_t unit, int32_t m, int32_t k = 0, int32_t option = 0, int32_t* work = nullptr,
                      double start = 0.0, int32_t w3 = 0) {
    const SpecTerm t = term();
    t.w(1) = 4;
    t.w(3) = w3;
    t.w(5) = unit;
    t.w(18) = m;
    t.w(19) = k;
    int32_t iv = 0;
    double v = start;
    streamprops::SPEUNITPAR(option, 0, t, work != nullptr ? *work : iv, v, 0.0);
    return v;
  }
  static void load(int32_t unit) {
    int32_t flags = 0;
    accessif::UNDATAFETCH(unit, 3, flags);
    ASSERT_TRUE(streamprops::unitloaded(unit));
  }
  static int32_t modified(int32_t unit) {
    simdb::UNSETT(unit);
    return datamgr::iw(int64_t{simdb::uncurrent(1).int1} + 9);
  }
};

// Items by their descriptors, each read from the stored block and from
// the unit loaded in core: the same stored value both ways, including the
// last entry of the array (which a rule of indices below the section's
// length would refuse on a loaded unit).
TEST_F(UnitItems, ItemsReadTheSameLoadedAndStored) {
  struct Case {
    const char* name;
    int32_t m, k, option;
    double expected;
  };
  const Case cases[] = {
      {"real item", 1, 0, 0, kReals[0]},
      {"read option 2 with option 1: the entry", 2, 0, 1, kReals[0]},
      {"read option 2 otherwise: the entry after it", 2, 0, 0, kReals[1]},
      {"array entry 2", 4, 2, 0, kArray[1]},
      {"array entry 1", 4, 1, 0, kArray[0]},
      {"last array entry", 4, 4, 0, kArray[3]},
      {"array index 0", 4, 0, 0, kMissing},
      {"array index past the section", 4, 5, 0, kMissing},
      {"linked to item 9: not converted", 6, 0, 0, kReals[2]},
      {"linked to the array", 11, 2, 0, kArray[1]},
      {"an entry outside its section", 7, 0, 0, kMissing},
      {"a class without a value keeps the value", 8, 0, 0, 0.0},
      {"an item without a descriptor", 10, 0, 0, kMissing},
      {"an item outside the table", 101, 0, 0, kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(value(kItems, c.m, c.k, c.option), c.expected);
  }
  load(kItems);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(value(kItems, c.m, c.k, c.option, nullptr, 0.0, 1), c.expected);
  }
}

// An integer item goes to the work integer; the value keeps what it had.
TEST_F(UnitItems, IntegerItemInTheWorkInteger) {
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "loaded" : "stored");
    if (loaded) load(kItems);
    int32_t work = 0;
    EXPECT_EQ(value(kItems, 3, 0, 0, &work, 8.5), 8.5);
    EXPECT_EQ(work, kInts[2]);
  }
}

// A linked item of item 15 is given in set 5 of heat transfer
// coefficients (class 36), one of item 9 as stored. Set 5 is made
// Btu/(h ft2 F) here: 1 Btu = 1.05505585262 kJ, 1 ft = 0.3048 m, 1 F =
// 1/1.8 K.
TEST_F(UnitItems, LinkedItemConvertedByItsClass) {
  int32_t& set5 = accessif::uomsetunit(5, 36);
  const int32_t stored = set5;
  set5 = 12;
  const double btu = 1.05505585262 / (0.3048 * 0.3048) * 1.8;  // kJ/(h m2 K) per Btu/(h ft2 F)
  EXPECT_NEAR(value(kItems, 5), kReals[1] / btu, 1e-6 * kReals[1] / btu);
  EXPECT_EQ(value(kItems, 15), kReals[1]);  // the item itself: as stored
  EXPECT_EQ(value(kItems, 6), kReals[2]);
  set5 = stored;
}

// The evaluator hands its option word's units digit to the item term.
TEST_F(UnitItems, EvaluatorPassesItsUnitsDigit) {
  for (const auto& [option, expected] : {std::pair<int32_t, double>{0, kReals[1]}, {1, kReals[0]}}) {
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(kReadOption, option, spvalu, spcalc, error, sptol, notmet);
    EXPECT_EQ(spcalc, expected) << "option " << option;
  }
}

// A term that names no unit, or a unit the database does not hold, has no
// value (the run goes on).
TEST_F(UnitItems, TermWithoutUnit) {
  EXPECT_EQ(value(kItems, 1, 0, 0, nullptr, 0.0, 2), kMissing);  // word 3 neither 0 nor 1
  EXPECT_EQ(value(0, 1), kMissing);
  EXPECT_EQ(value(kStripB + 1, 1), kMissing);
  EXPECT_EQ(value(999, 3, 1), kMissing);
}

// Array entries of a stored unit carry a code pair: a get decodes it with
// the item, a pair that cannot be decoded fails the entry (its value is
// still read); a put writes the pair from the decoded item.
TEST_F(UnitItems, StoredArrayEntryCodePairs) {
  double v = 0.0;
  int32_t status = 9;
  streamprops::UNITARRGET(kItems, 4, 2, v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, kArray[1]);
  const auto& c = flashdrv::UNITEMCODE;
  EXPECT_EQ(c.itemclass, 2);
  EXPECT_EQ(c.section, 8);
  EXPECT_EQ(c.codesection, 1);
  EXPECT_EQ((std::array<int32_t, 5>{c.flag[0], c.flag[1], c.flag[2], c.flag[3], c.flag[4]}),
            (std::array<int32_t, 5>{0, 0, 0, 3, 2}));
  EXPECT_EQ(c.readoption, 0);
  EXPECT_EQ(c.linked, 77);

  const int32_t errors = datamgr::MSGSTATE.ecount;
  streamprops::UNITARRGET(kItems, 4, 3, v, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(v, kArray[2]);
  EXPECT_EQ(datamgr::MSGSTATE.ecount, errors + 1);
  EXPECT_EQ(datamgr::MSGSTATE.msgkey.sv().substr(0, 10), "1100000016");

  // A put on the unit that takes puts, then a get of the same entry.
  streamprops::UNITARRGET(kPutA, 4, 4, v, status);
  flashdrv::UNITEMCODE.flag[0] = 4;
  flashdrv::UNITEMCODE.readoption = 2;
  flashdrv::UNITEMCODE.linked = 15;
  v = 99.25;
  streamprops::UNITARRIO(kPutA, 4, 4, v, status, 1);
  EXPECT_EQ(status, 0);
  flashdrv::UNITEMCODE = {};
  v = 0.0;
  streamprops::UNITARRGET(kPutA, 4, 4, v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, 99.25);
  EXPECT_EQ(c.flag[0], 4);
  EXPECT_EQ(c.readoption, 2);
  EXPECT_EQ(c.linked, 15);
}

// A real parameter put and got again, loaded (in core, the unit of the
// UNSET place marked) and stored (in the block, the unit marked through
// the current place and released); only a type-4 item marks.
TEST_F(UnitItems, RealParameterPutThenGet) {
  struct Case {
    const char* name;
    int32_t item, unit;
    bool loaded;
    int32_t flag;
  };
  const Case cases[] = {
      {"stored, type 1", kStoredOne, kPutB, false, 0},
      {"stored, type 4", kStoredFour, kPutA, false, 1},
      {"loaded, type 4", kLoadedFour, kPutC, true, 1},
  };
  double put = 70.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put += 1.0;
    ASSERT_EQ(modified(c.unit), 0);
    if (c.loaded) {
      load(c.unit);
      simdb::UNSET(c.unit, 10);
    }
    double v = put;
    streamprops::UNITREALPAR(2, term(c.item), v);
    if (c.loaded) {
      EXPECT_EQ(datamgr::iw(int64_t{simdb::uncurrent(2).int1} + 9), c.flag);
    }
    // A marked stored unit is released: no unit is left current.
    if (!c.loaded && c.flag == 1) {
      EXPECT_EQ(simdb::uncurrent(3).number, 0);
    }
    v = 0.0;
    streamprops::UNITREALPAR(1, term(c.item), v);
    EXPECT_EQ(v, put);
    if (!c.loaded) {
      EXPECT_EQ(modified(c.unit), c.flag);
    }
  }
}

// A side stripper's parameters follow those of the strippers listed
// before it in its column; a parameter named by its key takes the key's
// place in the stripper's key list. The column's own are its own.
TEST_F(UnitItems, SubUnitParametersInTheColumn) {
  struct Case {
    const char* name;
    int32_t unit, k;
    const char* key;
    double expected;
  };
  const Case cases[] = {
      {"first stripper", kStripA, 2, "", kColumnParams[1]},
      {"second stripper after the first's two", kStripB, 1, "", kColumnParams[2]},
      {"by key", kStripB, 0, "DRAW-RATE", kColumnParams[3]},
      {"the column", kColumn, 5, "", kColumnParams[4]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpecTerm t = term();
    t.w(5) = c.unit;
    t.w(19) = c.k;
    const std::string keys[] = {c.key};
    const std::vector<int32_t> packed = dbbuild::pack_keys(keys);
    for (int i = 0; i < 3; ++i) t.w(32 + i) = packed[static_cast<std::size_t>(i)];
    double v = 0.0;
    streamprops::UNITREALPAR(1, t, v);
    EXPECT_EQ(v, c.expected);
  }
  // Item 3 of a column type is its real parameter.
  EXPECT_EQ(value(kStripB, 3, 2), kColumnParams[3]);
}

// A stripper's array entries lie in its column: at its stages there, or,
// for item 10, at its place among the column's sub-units.
TEST_F(UnitItems, SubUnitItemsInTheColumn) {
  EXPECT_EQ(value(kStripA, 4, 1), kColumnArray[0]);
  EXPECT_EQ(value(kStripB, 4, 1), kColumnArray[2]);
  EXPECT_EQ(value(kStripB, 10, 1), kColumnArray[1]);
}

}  // namespace
