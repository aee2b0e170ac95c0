// The re-flash and property exports on a 10-component Peng-Robinson feed
// (nitrogen, carbon dioxide, hydrogen sulfide, methane to n-hexane and
// n-octane) at a two-phase state, against the stream-vector flash measured
// in the same run: counter uflsh_units is the time per call in units of one
// UFLSH type-1 flash (goals: VFLASH type 1 at most 4, each of its two
// entropy calls flashing a product vector again at its enthalpy, which is
// one isothermal flash at the vector's temperature where that enthalpy
// lies; a vector away from it takes the adiabatic flash whose cost counter
// adiabatic_units gives; VPROPS of either phase at most 6), and for the
// vapour-fraction type (VFLASH type 12 between given enthalpy limits) in
// units of one UFLSH type-3 flash, its trial count. VPROPS: allocations the
// heap allocations of one call after the first.
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "access/uomconvert.h"
#include "benchalloc.h"
#include "benchdb.h"
#include "mevlon511.h"

namespace {

// Processor seconds of this process: the ratios below compare times taken
// minutes apart on a machine that other work shares.
double cpuseconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};
const std::vector<double> kZ{0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.10, 0.10, 0.10, 0.09};
constexpr double kT = 300.0, kP = 3000.0;  // K, kPa: two phases

bool open() {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    std::string comp;
    for (std::size_t i = 0; i < 10; ++i)
      comp += std::string(i ? ", " : "") + "\"" + kKeys[i] + "\": " + std::to_string(kZ[i]);
    db = std::make_unique<benchdb::OpenDatabase>(
        "vflash", R"({"name": "VF", "components": [)" + benchdb::components(kKeys) + R"(],
        "correlations": [{"set": 1, "types": [110], "library": true}],
        "method_sets": [{"name": "PR", "codes": {"1": 102, "6": 102, "7": 102, "8": 102, "9": 102, "10": 102,
                                                 "11": 102},
                         "options": {"1": 2, "10": 3, "11": 3},
                         "method_data": [{"records": [1, 6, 7, 8, 9, 10, 11], "eos": "PR", "kij": "library"}]}],
        "cases": [{"streams": [{"id": "FEED", "method_set": 1, "temperature": 300.0, "pressure": 3000.0,
                                "flow": 1.0, "composition": {)" + comp + R"(}}]}]})");
  }
  return db->ok();
}

// Seconds of one UFLSH flash of the feed at its state: type 1, or type 3 at
// the enthalpy of the type-1 products.
double uflshseconds(int type) {
  std::array<float, 210> feed{}, v{}, l{}, w{};
  std::array<float, 200> k{};
  feed[0] = 1.0f;
  feed[1] = static_cast<float>(accessif::UOMCONVERT(kT, 1, 1, 5));
  feed[2] = static_cast<float>(accessif::UOMCONVERT(kP, 4, 1, 5));
  for (std::size_t i = 0; i < 10; ++i) feed[10 + i] = static_cast<float>(kZ[i]);
  int t1 = 1, status = 0;
  UFLSH(feed.data(), v.data(), l.data(), w.data(), k.data(), &t1, &status);
  feed[3] = v[3] + l[3] + w[3];
  const auto call = [&] {
    UFLSH(feed.data(), v.data(), l.data(), w.data(), k.data(), &type, &status);
    benchmark::DoNotOptimize(v.data());
  };
  for (int i = 0; i < 20; ++i) call();
  constexpr int kCalls = 1000;
  const double t0 = cpuseconds();
  for (int i = 0; i < kCalls; ++i) call();
  return (cpuseconds() - t0) / kCalls;
}

struct Outputs {
  double t = 0, p = 0, h[3] = {}, s[3] = {}, f[3] = {}, c[3][10] = {};
  int ierr = 0;
};

// One VFLASH call of the feed.
void vflash(int type, double hmin, double hmax, double vfrac, Outputs& o) {
  std::vector<double> z = kZ;
  const int debug = 0, ncomp = 10, iesti = 1, maxit = 40;
  const double pres = kP * 1000.0, zero = 0.0, tol = 1e-5;
  VFLASH(&debug, "FEED", 4, &kT, &pres, &vfrac, &zero, &zero, z.data(), &type, &ncomp, &iesti, &hmin, &hmax, &maxit,
         &tol, &o.t, &o.p, &o.h[0], &o.h[1], &o.h[2], &o.s[0], &o.s[1], &o.s[2], &o.f[0], &o.f[1], &o.f[2], o.c[0],
         o.c[1], o.c[2], &o.ierr);
}

