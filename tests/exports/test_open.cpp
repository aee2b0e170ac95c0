// The open, the counts and the close through the exports: the existence
// checks and their message lines, a zipped database, paths with blanks, a
// second database after the first and while the first is open, the counts
// in both argument orders, and the run-ending failures (incomplete output
// calculations, counts over their limits) as real process exits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exportsfixture.h"
#include "lockelsewhere.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

json three_components() {
  return json::array({json{{"id", "METHANE"}, {"library", "C1"}}, json{{"id", "ETHANE"}, {"library", "C2"}},
                      json{{"id", "WATER"}, {"library", "H2O"}}});
}

// A stream of the simulation with its record (an id alone registers only
// the index entry).
json stream(const std::string& id) { return json{{"id", id}, {"temperature", 300.0}}; }

// One more component, stream and unit than the id tables hold.
json over_the_limits() {
  json comps = json::array();
  for (int k = 1; k <= 301; ++k) comps.push_back(json{{"id", "X" + std::to_string(k)}, {"mw", 10.0 + k}});
  json d = basic_description("LIMITS", comps, json::array());
  d["cases"][0]["stream_count"] = 985;
  json units = json::array();
  for (int k = 1; k <= 501; ++k) units.push_back(json{{"id", "U" + std::to_string(k)}, {"type", 10001}, {"done", 1}});
  d["cases"][0]["units"] = units;
  return d;
}

class OpenTest : public ExportsTest {
 protected:
  // Three components; streams FEED, GAS (status 2) and SPARE (name only); one unit.
  std::string small(const std::string& sub = "db") {
    json d = basic_description("PLANT", three_components(),
                               {stream("FEED"), stream("GAS"), json{{"id", "SPARE"}, {"status", 1}}});
    d["cases"][0]["units"] = json::array({json{{"id", "V-1"}, {"type", 10001}, {"done", 1}}});
    return build(d, sub);
  }
};

// The sample: its counts as its description gives them (status-2 streams
// and units; a registered stream name counts in neither), and it reopens
// after the close wrote it back.
TEST_F(OpenTest, OpensCountsAndClosesTheSampleAndItReopens) {
  dbbuild::DbDesc desc;
  const std::string db = sample(&desc);
  const auto& cs = desc.cases.at(0);
  const auto live = [](const auto& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& e) { return e.status == 2; }));
  };
  const int wantstreams = live(cs.streams);
  int wantunits = 0;
  for (const auto& u : cs.units) wantunits += u.unit.status == 2 ? 1 : 0;
  ASSERT_LT(wantstreams, static_cast<int>(cs.streams.size())) << "the sample has a stream that is only a name";

  for (int round = 0; round < 2; ++round) {
    int iout = -7, ierr = -7;
    open(db, iout, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_GT(iout, 6) << "the report file's unit";
    EXPECT_TRUE(fs::exists(db + ".pds"));

    int isolved = -1, nstrm = -1, ncomp = -1, nunit = -1;
    DBMISC(&isolved, &nstrm, &ncomp, &nunit);
    EXPECT_NE(isolved, 0);
    EXPECT_EQ(nstrm, wantstreams);
    EXPECT_EQ(ncomp, static_cast<int>(desc.components.size()));
    EXPECT_EQ(nunit, wantunits);

    int c = -1, s = -1, u = -1, istat = -1;
    PAMISC(&c, &s, &u, &istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(c, ncomp);
    EXPECT_EQ(s, wantstreams) << "more named streams do not raise the count";
    EXPECT_EQ(u, wantunits);
    EXPECT_TRUE(observed().empty());
    PACLOS();
  }
}

TEST_F(OpenTest, MissingFilesAreToldOneLineEachAndNothingIsOpened) {
  const std::string db = small();
  struct Case {
    std::vector<std::string> missing;
  };
  for (const Case& c : std::vector<Case>{{{".nv2"}}, {{".nv1", ".nv3"}}, {{".nv1", ".nv2", ".nv3"}}}) {
    const fs::path hold = dir / "hold";
    fs::create_directories(hold);
    for (const auto& ext : c.missing) fs::rename(db + ext, hold / ext);
    observed().clear();
    int iout = 77, ierr = -1;
    open(db, iout, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(iout, 77) << "IOUT unchanged";
    std::vector<std::string> expected;
    for (const auto& ext : c.missing) expected.push_back("FILE NOT FOUND: " + db + ext);
    EXPECT_EQ(observed(), expected);
    EXPECT_FALSE(fs::exists(db + ".pds")) << "nothing opened";
    for (const auto& ext : c.missing) fs::rename(hold / ext, db + ext);
  }
  // The files are back: the database opens.
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 0);
}

// The line names the whole file (it used to show the first 60 characters,
// which named no file the user could find).
TEST_F(OpenTest, AFileNameLongerThanSixtyCharactersIsShownWholeInItsMessage) {
  const std::string db = (dir / "a_folder_name_that_makes_the_path_long" / "ANDLONGER" / "NOSUCH").string();
  ASSERT_GT(db.size() + 4, 60u);
  int iout = 0, ierr = 0;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 1);
  ASSERT_EQ(observed().size(), 3u);
  EXPECT_EQ(observed()[0], "FILE NOT FOUND: " + db + ".nv1");
}

