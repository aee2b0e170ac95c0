// The unit-operation data fetch on a built database: a unit's data block
// read whole and in part into the table copy and the page copy, the words
// derived for the attribute tables, the page entry stored back, the buffer
// that only grows, the item-descriptor fields and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "../simdb/recfixture.h"
#include "access/undata.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbpaged.h"
#include "datamgr/messages.h"
#include "datamgr/sblocate.h"
#include "dbbuild/units.h"
#include "flashdrv/unitemcode.h"
#include "simdb/unbuf.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace {

using namespace accessif;
using datamgr::dw;
using datamgr::iw;
using rectest::U;

constexpr int32_t kMissingInt = -2111111111;
constexpr int kMain = 1, kSmall = 2, kEmpty = 3, kNoBlock = 4, kNameOnly = 5;
constexpr int kTwin = 6;  // the main unit's layout with other words
constexpr int32_t kTwinShift = 5000;
constexpr int32_t kFlags = 4321;
constexpr int kIntSectors = 4, kRealSectors = 3;

// INTEGER sector k: 100 words, none, 3 words, 1 word; REAL sectors: 2 values, 1, none.
std::vector<int32_t> int_sector(int k, int32_t shift = 0) {
  const int sizes[kIntSectors] = {100, 0, 3, 1};
  std::vector<int32_t> w;
  for (int i = 1; i <= sizes[k - 1]; ++i) w.push_back(100 * k + i + shift);
  return w;
}
std::vector<double> real_sector(int k) {
  const int sizes[kRealSectors] = {2, 1, 0};
  std::vector<double> v;
  for (int i = 1; i <= sizes[k - 1]; ++i) v.push_back(k + i / 4.0);
  return v;
}

dbbuild::Unit make_unit(int u) {
  dbbuild::Unit x;
  x.id = "U" + std::to_string(u);
  x.status = u == kNameOnly ? 1 : 2;
  x.type = 10001;
  x.words = {kFlags + u, 11};
  x.items = {{123456789, -77, 7654321, 42}, {100030000, 1, 0, 0}, {0, 0, 0, 0}};
  if (u == kMain || u == kTwin) {
    x.data.diskptrs = 2;
    x.data.system.assign(23, {});
    for (int i = 1; i <= 63; ++i) x.data.system[3].push_back(4000 + i);
    x.data.system[10] = {1001, 1002};
    x.data.system[22] = {2301, 2302, 2303};
    for (int k = 1; k <= kIntSectors; ++k) x.data.integer.push_back(int_sector(k, u == kTwin ? kTwinShift : 0));
    for (int k = 1; k <= kRealSectors; ++k) x.data.real.push_back(real_sector(k));
  } else if (u == kSmall) {
    x.data.integer = {{77}};
  } else {
    x.data.system = {{1}};  // no INTEGER or REAL sector
  }
  return x;
}

