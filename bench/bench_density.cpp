// The liquid density of a 10-component liquid (nitrogen, carbon dioxide,
// methane to n-hexane) of a built database at 250 K and 5 MPa: by the
// corresponding-states correlation (code 303) and by the Peng-Robinson
// equation of state with the published k_ij (code 101), both through the
// liquid-density dispatcher.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

// The database, written and opened once, removed at exit.
class Database {
 public:
  Database() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-density-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    std::string comps, keys;
    for (const char* key : {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6"}) {
      comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + key + R"(", "library": ")" + key + R"("})";
      keys += std::string(keys.empty() ? "" : ", ") + "\"" + key + "\"";
    }
    const std::string json = R"({"name": "DENS", "components": [)" + comps + R"(],
        "method_sets": [
          {"name": "COSTALD", "codes": {"8": 303},
           "method_data": [{"records": [8], "liquid_density": {"method": 303, "library": [)" + keys + R"(]}}]},
          {"name": "PR", "codes": {"8": 101},
           "method_data": [{"records": [8], "eos": "PR", "kij": "library"}]}]})";
    const std::string db =
        dbbuild::write_database(dbbuild::parse_description(json, src + "/data/components.tsv"), dir_,
                                {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    const std::string work = dir_ + "/novrk";
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    ok_ = ierr == 0;
  }
  ~Database() {
    if (ok_) PACLOS();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

void run(benchmark::State& state, int32_t set) {
  static Database db;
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