// Paths are taken whole up to the longest the open's names hold: a database
// path of 256 characters (its files' names fill the 260 characters of a
// file's name, its journal's name is what the system opens), work-file
// names of 260 characters. A longer one is refused with one line that says
// so and the length it may have, and names it whole, before any file is
// looked at or written.
// (A database path of 197 characters or more used to be cut to 200 with
// its extension, and its files reported missing although they were there;
// a longer work name was cut to 260 and the cut name reported missing.)
TEST_F(OpenTest, PathsOpenUpToTheLongestTheOpenHoldsAndALongerOneIsToldTooLong) {
  const std::string db = small();
  const fs::path from = fs::path(db).parent_path();
  const std::string work = (from / "novrk").string();
  struct Case {
    std::size_t dblength, worklength;  // 0: the short path the database was built at
    std::vector<std::string> lines;    // none: the database opens
  };
  const auto dbpath = [&](std::size_t n) { return path_of_length(dir / "d", n, "PLANT"); };
  const auto workpath = [&](std::size_t n) { return path_of_length(dir / "w", n, "novrk"); };
  const auto toolong = [&](const std::string& what, const std::string& name, std::size_t most) {
    return what + " IS TOO LONG (AT MOST " + std::to_string(most) + " CHARACTERS): " + name;
  };
  const std::vector<Case> cases = {
      {196, 0, {}},
      {197, 0, {}},
      {200, 0, {}},
      {256, 0, {}},
      {257, 0, {toolong("DATABASE PATH", dbpath(257), 256)}},
      {1000, 0, {toolong("DATABASE PATH", dbpath(1000), 256)}},
      {0, 256, {}},
      {0, 257,
       {toolong("MESSAGE FILE NAME", workpath(257) + ".err", 260),
        toolong("SUPPORT FILE NAME", workpath(257) + ".sp1", 260)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("database path " + std::to_string(c.dblength) + ", work name " + std::to_string(c.worklength));
    const std::string path = c.dblength == 0 ? db : dbpath(c.dblength);
    const std::string w = c.worklength == 0 ? work : workpath(c.worklength);
    ASSERT_EQ(path.size(), c.dblength == 0 ? db.size() : c.dblength);
    ASSERT_EQ(w.size(), c.worklength == 0 ? work.size() : c.worklength);
    // The files are there, every folder name within what the system takes.
    const fs::path dbfolder = fs::path(path).parent_path(), workfolder = fs::path(w).parent_path();
    fs::create_directories(dbfolder);
    fs::create_directories(workfolder);
    for (const char* ext : {".nv1", ".nv2", ".nv3"}) {
      if (path != db) fs::copy_file(db + ext, path + ext, fs::copy_options::overwrite_existing);
    }
    for (const char* file : {"novrk.err", "novrk.sp1"}) {
      if (w != work) fs::copy_file(from / file, workfolder / file, fs::copy_options::overwrite_existing);
    }
    fs::remove(path + ".pds");
    const auto before = folder_files(dir);
    observed().clear();
    int iout = 77, ierr = -1;
    PAOPEN(path.data(), static_cast<int>(path.size()), w.data(), static_cast<int>(w.size()), &iout, &ierr);
    if (c.lines.empty()) {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(observed(), std::vector<std::string>{});
      int ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
      PAMISC(&ncomp, &nstrm, &nunit, &istat);
      EXPECT_EQ(ncomp, 3);
      PACLOS();
      EXPECT_TRUE(fs::exists(path + ".pds"));
    } else {
      EXPECT_EQ(ierr, 1);
      EXPECT_EQ(iout, 77);
      EXPECT_EQ(observed(), c.lines);
      EXPECT_EQ(folder_files(dir), before) << "nothing opened, nothing written";
    }
  }
}

// The path is used as given, blanks inside it included; blanks around it are
// not part of it. (Checking a name with the inner blanks removed would make
// every database in such a folder unopenable.)
TEST_F(OpenTest, PathsWithInnerBlanksOpenAndSurroundingBlanksAreIgnored) {
  const std::string db = small("folder with blanks");
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 0);
  PACLOS();
  const std::string padded = "  " + db + "   ";
  const std::string work = (dir / "folder with blanks" / "novrk").string();
  PAOPEN(padded.data(), static_cast<int>(padded.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(fs::exists(db + ".pds"));
}

// Every file the open names comes from the one path it checked: a dot in
// the database's name stays part of it, so "GAS.A" and "GAS.B" each write
// their own report file beside them.
TEST_F(OpenTest, TheReportFileIsThePathFollowedByPds) {
  for (const std::string name : {"GAS.A", "GAS.B"}) {
    const std::string db = build(basic_description(name, three_components(), {"FEED"}), "db");
    ASSERT_EQ(fs::path(db).filename().string(), name);
    int iout = 0, ierr = -1;
    open(db, iout, ierr);
    ASSERT_EQ(ierr, 0);
    PACLOS();
    EXPECT_TRUE(fs::exists(db + ".pds")) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "db" / "GAS.pds"));
}

// A second database after a close replaces the first; an open while one
// is open is refused and the open database stays, with its write-back.
TEST_F(OpenTest, ASecondOpenWhileADatabaseIsOpenIsRefused) {
  const std::string a = small("a");
  json other = basic_description("OTHER", json::array({json{{"id", "PROPANE"}, {"library", "C3"}}}), {stream("S1")});
  const std::string b = build(other, "b");

  int c = 0, s = 0, u = 0;
  open_counted(a, c, s, u);
  EXPECT_EQ(c, 3);
  PACLOS();
  open_counted(b, c, s, u);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(u, 0);

  observed().clear();
  int iout = 77, ierr = -1;
  open(a, iout, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(iout, 77);
  EXPECT_EQ(observed(), std::vector<std::string>{"A DATABASE IS ALREADY OPEN: " + b +
                                                 " - CLOSE IT (PACLOS) BEFORE OPENING ANOTHER"});
  char id[16];
  int lenitem = 0, ndata = 0;
  padatc({"COMPS", "IDS", ""}, id, 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(ndata, 1);
  EXPECT_EQ(std::string(id, 16), "PROPANE         ") << "the open database stays";
  PACLOS();
  open_counted(a, c, s, u);
  EXPECT_EQ(c, 3);
}

TEST_F(OpenTest, AnUnsolvedSimulationCountsWithStatusOne) {
  json d = basic_description("UNSOLVED", three_components(), {stream("FEED")});
  d["cases"][0]["solved"] = 0;
  const std::string db = build(d, "db");
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  int c = 0, s = 0, u = 0, istat = -1;
  PAMISC(&c, &s, &u, &istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(observed(), std::vector<std::string>{"SOLUTION NOT REACHED"});
  int isolved = -1, nstrm = 0, ncomp = 0, nunit = 0;
  DBMISC(&isolved, &nstrm, &ncomp, &nunit);
  EXPECT_EQ(isolved, 0);
}

// A database whose stored current case is not in its case index opens with
// no case: its components, no streams or units, and no solution.
TEST_F(OpenTest, AMissingCurrentCaseOpensWithNoCase) {
  json d = basic_description("NOCASE", three_components(), {stream("FEED")});
  d["problem"] = json{{"current_case", "MISSING"}};
  const std::string db = build(d, "db");
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  int c = 0, s = -1, u = -1, istat = -1;
  PAMISC(&c, &s, &u, &istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ((std::vector<int>{c, s, u}), (std::vector<int>{3, 0, 0}));
  PACLOS();
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 0) << "the close left the database whole";
}

// A request before PAMISC builds the id tables PAMISC would build: the
// data come, with no message, and PAMISC then counts as usual.
TEST_F(OpenTest, ARequestBeforePamiscFindsItsIds) {
  const std::string db = small();
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  char ids[3 * 16];
  int lenitem = 0, ndata = 0;
  padatc({"COMPS", "IDS", ""}, ids, 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(ids, static_cast<std::size_t>(16 * std::max(ndata, 0))),
            "METHANE         ETHANE          WATER           ");
  float mw[3] = {};
  int iuom = 1, idim = 0;
  padatr({"COMPS", "MolWeight", ""}, mw, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(ndata, 3);
  EXPECT_NEAR(mw[0], 16.043f, 1e-3f) << "methane: 12.011 + 4 x 1.008";
  char unit[12];
  padatc({"UNIT", "IDS", ""}, unit, 12, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(unit, 12), "V-1         ");
  EXPECT_TRUE(observed().empty());
  int c = 0, s = 0, u = 0, istat = -1;
  PAMISC(&c, &s, &u, &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::vector<int>{c, s, u}), (std::vector<int>{3, 2, 1}));
}

// Before PAMISC, a database whose counts exceed the tables fails every
// request with the count lines, and the run goes on.
TEST_F(OpenTest, ARequestBeforePamiscOnADatabaseOverTheLimitsFails) {
  const std::string db = build(over_the_limits(), "db");
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<char> ids(301 * 16, '#');
  int lenitem = 0, ndata = 5;
  padatc({"COMPS", "IDS", ""}, ids.data(), 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 0);
  EXPECT_EQ(observed(), (std::vector<std::string>{"NUMBER OF COMPONENTS 301 EXCEEDS MAXIMUM ALLOWED 300",
                                                  "NUMBER OF STREAMS 985 EXCEEDS MAXIMUM ALLOWED 984",
                                                  "NUMBER OF UNITS 501 EXCEEDS MAXIMUM ALLOWED 500"}));
}

// Counts over their limits: each is told in one line, PAMISC answers
// status 2 with the counts, every request then fails with the same lines,
// and the run goes on (it used to end).
TEST_F(OpenTest, CountsOverTheirLimitsAnswerStatusTwo) {
  const std::string db = build(over_the_limits(), "db");
  const std::vector<std::string> lines = {"NUMBER OF COMPONENTS 301 EXCEEDS MAXIMUM ALLOWED 300",
                                          "NUMBER OF STREAMS 985 EXCEEDS MAXIMUM ALLOWED 984",
                                          "NUMBER OF UNITS 501 EXCEEDS MAXIMUM ALLOWED 500"};
  const std::string failed = in_child(!kUnprivileged, [&] {
    observed().clear();
    int iout = 0, ierr = -1;
    open(db, iout, ierr);
    int c = 0, s = 0, u = 0, istat = -1;
    PAMISC(&c, &s, &u, &istat);
    const std::vector<std::string> counted = observed();
    observed().clear();
    std::vector<char> ids(301 * 16, '#');
    int lenitem = 0, ndata = 5, rerr = -1;
    padatc({"COMPS", "IDS", ""}, ids.data(), 16, lenitem, ndata, rerr);
    const std::vector<std::string> requested = observed();
    PACLOS();
    return first_failed({{ierr == 0, "open: error flag " + std::to_string(ierr)},
                         {istat == 2, "status " + std::to_string(istat)},
                         {c == 301 && s == 985 && u == 501, "counts " + std::to_string(c) + " " + std::to_string(s) +
                                                                " " + std::to_string(u)},
                         {counted == lines, "PAMISC's lines:\n" + joined(counted)},
                         {rerr == 1, "request: error flag " + std::to_string(rerr)},
                         {requested == lines, "the request's lines:\n" + joined(requested)}});
  });
  EXPECT_EQ(failed, "");
}

// Without an open, and after a close, the routines find nothing and fail nothing.
TEST_F(OpenTest, CloseAndCountsWithoutAnOpenDoNoHarm) {
  PACLOS();
  PACLOS();
  const std::string db = small();
  int c = 0, s = 0, u = 0;
  open_counted(db, c, s, u);
  PACLOS();
  PACLOS();
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 0) << "the double close left the database whole";
}

// What every count, request and label answers when no database is open:
// the error flag and counts of zero, never the closed database's values.
void expect_no_database() {
  int c = 9, s = 9, u = 9, istat = -1;
  PAMISC(&c, &s, &u, &istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ((std::vector<int>{c, s, u}), (std::vector<int>{0, 0, 0}));
  int isolved = 9;
  c = s = u = 9;
  DBMISC(&isolved, &s, &c, &u);
  EXPECT_EQ((std::vector<int>{isolved, c, s, u}), (std::vector<int>{0, 0, 0, 0}));
  float values[16] = {};
  int ndata = 5, iuom = 1, idim = 0, ierr = 0;
  padatr({"COMPS", "MolWeight", ""}, values, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 0);
  char ids[16 * 16];
  int lenitem = 0;
  ndata = 5;
  ierr = 0;
  padatc({"COMPS", "IDS", ""}, ids, 16, lenitem, ndata, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ndata, 0);
  // No dictionary: no unit label either.
  char label[30];
  int code = 1, set = 1;
  ierr = 0;
  PAUOM1(&code, &set, &ierr, label, 30);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(std::string(label, 30), std::string(30, ' '));
}

TEST_F(OpenTest, WithoutAnOpenDatabaseCountsAreZeroAndRequestsAndLabelsFail) {
  {
    SCOPED_TRACE("before any open");
    expect_no_database();
  }
  const std::string db = small();
  int c = 0, s = 0, u = 0;
  open_counted(db, c, s, u);
  ASSERT_EQ(c, 3);
  PACLOS();
  SCOPED_TRACE("after the close");
  expect_no_database();
}

TEST_F(OpenTest, BadArgumentsGiveTheErrorFlag) {
  const std::string db = small();
  const std::string work = (dir / "db" / "novrk").string();
  int iout = 5, ierr = 0;
  PAOPEN(nullptr, 10, work.data(), static_cast<int>(work.size()), &iout, &ierr);
  EXPECT_EQ(ierr, 1);
  ierr = 0;
  PAOPEN(db.data(), -1, work.data(), static_cast<int>(work.size()), &iout, &ierr);
  EXPECT_EQ(ierr, 1);
  ierr = 0;
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), MEVLON_MAX_TEXT + 1, &iout, &ierr);
  EXPECT_EQ(ierr, 1);
  ierr = 0;
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), nullptr, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(iout, 5);
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, nullptr);
  EXPECT_FALSE(fs::exists(db + ".pds")) << "nothing was opened";
  int c = 9, s = 9, u = 9;
  PAMISC(&c, &s, &u, nullptr);
  DBMISC(&c, &s, &u, nullptr);
  EXPECT_EQ(c, 9);
  EXPECT_TRUE(observed().empty());
}

// A NUL (or another control byte) cannot be part of a file name: the system
// would cut the name there and act on another file (a NUL-padded buffer
// holding "DIR/GASPLANT.nv1" names the database file itself, and its journal
// name becomes that file's name). Such a path or work name is a bad
// argument: error flag 1, nothing opened, nothing written, no message.
TEST_F(OpenTest, ATextWithANulOrAControlByteIsABadArgumentAndNoFileIsTouched) {
  const std::string db = small();
  const std::string folder = (dir / "db").string();
  const std::string work = folder + "/novrk";
  const auto before = folder_files(dir);

  char padded[64] = {};  // a zero-filled buffer passed with its size
  const std::string nv1 = db + ".nv1";
  ASSERT_LT(nv1.size(), sizeof padded);
  nv1.copy(padded, nv1.size());
  struct Case {
    const char* what;
    std::string path, work;
  };
  const Case cases[] = {
      {"the file's own name, NUL-padded", std::string(padded, sizeof padded), work},
      {"the stem, NUL-padded", std::string(db) + std::string(40, '\0'), work},
      {"a NUL in the middle", folder + "/PLA" + std::string(1, '\0') + "NT", work},
      {"a NUL right after the folder", folder + "/" + std::string(1, '\0') + "PLANT", work},
      {"a newline in the path", folder + "/PLANT\n", work},
      {"a NUL in the work name", db, work + std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    observed().clear();
    int iout = 77, ierr = -1;
    PAOPEN(c.path.data(), static_cast<int>(c.path.size()), c.work.data(), static_cast<int>(c.work.size()), &iout,
           &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(iout, 77);
    EXPECT_TRUE(observed().empty());
    PACLOS();
    EXPECT_EQ(folder_files(dir), before);
  }
  // The database is whole and opens.
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 0);
}

// A zipped database beside missing files: the missing files and the
// zipped one are told, the error flag returned, and the run goes on.
TEST_F(OpenTest, AZippedDatabaseBesideMissingFilesIsToldAndTheRunGoesOn) {
  std::ofstream(dir / "ZIPPED.nvz") << "zip";
  const std::string db = (dir / "ZIPPED").string();
  int iout = 77, ierr = 0;
  open(db, iout, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(iout, 77);
  std::vector<std::string> expected;
  for (const char* ext : {".nv1", ".nv2", ".nv3"}) expected.push_back("FILE NOT FOUND: " + db + ext);
  expected.push_back("A .nvz FILE WAS FOUND FOR THE DATABASE: " + db +
                     ".nvz - UNZIP IT, OR SAVE THE DATABASE AS A .nv1 FILE");
  EXPECT_EQ(observed(), expected);
}

// Incomplete output calculations: the error flag and one line naming the
// database and what to do, the database files exactly as they were (no
// journal left), nothing kept open: the run goes on, a second open gives
// the same answer, another process finds the database free (the lock was
// released) and another database opens (it used to end the process).
TEST_F(OpenTest, IncompleteOutputCalculationsAreRefusedAndTheRunGoesOn) {
  json d = basic_description("INCOMPLETE", three_components(), {"FEED"});
  // An exchanger whose output calculations were requested and not done.
  d["cases"][0]["units"] = json::array({json{{"id", "E-1"}, {"type", 20001}, {"requested", 1}, {"done", 0}}});
  const std::string db = build(d, "db");
  const std::string other = build(basic_description("COMPLETE", three_components(), {"FEED"}), "other");
  const std::vector<std::string> line = {"OUTPUT CALCULATIONS ARE NOT COMPLETE: " + db +
                                         ".nv1 - REOPEN IT IN VISTRAM, SELECT OUTPUT->PERFORM OUTPUT CALCULATIONS "
                                         "AND SAVE IT AS A .nv1 FILE"};
  std::vector<std::pair<std::string, std::vector<char>>> before;
  for (const auto& f : folder_files(dir / "db"))
    if (f.first.ends_with(".nv1") || f.first.ends_with(".nv2") || f.first.ends_with(".nv3")) before.push_back(f);
  const std::string failed = in_child(!kUnprivileged, [&] {
    std::vector<std::string> told[2];
    int iout[2] = {77, 77}, ierr[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
      observed().clear();
      open(db, iout[k], ierr[k]);
      told[k] = observed();
      PACLOS();
    }
    const int lock = testsupport::lock_elsewhere(db + ".nv1");
    std::vector<std::pair<std::string, std::vector<char>>> after;
    bool journal = false;
    for (const auto& f : folder_files(dir / "db")) {
      journal = journal || f.first.ends_with("-journal");
      if (f.first.ends_with(".nv1") || f.first.ends_with(".nv2") || f.first.ends_with(".nv3")) after.push_back(f);
    }
    int oiout = 0, oierr = -1;
    open(other, oiout, oierr);
    int c = 0, s = 0, u = 0, istat = -1;
    PAMISC(&c, &s, &u, &istat);
    PACLOS();
    return first_failed({{ierr[0] == 1 && ierr[1] == 1, "error flags " + std::to_string(ierr[0]) + " " +
                                                            std::to_string(ierr[1])},
                         {iout[0] == 77 && iout[1] == 77, "iout changed"},
                         {told[0] == line, "the open's lines:\n" + joined(told[0])},
                         {told[1] == line, "the second open's lines:\n" + joined(told[1])},
                         {after == before, "the database files changed"},
                         {!journal, "a journal was left"},
                         {lock == 0, "another process finds the database locked"},
                         {oierr == 0 && istat == 0 && c == 3, "the other database did not open"}});
  });
  EXPECT_EQ(failed, "");
}

}  // namespace
