// Dew and bubble points through the stream-vector flash UFLSH and the
// export VFLASH on two Peng-Robinson mixtures: three components (methane,
// propane, n-pentane 0.5/0.3/0.2) and ten (nitrogen, carbon dioxide,
// hydrogen sulfide, methane to n-hexane and n-octane), the pressure at
// 300 K (types 4 and 6) and the temperature at 2000 kPa (types 5 and 7),
// print level 0, the solved variable's start missing.
// Counters: answer the pressure (kPa) or temperature (K) found;
// allocations the heap allocations of one call after the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "access/uomconvert.h"
#include "benchalloc.h"
#include "benchdb.h"
#include "flashdrv/uflsh.h"
#include "mevlon511.h"
#include "propmethods/methsets.h"

namespace {

struct Mixture {
  std::vector<const char*> keys;
  std::vector<double> z;
};
const Mixture kMixtures[2] = {
    {{"C1", "C3", "NC5"}, {0.5, 0.3, 0.2}},
    {{"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"},
     {0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.10, 0.10, 0.10, 0.09}}};
constexpr double kT = 300.0, kP = 2000.0;  // K, kPa

// The stream composition of mixture m: "KEY": fraction, ...
std::string composition(const Mixture& m) {
  std::string s;
  for (std::size_t i = 0; i < m.z.size(); ++i)
    s += std::string(i ? ", " : "") + "\"" + m.keys[i] + "\": " + std::to_string(m.z[i]);
  return s;
}

// The database of mixture m, opened with its set selected (the database of
// the other mixture closed first).
bool open(int m) {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  static int opened = -1;
  if (opened != m) {
    db.reset();
    db = std::make_unique<benchdb::OpenDatabase>(
        "satpoint", R"({"name": "SP", "components": [)" + benchdb::components(kMixtures[m].keys) + R"(],
        "method_sets": [{"name": "PR", "codes": {"1": 102, "6": 102, "7": 102, "9": 102, "10": 102, "11": 102},
                         "options": {"1": 2, "10": 3, "11": 3},
                         "method_data": [{"records": [1, 6, 7, 9, 10, 11], "eos": "PR", "kij": "library"}]}],
        "correlations": [{"set": 1, "types": [110], "library": true}],
        "cases": [{"streams": [{"id": "FEED", "method_set": 1, "temperature": 300.0, "pressure": 2000.0,
                                "flow": 1.0, "composition": {)" + composition(kMixtures[m]) + R"(}}]}]})");
    opened = m;
    if (!db->ok()) return false;
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  return db->ok();
}

// Times call, which answers whether the flash succeeded: one call first,
// the heap allocations of the second counted, then the timed calls; false
// (the benchmark skipped) when the flash failed.
template <class Call>
bool measure(benchmark::State& state, Call call) {
  call();
  const int64_t before = benchalloc::count();
  const bool ok = call();
  const int64_t allocations = benchalloc::count() - before;
  if (!ok) {
    state.SkipWithError("flash failed");
    return false;
  }
  for (auto _ : state) benchmark::DoNotOptimize(call());
  state.counters["allocations"] = static_cast<double>(allocations);
  return true;
}

// Arguments: the mixture (0 or 1) and the flash type (4 to 7).
void BM_UflshSatPoint(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const auto type = static_cast<int32_t>(state.range(1));
  if (!open(m)) {
    state.SkipWithError("database not opened");
    return;
  }
  std::vector<float> feed(flashdrv::kVectorWords, 0.0f), vap = feed, liq = feed, wat = feed, k(flashdrv::kVectorComps);
  feed[0] = 1.0f;
  feed[1] = static_cast<float>(accessif::UOMCONVERT(kT, 1, 1, 5));
  feed[2] = static_cast<float>(accessif::UOMCONVERT(kP, 4, 1, 5));
  for (std::size_t i = 0; i < kMixtures[m].z.size(); ++i) feed[10 + i] = static_cast<float>(kMixtures[m].z[i]);
  int32_t status = -1;
  const auto call = [&] {
    flashdrv::uflshset(feed.data(), vap.data(), liq.data(), wat.data(), k.data(), type, status, 1);
    return status == 0;
  };
  if (!measure(state, call)) return;
  state.counters["answer"] = type % 2 == 0 ? accessif::UOMCONVERT(vap[2], 4, 5, 1) : accessif::UOMCONVERT(vap[1], 1, 5, 1);
}
BENCHMARK(BM_UflshSatPoint)->ArgsProduct({{0}, {4, 5, 6, 7}})->ArgsProduct({{1}, {4, 5, 6, 7}});

// Arguments as BM_UflshSatPoint's: the same point through VFLASH, the
// stream FEED's set.
void BM_VflashSatPoint(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int type = static_cast<int>(state.range(1));
  if (!open(m)) {
    state.SkipWithError("database not opened");
    return;
  }
  const Mixture& mix = kMixtures[m];
  const int ncomp = static_cast<int>(mix.z.size()), debug = 0, iesti = 1, maxit = 40;
  const double missing = -1.5e35, t = type % 2 == 0 ? kT : missing, p = type % 2 == 0 ? missing * 1000.0 : kP * 1000.0;
  const double zero = 0.0, tol = 1e-5;
  std::vector<double> z(mix.z.size()), cv(z.size()), cl(z.size()), cw(z.size());
  double tout = 0.0, pout = 0.0, h[3] = {}, s[3] = {}, f[3] = {};
  int ierr = -1;
  const auto call = [&] {
    std::copy(mix.z.begin(), mix.z.end(), z.begin());
    VFLASH(&debug, "FEED", 4, &t, &p, &zero, &zero, &zero, z.data(), &type, &ncomp, &iesti, &zero, &zero, &maxit,
           &tol, &tout, &pout, &h[0], &h[1], &h[2], &s[0], &s[1], &s[2], &f[0], &f[1], &f[2], cv.data(), cl.data(),
           cw.data(), &ierr);
    return ierr == 0;
  };
  if (!measure(state, call)) return;
  state.counters["answer"] = type % 2 == 0 ? pout / 1000.0 : tout;
}
BENCHMARK(BM_VflashSatPoint)->ArgsProduct({{0}, {4, 5, 6, 7}})->ArgsProduct({{1}, {4, 5, 6, 7}});

}  // namespace
