// The equation-of-state route for a 10-component Peng-Robinson set (nitrogen,
// carbon dioxide, hydrogen sulfide, methane to n-hexane with the published
// k_ij of data/cubic_kij.tsv) of a built database, vapour at 3 MPa, level 2:
// at a new temperature on every call (alpha functions, pair factors, mixing
// and kernel) and at the cached temperature (mixing and kernel only).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "mevlon511.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

// The description of the database, written and opened once, removed at exit.
std::string description() {
  std::string comps;
  for (const char* key : {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "NC5", "NC6"})
    comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + key + R"(", "library": ")" + key + R"("})";
  const std::string json = R"({"name": "EOS", "components": [)" + comps + R"(],
      "method_sets": [{"name": "PR", "codes": {"1": 102, "7": 102},
                       "method_data": [{"records": [1, 7], "eos": "PR", "kij": "library"}]}]})";
  return json;
}

void run(benchmark::State& state, bool newtemperature) {
  static benchdb::OpenDatabase db("eosroute", description());
  if (!db.ok()) {
    state.SkipWithError("no database");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  propmethods::MDVAPH();
  std::vector<double> y(kN, 1.0 / kN), lnphi(kN), dt(kN), dp(kN);
  kvalfug::CubicOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dt;
  out.dlnphidp = dp;
  int32_t status = 0;
  double t = 300.0;
  for (auto _ : state) {
    if (newtemperature) t = t == 300.0 ? 300.5 : 300.0;
    propmethods::EOSROUTE({.code = 102, .phase = 1, .level = 2, .nc = kN, .t = t, .p = 3000.0, .y = y}, out, status);
    benchmark::DoNotOptimize(out.z);
  }
}

void BM_RouteNewTemperature(benchmark::State& state) { run(state, true); }
void BM_RouteCachedTemperature(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_RouteNewTemperature);
BENCHMARK(BM_RouteCachedTemperature);

}  // namespace
