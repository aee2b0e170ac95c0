// The checks PAOPEN makes before it builds any state: the names fit, the
// database files can be read, the work files that the work name leads to
// exist and can be read, whether the database can be written or is read
// from a private copy, and what its journal and headers tell.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "access/msgsink.h"
#include "access/openstate.h"
#include "datamgr/fiattach.h"
#include "datamgr/filenames.h"
#include "datamgr/sbtables.h"
#include "datamgr/textpack.h"
#include "datamgr/textutil.h"
#include "platform/journal.h"
#include "platform/units.h"
#include "simdb/dbopen.h"
#include "simdb/recdesc.h"

namespace accessif {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWorkDir = "\\NKCALC\\";

// The longest name of a work file: a file name's field, and what the system opens.
constexpr std::size_t kMaxWorkFile = std::min(std::size_t{datamgr::kPathLength}, platform::kMaxFileName);

void toolong(std::string_view what, std::string_view name, std::size_t most) {
  MSGOPEN(std::string(what) + " IS TOO LONG (AT MOST " + std::to_string(most) + " CHARACTERS)", name);
}

bool readable(const std::string& name) {
  std::ifstream f(platform::native_name(name), std::ios::binary);
  return f.is_open();
}

// Opening for reading and writing changes nothing in the file.
bool writable(const std::string& name) {
  std::fstream f(platform::native_name(name), std::ios::in | std::ios::out | std::ios::binary);
  return f.is_open();
}

// What a work name may have done wrong to miss a work file.
std::string_view workhint(std::string_view workname) {
  if (datamgr::TRIMLEN(workname) == 0) return "NO WORK NAME WAS GIVEN";
  PathText dir, name, ext;
  int32_t error = 0;
  datamgr::PATHSPLIT(workname, dir.sp(), name.sp(), ext.sp(), error);
  if (datamgr::TRIMLEN(ext.sv()) > 0) return "GIVE THE WORK NAME WITHOUT ITS EXTENSION";
  return {};
}

// One work file: found and readable, or one line saying why not.
bool workfile(std::string_view what, const std::string& name, std::string_view workname) {
  if (!platform::file_exists(name)) {
    MSGOPEN(std::string(what) + " FILE NOT FOUND", name, workhint(workname));
    return false;
  }
  if (!readable(name)) {
    MSGOPEN(std::string(what) + " FILE CANNOT BE READ", name);
    return false;
  }
  return true;
}

// The header record and the free-space map of a group's first file (its
// first two records of recbytes bytes) and the file's size in bytes; false
// when the file is shorter than the two records or cannot be read.
struct GroupHead {
  std::array<int32_t, datamgr::kHeaderWords> header{}, freemap{};
  std::streamoff size = 0;
};
bool grouphead(const std::string& name, std::streamoff recbytes, GroupHead& h) {
  std::ifstream f(platform::native_name(name), std::ios::binary | std::ios::ate);
  h.size = f ? static_cast<std::streamoff>(f.tellg()) : 0;
  constexpr auto wanted = static_cast<std::streamsize>(sizeof h.header);
  if (!f || h.size < 2 * recbytes) return false;
  f.seekg(0);
  f.read(reinterpret_cast<char*>(h.header.data()), wanted);
  f.seekg(recbytes);
  f.read(reinterpret_cast<char*>(h.freemap.data()), wanted);
  return static_cast<bool>(f);
}

std::streamoff filesize(const std::string& name) {
  std::error_code ec;
  const auto n = fs::file_size(platform::native_name(name), ec);
  return ec ? 0 : static_cast<std::streamoff>(n);
}

// Whether the support file holds what the open and the requests read from
// it: a header record of the support group and every record that its header
// and free-space map promise. An empty file, or one cut short by a broken
// copy, would end the run at its first read.
bool supportwhole(const std::string& name) {
  constexpr std::streamoff recbytes = simdb::kSupportRecordWords * 4;
  GroupHead h;
  if (!grouphead(name, recbytes, h)) return false;
  const int32_t records = datamgr::FIRECS(simdb::kSupportGroup, simdb::kSupportRecordWords, h.header, h.freemap);
  return records > 0 && h.size >= records * recbytes;
}

std::string trimmed(std::string_view t) { return std::string(t.substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(t)))); }

