// The data manager's records "DM1" and "DM2": the dictionary restored from
// the support file generated at build time, the database's part replacing
// it, saves in place, missing records and short control sectors.
#include "datamgr/dmrecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/uomtables.h"
#include "datamgr/diskblocks.h"
#include "datamgr/dmstartup.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "dbbuild/masterblock.h"
#include "dbbuild/supportfile.h"
#include "figroup.h"

namespace {

using namespace datamgr;
using accessif::UOMTABLES;
using accessif::uomctl;
using accessif::uomfactor;
using accessif::uompresoffset;
using accessif::uomsetlabel;
using accessif::uomsetunit;
using accessif::uomtempoffset;
using fitest::stops;

constexpr int32_t U = kCmFreedHandle;

std::string label(int block, int cls) {
  const auto l = uomsetlabel(block, cls);
  return fitest::trimmed(std::string_view(l.data(), l.size()));
}

void setlabel(int block, int cls, std::string_view text) { txtset(uomsetlabel(block, cls), text); }

std::vector<int32_t> words(const BLOCKPTR& p) { return {p.w, p.w + 9}; }

class DmRecords : public fitest::GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    DMSTARTUP();
    DMTABLES = DmTables{};
    UOMTABLES = accessif::UomTables{};
    SUPSYSWORDS = SupSysWords{};
  }

  // A copy of the generated support file, attached read-only as the open
  // attaches it; supmb receives its master block.
  int32_t support() {
    const std::string copy = path("novrk.sp1");
    if (!std::filesystem::exists(copy)) {
      std::filesystem::copy_file(std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1", copy);
    }
    const auto a = attach("novrk.sp", 3, 2, 10);
    supmb.assign(250, 0);
    read_master(a, supmb);
    return a.seq;
  }

  // The test database, created on first use and attached with irw; dbmb
  // receives its master block.
  int32_t database(int32_t irw) {
    if (!std::filesystem::exists(path("DB.nv1"))) {
      create("DB.nv", 21, {125, 125, 125});
      const int32_t seq = attach("DB.nv", 21, 1, 20).seq;
      dbmb.assign(500, 0);
      dbbuild::create_master_block(seq, dbbuild::kDatabaseMasterCapacity, dbmb);
      FIDTCH(seq, 3);
    }
    const auto a = attach("DB.nv", 21, 1, irw);
    dbmb.assign(500, 0);
    read_master(a, dbmb);
    dbptr = dbbuild::master_block_pointer(a.iumlen, a.iumpnt);
    return a.seq;
  }

  void read_master(const fitest::Attached& a, std::vector<int32_t>& mb) {
    int32_t status = -1;
    SBRDA(mb, dbbuild::master_block_pointer(a.iumlen, a.iumpnt), status);
    ASSERT_EQ(status, 0);
  }

  // Writes the master block back and detaches the database.
  void close_database(int32_t seq) {
    dbbuild::store_master_block(seq, dbmb, dbptr);
    FIDTCH(seq, 3);
  }

  std::vector<int32_t> supmb, dbmb;
  BLOCKPTR dbptr{};
};

