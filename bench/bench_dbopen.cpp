// Open and close of a database as the open and close workers run them
// (start-up, reset, support file, database, current case, write-back,
// detach), for databases whose current case holds 10, 100 and 1,000
// entries in its stream index. The update open writes everything back at
// close under the journal; the read-only open writes nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

#include "datamgr/dmstartup.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace {

// The databases, written once into a temporary folder removed at exit.
class Databases {
 public:
  Databases() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-dbopen-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) dir_ = tmpl;
  }
  ~Databases() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& get(int streams) {
    auto it = paths_.find(streams);
    if (it == paths_.end()) {
      const std::string json = R"({"name": "BENCH", "components": [{"id": "A", "mw": 10.0}, {"id": "B", "mw": 20.0}],
                                   "cases": [{"stream_count": )" + std::to_string(streams) + "}]}";
      const std::string src = MEVLON_SOURCE_DIR;
      const std::string path = dbbuild::write_database(
          dbbuild::parse_description(json), dir_ + "/s" + std::to_string(streams),
          {src + "/data/uom", src + "/data/novrk.err", std::string(MEVLON_BUILD_DIR) + "/data/novrk.sp1"});
      it = paths_.emplace(streams, path).first;
    }
    return it->second;
  }

 private:
  std::string dir_;
  std::map<int, std::string> paths_;
};

Databases& databases() {
  static Databases d;
  return d;
}

void openclose(benchmark::State& state, int32_t mode) {
  const std::string& db = databases().get(static_cast<int>(state.range(0)));
  const std::string support = std::filesystem::path(db).parent_path().string() + "/novrk.sp";
  for (auto _ : state) {
    datamgr::DMSTARTUP();
    simdb::DBRESET();
    simdb::SUPOPEN(simdb::fileunit(simdb::kFuSupport), support, 0, 10);
    simdb::DBOPEN(simdb::fileunit(simdb::kFuDatabase), db + ".nv", 0, mode);
    simdb::DBBASECASE();
    simdb::DBCLOSE(3);
    simdb::SUPCLOSE(3);
  }
}

void BM_OpenCloseUpdate(benchmark::State& state) { openclose(state, simdb::kDbUpdate); }
void BM_OpenCloseReadOnly(benchmark::State& state) { openclose(state, simdb::kDbReadOnly); }

BENCHMARK(BM_OpenCloseUpdate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCloseReadOnly)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
