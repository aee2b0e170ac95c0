// Cost of the ideal-gas enthalpies and heat capacities of a 20-component
// problem: XPCALC itself, XPCACHE with its cache defeated (a new
// temperature every call), XPCACHE at an unchanged temperature followed by
// the copy of its two vectors that a caller makes, and that copy alone.
// Counters give nanoseconds per component; the cached call must cost no
// more than the copy.
#include <benchmark/benchmark.h>

#include <vector>

#include "datamgr/dmrecords.h"
#include "datamgr/dmstartup.h"
#include "datamgr/workarray.h"
#include "dbbuild/correlations.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "propmethods/propcachewords.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcurrent.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/thworkptrs.h"

namespace {

constexpr int kComponents = 20;

// Twenty ideal-gas enthalpies of the shape of Poling's Cp/R polynomials,
// in core, with the vectors of XPCACHE and the component constants.
void setup() {
  datamgr::DMSTARTUP();
  datamgr::supsysword(datamgr::kSupKelvinCode) = 10;
  std::vector<dbbuild::ComponentDesc> comps(kComponents);
  dbbuild::CorrSet s;
  s.type = propmethods::kXpIdealGasH;
  for (int i = 0; i < kComponents; ++i) {
    auto& c = comps[static_cast<std::size_t>(i)];
    c.mw = 16.0 + 14.0 * i;
    c.tb = 110.0 + 20.0 * i;
    c.tc = 190.0 + 20.0 * i;
    c.pc = 4000.0;
    dbbuild::CorrEntry e;
    e.component = i + 1;
    e.form = 1;
    e.factor = 8.314471;
    e.tmin = 50.0;
    e.tmax = 1000.0;
    for (double v : {-1300.0, 4.5 + 0.3 * i, -0.0045 / 2, 3.6e-5 / 3, -3.4e-8 / 4, 1.1e-11 / 5}) e.coef.push_back({v, {}});
    s.entries.push_back(e);
  }
  const int32_t n = kComponents;
  for (const auto& [sector, field] : {std::pair{1, &dbbuild::ComponentDesc::mw}, {3, &dbbuild::ComponentDesc::tb},
                                      {5, &dbbuild::ComponentDesc::tc}, {6, &dbbuild::ComponentDesc::pc}}) {
    const int32_t h = datamgr::ICMGTR(n, 1);
    for (int32_t i = 1; i <= n; ++i) datamgr::set_dw(int64_t{h} + i, comps[static_cast<std::size_t>(i - 1)].*field);
    simdb::COMPDIR.realpos[sector - 1] = h;
  }
  simdb::probdim(simdb::kPdComponents) = n;
  for (int k : {propmethods::kThIdealGasH, propmethods::kThIdealGasCp}) {
    simdb::thoff(k) = datamgr::ICMGTR(n, 1);
    simdb::thlen(k) = n;
  }
  propmethods::THSETHEAD.loadedset = 1;
  propmethods::PROPCACHEWORDS.idealgas = {-1.5e35, -1.5e35, -2111111111};
  dbbuild::layblock(dbbuild::correlation_block(s, comps));
  propmethods::XPPUBLISH(s.type, 1);
}

void perComponent(benchmark::State& state) {
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The copy a caller makes of the two cached vectors.
void copyout(std::vector<double>& h, std::vector<double>& cp) {
  for (int i = 1; i <= kComponents; ++i) {
    h[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThIdealGasH, i);
    cp[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThIdealGasCp, i);
  }
}

void BM_XpcalcDirect(benchmark::State& state) {
  setup();
  std::vector<double> h(kComponents), cp(kComponents);
  double t = 300.0;
  for (auto _ : state) {
    propmethods::XPCALC(propmethods::kXpIdealGasH, 1, kComponents, 0, 1, 0, t, 101.325, h, cp);
    benchmark::DoNotOptimize(h.data());
    t = t == 300.0 ? 301.0 : 300.0;
  }
  perComponent(state);
}
BENCHMARK(BM_XpcalcDirect);

void BM_XpcacheDefeated(benchmark::State& state) {
  setup();
  std::vector<double> h(kComponents), cp(kComponents);
  double t = 300.0;
  for (auto _ : state) {
    propmethods::XPCACHE(1, t, 101.325);
    copyout(h, cp);
    benchmark::DoNotOptimize(h.data());
    t = t == 300.0 ? 301.0 : 300.0;
  }
  perComponent(state);
}
BENCHMARK(BM_XpcacheDefeated);

void BM_XpcacheCached(benchmark::State& state) {
  setup();
  std::vector<double> h(kComponents), cp(kComponents);
  for (auto _ : state) {
    propmethods::XPCACHE(1, 300.0, 101.325);
    copyout(h, cp);
    benchmark::DoNotOptimize(h.data());
  }
  perComponent(state);
}
BENCHMARK(BM_XpcacheCached);

void BM_CopyOnly(benchmark::State& state) {
  setup();
  propmethods::XPCACHE(1, 300.0, 101.325);
  std::vector<double> h(kComponents), cp(kComponents);
  for (auto _ : state) {
    copyout(h, cp);
    benchmark::DoNotOptimize(h.data());
  }
  perComponent(state);
}
BENCHMARK(BM_CopyOnly);

}  // namespace
