// FVCALC for a 10-component vapour (nitrogen, carbon dioxide, hydrogen
// sulfide, methane to n-hexane and n-octane) of a built database at 350 K and
// 2 MPa, by the Peng-Robinson (101), BWRS (110) and SAFT (125) methods: ln phi
// alone, and with the temperature, pressure and composition derivatives.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "kvalfug/fvcalc.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 10;
const char* const kKeys[kN] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};

// The database, written and opened once, removed at exit.
class Database {
 public:
  Database() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-fvcalc-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    std::string comps, keys;
    for (const char* key : kKeys) {
      comps += std::string(comps.empty() ? "" : ", ") + R"({"id": ")" + key + R"(", "library": ")" + key + R"("})";
      keys += std::string(keys.empty() ? "" : ", ") + "\"" + key + "\"";
    }
    const std::string json = R"({"name": "FV", "components": [)" + comps + R"(],
        "method_sets": [
          {"name": "PR", "codes": {"1": 101}, "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]},
          {"name": "BWRS", "codes": {"1": 110}, "method_data": [{"records": [1], "method": {"code": 110, "keys": [)" +
                             keys + R"(]}}]},
          {"name": "SAFT", "codes": {"1": 125}, "method_data": [{"records": [1], "method": {"code": 125, "keys": [)" +
                             keys + R"(]}}]}]})";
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

// set 1 PR, 2 BWRS, 3 SAFT; kopt 0 values, 101 with every derivative.
void run(benchmark::State& state, int32_t set, int32_t kopt) {
  static Database db;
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
