// The liquid density of a 10-component liquid (nitrogen, carbon dioxide,
// methane to n-hexane) of a built database at 250 K and 5 MPa: by the
// corresponding-states correlation (code 303) and by the Peng-Robinson
// equation of state with the published k_ij (code 102), both through the
// liquid-density dispatcher.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "mevlon511.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

// The description of the database, written and opened once, removed at exit.
std::string description() {
  const auto list = {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6"};
  const std::string comps = benchdb::components(list), keys = benchdb::quoted(list);
  const std::string json = R"({"name": "DENS", "components": [)" + comps + R"(],
      "method_sets": [
        {"name": "COSTALD", "codes": {"8": 303},
         "method_data": [{"records": [8], "liquid_density": {"method": 303, "library": [)" + keys + R"(]}}]},
        {"name": "PR", "codes": {"8": 102},
         "method_data": [{"records": [8], "eos": "PR", "kij": "library"}]}]})";
  return json;
}

void run(benchmark::State& state, int32_t set) {
  static benchdb::OpenDatabase db("density", description());
  if (!db.ok()) {
    state.SkipWithError("no database");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  const std::vector<double> x = {0.01, 0.02, 0.05, 0.08, 0.2, 0.1, 0.15, 0.1, 0.14, 0.15};
  double rho = 0.0;
  int32_t status = 0;
  for (auto _ : state) {
    propmethods::LIQMOLDENS(kN, 250.0, 5000.0, x, rho, status);
    benchmark::DoNotOptimize(rho);
  }
  if (status != 0) state.SkipWithError("the liquid density failed");
  state.counters["rho_kmol_m3"] = rho;
}

void BM_LiquidDensityCostald(benchmark::State& state) { run(state, 1); }
void BM_LiquidDensityPengRobinson(benchmark::State& state) { run(state, 2); }

}  // namespace

BENCHMARK(BM_LiquidDensityCostald);
BENCHMARK(BM_LiquidDensityPengRobinson);
