// A database opened for update and closed, on a copy of the sample: the
// close writes it back under its journal, which it removes, and it opens
// again; a fatal stop at any write of the close leaves the three files as
// they were, without a journal.
#include <gtest/gtest.h>

#include <string>

#include "datamgr/dmstartup.h"
#include "datamgr/fileunits.h"
#include "platform/journal.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "winfixture.h"

namespace {

using namespace wintest;

class WinDb : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    platform::set_stop_action(platform::throw_on_stop);
    datamgr::FIINIT();
  }
  void TearDown() override {
    close_units();
    platform::set_write_fault(0, platform::WriteFault::None);
    platform::set_stop_action(nullptr);
    WinTest::TearDown();
  }

  // The open worker's steps up to the base case, and the close worker's.
  static void open(const std::string& db) {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    const std::string folder = lib_path(fs::path(db).parent_path());
    simdb::SUPOPEN(simdb::fileunit(simdb::kFuSupport), folder + "/novrk.sp", 0, 10);
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), db + ".nv", 0, simdb::kDbUpdate);
    simdb::DBBASECASE();
  }
  static void close() {
    simdb::DBCLOSE(3);
    simdb::SUPCLOSE(3);
  }
  // Closes every unit, as a stop that throws leaves them open.
  static void close_units() {
    for (int u = 1; u <= platform::kMaxUnit; ++u) platform::close_unit(u, true);
  }
  static bool journal_left(const std::string& db) { return fs::exists(platform::journal_name(db + ".nv1")); }
  // Runs f; true when it ended in a fatal stop.
  template <typename F>
  static bool stops(F&& f) {
    try {
      f();
    } catch (const platform::RunStopped& stop) {
      EXPECT_EQ(stop.code, 15) << stop.text;
      return true;
    }
    return false;
  }
};

TEST_F(WinDb, TheCloseWritesTheDatabaseBackAndItOpensAgain) {
  const std::string db = sample();
  const auto before = images(db);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(stops([&] { open(db); })) << "open";
    EXPECT_FALSE(stops([&] { close(); })) << "close";
    EXPECT_FALSE(journal_left(db));
  }
  EXPECT_NE(images(db), before) << "the close writes the session back";
}

TEST_F(WinDb, AStopAtAnyWriteOfTheCloseLeavesTheFilesAsTheyWere) {
  const std::string db = sample();
  // A first session's close upgrades the files; the loop starts from it.
  open(db);
  close();
  const auto before = images(db);
  int64_t steps = 0;
  for (int64_t n = 1; n < 1000; ++n) {
    SCOPED_TRACE(n);
    open(db);
    platform::set_write_fault(n, platform::WriteFault::Stop);
    const bool stopped = stops([&] { close(); });
    platform::set_write_fault(0, platform::WriteFault::None);
    close_units();
    EXPECT_FALSE(journal_left(db));
    if (!stopped) {
      steps = n;
      break;
    }
    ASSERT_EQ(images(db), before);
  }
  EXPECT_GT(steps, 3) << "the close counts its held writes, the journal's, the records' and the removal";
  open(db);
  close();
  EXPECT_FALSE(journal_left(db));
}

}  // namespace
