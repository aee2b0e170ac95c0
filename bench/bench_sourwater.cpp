// Cost of one sour-water K-value evaluation (speciation included) of water,
// ammonia, carbon dioxide and hydrogen sulphide, by the rigorous method
// without and with temperature derivatives (one and two passes) and by the
// correlation method, over a spread of liquids and temperatures.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "dbbuild/sourwater.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"

namespace {

struct State {
  double t, p;                 // K, kPa
  std::array<double, 4> x, y;  // water, NH3, CO2, H2S
};

const std::vector<State> kStates = {
    {298.15, 101.325, {0.97, 0.02, 0.005, 0.005}, {0.05, 0.3, 0.3, 0.35}},
    {333.15, 150.0, {0.95, 0.03, 0.01, 0.01}, {0.3, 0.4, 0.1, 0.2}},
    {353.15, 200.0, {0.90, 0.05, 0.0, 0.05}, {0.4, 0.3, 0.0, 0.3}},
    {373.15, 250.0, {0.98, 0.01, 0.004, 0.006}, {0.6, 0.1, 0.1, 0.2}},
    {393.15, 300.0, {0.96, 0.02, 0.015, 0.005}, {0.7, 0.1, 0.15, 0.05}},
};

// args: request word (1 K-values, 2 with dK/dT).
void BM_SourWaterRigorous(benchmark::State& st) {
  const kvalfug::SwData d = dbbuild::sourwater_data();
  const auto request = static_cast<int32_t>(st.range(0));
  const std::array<int32_t, 4> order{1, 2, 3, 4}, pos{1, 2, 3, 4};
  std::size_t i = 0;
  for (auto _ : st) {
    const State& s = kStates[i++ % kStates.size()];
    std::array<double, 4> k{}, dk{};
    kvalfug::SWKVAL(d, s.t, s.p, s.x, s.y, 4, 0, order, pos, k, dk, request);
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(dk);
  }
}
BENCHMARK(BM_SourWaterRigorous)->ArgName("request")->Arg(1)->Arg(2);

void BM_SourWaterCorrelation(benchmark::State& st) {
  const kvalfug::SwCorrData d = dbbuild::sourwater_corr_data();
  const auto request = static_cast<int32_t>(st.range(0));
  std::size_t i = 0;
  for (auto _ : st) {
    const State& s = kStates[i++ % kStates.size()];
    std::array<double, 4> k{}, dk{};
    std::array<int32_t, 6> f{};
    kvalfug::SWKVAL2(d, f, request, s.p, s.t, s.x, s.y, k, dk, {2, 3, 4, 1}, 0);
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(dk);
  }
}
BENCHMARK(BM_SourWaterCorrelation)->ArgName("request")->Arg(1)->Arg(2);

}  // namespace
