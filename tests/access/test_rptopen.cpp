// The report file of an open: the lines the open writes (the flash work
// totals of a problem that asks for them) under the page heading block, an
// old report emptied, and a report file that cannot be written, which
// leaves the open answering without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../exports/exportsfixture.h"
#include "rptfixture.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

class ReportOpenTest : public ExportsTest {
 protected:
  // Two components and one stream; the print switch of the flash work
  // totals (run switch 16, word 116 of "GDP") as given.
  std::string database(int print, const std::string& sub = "db") {
    json d = basic_description("PLANT", {json{{"id", "METHANE"}, {"library", "C1"}}, json{{"id", "ETHANE"}, {"library", "C2"}}},
                               {json{{"id", "FEED"}, {"temperature", 300.0}}});
    d["problem"]["records"]["GDP"]["ints"]["116"] = print;
    return build(d, sub);
  }
};

// The open's own lines: the real and integer flash work totals, each
// between blank lines, under the heading block of page 1 (no title ids,
// no section: the open sets neither).
TEST_F(ReportOpenTest, TheOpensLinesStandUnderThePageHeading) {
  const std::string db = database(1);
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_GT(iout, 6);
  PACLOS();
  const auto got = rpttest::file_lines(db + ".pds");
  const auto want = rpttest::heading(1, "", rpttest::Ids{"", "", "", "", ""});
  ASSERT_EQ(got.size(), want.size() + 6);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
  const std::regex real(R"( \*\*\*\* PARTTN \*\*\*\* TOTAL  REAL   FLASH WORK SPACE \(LPRFLW\) IS [ 0-9]{9}[0-9] WORDS)");
  const std::regex integer(
      R"( \*\*\*\* PARTTN \*\*\*\* TOTAL INTEGER FLASH WORK SPACE \(LPRFLW\) IS [ 0-9]{9}[0-9] WORDS)");
  EXPECT_EQ(got[5], "  ");
  EXPECT_TRUE(std::regex_match(got[6], real)) << got[6];
  EXPECT_EQ(got[7], "  ");
  EXPECT_EQ(got[8], "  ");
  EXPECT_TRUE(std::regex_match(got[9], integer)) << got[9];
  EXPECT_EQ(got[10], "  ");
}

// Without the switch the open writes nothing, and the report of an earlier
// run is not left behind as if it were this open's.
TEST_F(ReportOpenTest, AnOldReportIsEmptied) {
  const std::string db = database(0);
  {
    std::ofstream old(db + ".pds");
    old << "A REPORT OF AN EARLIER RUN\n";
  }
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  PACLOS();
  EXPECT_TRUE(fs::exists(db + ".pds"));
  EXPECT_EQ(fs::file_size(db + ".pds"), 0u);
}

// A report file that cannot be written (a folder stands in its place): the
// reason on standard error, IOUT -1, and the database opens, counts and
// closes as always, its report lines dropped; it reopens afterwards.
TEST_F(ReportOpenTest, AReportThatCannotBeWrittenLeavesTheOpenAnswering) {
  const std::string db = database(1);
  fs::create_directory(db + ".pds");
  int iout = 0, ierr = -1;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  open(db, iout, ierr);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(iout, -1);
  EXPECT_NE(err.find(" REPORT FILE CANNOT BE WRITTEN: " + db + ".pds ("), std::string::npos) << err;
  EXPECT_EQ(out, "") << "the report's lines go nowhere else";
  int ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(ncomp, 2);
  EXPECT_EQ(nstrm, 1);
  PACLOS();

  fs::remove(db + ".pds");
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_GT(iout, 6);
  PACLOS();
  EXPECT_EQ(rpttest::file_lines(db + ".pds").size(), 11u);
}

// The converted-output header: the title's ids and fields go into the page
// heading, the counts of the simulation and the labels of the current set
// (set 1: K, kPa, kmol/h, kJ/h, labelled as data/uom/units.tsv spells them) into the header words.
TEST_F(ReportOpenTest, ConvertedOutputHeader) {
  json d = basic_description("PLANT", {json{{"id", "METHANE"}, {"library", "C1"}}}, {"FEED", "GAS"});
  d["problem"]["title"] = {{"project", "GAS PLANT"}, {"problem", "GASPLANT"}, {"user", "MKDB"},
                           {"date", "2024-06-01"},   {"site", "DEMO"}};
  const std::string db = build(d, "db");
  int iout = 0, ierr = -1;
  open(db, iout, ierr);
  ASSERT_EQ(ierr, 0);
  accessif::RPTHEADSET();
  const auto& r = accessif::RPTSTATE;
  EXPECT_EQ(r.headcounts[0], 2);
  EXPECT_EQ(r.headcounts[1], 0);
  const std::vector<std::string> labels = {"K", "KPA", "KG-MOL/HR", "KJ/HR"};
  const int at[] = {0, 1, 2, 6};  // temperature, pressure, molar rate, duty
  for (std::size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(r.headlabels[at[k]], labels[k]) << r.headlabels[at[k]].sv();
  }
  accessif::RPTWRITE("AFTER THE HEADER");
  PACLOS();
  auto want = rpttest::heading(1, "");
  want.push_back(" AFTER THE HEADER");
  EXPECT_EQ(rpttest::file_lines(db + ".pds"), want);
}

}  // namespace