TEST_F(DmRecords, Dm1RestoresTheWholeDictionaryFromTheSupportFile) {
  support();
  DM1RESTORE(supmb, 0);
  // Factors and offsets: degF is 5/9 K above -459.67 degF; psi 6.894757 kPa;
  // psig starts at 1 atm = 14.69595 psi.
  EXPECT_FLOAT_EQ(uomfactor(12, 1), 5.0f / 9.0f);
  EXPECT_FLOAT_EQ(uomtempoffset(11), 273.15f);
  EXPECT_FLOAT_EQ(uomtempoffset(12), 459.67f);
  EXPECT_FLOAT_EQ(uomfactor(15, 4), 6.894757f);
  EXPECT_FLOAT_EQ(uompresoffset(18), 14.695949f);
  EXPECT_EQ(uomfactor(160, 1), 0.0f);  // codes 160 to 162 are each database's
  // Sets and labels.
  EXPECT_EQ(uomsetunit(1, 1), 10);
  EXPECT_EQ(uomsetunit(2, 26), 11);
  EXPECT_EQ(uomsetunit(7, 31), 12);
  EXPECT_EQ(label(0, 1), "TEMPERATURE");
  EXPECT_EQ(label(2, 26), "M-BTU/HR");
  EXPECT_EQ(label(5, 26), "MKJ/HR");
  // Control and system words.
  EXPECT_EQ(std::vector<int32_t>(UOMTABLES.ctl.begin(), UOMTABLES.ctl.begin() + 5),
            (std::vector<int32_t>{1, 2, 0, 1, 2}));
  EXPECT_EQ(std::vector<int32_t>(SUPSYSWORDS.word.begin(), SUPSYSWORDS.word.begin() + 8),
            (std::vector<int32_t>{14, 13, 10, 11, 13, 12, 14, 0}));

  // The control block stays in core and the label index open, one entry per class.
  const Dm1State& d = DMTABLES.dm1;
  EXPECT_NE(d.handle, U);
  EXPECT_EQ(d.length, d.ptr[5](4));
  ASSERT_NE(d.index, U);
  int32_t highest = 0, live = 0;
  FBICNT(d.index, highest, live);
  EXPECT_EQ(highest, 50);
  EXPECT_EQ(live, 50);

  // "VI" is there for the open: one pointer, an index of 8-character keys.
  std::vector<BLOCKPTR> vi(1);
  BLOCKPTR rec;
  int32_t entry = -1, status = -1;
  MBGET(supmb, "VI", entry, rec);
  FBSHRT(1, rec, {0, {}, 0, {}, 1, vi, 0, {}}, status);
  ASSERT_EQ(status, 0);
  int32_t ctl = U;
  FBIBEG(6, 8, 0, 20, 5, ctl, vi[0], status);
  EXPECT_EQ(status, 1);
  FBICLR(ctl);

  DM1CLEAR();
  EXPECT_EQ(d.handle, U);
  EXPECT_EQ(d.index, U);
}

// Both records restored in the open's order: the support file's factors
// for unit codes 10 to 159 and sets 1 to 4, the database's for the rest.
TEST_F(DmRecords, Dm2ReplacesTheDatabasesPartOfTheDictionary) {
  const int32_t sup = support();
  DM1RESTORE(supmb, 0);
  const int32_t db = database(20);
  // The database's own values, and values that "DM2" does not carry.
  uomsetunit(5, 1) = 12;
  uomsetunit(4, 1) = 12;
  uomfactor(160, 1) = 2.0f;
  uomfactor(13, 1) = 3.0f;
  uompresoffset(18) = 14.0f;
  uomtempoffset(11) = 0.0f;
  setlabel(5, 1, "  DEG F");
  setlabel(4, 1, "  XXX");
  uomctl(accessif::kUomCurrentSet) = 2;
  dbbuild::write_dm2(dbmb);
  EXPECT_EQ(DMTABLES.dm2.handle[0], U);
  close_database(db);
  DM1CLEAR();
  FIDTCH(sup, 3);

  // The next open.
  DMSTARTUP();
  support();
  DM1RESTORE(supmb, 0);
  EXPECT_EQ(uomsetunit(5, 1), 11);
  database(10);
  DM2RESTORE(dbmb, 0);
  EXPECT_EQ(uomsetunit(5, 1), 12);
  EXPECT_EQ(uomsetunit(4, 1), 10);
  EXPECT_EQ(uomfactor(160, 1), 2.0f);
  EXPECT_FLOAT_EQ(uomfactor(13, 1), 5.0f / 9.0f);
  EXPECT_EQ(uompresoffset(18), 14.0f);
  EXPECT_EQ(uomtempoffset(11), 273.15f);
  EXPECT_EQ(label(5, 1), "  DEG F");
  EXPECT_EQ(label(4, 1), "  K");
  EXPECT_EQ(uomctl(accessif::kUomCurrentSet), 2);
  EXPECT_EQ(uomctl(accessif::kUomModeSet1 + 1), 0);
  EXPECT_EQ(SUPSYSWORDS.word[0], 14);  // system words come from "DM1" only
  EXPECT_NE(DMTABLES.dm2.handle[0], U);
  EXPECT_EQ(DMTABLES.dm2.handle[1], U);  // the further blocks were never written
  DM2CLEAR();
  EXPECT_EQ(DMTABLES.dm2.handle[0], U);
}

