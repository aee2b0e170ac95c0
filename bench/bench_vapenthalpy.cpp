// VAPENTHALPY of a 10-component vapour (nitrogen, carbon dioxide, hydrogen
// sulfide, methane to n-hexane) at 3 MPa with dH/dT, per call, by the
// Peng-Robinson code (102) and the Chao-Seader enthalpy route (202), on the
// sets of a built database (the solubility parameters and liquid volumes
// of the Chao-Seader set are round illustrative inputs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "propmethods/methsets.h"
#include "propmethods/vapenthalpy.h"

namespace {

constexpr int kN = 10;

// Ten components of the library; the Peng-Robinson set, then the
// Chao-Seader set.
std::string description() {
  return R"({"name": "VAPH", "components": [)" +
         benchdb::components({"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "NC5", "NC6"}) + R"(],
        "method_sets": [{"name": "PR", "codes": {"7": 102},
                         "method_data": [{"records": [7], "eos": "PR", "kij": "library"}]},
                        {"name": "CS", "codes": {"7": 202},
                         "method_data": [{"records": [7], "method": {"code": 202,
                            "a": [4.4, 7.1, 8.8, 5.68, 6.05, 6.4, 6.73, 6.73, 7.02, 7.27],
                            "b": [0.035, 0.044, 0.036, 0.052, 0.068, 0.084, 0.1055, 0.1014, 0.1161, 0.1316]}}]}],
        "correlations": [{"set": 1, "types": [110, 211, 903], "library": true}]})";
}

void run(benchmark::State& state, int32_t set) {
  static benchdb::OpenDatabase db("vaph", description());
  if (!db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  const std::vector<double> y{0.01, 0.02, 0.01, 0.8, 0.07, 0.04, 0.015, 0.015, 0.01, 0.01};
  double t = 300.0;
  for (auto _ : state) {
    double h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
    int32_t status = 0, partial = 0;
    propmethods::VAPENTHALPY(kN, t, 3000.0, y, h, dh, hw, dhw, z, 1, status, partial, dep);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(dh);
  }
}

void BM_VapEnthalpyCubic(benchmark::State& state) { run(state, 1); }
void BM_VapEnthalpyChaoSeader(benchmark::State& state) { run(state, 2); }

}  // namespace

BENCHMARK(BM_VapEnthalpyCubic);
BENCHMARK(BM_VapEnthalpyChaoSeader);
