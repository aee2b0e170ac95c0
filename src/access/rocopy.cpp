// The private copy a read-only session reads: the database files, with the
// journal of an interrupted update, copied into a new folder under the
// system's temporary folder, and removed at the close.
#include <filesystem>
#include <string>

#include "access/msgsink.h"
#include "access/openstate.h"
#include "platform/journal.h"
#include "platform/lasting.h"
#include "platform/units.h"

namespace accessif {

namespace {

namespace fs = std::filesystem;

constexpr int kFolderTries = 100;

std::string* g_folder = nullptr;  // rocopyfolder(), lasting as long as the process

// A new folder of this session's own under the temporary folder.
bool newfolder(fs::path& folder, std::error_code& ec) {
  const fs::path base = fs::temp_directory_path(ec);
  for (int k = 0; k < kFolderTries && !ec; ++k) {
    folder = base / uniquename("mevlon-readonly-");
    if (fs::create_directory(folder, ec)) return true;
  }
  return false;
}

}  // namespace

bool rocopymake(std::string_view dbpath, std::string& folder, std::string& stem) {
  std::error_code ec;
  fs::path to;
  if (!newfolder(to, ec)) {
    MSGOPEN("DATABASE CANNOT BE WRITTEN NOR COPIED", dbfilename(dbpath, ".nv1"),
            "NO TEMPORARY FOLDER: " + (ec ? ec.message() : std::string("NO FREE NAME")));
    return false;
  }
  folder = to.string();
  const std::string original = platform::native_name(dbfilename(dbpath, ""));
  stem = (to / fs::path(original).filename()).string();
  if (stem.size() > kMaxDbPath) {
    MSGOPEN("DATABASE CANNOT BE WRITTEN NOR COPIED", dbfilename(dbpath, ".nv1"),
            "THE COPY'S PATH WOULD BE LONGER THAN " + std::to_string(kMaxDbPath) + " CHARACTERS: " + stem);
    rocopydrop(folder);
    return false;
  }
  // The copy keeps the files' names, under which the open on it finds and
  // replays a journal left beside the originals. A copy keeps its original's
  // permissions: the session's own copy must be writable.
  std::string failed;
  const auto copy = [&](const std::string& from, const std::string& into) {
    if (fs::copy_file(from, into, ec)) fs::permissions(into, fs::perms::owner_read | fs::perms::owner_write,
                                                       fs::perm_options::add, ec);
    if (ec) failed = from;
    return !ec;
  };
  for (const std::string_view ext : {".nv1", ".nv2", ".nv3"}) {
    if (!copy(original + std::string(ext), stem + std::string(ext))) break;
  }
  const std::string journal = platform::journal_name(original + ".nv1");
  std::error_code seen;
  if (failed.empty() && fs::exists(journal, seen)) copy(journal, platform::journal_name(stem + ".nv1"));
  if (failed.empty()) return true;
  MSGOPEN("DATABASE CANNOT BE WRITTEN NOR COPIED", failed, ec.message());
  rocopydrop(folder);
  return false;
}

void rocopydrop(std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  fs::remove_all(folder, ec);
  folder.clear();
}

std::string& rocopyfolder() { return platform::lasting(g_folder); }

}  // namespace accessif