class UnData : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    restore_all();
    std::vector<dbbuild::Unit> units;
    for (int u = kMain; u <= kTwin; ++u) units.push_back(make_unit(u));
    dbbuild::write_units(units);
    // A unit whose page entry names no data block.
    set_entry(kNoBlock, rectest::empty_pointer());
    save_all();
    reopen();
    restore_all();
  }

  static datamgr::BLOCKPTR entry(int u) {
    datamgr::BLOCKPTR p;
    datamgr::FBPPNT(1, simdb::UNREC.h.pages, u, p);
    return p;
  }
  static void set_entry(int u, datamgr::BLOCKPTR p) { datamgr::FBPPNT(2, simdb::UNREC.h.pages, u, p); }

  // Offset of sector n of a kind in the stored data block of unit u.
  static int32_t offset_of(int u, int kind, int n) {
    const datamgr::BLOCKPTR p = entry(u);
    int32_t status = -1, nwords = 0, offset = 0;
    datamgr::SBDLOC(p(4), p(8), kind, n, status, nwords, offset);
    EXPECT_EQ(status, 0);
    return offset;
  }

  // The INTEGER and REAL sectors that a read of the main unit must describe,
  // with their contents, in a copy of absolute (relative = false) or
  // relative bases; the others must be missing. Contents are compared as
  // far as the read reached (a sector that begins inside the part read is
  // described whole).
  static void expect_sectors(const UnSectorCopy& c, int ints_in, int reals_in, bool relative,
                             int64_t nread = INT32_MAX) {
    const int64_t end = simdb::UNBUF.handle + nread;  // last word read
    const int32_t ib = relative ? UNITDATA.IBASE : 0, rb = relative ? UNITDATA.RBASE : 0;
    for (int k = 1; k <= kIntSectors; ++k) {
      SCOPED_TRACE("integer sector " + std::to_string(k));
      if (k > ints_in) {
        EXPECT_EQ(c.ilen[k - 1], 0);
        EXPECT_EQ(c.ibase[k - 1], relative ? U - ib : U);
        continue;
      }
      const auto w = int_sector(k);
      ASSERT_EQ(c.ilen[k - 1], static_cast<int32_t>(w.size()));
      for (std::size_t i = 0; i < w.size(); ++i) {
        const int64_t at = int64_t{ib} + c.ibase[k - 1] + 1 + int64_t(i);
        if (at <= end) {
          EXPECT_EQ(iw(at), w[i]);
        }
      }
    }
    for (int k = 1; k <= kRealSectors; ++k) {
      SCOPED_TRACE("real sector " + std::to_string(k));
      if (k > reals_in) {
        EXPECT_EQ(c.rlen[k - 1], 0);
        EXPECT_EQ(c.rbase[k - 1], relative ? U - rb : U);
        continue;
      }
      const auto v = real_sector(k);
      ASSERT_EQ(c.rlen[k - 1], static_cast<int32_t>(v.size()));
      for (std::size_t i = 0; i < v.size(); ++i) {
        const int64_t at = int64_t{rb} + c.rbase[k - 1] + 1 + int64_t(i);
        if (2 * at <= end) {
          EXPECT_EQ(dw(at), v[i]);
        }
      }
    }
    for (int k = std::max(kIntSectors, kRealSectors) + 1; k <= 250; ++k) {
      EXPECT_EQ(c.ilen[k - 1] + c.rlen[k - 1], 0);
    }
  }
};

TEST_F(UnData, WholeBlockFetchDescribesEverySectorAndTheDerivedWords) {
  const datamgr::BLOCKPTR before = entry(kMain);
  int32_t flags = -1;
  UNDATAFETCH(kMain, 3, flags);
  EXPECT_EQ(flags, kFlags + kMain);
  EXPECT_EQ(simdb::UNCOPYUNITS.table, kMain);
  EXPECT_EQ(simdb::uncurrent(3).number, kMain);
  const UnitData& d = UNITDATA;
  EXPECT_EQ(d.handle, simdb::UNBUF.handle);
  EXPECT_GE(simdb::UNBUF.size, before(4));

  // Sector 1 of each kind at relative base 0; totals count an empty sector as 1.
  EXPECT_EQ(d.sect.ibase[0], 0);
  EXPECT_EQ(d.sect.rbase[0], 0);
  EXPECT_EQ(d.ITOTAL, 100 + 1 + 3 + 1);
  EXPECT_EQ(d.RTOTAL, 2 + 1 + 1);
  expect_sectors(d.sect, kIntSectors, kRealSectors, true);
  // The integer sectors as one array from IBASE: sector 3 follows the
  // 100 words of sector 1 and the one word of the empty sector 2.
  EXPECT_EQ(iw(int64_t{d.IBASE} + 102), 301);

  // System sectors, header words and the disk-pointer sector.
  EXPECT_EQ(iw(int64_t{SYSBASE(11)} + 2), 1002);
  EXPECT_EQ(iw(int64_t{SYSBASE(23)} + 3), 2303);
  EXPECT_EQ(iw(int64_t{SYSBASE(4)} + 1), 4001);
  EXPECT_EQ(SYSBASE(24), U);
  for (int32_t n : {31, 32, 35, 42, 43, 51, 52, 55, 63}) EXPECT_EQ(HDRWORD(n), 4000 + n) << n;
  EXPECT_EQ(HDRWORD(33), kMissingInt);
  EXPECT_EQ(iw(int64_t{d.dpbase} + 9 + 8), 990000000);  // word 8 of the second, empty pointer

  // The unit's item descriptors.
  EXPECT_EQ(d.ITEMCOUNT, 100);
  EXPECT_EQ(iw(int64_t{d.VATBASE} + 1), 123456789);
  EXPECT_EQ(iw(int64_t{d.VATBASE} + 5), 100030000);

  // A whole read leaves the page entry as it was.
  const datamgr::BLOCKPTR after = entry(kMain);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(after(k), before(k)) << k;
}

