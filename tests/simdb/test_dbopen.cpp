// Opening and closing databases written by the builder: every record reads
// back as written, through a close and a new open; identification and
// attach failures; the current case; read-only opens; the header naming
// the master block after it moved; two databases in a row; and the journal
// that undoes a close interrupted at any write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "datamgr/fbindex.h"
#include "datamgr/fiattach.h"
#include "datamgr/masterblock.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "dbfixture.h"
#include "access/rptstate.h"
#include "access/uomtables.h"
#include "datamgr/timing.h"
#include "flashdrv/specentropy.h"
#include "flashdrv/unitemcode.h"
#include "isoflash/flwork.h"
#include "propmethods/eoscells.h"
#include "simdb/compdir.h"
#include "simdb/complists.h"
#include "simdb/convfactors.h"
#include "simdb/flashtol.h"
#include "simdb/flashwork.h"
#include "simdb/runswitches.h"
#include "simdb/rxcurrent.h"
#include "simdb/traycomptext.h"
#include "simdb/xpdatadir.h"
#include "simdb/dbstate.h"
#include "simdb/gvalues.h"
#include "simdb/probdims.h"
#include "simdb/recbp.h"
#include "simdb/reccase.h"
#include "simdb/reccomp.h"
#include "simdb/recglobals.h"
#include "simdb/recproblem.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"
#include "simdb/srslot.h"
#include "simdb/unslot.h"
#include "simdb/titleblock.h"
#include "simdb/workhead.h"
#include "streamprops/petroptions.h"
#include "streamprops/spropswitch.h"

namespace {

using namespace simdb;
using datamgr::BLOCKPTR;
using dbtest::DbTest;
using fitest::file_words;
using fitest::stops;

// A database with a value in every record the builder fills.
const char* const kRich = R"({
  "name": "RICH",
  "components": [
    {"id": "WATER", "library": 16020200, "mw": 18.015, "sg": 1.0, "tb": 373.15, "tc": 647.1, "pc": 22064.0,
     "vc": 0.0559, "zc": 0.229, "omega": 0.3449, "hform": -241818.0, "gform": -228572.0},
    {"id": "METHANE", "mw": 16.043, "tb": 111.66, "tc": 190.56, "pc": 4599.0}
  ],
  "problem": {
    "current_case": "SECOND",
    "title": {"project": "PROJ", "problem": "PROB", "site": "SITE", "description": ["LINE 1", "LINE 2"]},
    "probdims": {"3": 17},
    "records": {
      "OLD": {"ints": {"100": 4242, "250": -7}},
      "GCL": {"ints": {"1": 11, "26": 3}, "reals": [1.5, 2.5]},
      "GDB": {"ints": {"20": 20}},
      "GDP": {"ints": {"1": 1, "200": 200}},
      "GPR": {"ints": {"80": 80}, "reals": {"6": 6.5}, "text": "GPR TEXT"},
      "GSC": {"ints": [1, 2], "reals": {"4": 2.0}, "text": "GSC"},
      "GTO": {"reals": {"14": 1e-4, "26": 26.0}},
      "GLOBAL": {"ints": {"1": 5, "100": 100}},
      "NC": {"ints": [9]},
      "BP": {"ints": [4], "text": "BASIS"}
    },
    "bp": {"options": [7, -2111111111, 2], "reals": [5.0]},
    "th": {"int1": {"1": 1, "10": 10}, "int2": {"6": 2}}
  },
  "cases": [
    {"name": "BASECASE", "solved": 0, "streams": ["B1"]},
    {"name": "SECOND", "solved": 1, "streams": ["FEED", {"id": "NAMED", "status": 1}],
     "records": {"OLD": {"ints": {"250": 250}}, "SR": {"ints": {"1": 2, "23": 23}}, "UN": {"ints": {"100": 100}},
                 "RW": {"ints": {"123": 123}}, "LP": {"ints": [3]}, "RX": {"ints": [4]}, "VS": {"ints": [5]}}}
  ]
})";

// The smallest description: only a name, so the contents of its records are left to the builder.
// It serves the permission test, where the open for update has to fail and no record is ever
// compared.
const char* const kBare = R"({"name": "BARE"})";

