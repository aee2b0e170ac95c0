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
//
// The whole T-P flash of the default road (option 0: the general flash's
// K/R scheme) on a grid of two-phase and single-phase states of that set:
// outside_share is the share of the flash time spent outside the K-value
// calls (timed around each call), kcalc_calls_median and kcalc_calls_max
// the K-value calls per flash, flash_over_calls the time per flash over
// (calls x the time of one plain K-value call of the set). FLASHK at
// n = 10 per call, kcalc_share its time over one plain K-value call. The
// same grid with option 2 (the two-phase flash first), with the general
// flash's K-value calls beside; and the Newton flash's time per flash over
// the two-phase flash's on the points both solve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchdb.h"
#include "benchflash.h"
#include "datamgr/workarray.h"
#include "isoflash/flalgos.h"
#include "isoflash/rrsolve.h"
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

// The database, written and opened once, with its set selected; the K
// option digit 2 makes the Wilson K-values its estimate.
bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>(
        "flastp", R"({"name": "FL", "components": [)" + benchdb::components(kKeys) + R"(],
        "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 2},
                         "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})");
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

// The flash arguments over vectors of their own: the feed at 300 K and
// 3000 kPa, critical temperatures of 400 K.
struct Flash : benchflash::FlashArgs {
  Flash() : FlashArgs(kZ, kX, kY, std::vector<double>(10, 400.0), 300.0, 3000.0) {}
};