// A save without changes rewrites every block in place and leaves the
// master block alone; the three further storage blocks travel unread.
TEST_F(DmRecords, SavingUnchangedRewritesInPlaceAndCarriesTheFurtherBlocks) {
  int32_t db = database(20);
  for (int i = 0; i < accessif::kUomFactorCount; ++i) UOMTABLES.factor[static_cast<std::size_t>(i)] = 0.5f * i;
  uomctl(1) = 5;
  UOMTABLES.ctlsingle[11] = 1.25f;
  Dm2State& d = DMTABLES.dm2;
  const int32_t control[kSbKinds] = {0, 0, 0, 15, 12, 0, 0};
  int32_t status = 0;
  SBSGLC(d.length[0], d.handle[0], false, status, control);
  for (int k = 1; k <= 3; ++k) {
    const int32_t counts[kSbKinds] = {0, 0, 0, 4 * k, 0, 0, 0};
    SBSGLC(d.length[k], d.handle[k], false, status, counts);
    for (int i = 1; i <= 4 * k; ++i) iw(int64_t{sbpos(kSbInteger, 1)} + i) = 100 * k + i;
  }
  DM2SAVE(dbmb);
  close_database(db);

  const auto further = [&] {
    std::vector<int32_t> w;
    for (int k = 1; k <= 3; ++k) {
      SBSETC(d.handle[k]);
      for (int i = 1; i <= sbcount(kSbInteger, 1); ++i) w.push_back(iw(int64_t{sbpos(kSbInteger, 1)} + i));
    }
    return w;
  };
  const std::vector<int32_t> expected = {101, 102, 103, 104, 201, 202, 203, 204, 205, 206, 207, 208,
                                         301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312};
  UOMTABLES = accessif::UomTables{};
  db = database(20);
  DM2RESTORE(dbmb, 0);
  EXPECT_EQ(further(), expected);
  EXPECT_EQ(uomctl(1), 5);
  EXPECT_EQ(UOMTABLES.ctlsingle[11], 1.25f);
  EXPECT_EQ(uomfactor(162, 50), 0.5f * 7649);
  EXPECT_EQ(uomfactor(159, 50), 0.0f);

  const std::vector<int32_t> mb = dbmb;
  std::vector<std::vector<int32_t>> before = {words(d.record)};
  for (const BLOCKPTR& p : d.ptr) before.push_back(words(p));
  DM2SAVE(dbmb);
  std::vector<std::vector<int32_t>> after = {words(d.record)};
  for (const BLOCKPTR& p : d.ptr) after.push_back(words(p));
  EXPECT_EQ(after, before);
  EXPECT_EQ(dbmb, mb);
  for (const int32_t h : d.handle) EXPECT_EQ(h, U);
  close_database(db);

  database(10);
  DM2RESTORE(dbmb, 0);
  EXPECT_EQ(further(), expected);
  DM2CLEAR();
}

// A record the master block lacks changes nothing and takes nothing into
// core; its save creates the record without the blocks that were not in core.
TEST_F(DmRecords, MissingRecordLeavesTheTablesUnchanged) {
  const int32_t db = database(20);
  UOMTABLES.factor[0] = 7.0f;
  UOMTABLES.factor.back() = 8.0f;
  uomctl(1) = 3;
  SUPSYSWORDS.word[0] = 99;
  DM1RESTORE(dbmb, 0);
  DM2RESTORE(dbmb, 0);
  EXPECT_EQ(UOMTABLES.factor[0], 7.0f);
  EXPECT_EQ(UOMTABLES.factor.back(), 8.0f);
  EXPECT_EQ(uomctl(1), 3);
  EXPECT_EQ(SUPSYSWORDS.word[0], 99);
  EXPECT_EQ(DMTABLES.dm1.handle, U);
  EXPECT_EQ(DMTABLES.dm1.index, U);
  for (const int32_t h : DMTABLES.dm2.handle) EXPECT_EQ(h, U);

  DM2SAVE(dbmb);
  EXPECT_GT(MBFIND(dbmb, "DM2"), 0);
  EXPECT_NE(DMTABLES.dm2.ptr[0](8), kNoBlock);
  for (int k = 5; k < 9; ++k) EXPECT_EQ(DMTABLES.dm2.ptr[static_cast<std::size_t>(k)](8), kNoBlock);
  UOMTABLES.factor.back() = 0.0f;
  uomctl(1) = 4;
  DM2RESTORE(dbmb, 0);
  EXPECT_EQ(UOMTABLES.factor.back(), 8.0f);  // the flat blocks came back
  EXPECT_EQ(uomctl(1), 4);                    // no control block: unchanged
  DM1CLEAR();
  DM2CLEAR();
  close_database(db);
}

