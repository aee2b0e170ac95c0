// The close of a database under its journal: a process killed at any write
// of a close leaves a database that the next open recovers to exactly its
// state before the open; a failing write or sync is reported with the file
// and the system's text; a cycle syncs only for the files it changes; a
// leftover journal of other files, or a journal name that is a database
// file's, is left alone with a report; a journal that a read-only folder
// keeps is reported as kept once its update is undone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dbfixture.h"
#include "platform/fdio.h"

namespace {

namespace fs = std::filesystem;
using dbtest::DbTest;
using fitest::stops;

class DbKill : public DbTest {
 protected:
  // A copy of the folder of db in the folder sub; returns the copy's db.
  std::string copy_of(const std::string& db, const std::string& sub) const {
    const fs::path to = dir / sub;
    fs::create_directory(to);
    for (const auto& f : fs::directory_iterator(fs::path(db).parent_path())) {
      fs::copy(f.path(), to / f.path().filename());
    }
    return (to / fs::path(db).filename()).string();
  }
  // Steps of one complete close of (a copy of) db.
  int64_t close_steps(const std::string& db, const std::string& sub) const {
    open(copy_of(db, sub));
    platform::set_write_fault(0, platform::WriteFault::None);
    close();
    return platform::write_steps();
  }
  static std::array<std::string, 3> files(const std::string& db) {
    return {db + ".nv1", db + ".nv2", db + ".nv3"};
  }
};

void write_bytes(const std::string& file, const dbtest::Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole message of the last fatal report, its continuation lines joined.
std::string report_message() {
  const auto& st = datamgr::MSGSTATE;
  std::string text;
  for (int i = 0; i < st.nlines; ++i) {
    std::string_view line = st.lines[i].sv();
    if (i > 0 && line.substr(15, 4) != "... ") break;
    line = line.substr(i == 0 ? 15 : 19);
    const bool continued = i + 1 < st.nlines && st.lines[i + 1].sv().substr(15, 4) == "... ";
    if (continued) line.remove_suffix(4);
    text.append(line);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(DbKill, KilledCloseIsUndoneByTheNextOpen) {
  const std::string db = build(R"({"name": "KILL", "title": ["KILLED AT A WRITE"]})");
  const auto before = images(db);
  const int64_t steps = close_steps(db, "copy");
  ASSERT_GT(steps, 10);

  const auto names = files(db);
  const std::array<std::string_view, 3> views{names[0], names[1], names[2]};
  for (int64_t n = 1; n <= steps; ++n) {  // the last step removes the journal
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
    ASSERT_EQ(platform::journal_recover(views), 0);
    EXPECT_EQ(images(db), before);
    EXPECT_FALSE(journal_left(db));
  }
}

// A full disk at every write of the close: a held record write is the
// record layer's failing write; at the commit the report names the journal,
// each changed record's file, then the journal again (its removal), with the
// system's text. The stop leaves the files as before, without a journal.
TEST_F(DbKill, FailedStepsOfTheCloseNameTheirFileAndTheSystemsText) {
  const std::string db = build(R"({"name": "FULL"})");
  const auto before = images(db);
  const int64_t steps = close_steps(db, "copy");
  const std::string journal = platform::journal_name(db + ".nv1");
  const std::string text = ": " + platform::error_text(ENOSPC);
  int64_t first_commit_step = 0;
  for (int64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    open(db);
    platform::set_write_fault(n, platform::WriteFault::Fail, ENOSPC);
    const auto r = stops([&] { close(); });
    platform::set_write_fault(0, platform::WriteFault::None);
    close_units();
    ASSERT_TRUE(r.stopped);
    EXPECT_EQ(images(db), before);
    EXPECT_FALSE(journal_left(db));
    const std::string message = report_message();
    if (first_commit_step == 0 && message.starts_with("Database update cannot be completed")) first_commit_step = n;
    if (first_commit_step == 0) {
      EXPECT_TRUE(message.starts_with("FORTRAN ERROR WRITING FILE - \"" + db + ".nv")) << message;
      EXPECT_EQ(r.entries.at(0), "ERR NUM 28");
    } else if (n == first_commit_step) {
      EXPECT_EQ(message, "Database update cannot be completed: cannot write \"" + journal + "\"" + text);
    } else if (n == steps) {
      EXPECT_EQ(message, "Database update cannot be completed: cannot remove \"" + journal + "\"" + text);
    } else {
      EXPECT_TRUE(message.starts_with("Database update cannot be completed: cannot write \"" + db + ".nv")) << message;
      EXPECT_TRUE(message.ends_with("\"" + text)) << message;
    }
  }
  EXPECT_GT(first_commit_step, 1);
  EXPECT_LT(first_commit_step, steps - 1);
}

// Each cycle of open and close syncs the journal, its folder, each file it
// changed and the folder again: at most six, none when nothing changed. When
// only the last sync fails the update is complete, and the report says that
// its durability could not be confirmed.
TEST_F(DbKill, CyclesSyncOnlyForTheFilesTheyChange) {
  const std::string db = build(R"({"name": "SYNC"})");
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const auto before = images(db);
    const int64_t syncs = platform::sync_count();
    open(db);
    close();
    const auto after = images(db);
    int changed = 0;
    for (std::size_t f = 0; f < 3; ++f) changed += after[f] != before[f] ? 1 : 0;
    EXPECT_EQ(platform::sync_count() - syncs, changed == 0 ? 0 : 3 + changed);
    EXPECT_LE(platform::sync_count() - syncs, 6);
  }

  const auto before = images(db);
  const int64_t syncs = platform::sync_count();
  const std::string copy = copy_of(db, "copy");
  open(copy);
  close();
  const int64_t cycle_syncs = platform::sync_count() - syncs;
  const auto after = images(copy);
  ASSERT_GE(cycle_syncs, 4);
  open(db);
  platform::set_sync_fault(cycle_syncs, EIO);
  const auto r = stops([&] { close(); });
  platform::set_sync_fault(0, 0);
  close_units();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(report_message(), "Database update is complete, but its durability could not be confirmed: cannot sync \"" +
                                  fs::path(db).parent_path().string() + "\": " + platform::error_text(EIO));
  EXPECT_EQ(images(db), after);
  EXPECT_NE(images(db), before);
  EXPECT_FALSE(journal_left(db));
}

// A journal left by a killed close of one database, found beside files of
// the same names and sizes that are another database's: the open ends with
// a report, leaving journal and files as they are. Back beside its own
// files, the journal undoes the close.
TEST_F(DbKill, LeftoverJournalOfAnotherDatabaseIsLeftAlone) {
  const std::string db = build(R"({"name": "MINE", "problem": {"title": {"project": "ITS OWN"}}})");
  const std::string other = build(R"({"name": "MINE", "problem": {"title": {"project": "ANOTHER"}}})", "other");
  const auto before = images(db);
  const int64_t steps = close_steps(db, "copy");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    open(db);
    platform::set_write_fault(steps, platform::WriteFault::Kill);  // before the journal's removal
    close();
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(journal_left(db));
  const auto killed = images(db);
  const std::string journal = platform::journal_name(db + ".nv1");
  const dbtest::Bytes journal_bytes = dbtest::file_bytes(journal);

  const auto names = files(db), others = files(other);
  for (std::size_t f = 0; f < 3; ++f) {
    ASSERT_EQ(fs::file_size(names[f]), fs::file_size(others[f]));
    fs::copy_file(others[f], names[f], fs::copy_options::overwrite_existing);
  }
  const auto foreign = images(db);
  ASSERT_NE(foreign, killed);
  const auto r = stops([&] { open(db); });
  close_units();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(report_message(), "Interrupted update of the database cannot be undone: journal \"" + journal +
                                  "\" was made for other files; journal and database files are left as they are");
  EXPECT_EQ(images(db), foreign);
  EXPECT_EQ(dbtest::file_bytes(journal), journal_bytes);

  for (std::size_t f = 0; f < 3; ++f) write_bytes(names[f], killed[f]);
  open(db, simdb::kDbReadOnly);
  close();
  EXPECT_EQ(images(db), before);
  EXPECT_FALSE(journal_left(db));
}

// A journal left by a killed close, in a folder that has since become
// read-only: the open puts the files back as they were, cannot remove the
// journal, and says both; with the folder writable again the next open
// removes it. Run as an unprivileged user, for whom the permissions bind.
TEST_F(DbKill, RecoveryInAReadOnlyFolderUndoesTheUpdateAndKeepsTheJournal) {
  const std::string db = build(R"({"name": "KEPT"})");
  const auto before = images(db);
  const int64_t steps = close_steps(db, "copy");
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    open(db);
    platform::set_write_fault(steps, platform::WriteFault::Kill);  // before the journal's removal
    close();
    std::_Exit(0);
  }
  ::waitpid(killed, nullptr, 0);
  ASSERT_TRUE(journal_left(db));
  ASSERT_NE(images(db), before);

  const fs::path folder = fs::path(db).parent_path();
  fs::permissions(dir, fs::perms(0755));
  fs::permissions(folder, fs::perms(0555));
  for (const std::string& name : files(db)) fs::permissions(name, fs::perms(0666));
  const std::string journal = platform::journal_name(db + ".nv1");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
    const auto r = stops([&] { open(db); });
    const std::string expected = "Interrupted update of the database was undone, but its journal could not be removed: "
                                 "cannot remove \"" + journal + "\": " + platform::error_text(EACCES);
    std::_Exit(r.stopped && report_message() == expected ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::permissions(folder, fs::perms(0755));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(images(db), before);
  EXPECT_TRUE(journal_left(db));

  open(db, simdb::kDbReadOnly);
  close();
  EXPECT_EQ(images(db), before);
  EXPECT_FALSE(journal_left(db));
}

// A database name padded with NULs (a zero-filled buffer holding the first
// file's name): as the system reads them, the three files and their journal
// are all that file. The open refuses the journal's name, and the file
// survives.
TEST_F(DbKill, JournalNameCollapsingOntoADatabaseFileIsRefused) {
  const std::string db = build(R"({"name": "NUL"})");
  const auto before = images(db);
  const std::string padded = db + ".nv1" + std::string(40, '\0');
  const auto r = stops([&] {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), padded, 0, simdb::kDbUpdate);
  });
  close_units();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(report_message(), "Database file names cannot be used: their journal's name \"" + db +
                                  ".nv1\" is not a journal's; nothing is recovered or removed");
  EXPECT_EQ(images(db), before);
  EXPECT_FALSE(journal_left(db));
}

}  // namespace
