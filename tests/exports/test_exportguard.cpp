// A failure that no check foresees inside an export - here memory running
// out, an allocation that fails - ends the run at that export as a fatal
// failure: the abort report names the export ("Internal failure in" it) on
// standard error, and the process exits with status 15. Without the guard
// the exception would leave the export, which a client does not catch: its
// process would end with no report. One row per export that runs code of
// its own and allocates (OTHIST and ERSETU do nothing; DBMISC, and PADATC
// but through the PADATI request it makes, allocate nothing); UFLSH's
// guard is held by tests/kvalfug/test_kvalthrow.cpp.
//
// The allocation is failed by the program's own operator new, which this
// file replaces for the test program: armed, the next allocation throws
// std::bad_alloc once, and every later one succeeds (the report is composed
// with them).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "exportsfixture.h"

namespace {

std::atomic<bool> g_failnext{false};

}  // namespace

void* operator new(std::size_t n) {
  if (g_failnext.load(std::memory_order_relaxed) && g_failnext.exchange(false)) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Every other form that pairs with the plain deletes below allocates alike
// (the standard library's temporary buffers take the nothrow form), so no
// block is released by another allocator than its own.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n == 0 ? 1 : n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n == 0 ? 1 : n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace exptest;

// The sample's sales gas: the stream the flash exports name, and a
// composition of its 13 components; the most units a database holds.
const std::string kStream = "SALES-GAS";
constexpr int kComps = 13, kMaxUnits = 500;

// What is done before a row's export: nothing, the open, or the open and
// the count (which builds the id tables that the data calls look ids up in).
enum class Before { Nothing, Open, Count };

// One row: the export, what comes before it, and its call under the
// failing allocation.
struct Row {
  const char* name;
  Before before;
  std::function<void(const std::string& db)> call;
};

void fail(const std::function<void()>& call) {
  g_failnext = true;
  call();
  g_failnext = false;
}

void flash() {
  int debug = 0, type = 1, nc = kComps, iesti = 1, maxit = 10, ierr = 0;
  double t = 300.0, p = 1.0e6, zero = 0.0, out[11] = {}, z[kComps], c[3][kComps] = {};
  std::fill_n(z, kComps, 1.0 / kComps);
  fail([&] {
    VFLASH(&debug, kStream.data(), static_cast<int>(kStream.size()), &t, &p, &zero, &zero, &zero, z, &type, &nc,
           &iesti, &zero, &zero, &maxit, &zero, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
           &out[7], &out[8], &out[9], &out[10], c[0], c[1], c[2], &ierr);
  });
}

void props() {
  int debug = 0, phase = 1, nc = kComps, nprops = 9, ierr = 0;
  double t = 300.0, p = 1.0e6, out[9] = {}, z[kComps];
  std::fill_n(z, kComps, 1.0 / kComps);
  fail([&] {
    VPROPS(&debug, kStream.data(), static_cast<int>(kStream.size()), &t, &p, z, &phase, &nc, &nprops, out, &ierr);
  });
}

const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {"PAOPEN", Before::Nothing,
       [](const std::string& db) {
         const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
         int iout = 0, ierr = 0;
         fail([&] {
           PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
         });
       }},
      {"PAMISC", Before::Open,
       [](const std::string&) {
         int nc = 0, ns = 0, nu = 0, st = 0;
         fail([&] { PAMISC(&nc, &ns, &nu, &st); });
       }},
      {"PADATI", Before::Count,
       [](const std::string&) {
         const Request r{"UNIT", "UnitSolutionFlags", ""};
         std::vector<int> flags(kMaxUnits);
         int n = kMaxUnits, ierr = 0;
         fail([&] { padati(r, flags.data(), n, ierr); });
       }},
      {"PADATR", Before::Count,
       [](const std::string&) {
         const Request r{"STREAM", "Temperature", kStream};
         float v[1] = {};
         int n = 1, uom = 4, dim = 0, ierr = 0;
         fail([&] { padatr(r, v, n, uom, dim, ierr); });
       }},
      {"PAUOM1", Before::Count,
       [](const std::string&) {
         int code = 1, set = 1, ierr = 0;
         char label[30];
         fail([&] { PAUOM1(&code, &set, &ierr, label, 30); });
       }},
      {"PACLOS", Before::Count, [](const std::string&) { fail([] { PACLOS(); }); }},
      {"VFLASH", Before::Count, [](const std::string&) { flash(); }},
      {"VPROPS", Before::Count, [](const std::string&) { props(); }},
  };
  return r;
}

class ExportGuardTest : public ExportsTest {
 protected:
  // The row's export on the database db.
  static void run(const Row& r, const std::string& db) {
    if (r.before == Before::Open) {
      int iout = 0, ierr = -1;
      open(db, iout, ierr);
      ASSERT_EQ(ierr, 0);
    } else if (r.before == Before::Count) {
      int nc = 0, ns = 0, nu = 0;
      open_counted(db, nc, ns, nu);
    }
    r.call(db);
  }
};

TEST_F(ExportGuardTest, AFailureInsideAnExportEndsTheRunWithItsReport) {
  const std::string db = sample();
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.name);
    EXPECT_EXIT(run(r, db), ::testing::ExitedWithCode(15), std::string("Internal failure in ") + r.name + ": std::bad_alloc");
  }
}

}  // namespace