// Control sectors shorter than the tables are refused before anything is copied.
TEST_F(DmRecords, ShortControlSectorsAreRefused) {
  struct Case {
    std::string record;
    std::vector<int32_t> counts;  // SYSTEM, INTEGER, SINGLE
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"DM1", {39, 15, 12}, {"KIND 3", "WORDS 39", "NEEDED 40"}},
      {"DM1", {40, 14, 12}, {"KIND 4", "WORDS 14", "NEEDED 15"}},
      {"DM2", {0, 15, 11}, {"KIND 5", "WORDS 11", "NEEDED 12"}},
      {"DM2", {0, 15, 0}, {"KIND 5", "WORDS 0", "NEEDED 12"}},
  };
  const int32_t db = database(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record + " " + std::to_string(c.counts[0]) + " " + std::to_string(c.counts[1]) + " " +
                 std::to_string(c.counts[2]));
    const int32_t counts[kSbKinds] = {0, 0, c.counts[0], c.counts[1], c.counts[2], 0, 0};
    int32_t handle = U, length = 0, status = 0;
    SBSGLC(length, handle, false, status, counts);
    std::vector<BLOCKPTR> ptr(c.record == "DM1" ? 7 : 9, kDmEmptyPointer);
    SBWTC(handle, ptr[5], status);
    CMFREI(handle);
    BLOCKPTR rec = kDmEmptyPointer;
    FBSHRT(2, rec, {0, {}, 0, {}, static_cast<int32_t>(ptr.size()), ptr, 0, {}}, status);
    MBPUT(dbmb, c.record, 0, rec);

    SUPSYSWORDS.word[0] = -5;
    uomctl(1) = -6;
    const auto r = stops([&] { c.record == "DM1" ? DM1RESTORE(dbmb, 0) : DM2RESTORE(dbmb, 0); });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, "STORAGE BLOCK SECTOR TOO SHORT");
    EXPECT_EQ(r.routine, c.record + "RESTORE");
    EXPECT_EQ(r.entries, c.entries);
    EXPECT_EQ(SUPSYSWORDS.word[0], -5);
    EXPECT_EQ(uomctl(1), -6);
  }
  FIDTCH(db, 3);
}

// The builder reads the tables it is given, and names what it refuses.
TEST_F(DmRecords, DictionaryTablesAreCheckedWhenRead) {
  const std::string src = std::string(MEVLON_SOURCE_DIR) + "/data/uom";
  const auto index = dbbuild::load_dictionary(src);
  EXPECT_EQ(index.key[27], "UOM028");
  EXPECT_EQ(index.labels[27].size(), 9300u);
  EXPECT_EQ(index.labels[27].substr(20, 20), "  BTU/LB-MOL        ");
  EXPECT_TRUE(index.labels[2].empty());  // class 3 has no units

  struct Bad {
    std::string file, line, error;
  };
  const std::vector<Bad> bad = {
      {"units.tsv", "2 20 1 5 \"  K\"", "offsets belong to classes 1 and 4"},
      {"units.tsv", "1 10 1 0 \"  K\"", "unit given twice"},
      {"units.tsv", "51 10 1 0 \"  K\"", "class '51' out of range"},
      {"units.tsv", "1 160 1 0 \"  K\"", "unit code '160' out of range"},
      {"units.tsv", "1 20 1*x 0 \"  K\"", "bad number '1*x'"},
      {"units.tsv", "1 20 1 0 \"123456789012345678901\"", "longer than 20"},
      {"sets.tsv", "1 10 10 10 10 10 10 19", "set 7 names a unit units.tsv does not hold"},
      {"settings.tsv", "control 16 1", "control word '16' out of range"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.file + ": " + b.line);
    const std::filesystem::path d = dir / "uom";
    std::filesystem::remove_all(d);
    std::filesystem::copy(src, d);
    std::ofstream(d / b.file, std::ios::app) << b.line << '\n';
    try {
      dbbuild::load_dictionary(d.string());
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(b.file, 0), 0u) << e.what();
    }
  }
}

}  // namespace
