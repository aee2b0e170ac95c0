// Test support of the user-added routines: a clean state of the interface
// areas, the coefficients and the conversion words; the lines written on a
// file unit; the message lines last composed; and the check that a call
// ends the run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "addons/useraddcom.h"
#include "datamgr/msgstate.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/convcomps.h"
#include "simdb/convfactors.h"

namespace usertest {

// Output conversion words of a run whose input set is degF and psia, with
// gravities as given: T_R = t + 459.67, p unchanged, density factor 1.
inline void fahrenheit_psia() {
  simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  f = {};
  f.tempoffset = 459.67f;
  f.tempfactor = 1.0f;
  f.presfactor = 1.0f;
  f.density = 1.0f;
  f.enthalpy = 1.0f;
}

// A file unit whose lines a test reads back.
class LineFile {
 public:
  ~LineFile() { close(); }
  int32_t open() {
    unit_ = 71;
    file_ = (std::filesystem::temp_directory_path() / ("userlines" + std::to_string(::getpid()))).string();
    platform::open_sequential(unit_, file_, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    return unit_;
  }
  // The lines written since the unit was opened or last looked at.
  std::vector<std::string> lines() const {
    platform::close_unit(unit_, true);
    std::vector<std::string> v;
    {
      std::ifstream in(file_);
      for (std::string l; std::getline(in, l);) v.push_back(l);
    }
    std::filesystem::remove(file_);
    platform::open_sequential(unit_, file_, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
    return v;
  }
  void close() {
    if (unit_ > 0) platform::close_unit(unit_, false);
    if (!file_.empty()) std::filesystem::remove(file_);
    unit_ = 0;
    file_.clear();
  }

 private:
  int32_t unit_ = 0;
  std::string file_;
};

// Everything the routines read, at its starting value; restored after.
class UserState : public ::testing::Test {
 protected:
  void SetUp() override {
    addons::USERADDCOM = {};
    addons::USERADD50 = {};
    std::fill(std::begin(addons::USERCOEF), std::end(addons::USERCOEF), 0.0f);
    simdb::CONVCOMPS = {};
    fahrenheit_psia();
  }
  void TearDown() override {
    addons::USERADDCOM = {};
    addons::USERADD50 = {};
    std::fill(std::begin(addons::USERCOEF), std::end(addons::USERCOEF), 0.0f);
    simdb::CONVCOMPS = {};
    simdb::CONVFACTORS.out = {};
    file_.close();
  }
  static void testword() { addons::USERCOEF[2598] = 1234.0f; }

  // A file unit for the routines' lines (IUOUT of both areas).
  int32_t lineunit() {
    const int32_t unit = file_.open();
    addons::USERADDCOM.iuout = addons::USERADD50.iuout = unit;
    return unit;
  }
  // The lines written since the unit was opened or last looked at.
  std::vector<std::string> lines() const { return file_.lines(); }

 private:
  LineFile file_;
};

// The lines of the message last composed, joined.
inline std::string lastmessage() {
  std::string s;
  for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) s.append(datamgr::MSGSTATE.lines[i].sv());
  return s;
}

// call must not end the run (a stop would throw); its answer is returned.
template <class Call>
auto runs_on(const Call& call) {
  platform::set_stop_action(platform::throw_on_stop);
  struct Restore {
    ~Restore() { platform::set_stop_action(nullptr); }
  } restore;
  return call();
}

// call must end the run (stop code 15); the abort report is returned.
inline std::string run_ends(const std::function<void()>& call) {
  platform::set_stop_action(platform::throw_on_stop);
  testing::internal::CaptureStderr();
  bool stopped = false;
  try {
    call();
  } catch (const platform::RunStopped& stop) {
    stopped = stop.code == 15;
  }
  std::string report = testing::internal::GetCapturedStderr();
  platform::set_stop_action(nullptr);
  EXPECT_TRUE(stopped) << "the run went on";
  return report;
}

}  // namespace usertest
