// The file-unit facility: the unit map, sequential opens and closes, the
// record transfers of attached files and the failure reporter.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "datamgr/errreport.h"
#include "datamgr/fileunits.h"
#include "datamgr/msgstate.h"
#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "datamgr/trace.h"
#include "datamgr/usercall.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/runswitches.h"

using namespace datamgr;
namespace fs = std::filesystem;

namespace {

// Only trailing blanks go, those that pad fixed-width text; leading and inner ones stay, so the
// tests still see how a line is spaced.
std::string trimmed(std::string_view s) { return std::string(s.substr(0, static_cast<std::size_t>(TRIMLEN(s)))); }

// What a fatal report left behind.
struct Abort {
  std::string message;                // the message, put together from its lines
  std::string ident;                  // the identification line, trimmed
  std::vector<std::string> entries;   // the abort entries, trimmed
};

// Fixture for the whole facility. The message state, the unit map and the units are global to the
// process, so each test starts from a fresh FIINIT and its own temporary directory, and a fatal
// report is turned into an exception that abort_of can catch.
class FileUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    MSGSTATE = MsgState{};
    // Set before FIINIT and before the test body, so that a fatal report throws RunStopped from
    // here on.
    platform::set_stop_action(platform::throw_on_stop);
    // FIINIT also records itself as the current user call, which is why many identification lines
    // below end in USER CALL FIINIT.
    FIINIT();
    std::string tmpl = (fs::temp_directory_path() / "fi-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so dir may be taken from tmpl only after this
    // call has succeeded.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // A test may end with units still open, after a caught fatal report for example. They are
    // closed here before the directory goes, because the next FIINIT offers unit 7 as free again.
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
    fs::remove_all(dir);
    platform::set_stop_action(nullptr);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Runs fn, which must end the run with a fatal report, and reads the report.
  static Abort abort_of(const std::function<void()>& fn) {
    // Lines and entries left by an earlier report would otherwise be read as part of this one.
    MSGSTATE = MsgState{};
    try {
      fn();
      // Records the failure without leaving the function, so the caller still gets an Abort, put
      // together from whatever the message state holds.
      ADD_FAILURE() << "the run did not stop";
    } catch (const platform::RunStopped& stop) {
      EXPECT_EQ(stop.code, 15);
    }
    Abort a;
    const auto& st = MSGSTATE;
    // Kept outside the loop because its final value matters: it is then the index of the first
    // line that is not part of the message, the identification line.
    int i = 0;
    // The message: 59 characters on the first line (63 when it is the only
    // one), 55 on each continuation line (59 on the last).
    for (; i < st.nlines; ++i) {
      const std::string_view line = st.lines[i].sv();
      const bool first = i == 0;
      // A continuation line carries "... " in columns 15 to 18, counted from 0. The first later
      // line without it ends the message.
      if (!first && line.substr(15, 4) != "... ") break;
      const bool continued = i + 1 < st.nlines && st.lines[i + 1].sv().substr(15, 4) == "... ";
      const std::size_t from = first ? 15 : 19;
      a.message += line.substr(from, (continued ? 74 : 78) - from);
    }
    // Trimmed only after the lines are joined, since a blank that falls at the end of a full line
    // belongs to the message.
    a.message = trimmed(a.message);
    if (i < st.nlines) a.ident = trimmed(st.lines[i].sv().substr(15));
    for (int k = 0; k < st.nentries; ++k) a.entries.push_back(trimmed(st.entries[k].sv()));
    return a;
  }

  // Enters file slot 1 as a file of the database group, not yet open.
  void attach_one(const std::string& name, int32_t state, int32_t recsize = 125) {
    FileSlot& f = fislot(1);
    f.name = name;
    f.group = 1;
    f.groupid = 21;
    // The file code is the leading part of a record key: 211000002 is record 2 of file 211.
    // Failure reports show it as GRP/UNT.
    f.filecode = 211;
    // -1 stands for no unit. The first transfer takes one from the unit map and FIUC puts -1 back.
    f.unit = -1;
    // The record size is in words of four bytes, so the default of 125 words makes records of 500
    // bytes.
    f.recsize = recsize;
    f.state = state;
    f.access = 2;
    f.status = 2;
    // Makes 1 the only valid sequence number; 0 and 2 are then refused.
    FITABLES.nfiles = 1;
  }

  static std::string file_text(const std::string& file) {
    // Binary mode keeps the bytes as stored, line ends included. A file that cannot be opened
    // yields an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

using Entries = std::vector<std::string>;

}  // namespace

TEST_F(FileUnits, InitResetsTheTables) {
  // The fields are first given values that differ from the initial ones, so the checks below prove
  // that FIINIT resets them.
  FITABLES.nfiles = 3;
  FITABLES.writegroup = 2;
  FITABLES.cache.key = 211000001;
  FITABLES.header[7] = 9;
  FITABLES.defdir = "C:\\DATA\\";
  FITABLES.trace.records = 4;
  FIINIT();
  // One character for each of the 100 units: 1 to 6 start as reserved, '3', and the other 94 as
  // free, '0'.
  EXPECT_EQ(FITABLES.unitmap.sv(), std::string(6, '3') + std::string(94, '0'));
  EXPECT_EQ(trimmed(FITABLES.defdir.sv()), "");
  EXPECT_EQ(trimmed(FITABLES.defname.sv()), "");
  EXPECT_EQ(trimmed(FITABLES.defext.sv()), ".inp");
  EXPECT_EQ(FITABLES.nfiles, 0);
  EXPECT_EQ(FITABLES.writegroup, 0);
  EXPECT_EQ(FITABLES.cache.key, 0);
  EXPECT_EQ(FITABLES.header[7], 0);
  EXPECT_EQ(FITABLES.cost, 35);
  EXPECT_EQ(FITABLES.trace.records, 0);
  EXPECT_EQ(fislot(25).unit, -1);
  EXPECT_EQ(USERCALLNAME.FI.sv(), "FIINIT");
}

TEST_F(FileUnits, InitClearsTheTraceOnlyOnceAfterTheOnceOnlyFlagsWereCleared) {
  int32_t clear = -1, unused = 0;
  // Needed because the FIINIT in SetUp may already have used up the one clearing of the trace.
  // INIDAT makes it due again, so the first FIINIT below sets the depth to 0 and the second leaves
  // the 5 alone.
  INIDAT(clear, unused);
  TRACESTATE.depth = 5;
  FIINIT();
  EXPECT_EQ(TRACESTATE.depth, 0);
  TRACESTATE.depth = 5;
  FIINIT();
  EXPECT_EQ(TRACESTATE.depth, 5);
  // The fixture does not reset the trace state, so the depth of 5 would carry over into later
  // tests.
  TRACESTATE = TraceState{};
}

TEST_F(FileUnits, GetTakesTheLowestFreeRun) {
  int32_t u = 0;
  FIGETU(1, u, "1");
  EXPECT_EQ(u, 7);

  FIINIT();
  FITABLES.unitmap.at(8) = '1';
  FIGETU(3, u, "2");
  // Unit 7 is free but 8 is taken, so the first run of three is 9 to 11. The six marks from unit 7
  // on then read 0, 1, 2, 2, 2, 0, and the owner mark is the character that was passed in.
  EXPECT_EQ(u, 9);
  EXPECT_EQ(FITABLES.unitmap.sv().substr(6, 6), "012220");
  // A request for a single unit still finds the gap at 7 that was too short for three.
  FIGETU(1, u, "1");
  EXPECT_EQ(u, 7);

  // Nine free units in a row only at the end of the map.
  std::fill(FITABLES.unitmap.c, FITABLES.unitmap.c + 91, '1');
  FITABLES.unitmap.at(50) = '0';
  FIGETU(9, u, "1");
  // Units 92 to 100 are exactly nine, so a run may end on the last unit of the map. Only unit 50
  // is free afterwards: a request for two fails, a request for one gets 50, and the next finds
  // nothing.
  EXPECT_EQ(u, 92);
  const Abort a = abort_of([] { int32_t v = 0; FIGETU(2, v, "1"); });
  EXPECT_EQ(a.message, "INSUFFICIENT FILE UNITS AVAILABLE");
  EXPECT_TRUE(a.entries.empty());
  FIGETU(1, u, "1");
  EXPECT_EQ(u, 50);
  EXPECT_EQ(abort_of([] { int32_t v = 0; FIGETU(1, v, "1"); }).message, "INSUFFICIENT FILE UNITS AVAILABLE");
}

TEST_F(FileUnits, BadUnitRequestsAreRefused) {
  struct Case {
    std::function<void()> call;
    std::string message;
    Entries entries;
    std::string ident;
  };
  // Each case lies just outside a limit: 1 to 9 units for a get or a free, a first unit of at
  // least 1, and a last unit of at most 100. Freeing 4 units from 98 would end at 98 + 4 - 1 =
  // 101.
  const std::vector<Case> cases{
      {[] { int32_t u = 0; FIGETU(0, u, "1"); }, "BAD FILE UNIT GET REQUEST", {"NUM UNTS 0"}, "FIGETU"},
      {[] { int32_t u = 0; FIGETU(10, u, "1"); }, "BAD FILE UNIT GET REQUEST", {"NUM UNTS 10"}, "FIGETU"},
      {[] { int32_t u = 7; FIFRE2(0, u, "1"); }, "BAD FILE UNIT FREE REQUEST", {"NUM UNT 0", "1ST UNT 7"}, "FIFRE2"},
      {[] { int32_t u = 7; FIFRE2(10, u, "1"); }, "BAD FILE UNIT FREE REQUEST", {"NUM UNT 10", "1ST UNT 7"}, "FIFRE2"},
      {[] { int32_t u = 0; FIFRE2(1, u, "1"); }, "BAD FILE UNIT FREE REQUEST", {"NUM UNT 1", "1ST UNT 0"}, "FIFRE2"},
      {[] { int32_t u = 98; FIFRE2(4, u, "1"); }, "BAD FILE UNIT FREE REQUEST", {"NUM UNT 4", "1ST UNT 98"}, "FIFRE2"},
      {[] { FIRES2(0, 5); }, "BAD FILE UNIT RESERVE REQUEST", {"1ST UNT 0", "LST UNT 5"}, "FIRES2"},
      {[] { FIRES2(90, 101); }, "BAD FILE UNIT RESERVE REQUEST", {"1ST UNT 90", "LST UNT 101"}, "FIRES2"},
  };
  for (const Case& c : cases) {
    FIINIT();
    const Abort a = abort_of(c.call);
    EXPECT_EQ(a.message, c.message);
    EXPECT_EQ(a.entries, c.entries) << c.message;
    // The routine name is padded to 11 columns. Every name here has six letters, hence the five
    // blanks; FIUO is followed by seven in a later test.
    EXPECT_EQ(a.ident, "SUBSYSTEM FI         FAILED IN " + c.ident + "     USER CALL FIINIT");
  }
  // The last unit can be freed alone.
  int32_t u = 100;
  FITABLES.unitmap.at(100) = '1';
  FIFRE2(1, u, "1");
  EXPECT_EQ(u, -1);
  EXPECT_EQ(FITABLES.unitmap.at(100), '0');
}

TEST_F(FileUnits, FreeChecksTheOwnerOfEachUnit) {
  // Owner "1" passes over units held otherwise; the caller's variable becomes -1.
  FITABLES.unitmap.at(8) = '1';
  FITABLES.unitmap.at(9) = '2';
  int32_t u = 3;
  // Covers units 3 to 11. Of these only unit 8 carries the mark '1' and is freed: 3 to 6 stay
  // reserved, 9 keeps its '2', and the rest were free already. None of this is reported for owner
  // "1".
  FIFRE2(9, u, "1");
  EXPECT_EQ(u, -1);
  EXPECT_EQ(FITABLES.unitmap.sv().substr(0, 12), "333333002000");

  FITABLES.unitmap.at(9) = '2';
  FITABLES.unitmap.at(10) = '2';
  u = 9;
  FIFRE2(2, u, "2");
  EXPECT_EQ(u, -1);
  EXPECT_EQ(FITABLES.unitmap.at(9), '0');
  EXPECT_EQ(FITABLES.unitmap.at(10), '0');

  // Other owners are told what the unit is.
  FITABLES.unitmap.at(8) = '1';
  FITABLES.unitmap.at(12) = '7';  // a mark of no meaning is left alone
  struct Case {
    int32_t unit;
    std::string message;
  };
  for (const Case& c : {Case{3, "FILE UNIT RESERVED"}, Case{8, "FILE UNIT IN USE BY SYSTEM"},
                        Case{7, "FILE UNIT NOT IN USE"}}) {
    // FIFRE2 writes -1 into its argument, so it gets a local copy of the unit number.
    const Abort a = abort_of([&] { int32_t v = c.unit; FIFRE2(1, v, "2"); });
    EXPECT_EQ(a.message, c.message);
    EXPECT_EQ(a.entries, Entries{"UNT " + std::to_string(c.unit)});
  }
  u = 12;
  FIFRE2(1, u, "2");
  EXPECT_EQ(FITABLES.unitmap.at(12), '7');
  EXPECT_EQ(u, -1);
}

TEST_F(FileUnits, ReserveTakesFreeUnitsOnly) {
  FIRES2(7, 9);
  // Overlaps the range before it: units 8 and 9 are already reserved, which is accepted, and only
  // unit 10 is new.
  FIRES2(8, 10);
  EXPECT_EQ(FITABLES.unitmap.sv().substr(0, 11), "33333333330");
  FITABLES.unitmap.at(12) = '1';
  const Abort a = abort_of([] { FIRES2(11, 13); });
  EXPECT_EQ(a.message, "FILE UNIT ALREADY IN USE");
  EXPECT_EQ(a.entries, Entries{"UNT 12"});
  // The range is marked unit by unit, so unit 11 was reserved before unit 12 stopped the run, and
  // it is not given back.
  EXPECT_EQ(FITABLES.unitmap.at(11), '3');
}

TEST_F(FileUnits, OpenWritesAndReadsSequentialFiles) {
  const std::string out = path("case.pds");
  int32_t u = -1;
  // A unit of -1 asks for a free one. The blanks around the name are dropped, as the file is then
  // found under the plain path.
  FIOPEN(u, 5, "  " + out + "  ", "OUTPUT");
  EXPECT_EQ(u, 7);
  EXPECT_EQ(FITABLES.unitmap.at(7), '1');
  EXPECT_EQ(USERCALLNAME.FI.sv(), "FIOPEN");
  ASSERT_TRUE(fs::exists(out));
  ASSERT_EQ(platform::write_record(u, "REPORT LINE"), 0);

  // A unit of the data manager's own is taken as open: nothing happens.
  int32_t same = 7;
  FIOPEN(same, 5, path("other.pds"), "OUTPUT");
  EXPECT_EQ(same, 7);
  EXPECT_FALSE(fs::exists(path("other.pds")));

  // Mode 3 closes the file and keeps it. The contents are read only after this close.
  FICLOS(u, 3);
  EXPECT_EQ(USERCALLNAME.FI.sv(), "FICLOS");
  EXPECT_EQ(FITABLES.unitmap.at(7), '0');
  EXPECT_EQ(file_text(out), "REPORT LINE\n");

  // Mode 11 reads an existing file; closing with another mode deletes it.
  int32_t in = -1;
  FIOPEN(in, 11, out, "ERROR");
  FText<20> rec;
  ASSERT_EQ(platform::read_record(in, rec.sp()), 0);
  EXPECT_EQ(trimmed(rec.sv()), "REPORT LINE");
  EXPECT_NE(platform::write_record(in, "X"), 0);  // read only
  FICLOS(in, 4);
  EXPECT_FALSE(fs::exists(out));
  // FICLOS does not change the caller's variable, so in still holds the number of the unit that
  // was given back.
  EXPECT_EQ(FITABLES.unitmap.at(in), '0');

  // Closing unit 0 or -1 does nothing.
  const std::string before(FITABLES.unitmap.sv());
  FICLOS(0, 3);
  FICLOS(-1, 4);
  EXPECT_EQ(std::string(FITABLES.unitmap.sv()), before);
}

TEST_F(FileUnits, OpenOfAMissingFileReportsItsQuotedName) {
  const std::string missing = path("novrk.err");
  const Abort a = abort_of([&] { int32_t u = -1; FIOPEN(u, 11, missing, "ERROR"); });
  EXPECT_EQ(a.message, "FILE NOT FOUND - \"" + missing + "\"");
  EXPECT_TRUE(a.entries.empty());
  // No USER CALL part here: FIOPEN is itself the recorded user call, so there is no other routine
  // to name.
  EXPECT_EQ(a.ident, "SUBSYSTEM FI         FAILED IN FIOPEN");

  // Any other failure is code 21 with the I/O status and the unit.
  fs::create_directory(path("sub"));
  // A directory of that name exists but cannot be opened for writing, which gives EISDIR, a status
  // other than file not found.
  const Abort b = abort_of([&] { int32_t u = -1; FIOPEN(u, 5, path("sub"), "OUTPUT"); });
  EXPECT_EQ(b.message, "FORTRAN ERROR OPENING FILE - \"" + path("sub") + "\"");
  ASSERT_EQ(b.entries.size(), 3u);
  EXPECT_EQ(b.entries[0], "ERR NUM " + std::to_string(EISDIR));
  EXPECT_EQ(b.entries[1], "UNT NUM 8");  // unit 7 went to the failed open above
  EXPECT_EQ(b.entries[2], "GRP/UNT 0");
}

TEST_F(FileUnits, OpenModesOtherThanOneToFiveOpenNothing) {
  // The last decimal digit of these modes falls outside 1 to 5, as with 10 and 17, or the mode is
  // negative.
  for (int32_t mode : {0, 6, 10, 17, -1, -11}) {
    // Each pass takes a unit without opening it, so the map is reset to make 7 the lowest free
    // unit again.
    FIINIT();
    int32_t u = -1;
    FIOPEN(u, mode, path("m.txt"), "OUTPUT");
    EXPECT_EQ(u, 7) << mode;  // the unit is taken all the same
    EXPECT_FALSE(platform::unit_open(7)) << mode;
    EXPECT_FALSE(fs::exists(path("m.txt"))) << mode;
  }
  // Mode 13 creates like mode 5; mode 21 needs the file like mode 11 but may write.
  int32_t u = -1;
  FIOPEN(u, 13, path("m.txt"), "OUTPUT");
  EXPECT_TRUE(fs::exists(path("m.txt")));
  FICLOS(u, 3);
  // Has to be set by hand, since after the close u still holds the old number and would ask for
  // that very unit.
  u = -1;
  FIOPEN(u, 21, path("m.txt"), "OUTPUT");
  EXPECT_EQ(platform::write_record(u, "W"), 0);
  FICLOS(u, 3);
  EXPECT_EQ(file_text(path("m.txt")), "W\n");
}

TEST_F(FileUnits, AnExplicitFreeUnitIsMarkedSoItIsNotHandedOutTwice) {
  int32_t u = 7;
  FIOPEN(u, 5, path("a.pds"), "OUTPUT");
  EXPECT_EQ(u, 7);
  EXPECT_EQ(FITABLES.unitmap.at(7), '1');
  int32_t next = -1;
  FIGETU(1, next, "1");
  // If the open had left unit 7 marked free, this request would return 7 while a file is still
  // attached to it.
  EXPECT_EQ(next, 8);
  FICLOS(7, 3);
  EXPECT_EQ(FITABLES.unitmap.at(7), '0');

  // A reserved unit is opened but stays reserved, before and after the close.
  int32_t r = 4;
  FIOPEN(r, 5, path("b.pds"), "OUTPUT");
  EXPECT_TRUE(platform::unit_open(4));
  EXPECT_EQ(FITABLES.unitmap.at(4), '3');
  FICLOS(4, 3);
  EXPECT_FALSE(platform::unit_open(4));
  EXPECT_EQ(FITABLES.unitmap.at(4), '3');
}

TEST_F(FileUnits, RecordTransfersOpenTheFileAndMoveExactlyTheLength) {
  const std::string f = path("case.nv1");
  // In this state the first transfer may create the file. With kFileClosed the file must already
  // exist, as a later test shows.
  attach_one(f, kFileMissing);
  std::vector<int32_t> rec(125);
  for (int i = 0; i < 125; ++i) rec[i] = 1000 + i;
  FIUWN(1, 211000002, rec, 125);  // creates the file
  EXPECT_EQ(fislot(1).state, kFileOpen);
  EXPECT_EQ(fislot(1).unit, 7);
  EXPECT_EQ(FITABLES.unitmap.at(7), '1');
  FIUAN(1, 211000001, rec, 3);
  // Two records of 125 words of 4 bytes make 1000 bytes, although record 2 was written first and
  // record 1 was given only 3 words.
  EXPECT_EQ(fs::file_size(f), 1000u);

  // The value -7 occurs in no record, so words 101 to 125 prove that the read stops at the length
  // asked for.
  std::vector<int32_t> buf(125, -7);
  FIURN(1, 211000002, buf, 100);
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 100, rec.begin()));
  EXPECT_TRUE(std::all_of(buf.begin() + 100, buf.end(), [](int32_t w) { return w == -7; }));
  FIURN(1, 211000001, buf, 125);  // a short write leaves zeros
  EXPECT_EQ(buf[2], 1002);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[124], 0);

  // Characters: four to a word of the record.
  FIUWC(1, 211000003, "HEADER TEXT", 6);
  // The fill shows that all 8 characters are replaced: HEADER comes from the 6 written and the two
  // zero bytes from the rest of the record. The expected string needs its explicit length because
  // of those zeros.
  FText<8> text("########");
  FIURC(1, 211000003, text.sp(), 8);
  EXPECT_EQ(std::string(text.sv()), std::string("HEADER\0\0", 8));
  // 500 characters are 125 words, which fills the record exactly.
  FIUAC(1, 211000004, std::string(500, 'z'), 500);
  std::string whole(500, ' ');
  FIURC(1, 211000004, whole, 500);
  EXPECT_EQ(whole, std::string(500, 'z'));

  // Closed and kept: the unit is given back; the next transfer reopens the file.
  FIUC(1, 3);
  EXPECT_EQ(fislot(1).state, kFileClosed);
  EXPECT_EQ(fislot(1).unit, -1);
  EXPECT_EQ(FITABLES.unitmap.at(7), '0');
  FIUC(1, 3);  // not open: nothing
  // Cleared first, so the comparison can only succeed if the reopened file really delivers the
  // record.
  std::fill(buf.begin(), buf.end(), 0);
  FIURN(1, 211000002, buf, 125);
  EXPECT_EQ(buf, rec);
  EXPECT_EQ(fislot(1).state, kFileOpen);

  // Closed with any other mode: deleted.
  FIUC(1, 4);
  EXPECT_FALSE(fs::exists(f));
}

