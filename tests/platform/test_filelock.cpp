// The database lock: one holder process at a time, whatever name it is
// asked by; taking another file's lock lets the first go; released by the
// holder's unlock or end. A child made by fork shares its parent's lock
// until it lets its share go.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lockelsewhere.h"
#include "platform/filelock.h"

namespace fs = std::filesystem;
using testsupport::lock_elsewhere;

namespace {

TEST(FileLock, OneProcessAtATime) {
  std::string tmpl = (fs::temp_directory_path() / "lock-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const std::string a = (dir / "A.nv1").string(), b = (dir / "B.nv1").string();
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";

  ASSERT_EQ(platform::lock_file(a), 0);
  EXPECT_EQ(platform::lock_file(" " + (dir / "." / "A.nv1").string() + " "), 0) << "held, by another name";
  EXPECT_EQ(lock_elsewhere(a), platform::kIoLocked);
  EXPECT_EQ(lock_elsewhere(b), 0);

  ASSERT_EQ(platform::lock_file(b), 0);
  EXPECT_EQ(lock_elsewhere(a), 0) << "let go for the other file";
  EXPECT_EQ(lock_elsewhere(b), platform::kIoLocked);

  platform::unlock_file();
  EXPECT_EQ(lock_elsewhere(b), 0);
  EXPECT_EQ(platform::lock_file((dir / "missing.nv1").string()), ENOENT);
  fs::remove_all(dir);
}

}  // namespace