// The line for a journal beside the database that cannot put the files back
// (status from journal_recover): the journal as the user knows it, and why.
// A name of the private copy's files is told as its original's.
void journaltold(int status, std::string_view dbpath, std::string_view copystem) {
  const std::string original = platform::native_name(dbfilename(dbpath, ""));
  const std::string journal = platform::journal_name(original + ".nv1");
  const platform::JournalFailure& f = platform::journal_failure();
  std::string file = f.file;
  if (const std::string copy = platform::native_name(copystem); !copy.empty() && file.starts_with(copy)) {
    file = original + file.substr(copy.size());
  }
  if (status == platform::kIoJournalForeign) {
    MSGOPEN("DATABASE JOURNAL DOES NOT MATCH THE DATABASE FILES", journal,
            "NOTHING WAS CHANGED; ONCE THE FILES ARE A GOOD COPY, REMOVE THE JOURNAL");
    return;
  }
  if (status == platform::kIoJournalKept) {
    MSGOPEN("DATABASE JOURNAL CANNOT BE REMOVED", journal,
            "ITS INTERRUPTED UPDATE WAS UNDONE; " + platform::error_text(f.error));
    return;
  }
  std::string action = f.action;
  std::transform(action.begin(), action.end(), action.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  MSGOPEN("DATABASE JOURNAL CANNOT BE REPLAYED", journal,
          "CANNOT " + action + (file == journal ? " IT" : " " + file) + ": " + platform::error_text(f.error));
}

// Whether the header names a master block that a database can have: a
// block of one of its three files (of the first file past its header and
// free-space map records) whose length a master block can take.
bool masterpossible(std::span<const int32_t> header) {
  using namespace datamgr;
  const int32_t key = header[kHdrMasterKey], length = header[kHdrMasterLength];
  const int32_t file = key / kKeyFactor - simdb::kDbGroup * 10, record = key % kKeyFactor;
  return key > 0 && file >= 1 && file <= std::min(header[kHdrFiles], 3) && record >= (file == 1 ? 3 : 1) &&
         length >= kSbHeaderWords && length <= simdb::kProblemMasterSize;
}

// The length the master block that the header names gives itself (word 2
// of its storage-block header), read from the file of its key at the
// header's record size for that file; -1 when it cannot be read.
int32_t masterstored(std::span<const int32_t> header, const std::array<std::string, 3>& names) {
  using namespace datamgr;
  const int32_t key = header[kHdrMasterKey];
  const int32_t file = key / kKeyFactor - simdb::kDbGroup * 10, record = key % kKeyFactor;
  std::array<int32_t, kSbHeaderWords> words{};
  std::ifstream f(platform::native_name(names[static_cast<std::size_t>(file - 1)]), std::ios::binary);
  f.seekg(std::streamoff{record - 1} * header[static_cast<std::size_t>(kHdrRecordSize + file)] * 4);
  f.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(sizeof words));
  return f ? words[2] : -1;
}

}  // namespace

std::string uniquename(std::string_view prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  return std::string(prefix) + std::to_string(random());
}

std::string dbfilename(std::string_view dbpath, std::string_view ext) {
  const std::size_t first = dbpath.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(ext);
  return std::string(dbpath.substr(first, static_cast<std::size_t>(datamgr::TRIMLEN(dbpath)) - first)).append(ext);
}

void worknames(std::string_view workname, std::span<char> msgfile, std::span<char> supfile) {
  datamgr::FINAME(msgfile, workname, kWorkDir, "novrk", "", "err", 0);
  datamgr::FINAME(supfile, workname, kWorkDir, "novrk", "", "sp", 0);
}