TEST_F(FileUnits, ScratchSlotsUseAnAnonymousFile) {
  // A closed slot normally needs an existing file, but with the name SCRATCH the first write
  // succeeds without one.
  attach_one("SCRATCH", kFileClosed, 250);
  const std::vector<int32_t> rec{1, 2, 3};
  FIUWN(1, 211000005, rec, 3);
  std::vector<int32_t> buf(3);
  FIURN(1, 211000005, buf, 3);
  EXPECT_EQ(buf, rec);
  EXPECT_FALSE(fs::exists("SCRATCH"));  // no file of that name
  FIUC(1, 3);
}

TEST_F(FileUnits, TransferFailuresReportTheRecord) {
  const std::string f = path("case.nv2");
  attach_one(f, kFileClosed);
  std::vector<int32_t> buf(200);

  // An existing file is required once it is known to exist.
  Abort a = abort_of([&] { FIURN(1, 211000001, buf, 125); });
  EXPECT_EQ(a.message, "FILE NOT FOUND - \"" + f + "\"");
  EXPECT_EQ(a.ident, "SUBSYSTEM FI         FAILED IN FIUO       USER CALL FIINIT");

  // Starts afresh after the failed open, which may have left a unit marked. The slot is then
  // entered as missing so that the write below can create the file.
  FIINIT();
  attach_one(f, kFileMissing);
  FIUWN(1, 211000001, buf, 125);
  // The file holds one record, so record 2 lies past its end and the read fails with EIO.
  a = abort_of([&] { FIURN(1, 211000002, buf, 10); });
  EXPECT_EQ(a.message, "FORTRAN ERROR READING FILE - \"" + f + "\"");
  EXPECT_EQ(a.entries, (Entries{"ERR NUM " + std::to_string(EIO), "UNT NUM 7", "GRP/UNT 211",
                                "REC NUM 211000002", "REC LEN 10"}));
  // Longer than the record, longer than the buffer, negative.
  a = abort_of([&] { FIURN(1, 211000001, buf, 126); });
  EXPECT_EQ(a.entries[0], "ERR NUM " + std::to_string(platform::kIoBadRequest));
  // 51 words would fit the record of 125 but not the span of 50, so the length is checked against
  // the caller's buffer as well. The read of 126 words before it fits the buffer of 200 and breaks
  // only the record limit.
  a = abort_of([&] { FIUWN(1, 211000001, std::span(buf).first(50), 51); });
  EXPECT_EQ(a.message, "FORTRAN ERROR WRITING FILE - \"" + f + "\"");
  EXPECT_EQ(a.entries[4], "REC LEN 51");
  a = abort_of([&] { FIUWC(1, 211000001, "ABC", 4); });
  EXPECT_EQ(a.ident, "SUBSYSTEM FI         FAILED IN FIUWC      USER CALL FIINIT");
  a = abort_of([&] { FIURC(1, 211000001, std::span<char>(), -1); });
  EXPECT_EQ(a.entries[4], "REC LEN -1");
  // Record 0 of a file.
  a = abort_of([&] { FIUAN(1, 211000000, buf, 1); });
  // The last six digits of the key are the record number, and records count from 1.
  EXPECT_EQ(a.entries[3], "REC NUM 211000000");

  // A file slot outside the table.
  a = abort_of([&] { FIURN(2, 212000001, buf, 1); });
  EXPECT_EQ(a.message, "BAD FILE SEQUENCE NUMBER");
  EXPECT_EQ(a.entries, Entries{"SEQUENCE 2"});
  a = abort_of([&] { FIUC(0, 3); });
  EXPECT_EQ(a.entries, Entries{"SEQUENCE 0"});
}