// Copies a span into a vector, because std::span has no equality operator for EXPECT_EQ to use. T
// can be deduced only from an argument that is already a span; for a plain block array the caller
// names it, as in vec<int32_t>(GCLREC.ints), so that the conversion to a span can take place.
template <class T>
std::vector<T> vec(std::span<const T> s) {
  return {s.begin(), s.end()};
}

// The arrays of every plain record as restored, against the description.
void expect_records(const dbbuild::DbDesc& d) {
  // The spans look straight into the live record blocks, so the table shows whatever the last open
  // or close left there. An empty span is compared as well: GDB with {} for its reals passes only
  // if its expected values hold no reals either.
  struct Plain {
    const char* name;
    std::span<const int32_t> ints;
    std::span<const double> reals;
    std::span<const char> text;
  };
  const Plain plain[] = {{"GCL", GCLREC.ints, GCLREC.reals, {}},     {"GDB", GDBREC.ints, {}, {}},
                         {"GDP", GDPREC.ints, {}, {}},               {"GPR", GPRREC.ints, GPRREC.reals, GPRREC.text},
                         {"GSC", GSCREC.ints, GSCREC.reals, GSCREC.text},
                         {"GTI", GTIREC.ints, {}, GTIREC.text},      {"GTO", {}, GTOREC.reals, {}},
                         {"GLOBAL", DBSTATE.global, {}, {}},         {"NC", NCREC.ints, {}, {}},
                         {"BP", BPREC.ints, {}, BPREC.text}};
  for (const Plain& r : plain) {
    SCOPED_TRACE(r.name);
    const auto it = d.records.find(r.name);
    // A record the description does not mention must still read back, with the default values for
    // its shape. The flag true asks for the problem-level shape; expect_case passes false, since a
    // name such as "OLD" exists at both levels. The shape is dereferenced unchecked, so a name
    // added to the table must be one record_shape knows at problem level.
    const dbbuild::RecordValues v =
        it != d.records.end() ? it->second : dbbuild::default_values(*dbbuild::record_shape(r.name, true));
    EXPECT_EQ(vec(r.ints), v.ints);
    EXPECT_EQ(vec(r.reals), v.reals);
    EXPECT_EQ(std::string(r.text.begin(), r.text.end()), v.text);
  }
  // The working blocks got the same values.
  EXPECT_EQ(vec<int32_t>(GCLVALUES.ints), vec<int32_t>(GCLREC.ints));
  EXPECT_EQ(std::string(TITLEBLOCK.area.sv()), std::string(GTIREC.text.begin(), GTIREC.text.end()));

  // "OLD": the builder's words and the description's.
  datamgr::FText<12> current;
  // The first three words of "OLD" hold the current case name, four characters to a word, which
  // fills the 12 characters of the text.
  datamgr::UNPACKCH(std::span<const int32_t>(OLDPROBLEM.word).first(3), current.sp());
  EXPECT_EQ(current, d.currentcase);
  EXPECT_EQ(oldproblem(kOldIntFlashSize), d.settings.intflashsize);
  // Only words 100 and 250 are compared, the ones kRich sets, because the builder puts words of
  // its own elsewhere in this record. Without an "OLD" entry both must be 0. The conditional
  // yields a temporary vector, which the reference keeps alive to the end of the function.
  const auto& old = d.records.count("OLD") ? d.records.at("OLD").ints : std::vector<int32_t>(kOldWords, 0);
  for (int k : {100, 250}) EXPECT_EQ(oldproblem(k), old[static_cast<std::size_t>(k - 1)]) << k;

  // "TH": the block's words as the property layer reads them.
  for (int k = 1; k <= 10; ++k) {
    // The stored position is a base for numbering from 1: word k lies at base + k, while the
    // description's array starts at 0. Widening the base to 64 bits first keeps the sum from
    // overflowing an int32_t.
    EXPECT_EQ(datamgr::iw(int64_t{WORKHEAD.thint1} + k), d.th.int1[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(datamgr::iw(int64_t{WORKHEAD.thint2} + k), d.th.int2[static_cast<std::size_t>(k - 1)]) << k;
  }

  // Components: ids in list 1, constants and numbers in the constants block.
  const auto n = static_cast<int32_t>(d.components.size());
  // Two dimensions follow from the number of components, so kRich with its two components gives 2
  // for both. The loop after them checks the dimensions set explicitly, such as word 3 = 17.
  EXPECT_EQ(probdim(kPdComponents), n);
  EXPECT_EQ(probdim(kPdVectorLength), n);
  for (const auto& [word, value] : d.probdims) EXPECT_EQ(probdim(word), value) << word;
  for (int32_t i = 1; i <= n; ++i) {
    const dbbuild::ComponentDesc& c = d.components[static_cast<std::size_t>(i - 1)];
    datamgr::FText<16> key;
    BLOCKPTR p;
    int32_t data[3] = {}, status = -1;
    // Fetches index entry i by its number, not by its name, so the components must also be stored
    // in the order of the description. Status starts at -1 so that a call which never sets it
    // fails the check.
    datamgr::FBINUM(datamgr::kFbiGet, COREC.h.index[0], i, key.sp(), p, data, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(key, c.id);
    EXPECT_EQ(data[0], 2);
    // Each constant is a column with its own start position, and component i lies at start + i.
    // The column at intpos[3] holds the component's own number, so it reads 1, 2 for kRich. A
    // constant the description leaves out, such as hform for METHANE, is compared with what the
    // parser put in its place.
    EXPECT_EQ(datamgr::iw(int64_t{COMPDIR.intpos[0]} + i), c.library);
    EXPECT_EQ(datamgr::iw(int64_t{COMPDIR.intpos[3]} + i), i);
    EXPECT_EQ(datamgr::dw(int64_t{COMPDIR.realpos[0]} + i), c.mw);
    EXPECT_EQ(datamgr::dw(int64_t{COMPDIR.realpos[4]} + i), c.tc);
    EXPECT_EQ(datamgr::dw(int64_t{COMPDIR.realpos[16]} + i), c.hform);
  }
}

// The current case's records against its description.
void expect_case(const dbbuild::CaseDesc& c) {
  EXPECT_EQ(DBSTATE.casename, c.name);
  const auto values = [&](const char* name) {
    const auto it = c.records.find(name);
    return it != c.records.end() ? it->second : dbbuild::default_values(*dbbuild::record_shape(name, false));
  };
  EXPECT_EQ(vec<int32_t>(OLDCASE.word), values("OLD").ints);
  EXPECT_EQ(vec<int32_t>(SRREC.ints), values("SR").ints);
  EXPECT_EQ(vec<int32_t>(UNREC.ints), values("UN").ints);
  EXPECT_EQ(vec<int32_t>(RWWORDS.word), values("RW").ints);
  EXPECT_EQ(vec<int32_t>(LPREC.ints), values("LP").ints);
  EXPECT_EQ(vec<int32_t>(RXREC.ints), values("RX").ints);
  EXPECT_EQ(vec<int32_t>(VSREC.ints), values("VS").ints);
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(SRREC.h.index, highest, live);
  // This has to be an assertion that leaves the function: the loop below runs to the highest
  // number in the index and uses it to address c.streams, so a longer index would read past the
  // end of the vector.
  ASSERT_EQ(highest, static_cast<int32_t>(c.streams.size()));
  for (int32_t i = 1; i <= highest; ++i) {
    datamgr::FText<12> key;
    BLOCKPTR p;
    int32_t status = -1, word = 0;
    // A stream's index entry carries one data word, its status. For SECOND, NAMED is entry 2 with
    // the status 1 given in the description.
    datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, i, key.sp(), p, std::span(&word, 1), status);
    EXPECT_EQ(key, c.streams[static_cast<std::size_t>(i - 1)].id);
    EXPECT_EQ(word, c.streams[static_cast<std::size_t>(i - 1)].status);
  }
}

// Header words 4 and 5 of the database on disk.
std::pair<int32_t, int32_t> header_master(const std::string& db) {
  // Word 4 is the length of the master block and word 5 its key; callers compare them with
  // DBSTATE.mbptr(4) and DBSTATE.mbptr(8). They are read from the file and not from core, so they
  // show a new position only once a close has written the header.
  const auto w = file_words(db + ".nv1", 1, 125, 4, 2);
  return {w[0], w[1]};
}

class DbOpen : public DbTest {};

// Fills the block with the byte 0x5a, so a 32-bit word reads 1515870810, which is none of the
// defaults checked below. The cast to void* permits memset on class types, so use it only on
// blocks that can bear being overwritten byte by byte; the text setheading80 is assigned instead.
template <class T>
void scribble(T& block) {
  std::memset(static_cast<void*>(&block), 0x5a, sizeof block);
}

// Whatever an earlier open left in the blocks it resets, the reset
// restores their defaults.
TEST_F(DbOpen, ResetRestoresEveryDefault) {
  // The second pass spoils the blocks again after a reset has already run, so a reset that did its
  // work only on the first call would fail here.
  for (int pass = 1; pass <= 2; ++pass) {
    WORKHEAD.stdtemp = WORKHEAD.stdpres = WORKHEAD.stdmolvol = 1.0;
    WORKHEAD.stdword = 5;
    scribble(FILEUNITS);
    scribble(XPDATADIR);
    scribble(FLASHWORK);
    scribble(CONVFACTORS);
    scribble(COMPLISTS);
    scribble(TRAYCOMPTEXT);
    scribble(RUNSWITCHES.word);
    scribble(RXCURRENT.loaded);
    scribble(propmethods::EOSCELLS);
    scribble(flashdrv::UNITEMCODE);
    scribble(accessif::UOMTABLES.ctl);
    scribble(accessif::UOMTABLES.ctlsingle);
    scribble(datamgr::TIMETABLE);
    scribble(OLDCASE);
    scribble(DBSTATE.casename);
    accessif::RPTSTATE.setheading80 = "OLD HEADING";
    flashdrv::SPECENTROPY = 1.0f;
    // The default here is 1, so 0 is the value that shows the reset at work.
    streamprops::SPROPSWITCH = 0;
    // This has to follow the scribble over FILEUNITS. The scratch entry is expected to be 0 after
    // the reset, whereas the other file units are expected to be -1.
    fileunit(kFuScratch) = 0;
    simdb::DBRESET();

    // The standard temperature is 60 F in kelvin: (60 + 459.67) / 1.8 = 288.70556. The molar
    // volume checked below depends on it: 22.414 x 288.70556 / 273.15 is about 23.690.
    EXPECT_EQ(WORKHEAD.stdtemp, 288.7055555555556);
    EXPECT_EQ(WORKHEAD.stdpres, 101.325);
    EXPECT_EQ(WORKHEAD.stdword, 0);
    // The ideal-gas volume at 0 C and 1 atm, 22.414 m3/kmol, taken to 60 F.
    EXPECT_NEAR(WORKHEAD.stdmolvol, 22.414 * 288.7055555555556 / 273.15, 2e-3);
    for (int k = 1; k <= kFileUnitWords; ++k) EXPECT_EQ(fileunit(k), k == kFuScratch ? 0 : -1) << k;
    EXPECT_EQ(xpword(1), 0);
    for (int j = 1; j <= kXpColumns; ++j) {
      // The first and the last row stand for the whole column. The expected value comes from
      // xpempty(j), because an empty cell is not marked alike in all columns.
      for (int i : {1, 200}) EXPECT_EQ(xpcell(j, i), xpempty(j)) << j << "," << i;
    }
    EXPECT_EQ(xpcell(4, 7), kUnset);
    // The bitwise or is 0 only when both the size and the handle are 0, so one comparison covers
    // the pair.
    for (int k = 0; k < kFlashWorkWords; ++k) EXPECT_EQ(FLASHWORK.size[k] | FLASHWORK.handle[k], 0) << k;
    EXPECT_EQ(CONVFACTORS.lead[1], 0);
    EXPECT_EQ(CONVFACTORS.table1[89], 0.0f);
    EXPECT_EQ(CONVFACTORS.table2[59], 0.0f);
    EXPECT_EQ(COMPLISTS.handle[0], kUnset);
    EXPECT_EQ(COMPLISTS.handle[1], kUnset);
    EXPECT_EQ(accessif::RPTSTATE.setheading80, "");
    EXPECT_EQ(TRAYCOMPTEXT.text, "");
    EXPECT_EQ(TRAYCOMPTEXT.count, 0);
    EXPECT_EQ(flashdrv::SPECENTROPY, flashdrv::kNoSpecEntropy);
    EXPECT_EQ(datamgr::TIMETABLE.count[49], 0);
    EXPECT_EQ(runswitch(100), 0);
    EXPECT_EQ(RXCURRENT.loaded[2].handle, 0);
    EXPECT_EQ(propmethods::EOSCELLS.cell[2], 0);
    EXPECT_EQ(streamprops::SPROPSWITCH, 1);
    EXPECT_EQ(flashdrv::UNITEMCODE.linked, 0);
    EXPECT_EQ(accessif::uomctl(accessif::kUomCurrentSet), 0);
    EXPECT_EQ(accessif::UOMTABLES.ctlsingle[0], 0.0f);
    EXPECT_EQ(flashtol(30), 1e-10);
    EXPECT_EQ(isoflash::flashwkptr(1), kUnset);
    EXPECT_EQ(streamprops::petroption(7), kNone);
    EXPECT_EQ(oldcase(kOldCaseSolved), 0);
    EXPECT_EQ(DBSTATE.casename, "");
    EXPECT_EQ(DBSTATE.caseindex, kUnset);
  }
}

TEST_F(DbOpen, EveryRecordReadsBackAsWrittenThroughCloseAndReopen) {
  const auto d = dbbuild::parse_description(kRich);
  const std::string db = build(kRich);
  // Pass 1 reads what the builder wrote; pass 2 reads what the library's own close wrote. The same
  // expectations hold for both, so a record the close stores differently shows up in pass 2.
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    open(db);
    expect_records(d);
    expect_case(d.cases[1]);
    // The block of "BP" had options 2, 4 to 7 and the second real missing.
    const int32_t options[7] = {7, 3, 2, 0, 2, 2, 0};
    // Options 1 and 3 keep the record's values 7 and 2. Option 2 carries the missing marker
    // -2111111111 and options 4 to 7 are not given, so they take the defaults 3, 0, 2, 2 and 0.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(streamprops::petroption(k), options[k - 1]) << k;
    // The two reals are crossed: the record's first real, 5.0, arrives in real2. Its second is
    // missing, which leaves real1 at the default 98.0.
    EXPECT_EQ(streamprops::PETROPTIONS.real2, 5.0);
    EXPECT_EQ(streamprops::PETROPTIONS.real1, 98.0);

    // Switching cases writes the current one back.
    int32_t status = -1;
    CASELOAD("BASECASE", 0, status);
    EXPECT_EQ(status, 0);
    expect_case(d.cases[0]);
    CASELOAD("NOSUCHCASE", 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(DBSTATE.casename, "");
    // The failed load just before left no case current. SECOND is loaded again so that the close
    // runs with it as the current case, the one pass 2 expects to find when it opens the database.
    CASELOAD("SECOND", 0, status);
    close();
    // The header names the master block as last written.
    const auto [length, key] = header_master(db);
    EXPECT_EQ(length, DBSTATE.mbptr(4));
    EXPECT_EQ(key, DBSTATE.mbptr(8));
    EXPECT_FALSE(journal_left(db));
  }
}

// The values a first database leaves in core are not those a second one
// reads; an update the first open never committed is undone by the second.
TEST_F(DbOpen, SecondDatabaseSeesOnlyItsOwnRecords) {
  const std::string rich = build(kRich, "rich");
  const std::string bare = build(R"({"name": "BARE", "problem": {"omit": ["GCL", "GTI", "GLOBAL", "BP"]},
                                     "cases": [{"streams": ["ONLY"], "solved": 0}]})",
                                 "bare");
  // The same database described without the omissions: records absent from the file must read as
  // defaults after the open. A value left over from the rich database, such as 11 in the first
  // word of "GCL", would differ from these.
  const auto d = dbbuild::parse_description(R"({"name": "BARE", "cases": [{"streams": ["ONLY"], "solved": 0}]})");
  for (const bool close_first : {true, false}) {
    SCOPED_TRACE(close_first ? "closed" : "never closed");
    const auto rich_before = images(rich);
    open(rich);
    // The two passes store different values, so the change made in the second cannot coincide with
    // one the first pass has already committed.
    oldcase(100) = close_first ? 1 : 2;
    int32_t status = -1;
    CASELOAD("BASECASE", 0, status);  // writes the changed case back
    if (close_first) close();
    const auto rich_after = images(rich);
    // Writes reach the files only when the close commits them.
    EXPECT_EQ(rich_after != rich_before, close_first);
    open(bare);
    // Opening the second database must neither commit nor disturb the first. After a close the
    // files keep the committed change; without one they still equal the images taken before the
    // first open.
    EXPECT_EQ(images(rich), close_first ? rich_after : rich_before);
    EXPECT_FALSE(journal_left(rich));
    expect_records(d);
    expect_case(d.cases[0]);
    EXPECT_EQ(streamprops::petroption(1), 1);  // the reset's default: no "BP" record
    close();
  }
}

