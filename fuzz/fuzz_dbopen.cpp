// Fuzz target: opens corrupted copies of built databases through the
// library's own open and close, with a stop action that throws, so that a
// corrupted database must end in the fatal report and never in a crash, a
// hang, unbounded memory or memory corruption.
//
// Two databases are read once from the folder $MEVLON_FUZZ_DATABASES, where
// the builder's mkdb wrote them with their support file (scripts/fuzz.sh):
// the small sample SMALL and the gas plant GASPLANT (method sets, many
// components, streams and units). The last byte of the input
// chooses the database (bit 2: the gas plant) and the open mode (update
// when its two low bits are 0, read only otherwise: an update costs about
// three read-only opens). The rest is read as patches of five bytes: file
// (0..2), a 24-bit offset into that file, and a byte XORed in there.
//
// The copies the runs open live in a new folder under $TMPDIR, or else
// under /dev/shm when there is one, or /tmp. An update that changes the files syncs four
// to six times at its commit; on a memory file system those syncs cost
// nothing, on a disk they take most of the time of a run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "datamgr/dmstartup.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

constexpr const char* kExts[] = {".nv1", ".nv2", ".nv3"};

// A built database: its path without extension and its three files as
// built, patched and restored by each run.
struct Database {
  std::string name;
  std::vector<Bytes> files;
};

fs::path g_dir;
std::vector<Database> g_dbs;

Bytes read_file(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies the database name and the support file from the folder from into
// the run folder and keeps the database's files as read.
void load(const fs::path& from, const std::string& name) {
  Database db{(g_dir / name).string(), {}};
  for (const char* ext : kExts) {
    db.files.push_back(read_file(from / (name + ext)));
    if (db.files.back().empty()) {
      std::cerr << "fuzz_dbopen: no database " << (from / (name + ext)).string() << '\n';
      std::exit(1);
    }
  }
  fs::copy_file(from / "novrk.sp1", g_dir / "novrk.sp1", fs::copy_options::overwrite_existing);
  g_dbs.push_back(std::move(db));
}

// XORs the patches into the files; a second call undoes the first.
void patch(Database& db, const uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 5 <= size; i += 5) {
    Bytes& f = db.files[data[i] % 3];
    if (f.empty()) continue;
    const std::size_t at = (data[i + 1] | data[i + 2] << 8 | data[i + 3] << 16) % f.size();
    f[at] = static_cast<char>(f[at] ^ data[i + 4]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string tmpl = base + "/mevlon-fuzz-XXXXXX";
  g_dir = mkdtemp(tmpl.data());
  const char* from = std::getenv("MEVLON_FUZZ_DATABASES");
  if (from == nullptr || *from == '\0') {
    std::cerr << "fuzz_dbopen: MEVLON_FUZZ_DATABASES names no folder of databases\n";
    std::exit(1);
  }
  load(from, "SMALL");
  load(from, "GASPLANT");
  platform::set_stop_action(platform::throw_on_stop);
  std::atexit([] { fs::remove_all(g_dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint8_t choice = size > 0 ? data[size - 1] : 1;
  Database& db = g_dbs[(choice >> 2) & 1];
  patch(db, data, size);
  for (int k = 0; k < 3; ++k) write_file(db.name + kExts[k], db.files[k]);
  patch(db, data, size);
  fs::remove(db.name + ".nv1-journal");

  const int32_t mode = choice % 4 == 0 ? simdb::kDbUpdate : simdb::kDbReadOnly;
  try {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    simdb::SUPOPEN(simdb::fileunit(simdb::kFuSupport), g_dir.string() + "/novrk.sp", 0, 10);
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), db.name + ".nv", 0, mode);
    simdb::DBBASECASE();
    simdb::DBCLOSE(3);
    simdb::SUPCLOSE(3);
  } catch (const platform::RunStopped&) {
    // The fatal report of a corrupted database: the expected way out.
  }
  platform::close_all_units();
  return 0;
}
