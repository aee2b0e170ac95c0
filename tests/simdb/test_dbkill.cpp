// A process killed at any write of a close leaves a database that the next
// open recovers to exactly its state before the open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "dbfixture.h"

namespace {

using dbtest::DbTest;

class DbKill : public DbTest {};

TEST_F(DbKill, KilledCloseIsUndoneByTheNextOpen) {
  const std::string db = build(R"({"name": "KILL", "title": ["KILLED AT A WRITE"]})");
  const auto before = images(db);

  // Count the write steps of one complete close, on a copy.
  const std::string copy = (dir / "copy").string();
  std::filesystem::create_directory(copy);
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(db).parent_path())) {
    std::filesystem::copy(f.path(), copy + "/" + f.path().filename().string());
  }
  const std::string copydb = copy + "/" + std::filesystem::path(db).filename().string();
  open(copydb);
  platform::set_write_fault(0, platform::WriteFault::None);
  close();
  const int64_t steps = platform::write_steps();
  ASSERT_GT(steps, 10);

  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int64_t> pick(1, steps);
  for (int run = 0; run < 12; ++run) {
    const int64_t n = run == 0 ? steps : pick(rng);  // the last step removes the journal
    SCOPED_TRACE(n);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      open(db);
      platform::set_write_fault(n, platform::WriteFault::Kill);
      close();
      std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::array<std::string, 3> names{db + ".nv1", db + ".nv2", db + ".nv3"};
    const std::array<std::string_view, 3> views{names[0], names[1], names[2]};
    ASSERT_EQ(platform::journal_recover(views), 0);
    EXPECT_EQ(images(db), before);
    EXPECT_FALSE(journal_left(db));
  }
}

}  // namespace
