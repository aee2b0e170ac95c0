// Two processes on one database: while a child process holds a session of
// the sample, or is paused at any write step of its close, the parent's
// PAOPEN is refused with the error flag and one message, touching nothing,
// and the parent's recovery leaves the child's journal alone; continued,
// the child's close completes and the files are exactly the image that an
// uninterrupted session leaves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exportsfixture.h"
#include "platform/filelock.h"
#include "platform/journal.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

using Images = std::array<std::vector<char>, 3>;

Images images(const std::string& db) {
  return {file_bytes(db + ".nv1"), file_bytes(db + ".nv2"), file_bytes(db + ".nv3")};
}

class SecondProcess : public ExportsTest {
 protected:
  // A whole session: open, counts, close. Pause 0 stops the process between
  // the counts and the close; n > 0 before write step n of the close (the
  // steps are counted from the counts on; a pause below 0 never comes).
  static void session(const std::string& db, int64_t pause) {
    int ncomp = 0, nstrm = 0, nunit = 0;
    open_counted(db, ncomp, nstrm, nunit);
    if (pause == 0) {
      ::raise(SIGSTOP);
    } else {
      platform::set_write_fault(pause, platform::WriteFault::Pause);
    }
    PACLOS();
  }
};

TEST_F(SecondProcess, IsRefusedWhileAnotherProcessHasTheDatabaseOpen) {
  const std::string db = sample();
  const Images before = images(db);
  const std::string journal = platform::journal_name(db + ".nv1");
  const std::array<std::string, 3> names = {db + ".nv1", db + ".nv2", db + ".nv3"};
  const std::array<std::string_view, 3> views = {names[0], names[1], names[2]};

  // The image an uninterrupted session leaves, and the write steps of its
  // close, on a copy.
  const fs::path copy = dir / "copy";
  fs::copy(fs::path(db).parent_path(), copy);
  const std::string other = (copy / "GASPLANT").string();
  session(other, -1);
  const int64_t steps = platform::write_steps();
  platform::set_write_fault(0, platform::WriteFault::None);
  const Images after = images(other);
  ASSERT_NE(after, before);
  ASSERT_GT(steps, 3);

  // One trial; true when the child's journal existed while it was paused.
  const auto trial = [&](int64_t pause) {
    SCOPED_TRACE(pause == 0 ? "holding a session" : "paused at write step " + std::to_string(pause));
    for (std::size_t f = 0; f < 3; ++f) {
      std::ofstream(names[f], std::ios::binary | std::ios::trunc)
          .write(before[f].data(), static_cast<std::streamsize>(before[f].size()));
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork";
      return false;
    }
    if (pid == 0) {
      session(db, pause);
      std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    EXPECT_TRUE(WIFSTOPPED(status));

    const bool journalled = fs::exists(journal);
    const std::vector<char> journal_bytes = file_bytes(journal);
    const auto pds_time = fs::last_write_time(db + ".pds");
    observed().clear();
    int iout = -5, ierr = -1;
    open(db, iout, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(iout, -5);
    EXPECT_EQ(observed(), std::vector<std::string>{"DATABASE IS OPEN IN ANOTHER PROCESS: " + db + ".nv1"});
    EXPECT_EQ(fs::last_write_time(db + ".pds"), pds_time) << "the child's report file";
    EXPECT_EQ(platform::journal_recover(views), platform::kIoLocked);
    EXPECT_EQ(fs::exists(journal), journalled);
    EXPECT_EQ(file_bytes(journal), journal_bytes);

    ::kill(pid, SIGCONT);
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(images(db), after);
    EXPECT_FALSE(fs::exists(journal));
    return journalled;
  };
  // A session held open, a held write of the close, then every step of its
  // commit from the last (the journal's removal) back to the journal's write.
  EXPECT_FALSE(trial(0));
  EXPECT_FALSE(trial(1));
  int64_t journalled = 0;
  for (int64_t pause = steps; pause > 1 && trial(pause); --pause) ++journalled;
  EXPECT_GE(journalled, 2) << "the removal and a record write";

  // The child gone, the database is free.
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(db, ncomp, nstrm, nunit);
  EXPECT_GT(nstrm, 0);
}

}  // namespace