TEST_F(DbOpen, IdentificationRefusesOtherProductsAndVersions) {
  struct Case {
    const char* product;
    const char* version;
    const char* message;  // empty: opens
  };
  // The table shows 5.1 and 5.11 opening, while 5.0 and 5.2 are refused. The version in the
  // message is not always the text given: 5.x is reported as 5.0X and 1.0 as 4.0. The product must
  // match in letter case and leading blanks, and a wrong product is reported without a version.
  const Case cases[] = {
      {"NOVRAK", "5.1", ""},
      {"NOVRAK", "5.11", ""},
      {"NOVRAK", "5.0", "Database was generated by NOVRAK version 5.0"},
      {"NOVRAK", "5.2", "Database was generated by NOVRAK version 5.2"},
      {"NOVRAK", "5.x", "Database was generated by NOVRAK version 5.0X"},
      {"NOVRAK", "1.0", "Database was generated by NOVRAK version 4.0"},
      {"novrak", "5.11", "Database was generated by novrak"},
      {" NOVRAK", "5.11", "Database was generated by  NOVRAK"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + "/" + c.version);
    const std::string db = build(std::string(R"({"name": "ID", "file": {"product": ")") + c.product +
                                     R"(", "version": ")" + c.version + R"("}})",
                                 "id" + std::to_string(++n));
    const auto before = images(db);
    const auto r = stops([&] { open(db); });
    EXPECT_EQ(r.stopped, *c.message != '\0');
    EXPECT_EQ(r.message, c.message);
    if (r.stopped) {
      // A stopped open is not followed by close(), so the file units are released here before the
      // files are compared with their earlier images.
      close_units();
      EXPECT_EQ(images(db), before);
      EXPECT_FALSE(journal_left(db));
    } else {
      close();
    }
  }
}

