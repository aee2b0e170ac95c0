// KCALC per call: the sample gas plant's set (13 components, free water) by
// the estimate and the rigorous route, and a 10-component Peng-Robinson set
// (nitrogen, carbon dioxide, hydrogen sulfide, methane to n-hexane and
// n-octane) with the temperature, pressure and composition derivatives, and
// a 7-component Chao-Seader set (methane to n-hexane and n-octane) by the
// rigorous route with the same derivatives.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchdb.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"

namespace {

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};
const char* const kCsKeys[7] = {"C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};

// The descriptions: 0 the gas plant, 1 the Peng-Robinson set, 2 the
// Chao-Seader set (solubility parameters and liquid volumes of its table).
std::string description(int i) {
  if (i == 0) return benchdb::sample("gasplant");
  if (i == 1)
    return R"({"name": "KV", "components": [)" + benchdb::components(kKeys) + R"(],
        "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 0},
                         "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})";
  return R"({"name": "CS", "components": [)" + benchdb::components(kCsKeys) + R"(],
        "method_sets": [{"name": "CS", "codes": {"1": 103}, "options": {"1": 2},
                         "method_data": [{"records": [1], "method": {"code": 103,
                           "a": [5.68, 6.05, 6.40, 6.73, 7.02, 7.27, 7.551],
                           "b": [0.052, 0.068, 0.084, 0.1014, 0.1161, 0.1316, 0.1635],
                           "eta": [510, 310, 310, 310, 310, 310, 310]}}]}]})";
}

// Database i written and opened with its first set selected, unless it is
// open already; the one open before is closed and removed. False on failure.
bool use(int i) {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  static int open = -1;
  if (open == i) return db->ok();
  db.reset();
  open = i;
  db = std::make_unique<benchdb::OpenDatabase>("kcalc", description(i));
  if (!db->ok()) return false;
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  return true;
}

void run(benchmark::State& state, int db, int32_t koption, int32_t kderiv) {
  if (!use(db)) {
    state.SkipWithError("database not opened");
    return;
  }
  const std::vector<double> x13{0.01, 0.02, 0.03, 0.10, 0.05, 0.06, 0.07, 0.08, 0.09, 0.10, 0.11, 0.12, 0.16};
  const std::vector<double> y13{0.30, 0.10, 0.05, 0.05, 0.20, 0.10, 0.06, 0.04, 0.03, 0.03, 0.02, 0.01, 0.01};
  const std::vector<double> x10{0.001, 0.01, 0.01, 0.10, 0.08, 0.10, 0.15, 0.15, 0.2, 0.199};
  const std::vector<double> y10{0.02, 0.03, 0.01, 0.70, 0.10, 0.06, 0.04, 0.02, 0.015, 0.005};
  const std::vector<double> x7{0.05, 0.05, 0.1, 0.15, 0.2, 0.2, 0.25}, y7{0.7, 0.12, 0.08, 0.05, 0.03, 0.015, 0.005};
  const std::vector<double>& x = db == 0 ? x13 : db == 1 ? x10 : x7;
  const std::vector<double>& y = db == 0 ? y13 : db == 1 ? y10 : y7;
  const auto nc = static_cast<int32_t>(x.size());
  std::vector<double> k(x.size());
  for (auto _ : state) {
    double zv = 0.0, zl = 0.0;
    int32_t phasesel = 12, pkgstat = 0, status = 0;
    kvalfug::KCALC(nc, nc, y, x, k, 300.0, 3000.0, zv, zl, phasesel, kderiv, koption, pkgstat, 0, status);
    benchmark::DoNotOptimize(k.data());
  }
}

void BM_KcalcGasPlantEstimate(benchmark::State& s) { run(s, 0, 0, 0); }
void BM_KcalcGasPlantRigorous(benchmark::State& s) { run(s, 0, 1, 0); }
void BM_KcalcPr10Derivatives(benchmark::State& s) { run(s, 1, 1, 11); }
BENCHMARK(BM_KcalcGasPlantEstimate);
BENCHMARK(BM_KcalcGasPlantRigorous);
void BM_KcalcChaoSeader7Derivatives(benchmark::State& s) { run(s, 2, 1, 11); }
BENCHMARK(BM_KcalcPr10Derivatives);
BENCHMARK(BM_KcalcChaoSeader7Derivatives);

}  // namespace
