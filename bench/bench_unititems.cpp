// Unit-operation item terms on the gas plant with one unit added: SPECEVAL
// of a defined quantity whose term is a real item of the unit, read from
// the unit's stored block (partial reads of the block per call) and from
// the unit loaded in core.
#include <benchmark/benchmark.h>

#include <string>

#include "access/undata.h"
#include "benchdb.h"
#include "dbbuild/dbdesc.h"
#include "mevlon511.h"
#include "simdb/unslot.h"
#include "streamprops/speceval.h"

namespace {

constexpr int32_t kUnit = 12;  // after the plant's 11
constexpr int32_t kItem = 1;

// The gas plant with the unit and a defined quantity on its item.
dbbuild::DbDesc plant() {
  const std::string src = MEVLON_SOURCE_DIR;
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
  dbbuild::EntityDesc e = benchdb::specrecord("UNIT-ITEM");
  auto& in = e.record.integer;
  in.values[1][1] = 2;
  in.values[2][1] = 4;
  in.values[2][5] = kUnit;
  in.values[2][18] = 1;
  d.cases[0].specs = {e};
  return d;
}

bool open() {
  static const benchdb::OpenDatabase db("unititems", plant());
  return db.ok();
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
