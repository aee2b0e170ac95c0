// Fuzz target: opens corrupted copies of a built database through the
// library's own open and close, with a stop action that throws, so that a
// corrupted database must end in the fatal report and never in a crash, a
// hang or memory corruption.
//
// The input is read as patches of five bytes: file (0..2), a 24-bit offset
// into that file, and a byte XORed in there. The last byte chooses the open
// mode (update or read only).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datamgr/dmstartup.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

fs::path g_dir;
std::string g_db;              // the working copy's path, without extension
std::vector<Bytes> g_pristine;  // the three files as built

Bytes read_file(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/mevlon-fuzz-XXXXXX";
  g_dir = mkdtemp(tmpl);
  std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/data/samples/small.json");
  const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const dbbuild::BuildOptions options{std::string(MEVLON_SOURCE_DIR) + "/data/uom",
                                      std::string(MEVLON_SOURCE_DIR) + "/data/novrk.err",
                                      std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"};
  g_db = dbbuild::write_database(dbbuild::parse_description(json), g_dir.string(), options);
  for (const char* ext : {".nv1", ".nv2", ".nv3"}) g_pristine.push_back(read_file(g_db + ext));
  platform::set_stop_action(platform::throw_on_stop);
  std::atexit([] { fs::remove_all(g_dir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<Bytes> files = g_pristine;
  for (std::size_t i = 0; i + 5 <= size; i += 5) {
    Bytes& f = files[data[i] % 3];
    if (f.empty()) continue;
    const std::size_t at = (data[i + 1] | data[i + 2] << 8 | data[i + 3] << 16) % f.size();
    f[at] = static_cast<char>(f[at] ^ data[i + 4]);
  }
  const char* exts[] = {".nv1", ".nv2", ".nv3"};
  for (int k = 0; k < 3; ++k) write_file(g_db + exts[k], files[k]);
  fs::remove(g_db + ".nv1-journal");

  const int32_t mode = size > 0 && data[size - 1] % 2 == 1 ? simdb::kDbReadOnly : simdb::kDbUpdate;
  try {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    simdb::SUPOPEN(simdb::fileunit(simdb::kFuSupport), g_dir.string() + "/novrk.sp", 0, 10);
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), g_db + ".nv", 0, mode);
    simdb::DBBASECASE();
    simdb::DBCLOSE(3);
    simdb::SUPCLOSE(3);
  } catch (const platform::RunStopped&) {
    // The fatal report of a corrupted database: the expected way out.
  }
  platform::close_all_units();
  return 0;
}
