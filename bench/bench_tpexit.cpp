// The T-P flash (FLASTP, the library's default road) of an n-component
// Peng-Robinson mixture, n = 3, 10, 40, at a two-phase state and a vapour
// state, cold-started each time: the cost of a whole flash with its exit
// tests as the component count grows. The components are a series made up
// for the bench (Tc 150 to 600 K, Pc 4,600 to 2,000 kPa, acentric factor
// 0.01 to 0.5, no interaction parameters), the feed equimolar.
// BM_TpExit/<n>/<state>: one flash per iteration, state 0 at 300 K and
// 2,000 kPa, state 1 at 600 K and 500 kPa; counter vapour_fraction of the
// answer. Count instructions with callgrind over a fixed number of
// iterations (--toggle-collect='*BM_TpExit*').
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchdb.h"
#include "benchflash.h"
#include "isoflash/tpflash.h"
#include "propmethods/methsets.h"
#include "simdb/runswitches.h"

namespace {

// The critical temperature of component i of n.
double tc(int i, int n) { return 150.0 + 450.0 * (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0); }

// The description of the n-component series and its Peng-Robinson set.
std::string description(int n) {
  std::ostringstream s;
  s << R"({"name": "TPX", "components": [)";
  for (int i = 0; i < n; ++i) {
    const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    s << (i == 0 ? "" : ", ") << R"({"id": "X)" << i << R"(", "tc": )" << tc(i, n)
      << R"(, "pc": )" << 4600.0 - 2600.0 * f << R"(, "omega": )" << 0.01 + 0.49 * f << R"(, "mw": )"
      << 16.0 + 150.0 * f << "}";
  }
  s << R"(], "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 2},
        "method_data": [{"records": [1], "eos": "PR"}]}]})";
  return s.str();
}

struct State {
  double t, p;
};
const State kStates[2] = {{300.0, 2000.0}, {600.0, 500.0}};

void BM_TpExit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const benchdb::OpenDatabase db("tpexit", description(n));
  if (!db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  for (int w = 1; w <= 100; ++w) simdb::runswitch(w) = 0;
  const State& s = kStates[state.range(1)];
  const std::vector<double> z(static_cast<std::size_t>(n), 1.0 / n);
  std::vector<double> tcs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tcs[static_cast<std::size_t>(i)] = tc(i, n);
  double fvapor = 0.0;
  for (auto _ : state) {
    benchflash::FlashArgs f(z, z, z, tcs, s.t, s.p);
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-5;
    isoflash::FLASTP(f.a);
    fvapor = f.a.iffail == 0 ? f.a.fvapor : -1.0;
    benchmark::DoNotOptimize(fvapor);
  }
  state.counters["vapour_fraction"] = fvapor;
}
BENCHMARK(BM_TpExit)->ArgsProduct({{3, 10, 40}, {0, 1}})->Iterations(20);

}  // namespace
