// A database attached for reading only is never written, however many
// entities pass through the slots, whichever read mode attached it; and a
// read-only attachment leaves nothing behind that would stop a later open
// for update from writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "access/undata.h"
#include "datamgr/workarray.h"
#include "dbfixture.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/unslot.h"

namespace {

using dbtest::DbTest;

class ReadOnly : public DbTest {
 protected:
  // A copy of the sample database in the fixture's folder.
  std::string sample() {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(MEVLON_BUILD_DIR) / "samples" / "gasplant";
    for (const auto& f : fs::directory_iterator(from)) fs::copy(f.path(), dir / f.path().filename());
    return (dir / "GASPLANT").string();
  }
};

// Modes 1, 10 and 11 all attach for reading only.
class ReadOnlyModes : public ReadOnly, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ReadOnlyModes, FetchingEveryUnitWritesNothing) {
  const std::string db = sample();
  const auto before = images(db);

  open(db, GetParam());
  int fetched = 0;
  for (int32_t unit = 1; unit <= simdb::IUNNOU(); ++unit) {
    if (simdb::IUNSTA(unit) < 2) continue;
    int32_t flags = 0;
    accessif::UNDATAFETCH(unit, 0, flags);
    simdb::UNFREE(unit, 0);
    ++fetched;
  }
  close();
  EXPECT_GT(fetched, 5);  // more units than the unit slots hold
  EXPECT_EQ(images(db), before);
}

INSTANTIATE_TEST_SUITE_P(EveryReadMode, ReadOnlyModes, ::testing::Values(1, 10, 11));

// The builder writes its streams through the slot module after a read-only
// open and close in the same process: they must reach the files.
TEST_F(ReadOnly, WritesAfterAReadOnlyCloseReachTheFiles) {
  open(sample(), simdb::kDbReadOnly);
  close();

  const std::string db = build(R"({"name": "AFTER", "components": [{"id": "METHANE", "mw": 16.043}],
    "cases": [{"streams": [{"id": "FEED", "temperature": 432.25, "composition": [1.0]}]}]})");
  open(db, simdb::kDbReadOnly);
  const int32_t n = simdb::ISRNO("FEED");
  ASSERT_GT(n, 0);
  simdb::SRSET(n, 11);
  EXPECT_EQ(datamgr::dw(int64_t{simdb::srcurrent(2).real[0]} + 1), 432.25);
  close();
}

}  // namespace