TEST_F(FileUnits, TimedAndTracedTransfers) {
  attach_one(path("t.nv1"), kFileMissing);
  const std::vector<int32_t> rec{4};
  simdb::runswitch(simdb::kTimingLevelWord) = 1;
  // The table is global and keeps its counts between tests, so only the difference is checked.
  const int32_t before = TIMETABLE.count[kTimeFIUWN];
  FIUWN(1, 211000001, rec, 1);
  simdb::runswitch(simdb::kTimingLevelWord) = 0;
  EXPECT_EQ(TIMETABLE.count[kTimeFIUWN], before + 1);

  // With a level word of 1 the transfer writes its ENTER, detail and LEAVE lines.
  int32_t tu = 40;
  // An explicit unit is used so that its number can be given to STDUNITS.trace below.
  FIOPEN(tu, 5, path("trace.txt"), "OUTPUT");
  const int32_t saved = STDUNITS.trace;
  STDUNITS.trace = 40;
  FITABLES.trace.records = 1;
  std::vector<int32_t> buf(1);
  FIURN(1, 211000001, buf, 1);
  // Put back before unit 40 is closed, so that no later trace line is sent to a closed unit.
  STDUNITS.trace = saved;
  EXPECT_EQ(FITABLES.trace.records, 1);
  FICLOS(40, 3);
  TRACESTATE = TraceState{};
  const std::string text = file_text(path("trace.txt"));
  EXPECT_NE(text.find("ENTER FIURN"), std::string::npos) << text;
  EXPECT_NE(text.find("SLOT 1 KEY 211000001 LEN 1"), std::string::npos) << text;
  EXPECT_NE(text.find("LEAVE FIURN"), std::string::npos) << text;
}

