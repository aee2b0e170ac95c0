// Cost of the activity coefficients of a 10-component liquid by the NRTL and
// UNIQUAC models on the model argument list: ln gamma with temperature
// derivatives, and with the composition derivatives as well, at a cached
// temperature (mode 2) and with the pair parameters recomputed on every
// call (mode 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kvalfug/actmodel.h"
#include "kvalfug/tmnrtl.h"
#include "kvalfug/uniquac.h"

namespace {

constexpr int kN = 10;

struct Liquid {
  std::vector<double> x, rdata, cache, work, lng, dlngt, diag, dlngx;
  std::vector<int32_t> idata;
  kvalfug::ActModel model(int ktderv) {
    kvalfug::ActModel m;
    m.x = x;
    m.t = 330.0;
    m.p = 101.325;
    m.nc = kN;
    m.ktderv = ktderv;
    m.rdata = rdata;
    m.idata = idata;
    m.cache = cache;
    m.work = work;
    m.lng = lng;
    m.dlngt = dlngt;
    m.diag = diag;
    m.dlngx = dlngx;
    return m;
  }
};

// Pair energies spread over -150..450 K, a polar-to-apolar set of sizes.
Liquid liquid(int rlen, int cache_mode) {
  Liquid l;
  const int n2 = kN * kN;
  l.x.resize(kN);
  for (int i = 0; i < kN; ++i) l.x[i] = (1.0 + i) / (kN * (kN + 1) / 2.0);
  l.rdata.assign(rlen, 0.0);
  l.cache.assign(4 * n2 + 1, 0.0);
  l.work.assign(4 * kN, 0.0);
  l.lng.assign(kN, 0.0);
  l.dlngt.assign(kN, 0.0);
  l.diag.assign(kN, 0.0);
  l.dlngx.assign(n2, 0.0);
  l.idata.assign(8 + n2, 0);
  l.idata[4] = cache_mode;
  return l;
}
double pair(int i, int j) { return i == j ? 0.0 : -150.0 + 600.0 * std::fmod(0.37 * (3 * i + 7 * j), 1.0); }

void BM_Nrtl(benchmark::State& state) {
  const int n2 = kN * kN;
  Liquid l = liquid(5 * n2, static_cast<int>(state.range(1)));
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) {
      l.rdata[n2 + j * kN + i] = i == j ? 0.0 : 0.3;
      l.rdata[3 * n2 + j * kN + i] = pair(i, j);
    }
  l.idata[1] = 1;
  const int ktderv = static_cast<int>(state.range(0));
  for (auto _ : state) {
    kvalfug::ActModel m = l.model(ktderv);
    kvalfug::NKNRTL(m);
    benchmark::DoNotOptimize(l.lng.data());
  }
}

void BM_Uniquac(benchmark::State& state) {
  const int n2 = kN * kN;
  Liquid l = liquid(2 * n2 + 3 * kN, static_cast<int>(state.range(1)));
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) l.rdata[j * kN + i] = pair(i, j);
  for (int i = 0; i < kN; ++i) {
    l.rdata[2 * n2 + i] = l.rdata[2 * n2 + kN + i] = 1.4 + 0.3 * i;
    l.rdata[2 * n2 + 2 * kN + i] = 0.92 + 0.45 * i;
  }
  l.idata[1] = 3;
  const int ktderv = static_cast<int>(state.range(0));
  for (auto _ : state) {
    kvalfug::ActModel m = l.model(ktderv);
    kvalfug::NKUNIQ(m);
    benchmark::DoNotOptimize(l.lng.data());
  }
}

}  // namespace

// Arguments: KTDERV (1: temperature derivatives; 101: and composition), cache mode.
BENCHMARK(BM_Nrtl)->Args({1, 2})->Args({101, 2})->Args({1, 1})->Args({101, 1});
BENCHMARK(BM_Uniquac)->Args({1, 2})->Args({101, 2})->Args({1, 1})->Args({101, 1});
BENCHMARK_MAIN();