// Damaged or protected headers end the attach; nothing is written.
TEST_F(DbOpen, HeaderFailuresEndTheOpenWritingNothing) {
  struct Case {
    const char* what;
    int32_t word2;   // header word 2 (1: read-only)
    bool reversed;   // group id byte-reversed
    int32_t mode;
    const char* message;
  };
  const Case cases[] = {
      {"byte order", 0, true, kDbUpdate, "FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM"},
      {"read-only header", 1, false, kDbUpdate, "READ ONLY FILE SELECTED FOR OUTPUT"},
      {"read-only header, read-only open", 1, false, kDbReadOnly, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string db = build(R"({"name": "HDR", "file": {"readonly": )" + std::to_string(c.word2) + "}}",
                                 std::string("hdr") + std::to_string(&c - cases));
    // The group id is 21, or 0x00000015; with its bytes reversed it reads 0x15000000, which is 21
    // << 24. The patch comes before the images are taken, so the comparison at the end covers only
    // what the open itself did.
    if (c.reversed) fitest::patch_word(db + ".nv1", 1, 125, 0, 21 << 24);
    const auto before = images(db);
    const auto r = stops([&] { open(db, c.mode); });
    EXPECT_EQ(r.message, c.message);
    if (!r.stopped) close();
    close_units();
    EXPECT_EQ(images(db), before);
    EXPECT_FALSE(journal_left(db));
  }
}

// A stored current case missing from the case index opens with no case
// current: no case-level record is restored, so nothing of the case of an
// earlier open (here one attached read-only, whose close releases nothing)
// may remain: no streams, no units, the solution flag 0; the close writes
// no case.
TEST_F(DbOpen, CurrentCaseIsTheStoredOneOrBasecaseOrNone) {
  const std::string rich = build(kRich, "rich");
  struct Case {
    const char* current;
    const char* loaded;  // blank: no case is current
    int32_t solved;
  };
  // The two cases carry different solution flags, 1 and 2, so the flag tells which one was loaded.
  // A blank stored name falls back to BASECASE, but a name that is not found does not.
  const Case cases[] = {{"", "BASECASE", 1}, {"OTHER", "OTHER", 2}, {"MISSING", "", 0}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    open(rich, kDbReadOnly);
    // The check for leftovers means something only if the earlier open really left streams in
    // core, so the test ends here if it had none.
    ASSERT_GT(ISRNOS(), 0);
    close();
    const std::string db = build(std::string(R"({"problem": {"current_case": ")") + c.current +
                                     R"("}, "cases": [{"name": "BASECASE", "solved": 1, "streams": ["B1"]},
                                     {"name": "OTHER", "solved": 2, "streams": ["O1"]}]})",
                                 "case" + std::to_string(++n));
    const auto r = stops([&] { open(db); });
    ASSERT_FALSE(r.stopped) << r.message;
    EXPECT_EQ(DBSTATE.casename, c.loaded);
    EXPECT_EQ(oldcase(kOldCaseSolved), c.solved);
    EXPECT_EQ(ISRNOS(), *c.loaded == '\0' ? 0 : 1);
    EXPECT_EQ(IUNNOU(), 0);
    close();
    if (*c.loaded == '\0') {
      // The case index still holds both cases, and the database reopens.
      open(db, kDbReadOnly);
      int32_t status = -1;
      CASELOAD("OTHER", 0, status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ISRNO("O1"), 1);
      close();
    }
  }
}

