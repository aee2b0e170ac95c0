// The exports as a client calls them: a session of PAOPEN, PAMISC and
// PACLOS on the sample database (13 components, 33 streams, 11 units) and on
// a built database whose stream index holds 1,000 entries (984 streams of
// the simulation, the most the counts allow, and 16 registered names), and
// PADATR of the real "COMPS" attributes of the open sample (13 values each)
// in English units.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace {

// The sample, written from its description, and the database of 1,000
// stream entries, in a temporary folder removed at exit.
class Databases {
 public:
  Databases() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-exports-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    const dbbuild::BuildOptions options{src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"};
    sample_ = dbbuild::write_database(
        dbbuild::read_description(src + "/data/samples/gasplant.json", src + "/data/components.tsv"),
        dir_ + "/gasplant", options);
    std::string names;
    for (int k = 1; k <= 16; ++k) names += (k > 1 ? ", " : "") + std::string(R"({"id": "NAME)") + std::to_string(k) + R"(", "status": 1})";
    const std::string json = R"({"name": "STREAMS", "components": [{"id": "C1", "library": "C1"}, {"id": "C2", "library": "C2"}],
        "method_sets": [{"name": "PR", "codes": [101, 0, 0, 0, 0, 0, 101]}],
        "cases": [{"streams": [)" + names + R"(], "stream_count": 984}]})";
    streams_ = dbbuild::write_database(dbbuild::parse_description(json, src + "/data/components.tsv"),
                                       dir_ + "/streams", options);
  }
  ~Databases() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& sample() const { return sample_; }
  const std::string& streams() const { return streams_; }

 private:
  std::string dir_, sample_, streams_;
};

Databases& databases() {
  static Databases d;
  return d;
}

bool open(const std::string& db) {
  const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
  int iout = 0, ierr = 0;
  PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  return ierr == 0;
}

void session(benchmark::State& state, const std::string& db) {
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  for (auto _ : state) {
    if (!open(db)) {
      state.SkipWithError("the database does not open");
      break;
    }
    PAMISC(&ncomp, &nstrm, &nunit, &istat);
    PACLOS();
  }
  state.counters["streams"] = nstrm;
}

void BM_SessionSample(benchmark::State& state) { session(state, databases().sample()); }
BENCHMARK(BM_SessionSample)->Unit(benchmark::kMillisecond);

void BM_SessionThousandStreams(benchmark::State& state) { session(state, databases().streams()); }
BENCHMARK(BM_SessionThousandStreams)->Unit(benchmark::kMillisecond);

void BM_PadatrComps(benchmark::State& state) {
  static const char* const kAttrs[] = {"MolWeight", "NormBoilPt", "StdLiqDens", "SpecGravity",
                                       "ApiGravity", "CritTemp", "CritPres", "CritVol",
                                       "CritCompress", "AcenFactor", "StdHeatForm", "StdFreEnForm"};
  constexpr int kCount = sizeof kAttrs / sizeof kAttrs[0];
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  if (!open(databases().sample())) {
    state.SkipWithError("the sample does not open");
    return;
  }
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  float values[300];
  int k = 0;
  for (auto _ : state) {
    const char* attr = kAttrs[k];
    int ndata = 0, iuom = 2, idim = 0, ierr = 0;
    PADATR("COMPS", 5, attr, static_cast<int>(std::char_traits<char>::length(attr)), nullptr, 0, values, &ndata,
           &iuom, &idim, &ierr);
    benchmark::DoNotOptimize(values[0]);
    k = k + 1 == kCount ? 0 : k + 1;
  }
  PACLOS();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PadatrComps);

}  // namespace
