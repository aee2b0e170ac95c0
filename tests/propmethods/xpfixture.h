// Test support for the correlations: core memory started afresh, the
// temperature unit codes of the unit tables, a report file whose lines the
// test reads back, the message file, the capture of a fatal end, and
// correlation data sets and component constants laid out in core.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamgr/dmrecords.h"
#include "datamgr/dmstartup.h"
#include "datamgr/messages.h"
#include "datamgr/msgstate.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "dbbuild/correlations.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "propmethods/mdload.h"
#include "propmethods/propcachewords.h"
#include "propmethods/xpcurrent.h"
#include "simdb/compdir.h"
#include "simdb/dbfileunits.h"
#include "simdb/probdims.h"
#include "simdb/runswitches.h"
#include "simdb/thworkptrs.h"
#include "simdb/xpdatadir.h"

namespace xptest {

// The unit codes of kelvin, Celsius, Rankine and Fahrenheit in data/uom/settings.tsv.
inline constexpr int32_t kKelvin = 10, kCelsius = 11, kRankine = 13, kFahrenheit = 12;

inline void unitcodes() {
  using namespace datamgr;
  supsysword(kSupKelvinCode) = kKelvin;
  supsysword(kSupCelsiusCode) = kCelsius;
  supsysword(kSupRankineCode) = kRankine;
  supsysword(kSupFahrenheitCode) = kFahrenheit;
}

// The state a test starts from: nothing of an earlier test's correlations,
// caches, components or switches.
inline void fresh() {
  datamgr::DMSTARTUP();
  unitcodes();
  propmethods::XPFINDRESET();
  simdb::XPDATADIRRESET();
  propmethods::MDCACHERESET();
  propmethods::PROPCACHEWORDS.idealgas = propmethods::PROPCACHEWORDS.vappres = {-1.5e35, -1.5e35, -2111111111};
  simdb::PROBDIMS = simdb::ProbDims{};
  simdb::COMPDIR = simdb::CompDir{};
  simdb::RUNSWITCHES = simdb::RunSwitches{};
  simdb::THWORKPTRS = simdb::ThWorkPtrs{};
}

class XpTest : public ::testing::Test {
 protected:
  static constexpr int kReportUnit = 71, kMessageUnit = 72;
  std::filesystem::path dir;

  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "xptXXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    fresh();
    platform::set_stop_action(platform::throw_on_stop);
    ASSERT_EQ(platform::open_sequential(kReportUnit, (dir / "report.txt").string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    simdb::fileunit(simdb::kFuReport) = kReportUnit;
    const auto messages = dir / "novrk.err";
    std::filesystem::copy_file(std::filesystem::path(MEVLON_SOURCE_DIR) / "data" / "novrk.err", messages);
    ASSERT_EQ(platform::open_sequential(kMessageUnit, messages.string(), platform::FileStatus::Old,
                                        platform::FileForm::Formatted, true),
              0);
    datamgr::MSGCONTROL("FILE", kMessageUnit);
  }
  void TearDown() override {
    platform::close_unit(kReportUnit, true);
    platform::close_unit(kMessageUnit, true);
    simdb::fileunit(simdb::kFuReport) = -1;
    platform::set_stop_action(nullptr);
    fresh();
    std::filesystem::remove_all(dir);
  }

  // The lines written to the report unit so far.
  std::string report() const {
    platform::close_unit(kReportUnit, true);
    std::ifstream in(dir / "report.txt");
    std::string text, line;
    while (std::getline(in, line)) text += line + "\n";
    platform::open_sequential(kReportUnit, (dir / "report.txt").string(), platform::FileStatus::Unknown,
                              platform::FileForm::Formatted, false);
    return text;
  }

  // Runs f, which must end the run; returns the fatal message's lines.
  template <class F>
  static std::string stops(F&& f) {
    datamgr::MSGSTATE.filestate = 3;  // search the message file from its start
    datamgr::MSGSTATE.nlines = 0;
    bool stopped = false;
    try {
      f();
    } catch (const platform::RunStopped& s) {
      stopped = true;
      EXPECT_EQ(s.code, 15);
    }
    EXPECT_TRUE(stopped);
    std::string text;
    for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) text += std::string(datamgr::MSGSTATE.lines[i].sv()) + "\n";
    return text;
  }

  // Component constants in core: COMPDIR's molecular weight, boiling point,
  // critical temperature and pressure sectors, one value a component.
  static void components(const std::vector<dbbuild::ComponentDesc>& comps) {
    const auto n = static_cast<int32_t>(comps.size());
    const std::pair<int, double dbbuild::ComponentDesc::*> sectors[] = {
        {1, &dbbuild::ComponentDesc::mw}, {3, &dbbuild::ComponentDesc::tb},
        {5, &dbbuild::ComponentDesc::tc}, {6, &dbbuild::ComponentDesc::pc}};
    for (const auto& [sector, field] : sectors) {
      const int32_t h = datamgr::ICMGTR(n, 1);
      for (int32_t i = 1; i <= n; ++i) datamgr::set_dw(int64_t{h} + i, comps[static_cast<std::size_t>(i - 1)].*field);
      simdb::COMPDIR.realpos[sector - 1] = h;
    }
    simdb::probdim(simdb::kPdComponents) = n;
  }

  // A correlation data set laid out in core and made the one XPFIND has
  // found for its (type, set).
  static void incore(const dbbuild::CorrSet& s, const std::vector<dbbuild::ComponentDesc>& comps) {
    dbbuild::layblock(dbbuild::correlation_block(s, comps));
    propmethods::XPPUBLISH(s.type, s.set);
  }
};

// An entry of a data set given by its form, coefficients and limits.
inline dbbuild::CorrEntry entry(int32_t component, int32_t form, std::vector<double> coef, double tmin = -1.5e35,
                                double tmax = -1.5e35, double factor = 1.0) {
  dbbuild::CorrEntry e;
  e.component = component;
  e.form = form;
  e.tmin = tmin;
  e.tmax = tmax;
  e.factor = factor;
  for (double c : coef) e.coef.push_back({c, {}});
  return e;
}

}  // namespace xptest
