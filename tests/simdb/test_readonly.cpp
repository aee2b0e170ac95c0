// A database attached for reading only is never written, however many
// entities pass through the slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "access/undata.h"
#include "dbfixture.h"
#include "simdb/unslot.h"

namespace {

using dbtest::DbTest;

class ReadOnly : public DbTest {};

TEST_F(ReadOnly, FetchingEveryUnitWritesNothing) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(MEVLON_BUILD_DIR) / "samples" / "gasplant";
  for (const auto& f : fs::directory_iterator(sample)) fs::copy(f.path(), dir / f.path().filename());
  const std::string db = (dir / "GASPLANT").string();
  const auto before = images(db);

  open(db, simdb::kDbReadOnly);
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

}  // namespace
