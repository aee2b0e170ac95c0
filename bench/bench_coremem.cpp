// Cost of a free followed by a get with many areas in use: one random live
// area is freed and a new one of a random size and type is taken in its
// place. The cost should grow no faster than the logarithm of the number of
// free areas in the tree. The same sequence run on malloc and free is the
// baseline: each core-memory run reports its time per pair as a multiple of
// the baseline's time for the same number of live areas (counter
// x_malloc), which the baseline measured just before it in the same run: the
// median of its repetitions, so that every repetition of a core-memory run is
// compared with the same typical baseline rather than with whichever
// repetition came last. Times are the thread's processor time, so that a
// machine shared with other work does not charge its waits to either side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "datamgr/cmsteps.h"
#include "datamgr/coremem.h"
#include "datamgr/workarray.h"

namespace {

struct Request {
  int32_t n;
  bool dbl;
};

// The areas taken first and the victims and requests of the measured pairs,
// the same for both allocators.
struct Plan {
  static constexpr std::size_t kLength = 1 << 16;
  std::vector<Request> initial;
  std::vector<std::size_t> victim;
  std::vector<Request> next;

  explicit Plan(std::size_t live) : initial(live), victim(kLength), next(kLength) {
    std::mt19937 rng(20240611u);
    // Mixed sizes: mostly small vectors, some of a few hundred words.
    auto request = [&] {
      const bool dbl = rng() % 3 == 0;
      const int32_t n = rng() % 8 == 0 ? 100 + static_cast<int32_t>(rng() % 300)
                                       : 1 + static_cast<int32_t>(rng() % 40);
      return Request{dbl ? (n + 1) / 2 : n, dbl};
    };
    for (auto& r : initial) r = request();
    for (std::size_t j = 0; j < kLength; ++j) {
      victim[j] = rng() % live;
      next[j] = request();
    }
  }
};

// Processor time of this thread in nanoseconds.
double threadnanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return 1e9 * static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec);
}

// Runs the plan on one allocator: take(request) gives an area, give_back(area)
// frees it; measured() is called after the measured pairs, before the areas
// are given back. Returns nanoseconds of processor time per pair.
template <class Area, class Take, class GiveBack, class Measured>
double run_pairs(benchmark::State& state, const Plan& plan, Take take, GiveBack give_back,
                 Measured measured) {
  std::vector<Area> areas;
  areas.reserve(plan.initial.size());
  for (const auto& r : plan.initial) areas.push_back(take(r));
  std::size_t j = 0;
  auto pair = [&] {
    Area& a = areas[plan.victim[j]];
    give_back(a);
    a = take(plan.next[j]);
    j = (j + 1) % Plan::kLength;
  };
  // Reach a steady mix of free areas before measuring.
  for (std::size_t k = 0; k < 4 * areas.size(); ++k) pair();

  const double start = threadnanos();
  for (auto _ : state) {
    pair();
    benchmark::DoNotOptimize(areas.data());
  }
  const double spent = threadnanos() - start;
  measured();
  for (auto& a : areas) give_back(a);
  state.SetItemsProcessed(state.iterations());
  return spent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The repetitions of a baseline: nanoseconds per pair of each run of the
// longest iteration count so far (the shorter runs before the first
// repetition only found the iteration count, which the later ones reuse).
struct Baseline {
  benchmark::IterationCount iterations = 0;
  std::vector<double> ns;

  void add(benchmark::IterationCount n, double v) {
    if (n > iterations) {
      iterations = n;
      ns.clear();
    }
    if (n == iterations) ns.push_back(v);
  }
  double median() const {
    std::vector<double> v = ns;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
  }
};

// The latest baseline of each number of live areas.
std::map<int64_t, Baseline> baseline;

struct Block {
  void* p;
};

void BM_MallocFreePair(benchmark::State& state) {
  const Plan plan(static_cast<std::size_t>(state.range(0)));
  const double ns = run_pairs<Block>(
      state, plan,
      [](const Request& r) { return Block{std::malloc(static_cast<std::size_t>(r.n) * (r.dbl ? 8 : 4))}; },
      [](Block& b) { std::free(b.p); }, [] {});
  baseline[state.range(0)].add(state.iterations(), ns);
}

struct Area {
  int32_t h;
  bool dbl;
};

// Nodes and height of the subtree of free-area node p.
std::pair<int64_t, int> subtree(int64_t p) {
  if (p == 0) return {0, 0};
  const auto [nl, hl] = subtree(datamgr::iw(p + datamgr::kCmLeft));
  const auto [nr, hr] = subtree(datamgr::iw(p + datamgr::kCmRight));
  return {1 + nl + nr, 1 + std::max(hl, hr)};
}

void BM_GetFreePair(benchmark::State& state) {
  const Plan plan(static_cast<std::size_t>(state.range(0)));
  datamgr::CMINIT(0, 0, 0);
  const double ns = run_pairs<Area>(
      state, plan,
      [](const Request& r) { return Area{r.dbl ? datamgr::ICMGTR(r.n, 0) : datamgr::ICMGTI(r.n, 0), r.dbl}; },
      [](Area& a) {
        if (a.dbl) {
          datamgr::CMFRER(a.h);
        } else {
          datamgr::CMFREI(a.h);
        }
      },
      [&] {
        const auto [nodes, height] = subtree(datamgr::iw(datamgr::kCmAnchor + datamgr::kCmRight));
        state.counters["free_areas"] = static_cast<double>(nodes);
        state.counters["tree_height"] = height;
        state.counters["regions"] = datamgr::CMCONTROL.count;
      });
  const auto found = baseline.find(state.range(0));
  if (found != baseline.end() && !found->second.ns.empty()) state.counters["x_malloc"] = ns / found->second.median();
  datamgr::CMINIT(0, 0, 0);
}

// Each baseline runs just before the core-memory run it is compared with.
BENCHMARK(BM_MallocFreePair)->Arg(1000);
BENCHMARK(BM_GetFreePair)->Arg(1000);
BENCHMARK(BM_MallocFreePair)->Arg(10000);
BENCHMARK(BM_GetFreePair)->Arg(10000);
BENCHMARK(BM_MallocFreePair)->Arg(100000);
BENCHMARK(BM_GetFreePair)->Arg(100000);

}  // namespace