void BM_VflashType1(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double unit = uflshseconds(1);
  Outputs o;
  const double t0 = cpuseconds();
  int64_t calls = 0;
  for (auto _ : state) {
    vflash(1, 0.0, 0.0, 0.0, o);
    benchmark::DoNotOptimize(o.f);
    ++calls;
  }
  const double per = (cpuseconds() - t0) / calls;
  if (o.ierr != 0 || !(o.f[0] > 0.0 && o.f[0] < 1.0)) state.SkipWithError("not a two-phase flash");
  state.counters["uflsh_units"] = per / unit;
  // What an entropy call costs on a vector away from its enthalpy.
  state.counters["adiabatic_units"] = uflshseconds(3) / unit;
}
BENCHMARK(BM_VflashType1);

void BM_VpropsPhase(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double unit = uflshseconds(1);
  const int phase = static_cast<int>(state.range(0)), debug = 0, ncomp = 10, nprops = 9;
  const double pres = kP * 1000.0;
  std::array<double, 9> props{};
  int ierr = 0;
  const double t0 = cpuseconds();
  int64_t calls = 0;
  for (auto _ : state) {
    std::vector<double> z = kZ;
    VPROPS(&debug, "FEED", 4, &kT, &pres, z.data(), &phase, &ncomp, &nprops, props.data(), &ierr);
    benchmark::DoNotOptimize(props.data());
    ++calls;
  }
  const double per = (cpuseconds() - t0) / calls;
  // The set has no transport methods: -13 with the other properties.
  if (ierr != 0 && ierr != -13) state.SkipWithError("VPROPS failed");
  state.counters["uflsh_units"] = per / unit;
  std::vector<double> z = kZ;
  const int64_t before = benchalloc::count();
  VPROPS(&debug, "FEED", 4, &kT, &pres, z.data(), &phase, &ncomp, &nprops, props.data(), &ierr);
  state.counters["allocations"] = static_cast<double>(benchalloc::count() - before);
}
BENCHMARK(BM_VpropsPhase)->Arg(1)->Arg(2);

void BM_VflashType12(benchmark::State& state) {
  if (!open()) {
    state.SkipWithError("database not opened");
    return;
  }
  const double unit = uflshseconds(3);
  // Limits: the total enthalpies of the feed 20 K below and above its state.
  Outputs lo, hi, o;
  const auto total = [](const Outputs& x) { return x.f[0] * x.h[0] + x.f[1] * x.h[1] + x.f[2] * x.h[2]; };
  {
    const int debug = 0, ncomp = 10, iesti = 1, maxit = 1, type = 1;
    const double pres = kP * 1000.0, zero = 0.0;
    for (auto [t, out] : {std::pair<double, Outputs*>{kT - 20.0, &lo}, {kT + 20.0, &hi}}) {
      std::vector<double> zz = kZ;
      VFLASH(&debug, "FEED", 4, &t, &pres, &zero, &zero, &zero, zz.data(), &type, &ncomp, &iesti, &zero, &zero,
             &maxit, &zero, &out->t, &out->p, &out->h[0], &out->h[1], &out->h[2], &out->s[0], &out->s[1],
             &out->s[2], &out->f[0], &out->f[1], &out->f[2], out->c[0], out->c[1], out->c[2], &out->ierr);
    }
  }
  const double target = 0.5 * (lo.f[0] + hi.f[0]);
  const double t0 = cpuseconds();
  int64_t calls = 0;
  for (auto _ : state) {
    vflash(12, total(lo), total(hi), target, o);
    benchmark::DoNotOptimize(o.f);
    ++calls;
  }
  const double per = (cpuseconds() - t0) / calls;
  if (o.ierr != 0) state.SkipWithError("the vapour-fraction flash failed");
  state.counters["uflsh3_units"] = per / unit;
}
BENCHMARK(BM_VflashType12);

}  // namespace
