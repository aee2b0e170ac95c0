// LIQENTHALPY of a 10-component liquid (nitrogen, carbon dioxide, hydrogen
// sulfide, methane to n-hexane) of a built database at 3 MPa with dH/dT: by
// Peng-Robinson (code 101, at a new temperature on every call and at the
// cached one) and by the ideal-solution correlation route (code 1).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;

// The database, written and opened once, removed at exit.
class Database {
 public:
  Database() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-liqenth-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    std::string comps;
    for (const char* key : {"N2", "CO2", "H2S", "C1", "C2", "C3", "IC4", "NC4", "NC5", "NC6"})
      comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + key + R"(", "library": ")" + key + R"("})";
    const std::string json = R"({"name": "LIQH", "components": [)" + comps + R"(],
        "correlations": [{"set": 1, "types": [110, 211], "library": true}],
        "method_sets": [{"name": "PR", "codes": {"1": 101, "6": 101},
                         "method_data": [{"records": [1, 6], "eos": "PR", "kij": "library"}]},
                        {"name": "IDEAL", "codes": {"1": 101, "6": 1}}]})";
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

void run(benchmark::State& state, int32_t set, bool newtemperature) {
  static Database db;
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
BENCHMARK(BM_LiqEnthalpyIdealSolution);

}  // namespace