TEST_F(DbOpen, ReadOnlyOpenWritesNothing) {
  const std::string db = build(kRich);
  const auto before = images(db);
  open(db, kDbReadOnly);
  expect_records(dbbuild::parse_description(kRich));
  close();
  EXPECT_EQ(images(db), before);
  EXPECT_FALSE(journal_left(db));
}

TEST_F(DbOpen, AbsentRecordsOpenEmptyAndAreCreatedAtClose) {
  const std::string db = build(R"({"problem": {"omit": ["PR", "GOM", "GSC", "DM2"]},
                                   "cases": [{"omit": ["SR", "LP"]}]})");
  open(db);
  // A record missing from the file still gets a usable index in core, and its reals hold the
  // missing marker. The open enters nothing in the master block, so MBFIND returns 0 for these
  // names until a close has stored them.
  EXPECT_NE(PRREC.h.index, kUnset);
  EXPECT_NE(SRREC.h.index, kUnset);
  EXPECT_EQ(GSCREC.reals[2], kRealMissing);
  for (const char* name : {"PR", "GOM", "GSC", "DM2"}) EXPECT_EQ(datamgr::MBFIND(DBSTATE.mb, name), 0) << name;
  close();
  open(db);
  for (const char* name : {"PR", "GOM", "GSC", "DM2"}) EXPECT_GT(datamgr::MBFIND(DBSTATE.mb, name), 0) << name;
  // Case-level records are listed in the master block of the case, not in that of the database, so
  // they are looked up through casemb.
  for (const char* name : {"SR", "LP"}) EXPECT_GT(datamgr::MBFIND(DBSTATE.casemb, name), 0) << name;
  close();
}