bool pathsfit(std::string_view dbpath, std::string_view workname) {
  bool fit = true;
  if (const std::string path = dbfilename(dbpath, ""); path.size() > kMaxDbPath) {
    toolong("DATABASE PATH", path, kMaxDbPath);
    fit = false;
  }
  // Composed in fields that hold any name made of parts that fit a part's
  // field; a longer part makes a name too long in any case, and the line
  // shows no more of it than the part's field holds.
  datamgr::FText<3 * datamgr::kPathLength> msgfile, supfile;
  worknames(workname, msgfile.sp(), supfile.sp());
  const std::string message = trimmed(msgfile), support = trimmed(supfile) + "1";
  if (message.size() > kMaxWorkFile) {
    toolong("MESSAGE FILE NAME", message, kMaxWorkFile);
    fit = false;
  }
  if (support.size() > kMaxWorkFile) {
    toolong("SUPPORT FILE NAME", support, kMaxWorkFile);
    fit = false;
  }
  return fit;
}

bool opencheck(std::string_view dbpath, std::string_view workname) {
  bool ok = true;
  for (const std::string_view ext : {".nv1", ".nv2", ".nv3"}) {
    const std::string name = dbfilename(dbpath, ext);
    if (readable(name)) continue;
    MSGOPEN("DATABASE FILE CANNOT BE READ", name);
    ok = false;
  }
  PathText msgfile, supfile;
  worknames(workname, msgfile.sp(), supfile.sp());
  ok = workfile("MESSAGE", trimmed(msgfile), workname) && ok;
  const std::string support = trimmed(supfile) + "1";
  if (!workfile("SUPPORT", support, workname)) {
    ok = false;
  } else if (!supportwhole(support)) {
    MSGOPEN("SUPPORT FILE IS EMPTY OR INCOMPLETE", support, "COPY IT AGAIN FROM THE LIBRARY'S INSTALLATION");
    ok = false;
  }
  return ok;
}

std::string dbunwritable(std::string_view dbpath) {
  for (const std::string_view ext : {".nv1", ".nv2", ".nv3"}) {
    const std::string name = dbfilename(dbpath, ext);
    if (!writable(name)) return name;
  }
  // An update creates its journal beside the files: the folder must let it.
  fs::path folder = fs::path(platform::native_name(dbfilename(dbpath, ".nv1"))).parent_path();
  if (folder.empty()) folder = ".";
  const fs::path probe = folder / uniquename(".mevlon-probe-");
  if (!std::ofstream(probe).is_open()) return folder.string();
  std::error_code ec;
  fs::remove(probe, ec);
  return {};
}

