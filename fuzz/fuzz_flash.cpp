// Fuzz target: the three flash exports (UFLSH, VFLASH, VPROPS) on a built
// wet-gas database ($MEVLON_FUZZ_DATABASES/FLASHDB, written by mkdb from
// fuzz/flashdb.json: 13 components with free water, one stream WELL-01 and
// a name-only entry). An input chooses the export, the flash type or phase,
// the stream id and its length, and the values: each value is one byte
// choosing a special number (0, negatives, huge and tiny amounts, NaN,
// infinities), a scaled ordinary one, or one far from the ordinary (a power
// of ten from 1e-11 to 1e11 times it: temperatures of a few kelvin or of
// thousands, pressures of a millipascal or of many gigapascals). A call may
// fail with any status,
// but it must not end the process (the stop action aborts), crash, hang,
// or return a number that is not finite with a success status; and the
// database files must not change.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "mevlon511.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

fs::path g_dir;
std::string g_db;
std::vector<Bytes> g_files;
uint64_t g_runs = 0;

Bytes read_file(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Bytes> database_files() {
  std::vector<Bytes> f;
  for (const char* ext : {".nv1", ".nv2", ".nv3"}) f.push_back(read_file(g_db + ext));
  return f;
}

// The input read byte by byte; 0 once it is used up.
struct Input {
  const uint8_t* data;
  std::size_t size, at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // A value: a special number, an ordinary one scaled around base (0 to
  // twice it), or base times a power of ten (1e-11 to 1e11).
  double value(double base) {
    const double inf = std::numeric_limits<double>::infinity();
    static const double special[] = {0.0, -1.0, 1e300, -1e300, std::nan(""), inf, -inf, 1e-300, 1e30, -1e-30};
    const uint8_t b = byte();
    if (b < 10) return special[b];
    if (b < 210) return base * (b - 10) / 100.0;
    return base * std::pow(10.0, (b - 232) / 2.0);
  }
};

[[noreturn]] void finding(const char* what) {
  std::cerr << "fuzz_flash: " << what << '\n';
  std::abort();
}

bool finite(const double* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string tmpl = base + "/mevlon-fuzzflash-XXXXXX";
  g_dir = mkdtemp(tmpl.data());
  const char* from = std::getenv("MEVLON_FUZZ_DATABASES");
  if (from == nullptr || *from == '\0') {
    std::cerr << "fuzz_flash: MEVLON_FUZZ_DATABASES names no folder of databases\n";
    std::exit(1);
  }
  for (const char* f : {"FLASHDB.nv1", "FLASHDB.nv2", "FLASHDB.nv3", "novrk.sp1", "novrk.err"})
    fs::copy_file(fs::path(from) / f, g_dir / f, fs::copy_options::overwrite_existing);
  fs::current_path(g_dir);  // the debug files land here
  g_db = (g_dir / "FLASHDB").string();
  const std::string work = (g_dir / "novrk").string();
  int iout = 0, ierr = 0;
  PAOPEN(g_db.data(), static_cast<int>(g_db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  if (ierr != 0) {
    std::cerr << "fuzz_flash: the database did not open\n";
    std::exit(1);
  }
  g_files = database_files();
  std::atexit([] {
    if (database_files() != g_files) finding("the database files changed");
    fs::remove_all(g_dir);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input in{data, size};
  constexpr int kNc = 13;
  const int which = in.byte() % 3;
  const int type = static_cast<int>(in.byte() % 16) - 1;
  // The stream id: the stream, blank, unknown, longer than 12, or raw bytes.
  std::string id;
  switch (in.byte() % 6) {
    case 0: id = "WELL-01"; break;
    case 1: id = "   "; break;
    case 2: id = "NAMEONLY"; break;
    case 3: id = "WELL-01     TRAILING"; break;
    case 4: id = "NOSUCH"; break;
    default:
      for (int k = in.byte() % 20; k > 0; --k) id += static_cast<char>(in.byte());
  }
  const uint8_t lenmode = in.byte();
  const int length = lenmode < 240 ? static_cast<int>(id.size()) : lenmode < 250 ? -1 : 0;
  const int debug = in.byte() % 16 == 0 ? 1 : 0;
  std::vector<double> z(kNc);
  for (double& v : z) v = in.value(1.0);
  const int ncomp = in.byte() < 240 ? kNc : static_cast<int>(in.byte() % 20) - 2;

  if (which == 0) {
    float feed[210] = {}, v[210], l[210], w[210], k[200];
    feed[0] = static_cast<float>(in.value(10.0));
    // The vector's set 5 holds degrees Celsius: a temperature in kelvin less 273.15.
    feed[1] = static_cast<float>(in.value(300.0) - 273.15);
    feed[2] = static_cast<float>(in.value(100.0));
    feed[3] = static_cast<float>(in.value(-1.0));
    for (int i = 0; i < kNc; ++i) feed[10 + i] = static_cast<float>(z[static_cast<std::size_t>(i)]);
    int status = -1;
    UFLSH(feed, v, l, w, k, &type, &status);
    if (status == 0)
      for (const float* vec : {v, l, w})
        for (int i = 0; i < 10 + kNc; ++i)
          if (!std::isfinite(vec[i])) finding("UFLSH: a number that is not finite with status 0");
  } else if (which == 1) {
    const double t = in.value(600.0), p = in.value(2e7), vfrac = in.value(1.0), h = in.value(-1e8),
                 s = in.value(-2e5), hmin = in.value(-1e8), hmax = in.value(1e8), tol = in.value(1e-3);
    const int iesti = in.byte() % 2, maxit = static_cast<int>(in.byte()) - 20;
    double o[11], c[3][kNc + 8];
    int ierr = 99;
    VFLASH(&debug, id.data(), length, &t, &p, &vfrac, &h, &s, z.data(), &type, &ncomp, &iesti, &hmin, &hmax, &maxit,
           &tol, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], c[0], c[1], c[2],
           &ierr);
    if (ierr == 0 && !(finite(o, 11) && finite(c[0], kNc) && finite(c[1], kNc) && finite(c[2], kNc)))
      finding("VFLASH: a number that is not finite with status 0");
  } else {
    const double t = in.value(600.0), p = in.value(2e7);
    const int phase = type % 4, nprops = in.byte() % 12;
    double props[12];
    int ierr = 99;
    VPROPS(&debug, id.data(), length, &t, &p, z.data(), &phase, &ncomp, &nprops, props, &ierr);
    if (ierr == 0 && !finite(props, 9)) finding("VPROPS: a number that is not finite with status 0");
  }
  if (++g_runs % 1000 == 0 && database_files() != g_files) finding("the database files changed");
  return 0;
}