// The master block starts in file 1; the close writes it where the
// allocator finds room at least cost (file 3), and the header follows.
TEST_F(DbOpen, HeaderNamesTheMasterBlockAfterItMoved) {
  const std::string db = build(R"({"name": "MOVE", "file": {"master_file": 1}, "problem": {"omit": ["PR"]}})");
  const auto [length0, key0] = header_master(db);
  // The leading digits of a key give the group and the file: 211 is group 21, file 1, and the 213
  // expected after the close is group 21, file 3.
  ASSERT_EQ(key0 / 1000000, 211);
  open(db);
  close();
  const auto [length1, key1] = header_master(db);
  EXPECT_EQ(key1 / 1000000, 213);
  // The length stays the same although the close has added an entry for "PR", so only the key
  // shows that the block moved.
  EXPECT_EQ(length1, length0);
  // The first of these opens has to find the master block at its new place through the header.
  // Each close writes it again, so the header is compared with core once more after the loop.
  for (int pass = 1; pass <= 2; ++pass) {
    open(db);
    EXPECT_GT(datamgr::MBFIND(DBSTATE.mb, "PR"), 0);  // created by the first close
    expect_records(dbbuild::parse_description(R"({"name": "MOVE"})"));
    close();
  }
  EXPECT_EQ(header_master(db).second, DBSTATE.mbptr(8));
}

