// The checks PAOPEN makes before it builds any state: the database files can
// be read, the work files that the work name leads to exist and can be read,
// and whether the database can be written or is read from a private copy.
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "access/msgsink.h"
#include "access/openstate.h"
#include "datamgr/fiattach.h"
#include "datamgr/filenames.h"
#include "datamgr/textutil.h"
#include "platform/units.h"
#include "simdb/dbopen.h"

namespace accessif {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWorkDir = "\\NKCALC\\";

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

// Whether the support file holds what the open and the requests read from
// it: a header record of the support group and every record that its header
// and free-space map promise. An empty file, or one cut short by a broken
// copy, would end the run at its first read.
bool supportwhole(const std::string& name) {
  std::ifstream f(platform::native_name(name), std::ios::binary | std::ios::ate);
  const std::streamoff size = f.tellg();
  constexpr std::streamoff recbytes = simdb::kSupportRecordWords * 4;
  std::array<int32_t, datamgr::kHeaderWords> header{}, freemap{};
  constexpr auto wanted = static_cast<std::streamsize>(sizeof header);
  if (!f || size < 2 * recbytes) return false;
  f.seekg(0);
  f.read(reinterpret_cast<char*>(header.data()), wanted);
  f.seekg(recbytes);
  f.read(reinterpret_cast<char*>(freemap.data()), wanted);
  if (!f) return false;
  const int32_t records = datamgr::FIRECS(simdb::kSupportGroup, simdb::kSupportRecordWords, header, freemap);
  return records > 0 && size >= records * recbytes;
}

std::string trimmed(const PathText& t) {
  return std::string(t.sv().substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(t.sv()))));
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

void worknames(std::string_view workname, PathText& msgfile, PathText& supfile) {
  datamgr::FINAME(msgfile.sp(), workname, kWorkDir, "novrk", "", "err", 0);
  datamgr::FINAME(supfile.sp(), workname, kWorkDir, "novrk", "", "sp", 0);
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
  worknames(workname, msgfile, supfile);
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

}  // namespace accessif
