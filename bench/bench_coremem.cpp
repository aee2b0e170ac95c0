// Cost of a free followed by a get with many areas in use: one random live
// area is freed and a new one of a random size and type is taken in its
// place. The cost should grow no faster than the logarithm of the number of
// free areas in the tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <random>
#include <vector>

#include "datamgr/cmsteps.h"
#include "datamgr/coremem.h"
#include "datamgr/workarray.h"

namespace {

struct Area {
  int32_t h;
  bool dbl;
};

struct Request {
  int32_t n;
  bool dbl;
};

Area take(const Request& r) {
  return {r.dbl ? datamgr::ICMGTR(r.n, 0) : datamgr::ICMGTI(r.n, 0), r.dbl};
}

void give_back(Area& a) {
  if (a.dbl) {
    datamgr::CMFRER(a.h);
  } else {
    datamgr::CMFREI(a.h);
  }
}

// Nodes and height of the subtree of free-area node p.
std::pair<int64_t, int> subtree(int64_t p) {
  if (p == 0) return {0, 0};
  const auto [nl, hl] = subtree(datamgr::iw(p + datamgr::kCmLeft));
  const auto [nr, hr] = subtree(datamgr::iw(p + datamgr::kCmRight));
  return {1 + nl + nr, 1 + std::max(hl, hr)};
}

void BM_GetFreePair(benchmark::State& state) {
  const auto live = static_cast<std::size_t>(state.range(0));
  datamgr::CMINIT(0, 0, 0);
  std::mt19937 rng(20240611u);
  // Mixed sizes: mostly small vectors, some of a few hundred words.
  auto request = [&] {
    const bool dbl = rng() % 3 == 0;
    const int32_t n = rng() % 8 == 0 ? 100 + static_cast<int32_t>(rng() % 300)
                                     : 1 + static_cast<int32_t>(rng() % 40);
    return Request{dbl ? (n + 1) / 2 : n, dbl};
  };
  constexpr std::size_t kPlan = 1 << 16;
  std::vector<std::size_t> victim(kPlan);
  std::vector<Request> next(kPlan);
  for (std::size_t j = 0; j < kPlan; ++j) {
    victim[j] = rng() % live;
    next[j] = request();
  }

  std::vector<Area> areas(live);
  for (auto& a : areas) a = take(request());
  // Reach a steady mix of free areas before measuring.
  std::size_t j = 0;
  auto pair = [&] {
    Area& a = areas[victim[j]];
    give_back(a);
    a = take(next[j]);
    j = (j + 1) % kPlan;
  };
  for (std::size_t k = 0; k < 4 * live; ++k) pair();

  for (auto _ : state) {
    pair();
    benchmark::DoNotOptimize(areas.data());
  }
  state.SetItemsProcessed(state.iterations());
  const auto [nodes, height] = subtree(datamgr::iw(datamgr::kCmAnchor + datamgr::kCmRight));
  state.counters["free_areas"] = static_cast<double>(nodes);
  state.counters["tree_height"] = height;
  state.counters["regions"] = datamgr::CMCONTROL.count;
  datamgr::CMINIT(0, 0, 0);
}

BENCHMARK(BM_GetFreePair)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
