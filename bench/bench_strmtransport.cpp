// Cost of one transport request on a two-phase stream of the sample gas
// plant (WELL-01: vapour, hydrocarbon liquid and free water): the vapour
// viscosity with the liquid viscosity (dry liquid too), and the vapour
// conductivity with the surface tension, per STRMTRANSPORT call.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"
#include "propmethods/transport.h"
#include "simdb/srslot.h"

namespace {

// The sample written from its description into a temporary folder, opened
// once for the whole program and removed at exit.
class Sample {
 public:
  Sample() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-trans-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    const std::string db = dbbuild::write_database(
        dbbuild::read_description(src + "/data/samples/gasplant.json", src + "/data/components.tsv"),
        dir_ + "/gasplant", {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    open_ = ierr == 0;
  }
  ~Sample() {
    if (open_) PACLOS();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool open() const { return open_; }

 private:
  std::string dir_;
  bool open_ = false;
};

Sample& sample() {
  static Sample s;
  return s;
}

void request(benchmark::State& state, int32_t vapcode, int32_t liqcode) {
  if (!sample().open()) {
    state.SkipWithError("the sample did not open");
    return;
  }
  const int32_t stream = simdb::ISRNO("WELL-01");
  propmethods::StreamTransport r{};
  int32_t status = 0;
  for (auto _ : state) {
    propmethods::STRMTRANSPORT(stream, 1, 0, vapcode, liqcode, r, status);
    benchmark::DoNotOptimize(r);
  }
  if (status != 0) state.SkipWithError("the request failed");
}

void BM_Viscosities(benchmark::State& state) { request(state, propmethods::kTpVapVisc, propmethods::kTpLiqVisc); }
void BM_ConductivityAndSurfaceTension(benchmark::State& state) {
  request(state, propmethods::kTpVapCond, propmethods::kTpSurfTen);
}

}  // namespace

BENCHMARK(BM_Viscosities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConductivityAndSurfaceTension)->Unit(benchmark::kMicrosecond);