TEST_F(FileUnits, ReporterMessagesAndLabels) {
  struct Case {
    int32_t code;
    std::string message;
    Entries entries;
  };
  // The values passed are 1, 2, 3 and so on, so each number shows which argument its label took.
  // Values beyond the labels of a code are left out.
  const std::vector<Case> cases{
      {1, "ATTEMPT TO FREE RESERVED FILE UNIT", {"NUM UNTS 1", "1ST UNT 2", "RES UNT 3"}},
      {8, "BAD BLOCK EXPAND REQUEST", {"OLD LEN 1", "NEW LEN 2", "BLK NUM 3", "XFR LEN 4", "INI OPT 5"}},
      {9, "BAD BLOCK FREE REQUEST", {"LENGTH 1", "BLK NUM 2"}},
      {11, "BAD FILE SEQUENCE NUMBER", {"SEQUENCE 1"}},
      {16, "BAD PARTIAL BLOCK I/O REQUEST", {"I/O OPT 1", "I/O LEN 2", "FUL LEN 3", "BLK NUM 4", "1ST WRD 5"}},
      {19, "FILE NOT FOUND - \"a b.nv1\"", {}},
      {20, "FORTRAN ERROR CLOSING FILE - \"a b.nv1\"", {"ERR NUM 1", "UNT NUM 2", "GRP/UNT 3"}},
      {26, "MAXIMUM FILE UNITS EXCEEDED", {"GRP/UNT 1", "NUM UNTS 2", "CUR UNTS 3", "MAX UNTS 4"}},
      {30, "READ ONLY FILE SELECTED FOR OUTPUT", {"GROUP 1"}},
      {31, "FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM",
       {"REQ GRP 1", "ACT GRP 2", "REQ SIZ 3", "ACT SIZ 4"}},
  };
  for (const Case& c : cases) {
    // The blanks at the end of the name are dropped before the closing quote, while the one inside
    // it stays.
    const Abort a = abort_of([&] { FIERR(c.code, "FIXXXX", "a b.nv1   ", {1, 2, 3, 4, 5, 6, 7, 8, 9}); });
    EXPECT_EQ(a.message, c.message);
    EXPECT_EQ(a.entries, c.entries) << c.code;
    EXPECT_EQ(a.ident, "SUBSYSTEM FI         FAILED IN FIXXXX     USER CALL FIINIT");
  }
  const Entries all{"I1 1", "I2 2", "I3 3", "I4 4", "I5 5", "I6 6", "I7 7", "I8 8", "I9 9"};
  // Codes outside the known ones list all nine values under plain labels, so nothing that was
  // passed is lost.
  for (int32_t code : {0, 32, -5}) {
    const Abort a = abort_of([&] { FIERR(code, "FIXXXX", "", {1, 2, 3, 4, 5, 6, 7, 8, 9}); });
    EXPECT_EQ(a.message, "BAD ERROR CODE");
    EXPECT_EQ(a.entries, all);
  }
  // Values not given count as 0.
  EXPECT_EQ(abort_of([] { FIERR(14, "FIXXXX", "", {6}); }).entries, (Entries{"1ST UNT 6", "LST UNT 0"}));
}

