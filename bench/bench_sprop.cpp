// Cost of a special property of a 20-component composition per SPROPGEN
// call: a linear-blended property (sulfur on the volume basis) and an
// index-blended one (log-power index), each with its data cached and on a
// first call after the set's load (the sub-block read); one MIXGRAVITY
// specific gravity over the same composition for scale (goal: the cached
// call at most 3 times that); and the mixture kinematic viscosity per
// SPROPCORR call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "propmethods/methsets.h"
#include "streamprops/mixgravity.h"
#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spvisc.h"

namespace {

constexpr int kN = 20;

std::string description() {
  std::string comps, values, indices, a, b;
  for (int i = 1; i <= kN; ++i) {
    const std::string sep = i == 1 ? "" : ", ";
    comps += sep + "{\"id\": \"P" + std::to_string(i) + "\", \"mw\": " + std::to_string(80 + 20 * i) +
             ", \"sg\": " + std::to_string(0.65 + 0.015 * i) + "}";
    values += sep + std::to_string(0.01 * i);
    indices += sep + std::to_string(5.0 + i);
    a += sep + std::to_string(2.0 + 0.05 * i);
    b += sep + std::to_string(-3.0 - 0.01 * i);
  }
  return R"({"name": "SPROP", "components": [)" + comps + R"(], "method_sets": [{"name": "REF", "special_properties": [
    {"property": 5, "method": 372, "basis": 3, "values": [)" + values + R"(]},
    {"property": 42, "method": 371, "basis": 3, "r1": 2.0, "r2": 0.5, "values": [)" + indices + R"(]},
    {"property": 1, "method": 373, "basis": 3, "values": [)" + a + R"(], "second": [)" + b + R"(]}]}]})";
}

benchmark::State* skip(benchmark::State& state) {
  static benchdb::OpenDatabase db("sprop", description());
  if (!db.ok()) {
    state.SkipWithError("the database did not open");
    return nullptr;
  }
  int32_t h = 0, t = 0, tt = 0, f = 0;
  propmethods::THSETSELECT(h, t, tt, f, 1);
  return &state;
}

std::vector<double> composition() {
  std::vector<double> x(kN);
  for (int i = 0; i < kN; ++i) x[static_cast<std::size_t>(i)] = 1.0 + 0.1 * i;
  return x;
}

void BM_SpropgenCached(benchmark::State& state) {
  if (skip(state) == nullptr) return;
  const auto x = composition();
  const auto prop = static_cast<int32_t>(state.range(0));
  double v = 0.0;
  streamprops::SPROPGEN(prop, x, kN, v, 0.0);
  for (auto _ : state) {
    streamprops::SPROPGEN(prop, x, kN, v, 0.0);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_SpropgenCached)->Arg(5)->Arg(42);

void BM_SpropgenFirstCall(benchmark::State& state) {
  if (skip(state) == nullptr) return;
  const auto x = composition();
  const auto prop = static_cast<int32_t>(state.range(0));
  double v = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    propmethods::THSETLOAD();  // frees the resident blocks and empties the cache
    state.ResumeTiming();
    streamprops::SPROPGEN(prop, x, kN, v, 0.0);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_SpropgenFirstCall)->Arg(5)->Arg(42);

void BM_MixGravity(benchmark::State& state) {
  if (skip(state) == nullptr) return;
  const auto x = composition();
  double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0;
  for (auto _ : state) {
    streamprops::MIXGRAVITY(streamprops::kMgGravity, 1, kN, 0, x, vx, va, ax, aa);
    benchmark::DoNotOptimize(va);
  }
}
BENCHMARK(BM_MixGravity);

void BM_SpropcorrKinematicViscosity(benchmark::State& state) {
  if (skip(state) == nullptr) return;
  const auto x = composition();
  int32_t ierr = 0, basis = 0, nl = 0, method = 0, a = 0, b = 0;
  double r1 = 0.0, r2 = 0.0, v = 0.0;
  streamprops::SPROPOPEN(1, ierr);
  streamprops::SPROPFIND(1, 1, basis, nl, method, r1, r2, a, b, ierr);
  for (auto _ : state) {
    streamprops::SPROPCORR(method, basis, 313.15, 0.0, 0.0, x, a, b, kN, r1, r2, v);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_SpropcorrKinematicViscosity);

}  // namespace


