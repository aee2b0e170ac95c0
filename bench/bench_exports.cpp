// The exports as a client calls them: a session of PAOPEN, PAMISC and
// PACLOS on the sample database (13 components, 33 streams, 11 units) and on
// built databases of 10 and of 1,000 stream index entries (the latter 16
// registered names and 984 streams of the simulation, the most the counts
// allow); PAMISC alone on the open built databases (the open and close of
// an update are dominated by the journal's syncs, which do not depend on
// the number of streams); and PADATR of the real "COMPS" attributes of the
// open sample (13 values each) in English units.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace {

// The stream list of a built database: `names` registered names, then
// `streams` streams of the simulation with their records.
std::string streamlist(int names, int streams) {
  std::string list;
  const auto add = [&](const std::string& entry) { list += (list.empty() ? "" : ", ") + entry; };
  for (int k = 1; k <= names; ++k) add(R"({"id": "NAME)" + std::to_string(k) + R"(", "status": 1})");
  for (int k = 1; k <= streams; ++k) add(R"({"id": "S)" + std::to_string(k) + R"(", "temperature": 300.0})");
  return list;
}

// The sample, written from its description, and the databases of 10 and
// 1,000 stream entries, in a temporary folder removed at exit.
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
    const auto streams = [&](const std::string& name, int names, int live) {
      const std::string json = R"({"name": ")" + name + R"(", "components": [{"id": "C1", "library": "C1"}, {"id": "C2", "library": "C2"}],
          "method_sets": [{"name": "PR", "codes": [102, 0, 0, 0, 0, 0, 102]}],
          "cases": [{"streams": [)" + streamlist(names, live) + R"(]}]})";
      return dbbuild::write_database(dbbuild::parse_description(json, src + "/data/components.tsv"),
                                     dir_ + "/" + name, options);
    };
    ten_ = streams("TEN", 0, 10);
    thousand_ = streams("THOUSAND", 16, 984);
  }
  ~Databases() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& sample() const { return sample_; }
  const std::string& ten() const { return ten_; }
  const std::string& thousand() const { return thousand_; }

 private:
  std::string dir_, sample_, ten_, thousand_;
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

void BM_SessionTenStreams(benchmark::State& state) { session(state, databases().ten()); }
BENCHMARK(BM_SessionTenStreams)->Unit(benchmark::kMillisecond);

void BM_SessionThousandStreams(benchmark::State& state) { session(state, databases().thousand()); }
BENCHMARK(BM_SessionThousandStreams)->Unit(benchmark::kMillisecond);

// PAMISC alone, on the open database.
void counts(benchmark::State& state, const std::string& db) {
  if (!open(db)) {
    state.SkipWithError("the database does not open");
    return;
  }
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  for (auto _ : state) {
    PAMISC(&ncomp, &nstrm, &nunit, &istat);
    benchmark::DoNotOptimize(nstrm);
  }
  PACLOS();
  state.counters["streams"] = nstrm;
}

void BM_PamiscTenStreams(benchmark::State& state) { counts(state, databases().ten()); }
BENCHMARK(BM_PamiscTenStreams)->Unit(benchmark::kMicrosecond);

void BM_PamiscThousandStreams(benchmark::State& state) { counts(state, databases().thousand()); }
BENCHMARK(BM_PamiscThousandStreams)->Unit(benchmark::kMicrosecond);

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