TEST_F(UnData, RecordedPartReadsOnlyTheSectorsThatBeginInsideIt) {
  const datamgr::BLOCKPTR whole = entry(kMain);
  const int32_t total = whole(4), header = whole(6);
  const int32_t int3 = offset_of(kMain, datamgr::kSbInteger, 3);
  const int32_t real2 = offset_of(kMain, datamgr::kSbReal, 2);
  struct Case {
    const char* what;
    int32_t recorded;  // page entry word 5 before
    int32_t read;      // words read, and word 5 after
    int ints, reals;   // sectors described
    int32_t itotal, rtotal;
  };
  const std::vector<Case> cases = {
      // Sector 3 begins at the last word read: described at its full length.
      // A sector outside the part read still counts 1 in the totals.
      {"through the first word of INTEGER sector 3", int3 + 1, int3 + 1, 3, 0, 105, 3},
      {"up to INTEGER sector 3", int3, int3, 2, 0, 103, 3},
      {"into the REAL sectors", real2 + 1, real2 + 1, kIntSectors, 2, 105, 4},
      // The header is always read, so that the directories are known.
      {"shorter than the header", 5, header, 0, 0, 4, 3},
      {"the whole block", total, total, kIntSectors, kRealSectors, 105, 4},
      {"longer than the block", total + 40, total + 40, kIntSectors, kRealSectors, 105, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    datamgr::BLOCKPTR p = whole;
    p(5) = c.recorded;
    set_entry(kMain, p);
    int32_t flags = 0;
    UNDATAFETCH(kMain, 2, flags);
    simdb::UNFREE(kMain, 0);
    EXPECT_EQ(entry(kMain)(5), c.read);
    EXPECT_EQ(entry(kMain)(4), total);
    expect_sectors(UNITDATA.sect, c.ints, c.reals, true, std::min(c.read, total));
    EXPECT_EQ(UNITDATA.ITOTAL, c.itotal);
    EXPECT_EQ(UNITDATA.RTOTAL, c.rtotal);
    // Without system sector 4 inside the part read, no header word.
    EXPECT_EQ(HDRWORD(51), c.read == header ? kMissingInt : 4051);
  }
}

TEST_F(UnData, PageCopyKeepsAbsoluteBasesAndEmptiesTheTableCopy) {
  int32_t flags = 0;
  UNDATAFETCH(kMain, 3, flags);
  UNDATAREAD(132, kMain);
  EXPECT_EQ(simdb::UNCOPYUNITS.page, kMain);
  EXPECT_EQ(simdb::UNCOPYUNITS.table, 0);
  expect_sectors(UNPAGEPTRS, kIntSectors, kRealSectors, false);
  for (int k = 1; k <= 250; ++k) {
    EXPECT_EQ(UNITDATA.sect.ibase[k - 1], U);
    EXPECT_EQ(UNITDATA.sect.rlen[k - 1], 0);
  }
  // And the table copy's read empties the page copy.
  UNDATAFETCH(kSmall, 3, flags);
  EXPECT_EQ(simdb::UNCOPYUNITS.page, 0);
  EXPECT_EQ(UNPAGEPTRS.ibase[0], U);
}

TEST_F(UnData, ASecondUnitReplacesTheFirstAndTheBufferOnlyGrows) {
  int32_t flags = 0;
  UNDATAFETCH(kSmall, 3, flags);
  const int32_t small = simdb::UNBUF.size;
  EXPECT_EQ(iw(int64_t{UNITDATA.IBASE} + 1), 77);
  UNDATAFETCH(kMain, 3, flags);
  const int32_t handle = simdb::UNBUF.handle, size = simdb::UNBUF.size;
  EXPECT_GT(size, small);
  EXPECT_EQ(simdb::UNCOPYUNITS.table, kMain);
  UNDATAFETCH(kSmall, 3, flags);
  EXPECT_EQ(flags, kFlags + kSmall);
  EXPECT_EQ(simdb::UNCOPYUNITS.table, kSmall);
  EXPECT_EQ(simdb::UNBUF.handle, handle);
  EXPECT_EQ(simdb::UNBUF.size, size);
  EXPECT_EQ(UNITDATA.ITOTAL, 1);
  EXPECT_EQ(UNITDATA.sect.ilen[0], 1);
  EXPECT_EQ(UNITDATA.sect.ilen[1], 0);
  EXPECT_EQ(HDRWORD(51), kMissingInt);  // the second unit has no system sector 4

  // No INTEGER or REAL sector: totals 0, bases missing.
  UNDATAFETCH(kEmpty, 3, flags);
  EXPECT_EQ(UNITDATA.ITOTAL, 0);
  EXPECT_EQ(UNITDATA.RTOTAL, 0);
  EXPECT_EQ(UNITDATA.IBASE, U);
  EXPECT_EQ(UNITDATA.RBASE, U);
  EXPECT_EQ(UNITDATA.sect.ibase[0], U);
}

TEST_F(UnData, EveryFetchReadsItsUnitsStoredWords) {
  // Two units whose blocks have one layout, read into the one buffer in
  // turn, in part and whole: only the words read tell them apart.
  for (int kind : {2, 3, 2}) {
    for (int u : {kMain, kTwin, kMain}) {
      SCOPED_TRACE("unit " + std::to_string(u) + " kind " + std::to_string(kind));
      int32_t flags = 0;
      UNDATAFETCH(u, kind, flags);
      EXPECT_EQ(flags, kFlags + u);
      EXPECT_EQ(simdb::uncurrent(3).number, u);
      EXPECT_EQ(iw(int64_t{UNITDATA.VATBASE} + 1), 123456789);
      const int32_t shift = u == kTwin ? kTwinShift : 0;
      EXPECT_EQ(iw(int64_t{UNITDATA.IBASE} + 1), 101 + shift);
      EXPECT_EQ(iw(int64_t{UNITDATA.IBASE} + 102), 301 + shift);
      simdb::UNFREE(u, 0);
    }
  }
  // A word changed in the stored block reaches the next fetch.
  const datamgr::BLOCKPTR p = entry(kMain);
  std::array<int32_t, 1> word{4242};
  datamgr::FILPRT(2, word, 1, p(4), p(8), offset_of(kMain, datamgr::kSbInteger, 1) + 1);
  int32_t flags = 0;
  UNDATAFETCH(kMain, 3, flags);
  EXPECT_EQ(iw(int64_t{UNITDATA.IBASE} + 1), 4242);
}

TEST_F(UnData, SolutionFlagsOfTheUnitClass) {
  struct Case {
    int32_t unit, error, flags;
  };
  for (const Case c : {Case{kMain, 0, kFlags + kMain}, Case{kSmall, 0, kFlags + kSmall}, Case{kNameOnly, 1, 0},
                       Case{0, 1, 0}, Case{99, 1, 0}}) {
    int32_t error = -1, flags = -1;
    UNSOLFLAGS(c.unit, error, flags);
    EXPECT_EQ(error, c.error) << c.unit;
    EXPECT_EQ(flags, c.flags) << c.unit;
    if (c.error == 0) {
      EXPECT_EQ(simdb::uncurrent(2).number, c.unit);
    }
  }
}

TEST(UnItems, FieldsOfADescriptor) {
  const std::vector<int32_t> table = {0, 0, 0, 0, 123456789, -77, 7654321, 42, -123456789, 0, -7654321, 0};
  struct Case {
    int32_t field, entry, value, error;
  };
  const std::vector<Case> cases = {
      {1, 2, 1, 0},   {2, 2, 2345, 0}, {3, 2, 6789, 0},  {4, 2, -77, 0},  {5, 2, 7, 0},
      {6, 2, 6, 0},   {7, 2, 5, 0},    {8, 2, 4, 0},     {9, 2, 3, 0},    {10, 2, 1, 0},  // never the tens digit 2
      {11, 2, 42, 0}, {1, 3, -1, 0},   {2, 3, -2345, 0}, {3, 3, -6789, 0}, {10, 3, -1, 0},
      {0, 2, 0, 1},   {12, 2, 0, 1},   {1, 4, 0, 1},     {1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    int32_t error = -1;
    EXPECT_EQ(UNITEMFIELD(c.field, c.entry, table, error), c.value) << c.field << " " << c.entry;
    EXPECT_EQ(error, c.error) << c.field << " " << c.entry;
  }
}

TEST_F(UnData, RealBaseOfADecodedDescriptor) {
  int32_t flags = 0, status = -1;
  UNDATAFETCH(kMain, 3, flags);
  const std::span<const int32_t> table(&iw(int64_t{UNITDATA.VATBASE} + 1), 4 * 100);
  flashdrv::DECODEUNITEM(2, table, status);  // field 2: REAL sector 3
  EXPECT_EQ(UNITEMRBASE(), UNITDATA.sect.rbase[2]);
  flashdrv::DECODEUNITEM(1, table, status);  // field 2: 2345, no sector
  EXPECT_EQ(UNITEMRBASE(), 0);
  flashdrv::UNITEMCODE.section = 2;
  EXPECT_EQ(dw(int64_t{UNITDATA.RBASE} + UNITEMRBASE() + 1), real_sector(2)[0]);
}

TEST_F(UnData, UnitsWithoutUsableDataEndTheRun) {
  const auto msgfile = std::filesystem::path(path("novrk.err"));
  std::filesystem::copy_file(std::filesystem::path(MEVLON_SOURCE_DIR) / "data" / "novrk.err", msgfile);
  constexpr int kMsgUnit = 40;
  // Status below 2: numbered message 1990001130 with the unit number.
  const fitest::Report r = fitest::stops([&] {
    ASSERT_EQ(platform::open_sequential(kMsgUnit, msgfile.string(), platform::FileStatus::Old,
                                        platform::FileForm::Formatted, true),
              0);
    datamgr::MSGCONTROL("FILE", kMsgUnit);
    UNDATAREAD(123, kNameOnly);
  });
  EXPECT_TRUE(r.stopped);
  bool shown = false;
  for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) {
    shown = shown || std::string(datamgr::MSGSTATE.lines[i].sv()).find("UNIT 5 HAS NO USABLE DATA") !=
                         std::string::npos;
  }
  EXPECT_TRUE(shown);
  datamgr::MSGINIT();

  // Made current first, such a unit fails in the unit module.
  EXPECT_EQ(fitest::stops([] {
              int32_t flags = 0;
              UNDATAFETCH(kNameOnly, 2, flags);
            }).message,
            "BAD UNIT NUMBER");

  // A unit whose page entry names no block: the read of 0 words is refused.
  for (int kind : {2, 3}) {
    const fitest::Report none = fitest::stops([kind] {
      int32_t flags = 0;
      UNDATAFETCH(kNoBlock, kind, flags);
    });
    EXPECT_TRUE(none.stopped);
    EXPECT_EQ(none.routine, "FILEIO");
  }
}

}  // namespace
