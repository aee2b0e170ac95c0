// The rollback journal of the database files and their lock: the lock
// taken and a journal replayed before an open reads anything, an update
// begun before an open for update writes anything, committed when the close
// has written and detached everything, and the lock released after it.
#include <array>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/textutil.h"
#include "platform/filelock.h"
#include "platform/journal.h"
#include "simdb/dbopen.h"

namespace simdb {

namespace {

// The three files as the attach names them: the name without trailing
// blanks followed by the file digit.
struct DbFiles {
  std::array<std::string, 3> name;
  std::array<std::string_view, 3> view;
  explicit DbFiles(std::string_view stem) {
    const auto n = static_cast<std::size_t>(datamgr::TRIMLEN(stem));
    for (std::size_t j = 0; j < 3; ++j) {
      name[j] = std::string(stem.substr(0, n)) + static_cast<char>('1' + j);
      view[j] = name[j];
    }
  }
};

// What the failing journal step did: `cannot ACTION "FILE": SYSTEM TEXT`, or
// the journal's own reasons for leaving a journal alone.
std::string failure_text() {
  const platform::JournalFailure& f = platform::journal_failure();
  const std::string file = "\"" + f.file + "\"";
  switch (f.error) {
    case platform::kIoJournalForeign:
      return "journal " + file + " was made for other files; journal and database files are left as they are";
    case platform::kIoJournalName:
      return "their journal's name " + file + " is not a journal's; nothing is recovered or removed";
    case platform::kIoLocked:
      return file + " is open in another process";
    default:
      return "cannot " + f.action + " " + file + ": " + platform::error_text(f.error);
  }
}

// Ends the run with message, followed by what the failing step did.
[[noreturn]] void journalfail(std::string_view message) {
  datamgr::ERRREPORT("", "", "", std::string(message) + ": " + failure_text());
}

}  // namespace

void dbrecover(std::string_view name) {
  const DbFiles f(name);
  const int status = platform::journal_recover(f.view);
  if (status == platform::kIoJournalName) journalfail("Database file names cannot be used");
  if (status != 0 && platform::journal_failure().action == "lock") journalfail("Database cannot be opened");
  if (status == platform::kIoJournalKept) {
    journalfail("Interrupted update of the database was undone, but its journal could not be removed");
  }
  if (status != 0) journalfail("Interrupted update of the database cannot be undone");
}

void dbbegin(std::string_view name) {
  const DbFiles f(name);
  const int status = platform::journal_begin(f.view);
  if (status != 0) {
    datamgr::ERRVALUE("STATUS", status);
    datamgr::ERRREPORT("", "", "", "Database files or their folder cannot be written");
  }
}

void dbcommit() {
  const int status = platform::journal_commit();
  if (status == platform::kIoJournalUnconfirmed) {
    journalfail("Database update is complete, but its durability could not be confirmed");
  }
  if (status != 0) journalfail("Database update cannot be completed");
  platform::unlock_file();
}

}  // namespace simdb
