// FVCALC for a 10-component vapour (nitrogen, carbon dioxide, hydrogen
// sulfide, methane to n-hexane and n-octane) of a built database at 350 K and
// 2 MPa, by the Peng-Robinson (102), BWRS (110) and SAFT (125) methods: ln phi
// alone, and with the temperature, pressure and composition derivatives.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchdb.h"
#include "kvalfug/fvcalc.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;
const char* const kKeys[kN] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};

// The description of the database, written and opened once, removed at exit.
std::string description() {
  const std::string comps = benchdb::components(kKeys), keys = benchdb::quoted(kKeys);
  const std::string json = R"({"name": "FV", "components": [)" + comps + R"(],
      "method_sets": [
        {"name": "PR", "codes": {"1": 102}, "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]},
        {"name": "BWRS", "codes": {"1": 110}, "method_data": [{"records": [1], "method": {"code": 110, "keys": [)" +
                           keys + R"(]}}]},
        {"name": "SAFT", "codes": {"1": 125}, "method_data": [{"records": [1], "method": {"code": 125, "keys": [)" +
                           keys + R"(]}}]}]})";
  return json;
}

// set 1 PR, 2 BWRS, 3 SAFT; kopt 0 values, 101 with every derivative.
void run(benchmark::State& state, int32_t set, int32_t kopt) {
  static benchdb::OpenDatabase db("fvcalc", description());
  if (!db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  const std::vector<double> y{0.02, 0.03, 0.01, 0.70, 0.10, 0.06, 0.04, 0.02, 0.015, 0.005};
  const std::vector<int32_t> flags(kN, 1);
  std::vector<double> lnphi(kN);
  for (auto _ : state) {
    double z = 0.0;
    int32_t status = 0, numder = 0;
    kvalfug::FVCALC(kN, y, lnphi, 350.0, 2000.0, z, kopt, flags, 0, status, numder);
    benchmark::DoNotOptimize(z);
    benchmark::DoNotOptimize(lnphi.data());
  }
}

void BM_FvcalcCubic(benchmark::State& s) { run(s, 1, 0); }
void BM_FvcalcCubicDerivs(benchmark::State& s) { run(s, 1, 101); }
void BM_FvcalcBwrs(benchmark::State& s) { run(s, 2, 0); }
void BM_FvcalcBwrsDerivs(benchmark::State& s) { run(s, 2, 101); }
void BM_FvcalcSaft(benchmark::State& s) { run(s, 3, 0); }
void BM_FvcalcSaftDerivs(benchmark::State& s) { run(s, 3, 101); }
BENCHMARK(BM_FvcalcCubic);
BENCHMARK(BM_FvcalcCubicDerivs);
BENCHMARK(BM_FvcalcBwrs);
BENCHMARK(BM_FvcalcBwrsDerivs);
BENCHMARK(BM_FvcalcSaft);
BENCHMARK(BM_FvcalcSaftDerivs);

}  // namespace
