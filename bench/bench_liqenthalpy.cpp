// LIQENTHALPY of a 10-component liquid (nitrogen, carbon dioxide, hydrogen
// sulfide, methane to n-hexane) of a built database at 3 MPa with dH/dT: by
// Peng-Robinson (code 102, at a new temperature on every call and at the
// cached one), by the ideal-solution correlation route (code 1) and by the
// pair-parameter (110) and corresponding-states mixture (204) routes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "benchdb.h"
#include "mevlon511.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

// The description of the database, written and opened once, removed at exit.
std::string description() {
  std::string comps, keys;
  for (const char* key : {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "NC5", "NC6"}) {
    comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + key + R"(", "library": ")" + key + R"("})";
    keys += std::string(keys.empty() ? "[" : ", ") + "\"" + key + "\"";
  }
  keys += "]";
  std::string json = R"({"name": "LIQH", "components": [)" + comps + R"(],
      "correlations": [{"set": 1, "types": [110, 211], "library": true}],
      "method_sets": [{"name": "PR", "codes": {"1": 102, "6": 102},
                       "method_data": [{"records": [1, 6], "eos": "PR", "kij": "library"}]},
                      {"name": "IDEAL", "codes": {"1": 101, "6": 1}},
                      {"name": "BWRS", "codes": {"6": 110},
                       "method_data": [{"records": [6], "method": {"code": 110, "keys": KEYS}}]},
                      {"name": "LKP", "codes": {"6": 204},
                       "method_data": [{"records": [6], "method": {"code": 204, "keys": KEYS}}]}]})";
  for (std::size_t k = json.find("KEYS"); k != std::string::npos; k = json.find("KEYS")) json.replace(k, 4, keys);
  return json;
}

void run(benchmark::State& state, int32_t set, bool newtemperature) {
  static benchdb::OpenDatabase db("liqenth", description());
  if (!db.ok()) {
    state.SkipWithError("no database");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  const std::vector<double> x{0.01, 0.02, 0.02, 0.05, 0.1, 0.2, 0.1, 0.2, 0.15, 0.15};
  propmethods::LiqEnthalpyOut out;
  int32_t pflag = 0;
  double t = 250.0;
  for (auto _ : state) {
    if (newtemperature) t = t == 250.0 ? 250.5 : 250.0;
    propmethods::LIQENTHALPY(kN, t, 3000.0, x, 1, pflag, {}, out);
    benchmark::DoNotOptimize(out.h);
  }
}

void BM_LiqEnthalpyCubicNewT(benchmark::State& state) { run(state, 1, true); }
void BM_LiqEnthalpyCubicCachedT(benchmark::State& state) { run(state, 1, false); }
void BM_LiqEnthalpyIdealSolution(benchmark::State& state) { run(state, 2, true); }
BENCHMARK(BM_LiqEnthalpyCubicNewT);
BENCHMARK(BM_LiqEnthalpyCubicCachedT);
void BM_LiqEnthalpyPairParameter(benchmark::State& state) { run(state, 3, true); }
void BM_LiqEnthalpyCorrespondingStates(benchmark::State& state) { run(state, 4, true); }
BENCHMARK(BM_LiqEnthalpyIdealSolution);
BENCHMARK(BM_LiqEnthalpyPairParameter);
BENCHMARK(BM_LiqEnthalpyCorrespondingStates);

}  // namespace