// Seconds of one K-value call of the set: kderiv 11 with temperature,
// pressure and composition derivatives, 0 the plain call of the flash.
double kcalcseconds(int32_t kderiv = 11) {
  std::vector<double> k(10);
  const auto call = [&] {
    double zv = 0.0, zl = 0.0;
    int32_t phasesel = 12, pkgstat = 0, status = 0;
    kvalfug::KCALC(10, 10, kY, kX, k, 300.0, 3000.0, zv, zl, phasesel, kderiv, 1, pkgstat, 0, status);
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
  state.counters["flashes"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

// ---- The default road of the T-P flash.

// Seconds spent inside the K-value calls of the flashes, and their count.
double g_inside = 0.0;
int64_t g_kcalls = 0;
void timedkcalc(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
                double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
                int32_t& pkgstat, int32_t arg14, int32_t& status) {
  const auto t0 = std::chrono::steady_clock::now();
  kvalfug::KCALC(ncv, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, arg14, status);
  g_inside += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++g_kcalls;
}

// Temperatures (K) and pressures (kPa) of the grid: two-phase states
// between the bubble and dew points of the feed, liquids and vapours.
const double kGridT[] = {250.0, 300.0, 350.0, 400.0, 450.0};
const double kGridP[] = {100.0, 1000.0, 3000.0, 6000.0};

// One pass over the grid with flash algorithm option `option`, cold starts.
struct Grid {
  double seconds = 0.0, inside = 0.0;
  std::vector<int64_t> perflash;  // K-value calls of each flash
  int64_t flashes = 0, failed = 0, twophase = 0, kcalls = 0;
};

// A flash of the grid at (t, p), cold-started; its IFFAIL.
int32_t gridflash(double t, double p, Flash& f) {
  f.x = f.y = f.z;
  f.a.t = t;
  f.a.p = p;
  f.a.ieos = 1;
  f.a.kxopt = 1;
  f.a.gtol = 1e-5;
  isoflash::FLASTP(f.a);
  return f.a.iffail;
}

Grid rungrid(benchmark::State& state, int32_t option) {
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  simdb::runswitch(41) = option;
  isoflash::FLALGOS.kcalc = timedkcalc;
  Grid g;
  g_inside = 0.0;
  g_kcalls = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (double t : kGridT) {
      for (double p : kGridP) {
        Flash f;
        const int64_t before = g_kcalls;
        g.failed += gridflash(t, p, f) > 0 ? 1 : 0;
        g.perflash.push_back(g_kcalls - before);
        g.twophase += f.a.fvapor > 0.0 && f.a.fvapor < 1.0 ? 1 : 0;
        ++g.flashes;
      }
    }
  }
  g.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g.inside = g_inside;
  g.kcalls = g_kcalls;
  isoflash::FLALGOS = isoflash::FlAlgos{};
  simdb::runswitch(41) = 0;
  std::sort(g.perflash.begin(), g.perflash.end());
  return g;
}

void report(benchmark::State& state, const Grid& g, double kcalc) {
  state.counters["outside_share"] = (g.seconds - g.inside) / g.seconds;
  state.counters["kcalc_calls_median"] = static_cast<double>(g.perflash[g.perflash.size() / 2]);
  state.counters["kcalc_calls_max"] = static_cast<double>(g.perflash.back());
  state.counters["flash_us"] = 1e6 * g.seconds / static_cast<double>(g.flashes);
  state.counters["flash_over_calls"] = g.seconds / (static_cast<double>(g.kcalls) * kcalc);
  state.counters["twophase_share"] = static_cast<double>(g.twophase) / static_cast<double>(g.flashes);
  state.counters["failed"] = static_cast<double>(g.failed);
}

void BM_FlastpDefaultRoad(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double kcalc = kcalcseconds(0);
  report(state, rungrid(state, 0), kcalc);
}
BENCHMARK(BM_FlastpDefaultRoad)->Unit(benchmark::kMillisecond);

void BM_FlashkTen(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double kcalc = kcalcseconds(0);
  // K-values of the set at 300 K, 3000 kPa.
  std::vector<double> k(10), x(10), y(10);
  double zv = 0.0, zl = 0.0;
  int32_t phasesel = 12, pkgstat = 0, status = 0, iter = 0, ierr = 0;
  kvalfug::KCALC(10, 10, kY, kX, k, 300.0, 3000.0, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
  double v = 0.0;
  const auto t0 = std::chrono::steady_clock::now();
  int64_t calls = 0;
  for (auto _ : state) {
    isoflash::FLASHK(10, kZ, k, 1e-12, x, y, v, iter, ierr);
    benchmark::DoNotOptimize(x.data());
    ++calls;
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
  state.counters["kcalc_share"] = per / kcalc;
  state.counters["steps"] = iter;
  state.counters["kcalc_ns"] = kcalc * 1e9;
}
BENCHMARK(BM_FlashkTen);

// ---- The specific two-phase flashes on the same grid.

// The flash algorithm option 2: the two-phase flash first. Beside its
// counters, the K-value calls per flash of the general flash on the same
// grid (flasht_calls_median, flasht_calls_max).
void BM_FlastpTwoPhaseRoad(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double kcalc = kcalcseconds(0);
  report(state, rungrid(state, 2), kcalc);
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  isoflash::FLALGOS.kcalc = timedkcalc;
  std::vector<int64_t> general;
  for (double t : kGridT) {
    for (double p : kGridP) {
      Flash f;
      const int64_t before = g_kcalls;
      gridflash(t, p, f);
      general.push_back(g_kcalls - before);
    }
  }
  isoflash::FLALGOS = isoflash::FlAlgos{};
  std::sort(general.begin(), general.end());
  state.counters["flasht_calls_median"] = static_cast<double>(general[general.size() / 2]);
  state.counters["flasht_calls_max"] = static_cast<double>(general.back());
}
BENCHMARK(BM_FlastpTwoPhaseRoad)->Unit(benchmark::kMillisecond);

// The Newton flash against the two-phase flash, each alone through the T-P
// flash (the Newton flash as the second try after a two-phase flash that
// fails at once), on the grid points both solve without the general flash:
// flashc_over_flashn the ratio of their times over those points,
// worst_point_ratio the largest ratio of one point (20 flashes each).
int32_t g_solvedby = 0;  // 1 the two-phase flash, 2 the Newton flash, 0 the general flash
void BM_FlashcOverFlashn(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  simdb::runswitch(41) = 2;
  const auto timed = [](double t, double p, bool newton, double& seconds) {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    isoflash::FLALGOS.flasht = [](isoflash::TpFlashArgs& a) {
      g_solvedby = 0;
      isoflash::FLASHT(a);
    };
    if (newton) {
      isoflash::FLALGOS.flashn = [](isoflash::TpFlashArgs& a, int32_t) { a.iffail = 1; };
      isoflash::FLALGOS.flashc = [](isoflash::TpFlashArgs& a, int32_t th) {
        g_solvedby = 2;
        isoflash::FLASHC(a, th);
      };
    } else {
      isoflash::FLALGOS.flashn = [](isoflash::TpFlashArgs& a, int32_t th) {
        g_solvedby = 1;
        isoflash::FLASHN(a, th);
      };
    }
    constexpr int kReps = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kReps; ++r) {
      Flash f;
      gridflash(t, p, f);
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kReps;
    return g_solvedby == (newton ? 2 : 1);
  };
  double sumn = 0.0, sumc = 0.0, worst = 0.0;
  int points = 0;
  for (auto _ : state) {
    for (double t : kGridT) {
      for (double p : kGridP) {
        double sn = 0.0, sc = 0.0;
        const bool n = timed(t, p, false, sn), c = timed(t, p, true, sc);
        if (!n || !c) continue;
        sumn += sn;
        sumc += sc;
        worst = std::max(worst, sc / sn);
        ++points;
      }
    }
  }
  isoflash::FLALGOS = isoflash::FlAlgos{};
  simdb::runswitch(41) = 0;
  state.counters["flashc_over_flashn"] = sumc / sumn;
  state.counters["worst_point_ratio"] = worst;
  state.counters["points"] = points;
}
BENCHMARK(BM_FlashcOverFlashn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
