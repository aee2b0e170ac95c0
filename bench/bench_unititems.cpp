// Unit-operation item terms on the gas plant with one unit added: SPECEVAL
// of a defined quantity whose term is a real item of the unit, read from
// the unit's stored block (partial reads of the block per call) and from
// the unit loaded in core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "access/undata.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"
#include "simdb/unslot.h"
#include "streamprops/speceval.h"

namespace {

constexpr int32_t kUnit = 12;  // after the plant's 11
constexpr int32_t kItem = 1;

class Plant {
 public:
  Plant() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-unititems-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    dbbuild::DbDesc d = dbbuild::read_description(src + "/data/samples/gasplant.json", src + "/data/components.tsv");
    // The unit: item 1 is real entry 2 of its REAL sector 7.
    dbbuild::UnitDesc u;
    u.unit.id = "ITEMS";
    u.unit.type = 10001;
    u.unit.items = {{100070000, 2, 1, 0}};
    u.data.real.count = 7;
    u.data.real.values[7] = {{1, 1.5}, {2, 2.5}};
    d.cases[0].units.push_back(u);
    // A defined quantity of one kind-4 term on item 1 of the unit.
    dbbuild::EntityDesc e;
    e.entity.id = "UNIT-ITEM";
    auto& in = e.record.integer;
    in.count = 4;
    for (int s = 1; s <= 4; ++s)
      for (int k = 1; k <= 43; ++k) in.values[s][k] = 0;
    in.values[1][1] = 2;
    in.values[2][1] = 4;
    in.values[2][5] = kUnit;
    in.values[2][18] = 1;
    e.record.real.count = 1;
    for (int k = 1; k <= 20; ++k) e.record.real.values[1][k] = 0.0;
    d.cases[0].specs = {e};
    const std::string db = dbbuild::write_database(d, dir_ + "/plant",
                                                   {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    const std::string work = (std::filesystem::path(db).parent_path() / "novrk").string();
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    ok_ = ierr == 0;
    if (!ok_) std::fprintf(stderr, "open %s: %d\n", db.c_str(), ierr);
  }
  ~Plant() {
    if (ok_) PACLOS();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

bool open() {
  static const std::unique_ptr<Plant> p = std::make_unique<Plant>();
  return p->ok();
}

void evaluate(benchmark::State& state) {
  for (auto _ : state) {
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(kItem, 0, spvalu, spcalc, error, sptol, notmet);
    if (spcalc != 2.5) state.SkipWithError("the item has another value");
    benchmark::DoNotOptimize(spcalc);
  }
}

void BM_UnitItemStored(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("no database");
    return;
  }
  // Another unit current: the item's unit is read from its block.
  int32_t flags = 0;
  accessif::UNDATAFETCH(1, 3, flags);
  evaluate(state);
}
BENCHMARK(BM_UnitItemStored);

void BM_UnitItemLoaded(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("no database");
    return;
  }
  int32_t flags = 0;
  accessif::UNDATAFETCH(kUnit, 3, flags);
  evaluate(state);
}
BENCHMARK(BM_UnitItemLoaded);

}  // namespace
