// The T-P flash dispatcher's own cost per call, on the 10-component
// Peng-Robinson set of the K-value benchmark (nitrogen, carbon dioxide,
// hydrogen sulfide, methane to n-hexane and n-octane) with print level 0,
// timing off and the general flash replaced by a routine that returns at
// once: counter kcalc_units is the time per call in units of one K-value
// call of that set (temperature, pressure and composition derivatives, the
// rigorous route), measured in the same run. A thousand repeated flashes
// through the library's own algorithms (option 2: the two-phase flash, its
// Newton try, the general flash): counter areas_taken counts the core areas
// in use after them that were not in use after the first. The linear solver
// for n = 10, 20, 40.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchdb.h"
#include "datamgr/workarray.h"
#include "isoflash/flalgos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "numerics/linin.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace {

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};
const std::vector<double> kX{0.001, 0.01, 0.01, 0.10, 0.08, 0.10, 0.15, 0.15, 0.2, 0.199};
const std::vector<double> kY{0.02, 0.03, 0.01, 0.70, 0.10, 0.06, 0.04, 0.02, 0.015, 0.005};
const std::vector<double> kZ{0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.10, 0.10, 0.10, 0.09};

// The database, written and opened once, with its set selected.
bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>(
        "flastp", R"({"name": "FL", "components": [)" + benchdb::components(kKeys) + R"(],
        "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 0},
                         "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})");
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

// The flash arguments over vectors of their own.
struct Flash {
  std::vector<double> z = kZ, x = kX, y = kY, k = std::vector<double>(10, 1.0), xs = k, ys = k, xk = k,
                      tc = std::vector<double>(10, 400.0), vr{0.0}, lr{0.0};
  std::vector<int32_t> flags = std::vector<int32_t>(10, 1);
  isoflash::TpFlashArgs a;
  Flash() {
    a.unit = 61;
    a.ncomp = a.nflash = 10;
    a.flags = flags;
    a.z = z;
    a.x = x;
    a.y = y;
    a.k = k;
    a.xstor = xs;
    a.ystor = ys;
    a.xkstor = xk;
    a.t = 300.0;
    a.p = 3000.0;
    a.trate = 1.0;
    a.vaprec = vr;
    a.liqrec = lr;
    a.tc = tc;
  }
};

// Seconds of one K-value call of the set.
double kcalcseconds() {
  std::vector<double> k(10);
  const auto call = [&] {
    double zv = 0.0, zl = 0.0;
    int32_t phasesel = 12, pkgstat = 0, status = 0;
    kvalfug::KCALC(10, 10, kY, kX, k, 300.0, 3000.0, zv, zl, phasesel, 11, 1, pkgstat, 0, status);
    benchmark::DoNotOptimize(k.data());
  };
  for (int i = 0; i < 200; ++i) call();
  constexpr int kCalls = 4000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kCalls;
}

void BM_FlastpDispatch(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  const double kcalc = kcalcseconds();
  isoflash::FLALGOS.flasht = [](isoflash::TpFlashArgs&) {};
  Flash f;
  const auto t0 = std::chrono::steady_clock::now();
  int64_t calls = 0;
  for (auto _ : state) {
    isoflash::FLASTP(f.a);
    benchmark::DoNotOptimize(f.a.iffail);
    ++calls;
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
  isoflash::FLALGOS = isoflash::FlAlgos{};
  state.counters["kcalc_units"] = per / kcalc;
  state.counters["kcalc_ns"] = kcalc * 1e9;
}
BENCHMARK(BM_FlastpDispatch);

// Core areas in use: the areas of every region, walked by their length words.
int64_t areasinuse() {
  int64_t n = 0;
  const datamgr::CmControl& c = datamgr::CMCONTROL;
  for (int r = 0; r < c.count; ++r) {
    for (int64_t p = c.first[r]; p < c.last[r];) {
      const int64_t len = datamgr::iw(p + 2);
      if (len <= 0) break;
      if (datamgr::iw(p + 1) == 0) ++n;
      p += len;
    }
  }
  return n;
}

void BM_FlastpRepeatedNoAreas(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  simdb::runswitch(41) = 2;
  int64_t taken = 0;
  for (auto _ : state) {
    Flash f;
    isoflash::FLASTP(f.a);
    const int64_t first = areasinuse();
    for (int i = 1; i < 1000; ++i) isoflash::FLASTP(f.a);
    taken += areasinuse() - first;
  }
  simdb::runswitch(41) = 0;
  state.counters["areas_taken"] = static_cast<double>(taken);
  state.counters["flashes"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlastpRepeatedNoAreas)->Iterations(3);

// LININ on a diagonally dominant system with one right-hand side; the copy
// of the matrix each solve starts from is part of the time.
void BM_Linin(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> a0(static_cast<std::size_t>(n * (n + 1)));
  for (int32_t j = 0; j <= n; ++j)
    for (int32_t i = 0; i < n; ++i) a0[static_cast<std::size_t>(j * n + i)] = u(gen) + (i == j ? 2.0 * n : 0.0);
  std::vector<double> a(a0.size());
  std::vector<int32_t> perm(static_cast<std::size_t>(n));
  for (auto _ : state) {
    a = a0;
    double det = 0.0;
    int32_t ierr = 0;
    numerics::LININ(n, 1, n, a, det, perm, 0, 0, ierr);
    benchmark::DoNotOptimize(a.data());
  }
}
BENCHMARK(BM_Linin)->Arg(10)->Arg(20)->Arg(40);

}  // namespace