// A fatal stop at any write of the close leaves the files as they were
// before the open; the journal is gone either way.
TEST_F(DbOpen, StopAtAnyWriteOfTheCloseLeavesTheFilesUnchanged) {
  const std::string db = build(kRich);
  const auto before = images(db);
  int64_t steps = 0;
  // Write number n of the close is made to stop, with n rising until a close gets through. If that
  // happens at n, the close makes n - 1 writes, and each of them has been interrupted once.
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    open(db);
    // The fault is set only after the open, so that it strikes in the close, and it is cleared
    // before close_units() so that the clean-up is not hit by it.
    platform::set_write_fault(n, platform::WriteFault::Stop);
    const auto r = stops([&] { close(); });
    platform::set_write_fault(0, platform::WriteFault::None);
    close_units();
    EXPECT_FALSE(journal_left(db));
    if (!r.stopped) {
      steps = n;
      break;
    }
    // Each round must start from the same files. Once they differ, later rounds would prove
    // nothing, so the test ends at the first difference.
    ASSERT_EQ(images(db), before);
  }
  EXPECT_GT(steps, 20);
  // The close that gets through does change the files. Without this, the unchanged images after
  // the stops could simply mean that there was nothing to write.
  EXPECT_NE(images(db), before);
  open(db);
  expect_records(dbbuild::parse_description(kRich));
  close();
}

