// Cost of one "STREAM" attribute request through PADATR on the two-phase
// well stream of the sample gas plant (vapour, hydrocarbon liquid and free
// water): a stored attribute ("TotalMolarRate"), and a computed one
// ("LiqViscosity") read again (its value kept by the stream's
// availability digits; only the densities are evaluated again) and read
// first (the digits cleared before each request, outside the timing).
#include <benchmark/benchmark.h>

#include <string>

#include "benchdb.h"
#include "mevlon511.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace {

benchdb::OpenDatabase& sample() {
  static benchdb::OpenDatabase db("strattr", benchdb::sample("gasplant"));
  return db;
}

bool read(const std::string& attr) {
  float v[4];
  int ndata = 0, iuom = 1, idim = 0, ierr = 0;
  PADATR("STREAM", 6, attr.data(), static_cast<int>(attr.size()), "WELL-01", 7, v, &ndata, &iuom, &idim, &ierr);
  benchmark::DoNotOptimize(v);
  return ierr == 0;
}

void attribute(benchmark::State& state, const std::string& attr, bool first) {
  if (!sample().ok() || !read(attr)) {
    state.SkipWithError("the sample did not open or the request failed");
    return;
  }
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      simdb::SRSET(simdb::ISRNO("WELL-01"), 2);
      simdb::SRSUBCLR();
      state.ResumeTiming();
    }
    read(attr);
  }
}

void BM_StoredAttribute(benchmark::State& state) { attribute(state, "TotalMolarRate", false); }
void BM_ComputedAttributeRepeated(benchmark::State& state) { attribute(state, "LiqViscosity", false); }
void BM_ComputedAttributeFirst(benchmark::State& state) { attribute(state, "LiqViscosity", true); }

}  // namespace

BENCHMARK(BM_StoredAttribute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputedAttributeRepeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputedAttributeFirst)->Unit(benchmark::kMicrosecond);
