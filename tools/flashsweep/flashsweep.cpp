// The flash sweep tool: plans the request set, runs it on a built library
// (loaded at run time, or the routines linked into the tool), compares two
// runs and selects the regression table. tools/flashsweep/README.md.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "flashsweep/sweep.h"

namespace {

using namespace flashsweep;

// T is deduced from the field passed as fn, so the cast takes its signature from Exports. dlsym
// checks only the name: a field whose type differs from the routine's would bind without an error
// and fail at the call.
template <class T>
void bind(void* lib, const char* name, T& fn) {
  fn = reinterpret_cast<T>(::dlsym(lib, name));
  if (fn == nullptr) throw std::runtime_error(std::string("the library has no ") + name);
}

// The exports of the library at path, loaded with its own state.
Exports loadexports(const std::string& path) {
  // RTLD_NOW resolves the library's undefined symbols here, so a missing one stops the tool at
  // load and not in the middle of a sweep. The handle is never closed, which keeps the bound
  // pointers valid until the process ends.
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
  Exports x;
  bind(lib, "PAOPEN", x.paopen);
  bind(lib, "PACLOS", x.paclos);
  bind(lib, "PADATR", x.padatr);
  bind(lib, "UFLSH", x.uflsh);
  bind(lib, "VFLASH", x.vflash);
  bind(lib, "VPROPS", x.vprops);
  return x;
}

// An empty string means the option was not given; run() and exports() choose their branch by that.
struct Args {
  std::vector<std::string> files;
  std::string lib, out, keep, redraw;
  int every = 1, right = 2, failed = 1;
  double slowest = 0.01;
};

// Options and file paths may come in any order after the command: "table r.tsv --right 3 --out
// t.tsv" gives files {r.tsv}, right 3 and out t.tsv. A count that does not start with a number
// makes std::stoi throw, which main reports.
Args parse(int argc, char** argv) {
  Args a;
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    // Captures i by reference: taking the value advances the loop past it, so it is not read again
    // as a file.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(s + " needs a value");
      return argv[++i];
    };
    if (s == "--lib") a.lib = value();
    else if (s == "--out") a.out = value();
    else if (s == "--keep") a.keep = value();
    else if (s == "--redraw") a.redraw = value();
    else if (s == "--every") a.every = std::stoi(value());
    else if (s == "--right") a.right = std::stoi(value());
    else if (s == "--failed") a.failed = std::stoi(value());
    else if (s == "--slowest") a.slowest = std::stod(value());
    else a.files.push_back(s);
  }
  if (a.every < 1) throw std::runtime_error("--every takes a count from 1");
  return a;
}

Exports exports(const Args& a) { return a.lib.empty() ? linkedexports() : loadexports(a.lib); }

const char* const kUsage =
    "usage: flashsweep plan [--lib LIB] [--every N] --out requests.tsv\n"
    "       flashsweep run [--lib LIB] requests.tsv --out results.tsv\n"
    "       flashsweep compare before.tsv after.tsv\n"
    "       flashsweep table results.tsv [--right N] [--failed N] [--slowest S] --out table.tsv\n"
    "       flashsweep table results.tsv --keep table.tsv --out table.tsv\n"
    "       flashsweep table results.tsv --redraw table.tsv --out table.tsv\n";

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Each command's branch also tests its file count and required options; a call that fits none
// falls through to the usage error at the end.
int run(int argc, char** argv) {
  if (argc < 2) throw std::runtime_error(kUsage);
  const std::string cmd = argv[1];
  const Args a = parse(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  if (cmd == "plan" && !a.out.empty()) {
    const std::vector<Request> qs = plansweep(exports(a), a.every, readnamed(namedpath()));
    writerequests(a.out, qs);
    std::printf("%zu requests planned in %.1f s\n", qs.size(), seconds(start));
    return 0;
  }
  if (cmd == "run" && a.files.size() == 1 && !a.out.empty()) {
    const std::vector<Row> rows = runsweep(exports(a), readrequests(a.files[0]));
    writerows(a.out, rows);
    std::printf("%s%zu requests run in %.1f s\n", figuretext(rows).c_str(), rows.size(), seconds(start));
    return 0;
  }
  if (cmd == "compare" && a.files.size() == 2) {
    const std::vector<Row> before = readrows(a.files[0]), after = readrows(a.files[1]);
    std::printf("before (%s):\n%s\nafter (%s):\n%s\n", a.files[0].c_str(), figuretext(before).c_str(),
                a.files[1].c_str(), figuretext(after).c_str());
    const Moves m = compare(before, after);
    for (const std::string& l : m.lines) std::printf("%s\n", l.c_str());
    std::printf("%d regressions, %d new wrong, %d mended, %d moved beyond tolerance\n", m.regressions, m.newwrong,
                m.mended, m.moved);
    // Only regressions and new wrong answers set status 1: 0 regressions, 0 new wrong and 5 moved
    // still return 0.
    return m.regressions + m.newwrong > 0 ? 1 : 0;
  }
  if (cmd == "table" && a.files.size() == 1 && !a.out.empty()) {
    const std::vector<Row> run = readrows(a.files[0]);
    // --keep wins over --redraw when both are given, and with either one the --right, --failed and
    // --slowest values have no effect.
    const std::vector<Row> rows = !a.keep.empty()     ? addnamed(readrows(a.keep), run)
                                  : !a.redraw.empty() ? addnamed(readrows(a.redraw), run, true)
                                                      : selecttable(run, a.right, a.failed, a.slowest);
    writerows(a.out, rows);
    std::printf("%s%zu rows in the table\n", figuretext(rows).c_str(), rows.size());
    return 0;
  }
  throw std::runtime_error(kUsage);
}

}  // namespace

// Status 2 marks a call that could not be completed, distinct from the 1 of a comparison that
// found worse answers.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "flashsweep: %s\n", e.what());
    return 2;
  }
}
