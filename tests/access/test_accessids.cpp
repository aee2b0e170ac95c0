// The id tables that PAMISC builds and the id lookups of the data requests,
// on built databases: only entities that can be made current enter the
// tables, the stream count is lowered (never raised) to the entries, units
// keep their index numbers after unnamed entries, and lookups are limited
// to the counted entries. Also the value buffers of the
// request frame: only values written in the request are delivered, at most
// 20,000 of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

#include "access/accessids.h"
#include "access/classframe.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "descjson.h"
#include "mevlon511.h"
#include "simdb/srslot.h"
#include "simdb/unslot.h"

namespace {

using namespace accessif;
using json = descjson::Value;

class AccessIdsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "mvaXXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
  }
  void TearDown() override {
    PACLOS();
    std::filesystem::remove_all(dir);
  }
  // Builds and opens a database with these streams and units, and counts it.
  void open(const json& streams, const json& units, int& nstrm, int& nunit, const std::string& sub = "db") {
    const json d{{"name", "IDS"},
                 {"components", json::array({json{{"id", "C1"}, {"mw", 16.0}}})},
                 {"method_sets",
                  json::array({json{{"name", "PR"}, {"incomplete", true}, {"codes", {102, 0, 0, 0, 0, 0, 102}}}})},
                 {"cases", json::array({json{{"name", "BASECASE"}, {"streams", streams}, {"units", units}}})}};
    const std::string src = MEVLON_SOURCE_DIR;
    const std::string db = dbbuild::write_database(
        dbbuild::parse_description(d.dump(), src + "/data/components.tsv"), (dir / sub).string(),
        {src + "/data/uom", src + "/data/novrk.err", std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"});
    const std::string work = (dir / sub / "novrk").string();
    int iout = 0, ierr = -1, ncomp = 0, istat = -1;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    ASSERT_EQ(ierr, 0);
    PAMISC(&ncomp, &nstrm, &nunit, &istat);
    ASSERT_EQ(istat, 0);
  }
  static json unit(const std::string& id, int status = 2) {
    return json{{"id", id}, {"status", status}, {"type", 10001}, {"done", 1}};
  }
};

// A stream of the simulation with its record; an id alone (or with a
// status) registers only the index entry.
json stream(const std::string& id, int status = 2) {
  return json{{"id", id}, {"status", status}, {"temperature", 300.0}};
}

// Only entities that the slot modules can make current (a status of 2 or
// more and a stored record) and that have an id enter the tables, in index
// order; the lookups search the counted entries (an id is found with
// trailing blanks, not with leading ones). An entry that would end
// the run when a request made it current, or push a live one out of the
// counted entries, stays out.
TEST_F(AccessIdsTest, OnlyEntitiesThatCanBeMadeCurrentEnterTheTables) {
  struct Case {
    const char* what;
    json streams, units;
    int nstrm, nunit;
    std::vector<std::pair<std::string, int>> streamfinds, unitfinds;  // id, index number (0 not found)
  };
  json many = json::array();  // 16 registered names, then 984 streams
  for (int k = 1; k <= 16; ++k) many.push_back(json{{"id", "NAME" + std::to_string(k)}, {"status", 1}});
  for (int k = 1; k <= kMaxStreams; ++k) many.push_back(stream("S" + std::to_string(k)));
  const std::vector<Case> cases{
      {"a name only before live streams",
       json::array({json{{"id", "SPARE"}, {"status", 1}}, stream("FEED"), stream("GAS")}), json::array(), 2, 0,
       {{"FEED", 2}, {"FEED        ", 2}, {" FEED", 0}, {"GAS", 3}, {"SPARE", 0}, {"feed", 0}}, {}},
      {"a $ id counts but has no entry",
       json::array({stream("FEED"), stream("$WORK")}), json::array(), 1, 0, {{"FEED", 1}, {"$WORK", 0}}, {}},
      {"a live entry without its record",
       json::array({json{{"id", "BARE"}}, stream("FEED")}), json::array(), 1, 0, {{"BARE", 0}, {"FEED", 2}}, {}},
      {"NUNIT 0 with one named unit", json::array({stream("FEED")}), json::array({unit("U-1", 1)}), 1, 0, {},
       {{"U-1", 0}}},
      {"units after name-only and $ entries", json::array({stream("FEED")}),
       json::array({unit("$A", 1), unit("NAMED", 1), unit("V-3"), unit("V-4")}), 1, 2, {},
       {{"V-3", 3}, {"V-3   ", 3}, {" V-3", 0}, {"V-4", 4}, {"NAMED", 0}, {"V-5", 0}}},
      {"more named streams than the table holds", many, json::array(), kMaxStreams, 0,
       {{"S1", 17}, {"S984", 1000}, {"NAME1", 0}}, {}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int nstrm = -1, nunit = -1;
    open(c.streams, c.units, nstrm, nunit, "db" + std::to_string(++round));
    EXPECT_EQ(nstrm, c.nstrm);
    EXPECT_EQ(ACCESSIDS.nstrm, c.nstrm);
    EXPECT_EQ(nunit, c.nunit);
    for (const auto& [id, n] : c.streamfinds) EXPECT_EQ(STREAMLOOKUP(id), n) << id;
    for (const auto& [id, n] : c.unitfinds) EXPECT_EQ(UNITLOOKUP(id), n) << id;
    // Every entry of the tables can be made current.
    for (int k = 0; k < ACCESSIDS.nstrm; ++k) EXPECT_GE(simdb::ISRSTA(ACCESSIDS.streamslots[k]), 2);
    for (int k = 0; k < ACCESSIDS.nunit && ACCESSIDS.unitslots[k] != 0; ++k) {
      EXPECT_GE(simdb::IUNSTA(ACCESSIDS.unitslots[k]), 2);
    }
    PACLOS();
  }
}

// DBMISC counts the streams of the simulation whatever the table holds.
TEST_F(AccessIdsTest, TheRawCountKeepsStreamsWithoutAnEntry) {
  int nstrm = 0, nunit = 0;
  open(json::array({stream("FEED"), stream("$WORK")}), json::array(), nstrm, nunit);
  int isolved = 0, raw = 0, ncomp = 0, units = 0;
  DBMISC(&isolved, &raw, &ncomp, &units);
  EXPECT_EQ(raw, 2);
  EXPECT_EQ(nstrm, 1);
}

TEST_F(AccessIdsTest, UnitsAfterUnnamedEntriesKeepTheirIndexNumbersAndTheRestIsCleared) {
  int nstrm = 0, nunit = 0;
  open(json::array({stream("FEED")}), json::array({unit("$A", 1), unit("$B", 1), unit("V-3"), unit("V-4")}), nstrm,
       nunit);
  EXPECT_EQ(nunit, 2);
  EXPECT_EQ(ACCESSIDS.unitslots[0], 3);
  EXPECT_EQ(ACCESSIDS.unitslots[1], 4);
  EXPECT_EQ(ACCESSIDS.unitslots[2], 0) << "cleared past the count";
}

TEST(ClassFrame, OnlyValuesOfTheRequestAreDelivered) {
  datarequest();
  for (int i = 1; i <= 5; ++i) putreal(i, 10.0 * i);
  datarequest();
  putreal(3, -2e35);
  putreal(1, 1.5);
  zeromissing(3);
  std::vector<float> out(6, -1.0f);
  realsdeliver(5, out.data());
  EXPECT_EQ(out, (std::vector<float>{1.5f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f}));
  realsdeliver(-4, out.data());  // a negative count delivers nothing
}

TEST(ClassFrame, MoreThanTwentyThousandValuesAreCutWithAWarning) {
  datarequest();
  for (int i = 1; i <= 25000; ++i) putreal(i, i);
  std::vector<float> out(20001, -1.0f);
  ::testing::internal::CaptureStdout();
  realsdeliver(25000, out.data());
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " AMOUNT OF DATA FOUND IS TOO LARGE FOR STORAGE. DATA WILL BE LOST AS A RESULT. \n");
  EXPECT_EQ(out[19999], 20000.0f);
  EXPECT_EQ(out[20000], -1.0f);
}

}  // namespace
