// The id tables that PAMISC builds and the id lookups of the data requests,
// on built databases: named streams of any status, the stream count lowered
// (never raised) to the named entries, units after unnamed index entries,
// and lookups limited to the counted entries. Also the value buffers of the
// request frame: only values written in the request are delivered, at most
// 20,000 of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdlib.h>
#include <string>
#include <vector>

#include "access/accessids.h"
#include "access/classframe.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace {

using namespace accessif;
using nlohmann::json;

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
  void open(const json& streams, const json& units, int& nstrm, int& nunit) {
    const json d{{"name", "IDS"},
                 {"components", json::array({json{{"id", "C1"}, {"mw", 16.0}}})},
                 {"method_sets", json::array({json{{"name", "PR"}, {"codes", {101, 0, 0, 0, 0, 0, 101}}}})},
                 {"cases", json::array({json{{"name", "BASECASE"}, {"streams", streams}, {"units", units}}})}};
    const std::string src = MEVLON_SOURCE_DIR;
    const std::string db = dbbuild::write_database(
        dbbuild::parse_description(d.dump(), src + "/data/components.tsv"), (dir / "db").string(),
        {src + "/data/uom", src + "/data/novrk.err", std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"});
    const std::string work = (dir / "db" / "novrk").string();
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

// A registered name counts in the table, not in the stream count; so the
// stream after it lies beyond the counted entries and is not found.
TEST_F(AccessIdsTest, NamedStreamsOfAnyStatusFillTheTable) {
  int nstrm = 0, nunit = 0;
  open(json::array({json{{"id", "SPARE"}, {"status", 1}}, "FEED", "GAS"}), json::array(), nstrm, nunit);
  EXPECT_EQ(nstrm, 2);
  EXPECT_EQ(ACCESSIDS.nstrm, 2);
  EXPECT_EQ(ACCESSIDS.streamids[0], "SPARE");
  EXPECT_EQ(ACCESSIDS.streamids[2], "GAS");
  EXPECT_EQ(ACCESSIDS.streamslots[2], 3);
  EXPECT_EQ(STREAMLOOKUP("FEED"), 2);
  EXPECT_EQ(STREAMLOOKUP("FEED        "), 2);
  EXPECT_EQ(STREAMLOOKUP("GAS"), 0) << "only the first NSTRM entries are searched";
  EXPECT_EQ(STREAMLOOKUP("feed"), 0);
}

// A stream of the simulation whose id reads blank (a "$" id) is counted by
// its status but has no table entry: the count is lowered to the entries.
TEST_F(AccessIdsTest, TheStreamCountIsLoweredToTheNamedEntries) {
  int nstrm = 0, nunit = 0;
  open(json::array({"FEED", json{{"id", "$WORK"}, {"status", 2}}}), json::array(), nstrm, nunit);
  int isolved = 0, raw = 0, ncomp = 0, units = 0;
  DBMISC(&isolved, &raw, &ncomp, &units);
  EXPECT_EQ(raw, 2);
  EXPECT_EQ(nstrm, 1);
  EXPECT_EQ(ACCESSIDS.nstrm, 1);
}

TEST_F(AccessIdsTest, UnitsAfterUnnamedEntriesKeepTheirIndexNumbers) {
  int nstrm = 0, nunit = 0;
  open(json::array({"FEED"}), json::array({unit("$A", 1), unit("$B", 1), unit("V-3"), unit("V-4")}), nstrm, nunit);
  EXPECT_EQ(nunit, 2);
  EXPECT_EQ(ACCESSIDS.unitslots[0], 3);
  EXPECT_EQ(ACCESSIDS.unitslots[1], 4);
  EXPECT_EQ(ACCESSIDS.unitslots[2], 0) << "cleared past the count";
  EXPECT_EQ(UNITLOOKUP("V-4"), 4);
  EXPECT_EQ(UNITLOOKUP("V-5"), 0);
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