// Run as an unprivileged user, for whom the permissions bind.
TEST_F(DbOpen, ReadOnlyFilesOrFolderEndTheOpenForUpdate) {
  const std::string db = build(kBare);
  const std::filesystem::path folder = std::filesystem::path(db).parent_path();
  namespace fs = std::filesystem;
  // The child process may run under another user id, which needs permission to pass through the
  // test directory to reach the database folder.
  fs::permissions(dir, fs::perms(0755));
  const auto before = images(db);
  for (const bool ro_folder : {true, false}) {
    SCOPED_TRACE(ro_folder ? "read-only folder" : "read-only files");
    // Each pass sets up one obstacle alone: a folder of mode 0555 with writable files, then a
    // writable folder with files of mode 0444. Either must be enough to refuse the open for
    // update.
    fs::permissions(folder, ro_folder ? fs::perms(0555) : fs::perms(0777));
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) {
      fs::permissions(db + ext, ro_folder ? fs::perms(0666) : fs::perms(0444));
    }
    // The open runs in a child process because giving up root cannot be undone, and the parent
    // still needs its rights to change permissions and read the files afterwards.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group must be changed first, since after setuid the process may no longer change it.
      // Exit code 3 means the privileges could not be dropped, 1 a wrong message or none, 0 the
      // expected stop. _Exit skips the exit handlers and destructors inherited from the parent's
      // test run.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
      const auto r = stops([&] { open(db); });
      std::_Exit(r.message == "Database files or their folder cannot be written" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit code has a meaning only if the child ended by itself, so a child killed by a signal
    // ends the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(images(db), before);
    EXPECT_FALSE(journal_left(db));
  }
  fs::permissions(folder, fs::perms(0755));
}

}  // namespace