// Whether the database files are what the open can read, as far as their
// journal and headers tell before anything is attached: an interrupted
// update is undone first (under the lock the caller holds), as the open
// would undo it before reading, and a journal that cannot undo it refuses
// the database; then the first file's header is the database group's,
// written by the product and version this library reads, lets the database
// be written and names a possible master block, every file holds the
// records that the header and the free-space map promise, and the master
// block read where and as long as the header says is no longer than that;
// else one line saying why.
bool dbwhole(std::string_view dbpath, std::string_view copystem) {
  using namespace datamgr;
  std::array<std::string, 3> told, names;
  for (std::size_t j = 0; j < 3; ++j) {
    const std::string ext = ".nv" + std::to_string(j + 1);
    told[j] = dbfilename(dbpath, ext);
    names[j] = copystem.empty() ? told[j] : std::string(copystem) + ext;
  }
  const std::array<std::string_view, 3> views = {names[0], names[1], names[2]};
  if (const int status = platform::journal_recover(views); status != 0) {
    // An update still active in this process (a database opened and not
    // closed) is no journal of these files: the open settles it.
    if (status == platform::kIoJournalActive) return true;
    journaltold(status, dbpath, copystem);
    return false;
  }
  const std::string& first = told[0];
  constexpr std::string_view incomplete = "DATABASE FILE IS EMPTY OR INCOMPLETE";
  constexpr std::string_view remedy = "COPY THE DATABASE AGAIN";
  constexpr std::streamoff recbytes = simdb::kDbRecordWords * 4;
  GroupHead h;
  if (!grouphead(names[0], recbytes, h)) {
    MSGOPEN(incomplete, first, remedy);
    return false;
  }
  const int32_t files = h.header[kHdrFiles];
  bool header = files >= 1 && files <= kMaxGroupFiles;
  for (int32_t j = 1; header && j <= files; ++j) {
    const int32_t words = h.header[static_cast<std::size_t>(kHdrRecordSize + j)];
    header = words == 125 || words == 250 || words == 500 || words == 1000;
  }
  if (!header || FIRECS(simdb::kDbGroup, simdb::kDbRecordWords, h.header, h.freemap) == 0) {
    const auto group = static_cast<uint32_t>(h.header[kHdrGroupId]);
    MSGOPEN(group == static_cast<uint32_t>(simdb::kDbGroup) << 24
                ? "DATABASE FILE WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM"
                : "DATABASE FILE HAS NO DATABASE HEADER",
            first);
    return false;
  }
  FText<12> product, version;
  UNPACKCH(std::span(h.header).subspan(kHdrFileText, 3), product.sp());
  UNPACKCH(std::span(h.header).subspan(kHdrLevlText, 3), version.sp());
  if (const std::string foreign = simdb::dbforeign(product.sv(), version.sv()); !foreign.empty()) {
    MSGOPEN(foreign, first);
    return false;
  }
  if (h.header[kHdrReadOnly] == 1) {
    MSGOPEN("DATABASE IS MARKED READ-ONLY IN ITS HEADER", first, "EVERY SESSION WRITES INTO THE DATABASE");
    return false;
  }
  if (!masterpossible(h.header)) {
    MSGOPEN("DATABASE HEADER NAMES AN IMPOSSIBLE MASTER BLOCK", first,
            "KEY " + std::to_string(h.header[kHdrMasterKey]) + ", LENGTH " +
                std::to_string(h.header[kHdrMasterLength]) + "; " + std::string(remedy));
    return false;
  }
  // The open has found the three files: any further one is the attach's to miss.
  for (std::size_t j = 1; j <= static_cast<std::size_t>(std::min(files, 3)); ++j) {
    const std::streamoff bytes = j == 1 ? h.size : filesize(names[j - 1]);
    const auto file = static_cast<int32_t>(j);
    const int32_t records = FIRECS(simdb::kDbGroup, simdb::kDbRecordWords, h.header, h.freemap, file);
    if (bytes < std::streamoff{records} * h.header[kHdrRecordSize + j] * 4) {
      MSGOPEN(incomplete, told[j - 1], remedy);
      return false;
    }
  }
  // The master block read as the header says (its length, its file's
  // record size) must hold no more than that length: a header word changed
  // since the files were written would have the open read another block.
  if (const int32_t stored = masterstored(h.header, names);
      stored < kSbHeaderWords || stored > h.header[kHdrMasterLength]) {
    const int32_t file = h.header[kHdrMasterKey] / kKeyFactor - simdb::kDbGroup * 10;
    MSGOPEN("DATABASE HEADER DOES NOT MATCH ITS MASTER BLOCK", first,
            "LENGTH " + std::to_string(h.header[kHdrMasterLength]) + " WITH RECORDS OF " +
                std::to_string(h.header[static_cast<std::size_t>(kHdrRecordSize + file)]) + " WORDS IN FILE " +
                std::to_string(file) + ", WHERE THE BLOCK READ GIVES LENGTH " + std::to_string(stored) + "; " +
                std::string(remedy));
    return false;
  }
  return true;
}

}  // namespace accessif
