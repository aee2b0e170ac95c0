// A client whose database is closed only as its process ends - by the
// destructor of a static object made before main or of a function's static
// object, or by an exit handler, each made before the library built its
// state of a session - exits with status 0 and leaves what ordinary closes
// leave: the same files, no journal, a database that reopens; a read-only
// session's private copy is removed and its database left as it was.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exportsfixture.h"
#include "platform/journal.h"

namespace {

using namespace exptest;
namespace fs = std::filesystem;

using Images = std::array<std::vector<char>, 3>;

Images images(const std::string& db) {
  return {file_bytes(db + ".nv1"), file_bytes(db + ".nv2"), file_bytes(db + ".nv3")};
}

// Runs the client program (tests/exports/exitclose) on db in the mode
// given; with a temporary folder tmp, as an unprivileged user whose
// temporary folder it is. Its exit status, or -1 when it did not exit by
// itself.
int run_client(const std::string& mode, const std::string& db, const std::string& tmp) {
  const std::string work = (fs::path(db).parent_path() / "novrk").string();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!tmp.empty() && (::setenv("TMPDIR", tmp.c_str(), 1) != 0 ||
                         (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)))) {
      ::_exit(126);
    }
    ::execl(MEVLON_EXITCLOSE, MEVLON_EXITCLOSE, mode.c_str(), db.c_str(), work.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the unprivileged user of the read-only case can reach the client
// program and the folder (a build below a folder only its owner may enter
// cannot run that case as another user).
bool reachable_unprivileged(const fs::path& folder) {
  if (::geteuid() != 0) return true;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::access(MEVLON_EXITCLOSE, X_OK) == 0 &&
                    ::access(folder.c_str(), X_OK) == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using ExitClose = ExportsTest;

TEST_F(ExitClose, ClosesAsAnOrdinaryCloseDoes) {
  dbbuild::DbDesc desc;
  const std::string reference = sample(&desc);
  const Images original = images(reference);
  // The client's two sessions, closed as usual.
  int ncomp = 0, nstrm = 0, nunit = 0;
  for (int round = 0; round < 2; ++round) {
    open_counted(reference, ncomp, nstrm, nunit);
    PACLOS();
  }
  const Images closed = images(reference);
  ASSERT_NE(closed, original);

  // Other users may reach the folders (the read-only case runs as one).
  fs::permissions(dir, fs::perms(0755));
  const fs::path tmp = dir / "tmp";
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::all);

  struct Case {
    std::string mode;
    bool read_only;  // the database's files and folder cannot be written
  };
  const bool unprivileged = reachable_unprivileged(tmp);
  for (const Case& c : {Case{"static", false}, Case{"local", false}, Case{"atexit", false}, Case{"static", true}}) {
    SCOPED_TRACE(c.mode + (c.read_only ? ", read-only" : ""));
    if (c.read_only && !unprivileged) {
      std::printf("read-only case not run: the unprivileged user cannot reach the build\n");
      continue;
    }
    const fs::path folder = dir / (c.mode + (c.read_only ? "-ro" : ""));
    fs::copy(built("samples/gasplant"), folder);
    const std::string db = (folder / "GASPLANT").string();
    if (c.read_only) {
      for (const char* ext : {".nv1", ".nv2", ".nv3"}) fs::permissions(db + ext, fs::perms(0444));
      fs::permissions(folder, fs::perms(0555));
    }
    EXPECT_EQ(run_client(c.mode, db, c.read_only ? tmp.string() : ""), 0);
    EXPECT_FALSE(fs::exists(platform::journal_name(db + ".nv1")));
    EXPECT_EQ(images(db), c.read_only ? original : closed);
    if (c.read_only) {
      EXPECT_TRUE(fs::is_empty(tmp)) << "the private copy is left";
      fs::permissions(folder, fs::perms(0755));
      continue;
    }
    ncomp = -1;
    open_counted(db, ncomp, nstrm, nunit);
    EXPECT_EQ(ncomp, static_cast<int>(desc.components.size()));
    PACLOS();
  }
}

}  // namespace