TEST_F(FileUnits, QuotedNamesAreCutToTheMessageWidth) {
  // The letters run in a cycle, so a piece lost or repeated where the message is split between
  // lines would show in the comparison.
  auto name = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  };
  struct Case {
    int32_t code;
    std::string prefix;
    std::size_t room;
  };
  // The room is what the prefix leaves of 250 characters: 250 - 18 = 232 for code 19 and 250 - 30
  // = 220 for code 22.
  for (const Case& c : {Case{19, "FILE NOT FOUND - \"", 232}, Case{22, "FORTRAN ERROR READING FILE - \"", 220}}) {
    // One short of the room: the closing quote ends the 250 characters.
    Abort a = abort_of([&] { FIERR(c.code, "FIURN", name(c.room - 1) + "   "); });
    EXPECT_EQ(a.message, c.prefix + name(c.room - 1) + "\"");
    // For code 19 this is 18 + 231 + 1. Spread over the lines that abort_of joins, it takes 59 + 3
    // x 55 = 224 characters and a last line of 26.
    EXPECT_EQ(a.message.size(), 250u);
    // Filling the room or beyond: cut, and no closing quote.
    for (std::size_t n : {c.room, c.room + 40}) {
      a = abort_of([&] { FIERR(c.code, "FIURN", name(n)); });
      EXPECT_EQ(a.message, c.prefix + name(c.room)) << n;
    }
  }
}
