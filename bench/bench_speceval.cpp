// General specifications on the gas plant (13 components; its stream
// WELL-01 with vapour, hydrocarbon liquid and free water) and on the same
// plant with seven heavy cuts added (20 components): SPECEVAL of a
// code-211 term (mass fraction of the vapour with water, two MIXGRAVLIST
// sums per call) beside one MIXGRAVLIST over the same phase vector
// (counter ratio: the evaluation's time over the sum's); and, on the
// 13-component plant, a CFLASH general specification on a stored value
// (temperature 320 K, from 303.57 K) beside the adiabatic CFLASH that a
// UFLSH type-3 flash runs to the same temperature (counter ratio; the
// isothermal flashes of each in spec_flashes and adia_flashes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchdb.h"
#include "dbbuild/dbdesc.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "mevlon511.h"
#include "simdb/srslot.h"
#include "streamprops/mixgravity.h"
#include "streamprops/speceval.h"
#include "streamprops/specterm.h"

namespace {

constexpr int32_t kWell = 1, kCodeItem = 1, kTempItem = 2;
constexpr double kStartT = 303.57, kTargetT = 320.0;

// An item of one kind-1 term on the stream (word 3: 1 the current one).
dbbuild::EntityDesc item(const std::string& id, int32_t type, int32_t current, int32_t code, int32_t phase,
                         int32_t w11, double target, double tol) {
  dbbuild::EntityDesc e = benchdb::specrecord(id);
  auto& in = e.record.integer;
  in.values[1][1] = type;
  in.values[2][1] = 1;
  in.values[2][3] = current;
  in.values[2][4] = current == 1 ? 0 : kWell;
  in.values[2][10] = phase;
  in.values[2][11] = w11;
  in.values[2][13] = code;
  e.record.real.values[1][1] = target;
  e.record.real.values[1][4] = tol;
  return e;
}

// The gas plant's description with heavy cuts CUT1, CUT2, ... added after
// its components until it has n (n-octane's library data with their own
// molecular weight and gravity), each with a share of WELL-01's liquid
// and a trace in its vapour (the stored fractions then no longer sum to
// 1; the phase vector is normalised).
std::string plantdesc(int n) {
  auto j = nlohmann::json::parse(benchdb::sample("gasplant"));
  auto& comps = j["components"];
  auto& well = j["cases"][0]["streams"][0];
  for (int k = 1; static_cast<int>(comps.size()) < n; ++k) {
    const std::string id = "CUT" + std::to_string(k);
    comps.push_back({{"id", id}, {"library", "NC8"}, {"mw", 114.0 + 14.0 * k}, {"sg", 0.71 + 0.01 * k}});
    well["composition"][id] = 0.001;
    well["vapour"][id] = 1e-6;
    well["liquid"][id] = 0.01;
  }
  return j.dump();
}

// The plant of n components with its two specifications.
dbbuild::DbDesc plant(int n) {
  dbbuild::DbDesc d =
      dbbuild::parse_description(plantdesc(n), std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv");
  d.cases[0].specs = {item("FRACTION", 2, 0, 211, 1, 10220, 0.0, 0.0),
                      item("TEMPERATURE", 1, 1, 201, 0, 0, kTargetT, -0.01)};
  return d;
}

// The plant of n components open (one database at a time: another one is closed first).
bool open(int n) {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  static int components = 0;
  if (!db || components != n) {
    db.reset();
    components = n;
    db = std::make_unique<benchdb::OpenDatabase>("speceval", plant(n));
  }
  return db->ok();
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_Code211(benchmark::State& state) {
  if (!open(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no database");
    return;
  }
  simdb::SRSETT(kWell);
  double a = 0.0, e = 0.0;
  const std::vector<double> v = streamprops::SPEPHASEVEC(1, a, e, 0);
  {
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(kCodeItem, 0, spvalu, spcalc, error, sptol, notmet);
    if (!(spcalc > 0.0 && spcalc <= 1.0)) state.SkipWithError("the term has no mass fraction");
  }
  double spent = 0.0, sum = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(kCodeItem, 0, spvalu, spcalc, error, sptol, notmet);
    benchmark::DoNotOptimize(spcalc);
    const auto t1 = Clock::now();
    double vx = 0, va = 0, ax = 0, aa = 0, ab = 0;
    streamprops::MIXGRAVLIST(streamprops::kMgMolWeight, 1, streamprops::specnct(), 4, v, vx, va, ax, aa, ab, 0, 0);
    benchmark::DoNotOptimize(va);
    const auto t2 = Clock::now();
    spent += seconds(t0, t1);
    sum += seconds(t1, t2);
  }
  state.counters["ratio"] = sum > 0.0 ? spent / sum : 0.0;
}
BENCHMARK(BM_Code211)->Arg(13)->Arg(20);

void BM_Spec12(benchmark::State& state) {
  if (!open(13)) {
    state.SkipWithError("no database");
    return;
  }
  // The duty that takes the stream from its temperature to the target.
  int32_t status = 0;
  flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, kTargetT, 0.0, status);
  const double h1 = flashdrv::rv(12) * flashdrv::rv(11);
  flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, kStartT, 0.0, status);
  const double duty = h1 - flashdrv::rv(12) * flashdrv::rv(11);
  double spent = 0.0, adia = 0.0;
  int32_t specflashes = 0, adiaflashes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    flashdrv::CFLASH(kWell, 1, 12, kTempItem, 0.0, 0, 0, kStartT, 0.0, status, &specflashes);
    const auto t1 = Clock::now();
    if (status != 0) state.SkipWithError("the specification flash failed");
    flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, kStartT, 0.0, status);
    const auto t2 = Clock::now();
    flashdrv::CFLASH(kWell, 1, 2, 0, duty, 0, 0, kStartT, 0.0, status, &adiaflashes);
    const auto t3 = Clock::now();
    if (status != 0) state.SkipWithError("the adiabatic flash failed");
    flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, kStartT, 0.0, status);
    spent += seconds(t0, t1);
    adia += seconds(t2, t3);
  }
  state.counters["ratio"] = adia > 0.0 ? spent / adia : 0.0;
  // The isothermal flashes of one call of each.
  state.counters["spec_flashes"] = specflashes;
  state.counters["adia_flashes"] = adiaflashes;
}
BENCHMARK(BM_Spec12);

}  // namespace
