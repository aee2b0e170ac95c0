// The rollback journal of the database files: replayed before an open reads
// anything, begun before an open for update writes anything, committed when
// the close has written and detached everything.
#include <array>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/textutil.h"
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

// Ends the run with message and the status of the journal step (a system
// error number, or one of the journal's own codes).
[[noreturn]] void journalfail(int status, std::string_view message) {
  datamgr::ERRVALUE("STATUS", status);
  datamgr::ERRREPORT("", "", "", message);
}

}  // namespace

void dbrecover(std::string_view name) {
  const DbFiles f(name);
  const int status = platform::journal_recover(f.view);
  if (status != 0) journalfail(status, "Interrupted update of the database cannot be undone");
}

void dbbegin(std::string_view name) {
  const DbFiles f(name);
  const int status = platform::journal_begin(f.view);
  if (status != 0) journalfail(status, "Database files or their folder cannot be written");
}

void dbcommit() {
  const int status = platform::journal_commit();
  if (status != 0) journalfail(status, "Database update cannot be completed");
}

}  // namespace simdb
