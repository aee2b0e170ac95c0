// Test support for the report writer: the writer started as an open starts
// it, with its report (and, when asked, its contents and terminal units) on
// files of a temporary folder, and the page heading block worked out by
// hand from the heading formats (style 1, 78 columns after the
// carriage-control character).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/rptwrite.h"
#include "datamgr/dmstartup.h"
#include "datamgr/stdunits.h"
#include "datamgr/sysident.h"
#include "platform/units.h"
#include "simdb/dbstate.h"

namespace rpttest {

inline std::string sp(std::size_t n) { return std::string(n, ' '); }

// The lines of a text file, without their line ends.
inline std::vector<std::string> file_lines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The identity and headings of the sample's open: version banner lines
// "           R" and "     NOVRAK  VERSION 5.11", and the centred line 3
// "     NOVRAK  VERSION 5.11", as the start-up's tests work them out.
struct Ids {
  std::string project = "GAS PLANT", problem = "GASPLANT", user = "MKDB", date = "2024-06-01", site = "DEMO";
};

// The five records that open page `page` of the report or the contents
// channel, whose section heading is section (40 characters at most).
inline std::vector<std::string> heading(int page, const std::string& section, const Ids& id = Ids{}) {
  const auto fit = [](const std::string& s, std::size_t w) { return s + sp(w - s.size()); };
  const std::string number = "PAGE " + std::to_string(page);
  return {
      "\f",
      // cc, banner (24), 3 blanks, run, heading 1 (35), run, page field (14)
      " " + fit("DATABASE ACCESS REPORT", 24) + sp(3) + sp(1) + fit(sp(11) + "R", 35) + sp(1) + sp(14 - number.size()) +
          number,
      // " PROJECT  ", id (12), 6 blanks, run, heading 2 (35), run, 2 blanks, field (12)
      " PROJECT  " + fit(id.project, 12) + sp(6) + sp(1) + fit(sp(5) + "NOVRAK  VERSION 5.11", 35) + sp(1) + sp(2) +
          fit(id.user, 12),
      // " PROBLEM  ", id (12), 6 blanks, run, text (30), run, 7 blanks, field (12)
      " PROBLEM  " + fit(id.problem, 12) + sp(6) + sp(1) + fit(sp(5) + "NOVRAK  VERSION 5.11", 30) + sp(1) + sp(7) +
          fit(id.date, 12),
      // " ", label (21), 1 blank, run, section (40), run, 2 blanks, field (12)
      " " + fit("SECTION", 21) + sp(1) + sp(1) + fit(section, 40) + sp(1) + sp(2) + fit(id.site, 12),
  };
}

class ReportTest : public ::testing::Test {
 protected:
  static constexpr int kReport = 40, kContents = 41, kTermIn = 42, kTermOut = 43;
  std::filesystem::path dir;

  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "mvrXXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    datamgr::DMSTARTUP();
    datamgr::SETIDENT("NOVRAK", "R", "5.11", " ");
    const auto& s = datamgr::SYSIDENT;
    datamgr::VERSIONLINE(s.product, s.mark, s.version, s.text4, s.platform);
    ASSERT_EQ(platform::open_sequential(kReport, path("r.pds"), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    datamgr::RPTHEADINGS(kReport, -1, -1, -1);
    auto& r = accessif::RPTSTATE;
    const Ids id;
    r.project = id.project;
    r.problem = id.problem;
    r.right[0] = id.user;
    r.right[1] = id.date;
    r.right[2] = id.site;
    simdb::oldcase(simdb::kOldCaseSolved) = 1;
  }
  void TearDown() override {
    for (const int u : {kReport, kContents, kTermIn, kTermOut}) platform::close_unit(u, true);
    simdb::oldcase(simdb::kOldCaseSolved) = 0;
    datamgr::DMSTARTUP();
    std::filesystem::remove_all(dir);
  }

  std::string path(const std::string& file) const { return (dir / file).string(); }

  // The records of a unit's file, the unit closed first.
  std::vector<std::string> records(int unit, const std::string& file) const {
    platform::close_unit(unit, true);
    return file_lines(path(file));
  }
  std::vector<std::string> report() const { return records(kReport, "r.pds"); }

  // A file of the lines given, opened for reading on unit.
  void input(int unit, const std::string& file, const std::vector<std::string>& lines) const {
    std::ofstream out(path(file));
    for (const auto& l : lines) out << l << '\n';
    out.close();
    ASSERT_EQ(platform::open_sequential(unit, path(file), platform::FileStatus::Old, platform::FileForm::Formatted,
                                        true),
              0);
  }
  // The terminal on files: answers read from "in", output to "out".
  void terminal(const std::vector<std::string>& answers) const {
    input(kTermIn, "in", answers);
    ASSERT_EQ(platform::open_sequential(kTermOut, path("out"), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    datamgr::STDUNITS.input = kTermIn;
    datamgr::STDUNITS.output = kTermOut;
  }
  std::vector<std::string> shown() const { return records(kTermOut, "out"); }
};

// Appends b to a.
inline void add(std::vector<std::string>& a, const std::vector<std::string>& b) { a.insert(a.end(), b.begin(), b.end()); }

}  // namespace rpttest
