// Cost of one water enthalpy request (value and dH/dT) on each route, for
// steam and for compressed liquid over a spread of states, and the pressure
// evaluations the density search of the fundamental-equation route makes
// per search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "propmethods/wprop.h"
#include "propmethods/wpropsteps.h"

namespace {

using namespace propmethods;

struct State {
  double t, p;  // K, kPa
};

const std::vector<State> kSteam = {{373.15, 50.0},   {453.15, 1000.0}, {523.15, 3000.0},
                                   {573.15, 8000.0}, {673.15, 15000.0}, {773.15, 100.0}};
const std::vector<State> kLiquid = {{298.15, 101.325}, {323.15, 5000.0},   {373.15, 1000.0},
                                    {423.15, 10000.0}, {473.15, 20000.0}, {573.15, 10000.0}};

// args: route word w4 (0 correlation, 1 fundamental equation), phase.
void BM_WaterEnthalpy(benchmark::State& st) {
  const auto w4 = static_cast<int32_t>(st.range(0));
  const auto phase = static_cast<int32_t>(st.range(1));
  const auto& states = phase == kWpSteam ? kSteam : kLiquid;
  std::size_t i = 0;
  for (auto _ : st) {
    const State& s = states[i++ % states.size()];
    double h = 0.0, dh = 0.0;
    WPROP(kWpEnthalpy, w4, s.t, s.p, h, dh, phase, 0, 0, 6, 0.0);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(dh);
  }
}
BENCHMARK(BM_WaterEnthalpy)->ArgNames({"w4", "phase"})->Args({0, 1})->Args({0, 2})->Args({1, 1})->Args({1, 2});

// One density search at the tolerance the route uses; counter "evals" is the
// number of pressure evaluations of the fundamental equation per search (an
// enthalpy request makes two searches).
void BM_SteamDensitySearch(benchmark::State& st) {
  const auto phase = static_cast<int32_t>(st.range(0));
  const auto& states = phase == kWpSteam ? kSteam : kLiquid;
  std::size_t i = 0;
  int64_t evals = 0;
  for (auto _ : st) {
    const State& s = states[i++ % states.size()];
    const double pw = s.p * kWpPsiaPerKPa;
    const double tol = pw > 400.0 ? 0.001 : pw > 100.0 ? 0.005 : 0.01;
    int32_t n = 0;
    benchmark::DoNotOptimize(steamdensity(s.t, s.t, wpfahrenheit(s.t), pw, tol, phase, true, n));
    evals += n;
  }
  st.counters["evals"] = benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteamDensitySearch)->ArgName("phase")->Arg(1)->Arg(2);

}  // namespace
