// PADATR of one attribute of a unit operation of the open sample database,
// in English units: a stored result (the compressor's actual work, read
// from its data block) and a value read from a stream that the unit's data
// block names (the exchanger's hot feed temperature, which first asks
// whether the stream flows).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace {

// The sample, written from its description into a temporary folder removed at exit.
class Sample {
 public:
  Sample() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-units-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    db_ = dbbuild::write_database(
        dbbuild::read_description(src + "/data/samples/gasplant.json", src + "/data/components.tsv"),
        dir_ + "/gasplant", {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
  }
  ~Sample() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& db() const { return db_; }

 private:
  std::string dir_, db_;
};

bool opensample() {
  static Sample sample;
  const std::string& db = sample.db();
  const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
  int iout = 0, ierr = 0, ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  if (ierr != 0) return false;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  return true;
}

void padatr(benchmark::State& state, const std::string& cls, const std::string& attr, const std::string& id) {
  if (!opensample()) {
    state.SkipWithError("the sample does not open");
    return;
  }
  float value = 0.0f;
  for (auto _ : state) {
    int ndata = 0, iuom = 2, idim = 0, ierr = 0;
    PADATR(cls.data(), static_cast<int>(cls.size()), attr.data(), static_cast<int>(attr.size()), id.data(),
           static_cast<int>(id.size()), &value, &ndata, &iuom, &idim, &ierr);
    if (ierr != 0) {
      state.SkipWithError("the request fails");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  PACLOS();
  state.SetItemsProcessed(state.iterations());
}

void BM_PadatrUnitStored(benchmark::State& state) { padatr(state, "Compressor", "WorkActualCalc", "SALES-COMP"); }
BENCHMARK(BM_PadatrUnitStored);

void BM_PadatrUnitStreamValue(benchmark::State& state) { padatr(state, "Hx", "HotFeedTempCalc", "GG-EXCH"); }
BENCHMARK(BM_PadatrUnitStreamValue);

}  // namespace
