// The Gibbs flash and the equation of state of its stability analysis.
//   BM_EosPhase: EOSPHASE on one root (the liquid) of a Peng-Robinson
//     mixture with the critical constants and pair factors of bench_cubic
//     (light to heavy spread, k_ij = 0.002 (p mod 17)), values only (deriv 1)
//     and with the composition derivatives (deriv 2), for 5, 10, 20 and 40
//     components at one temperature (the parameters come from the cache, as
//     inside a flash). Goals: value-only at 10 components within 1.5 x
//     bench_cubic's BM_LnPhi/nc:10/level:1; derivatives at most 4 x values;
//     growth no faster than the square of the component count.
//   BM_Flasgb: one Gibbs flash per iteration on the two-phase points of a
//     grid (250 to 350 K, 1000 to 6000 kPa) of bench_kcalc's 10-component
//     Peng-Robinson set (Wilson K-values for the estimate), and
//     BM_KcalcRigorous one rigorous KCALC of that set, the unit in which the
//     general flash's cost is counted: the goal is FLASGB per flash at most
//     3 x FLASHT per flash on the same points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "benchdb.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"

namespace {

// A mixture of n components with bench_cubic's spread of critical constants.
std::string spread(int n) {
  std::string comps, kij;
  int q = 0;
  for (int i = 0; i < n; ++i) {
    const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    const std::string id = "X" + std::to_string(i + 1);
    comps += std::string(i ? ", " : "") + R"({"id": ")" + id + R"(", "tc": )" + std::to_string(190.0 + 420.0 * f) +
             R"(, "pc": )" + std::to_string(4600.0 - 2800.0 * f) + R"(, "omega": )" + std::to_string(0.01 + 0.5 * f) +
             R"(, "mw": 50})";
  }
  for (int hi = 1; hi < n; ++hi)
    for (int lo = 0; lo < hi; ++lo, ++q)
      kij += std::string(q ? ", " : "") + "\"X" + std::to_string(lo + 1) + "/X" + std::to_string(hi + 1) +
             "\": " + std::to_string(0.002 * (q % 17));
  return R"({"name": "SP", "components": [)" + comps + R"(], "method_sets": [{"name": "PR", "codes": {"1": 102},
      "method_data": [{"records": [1], "eos": "PR", "omega_a": 0.45723552892138225,
                       "omega_b": 0.07779607390388849, "kij": {)" + kij + "}}]}]}";
}

const char* const kKeys[10] = {"N2", "CO2", "H2S", "C1", "C2", "C3", "NC4", "NC5", "NC6", "NC8"};

std::string pr10() {
  return R"({"name": "KV", "components": [)" + benchdb::components(kKeys) + R"(],
      "method_sets": [{"name": "PR", "codes": {"1": 102}, "options": {"1": 2},
                       "method_data": [{"records": [1], "eos": "PR", "kij": "library"}]}]})";
}

// The database of a description, open with its first set selected for the
// life of the object (each run of a benchmark opens its own: one kept to the
// end of the program would be closed after the file layer is gone).
struct Db {
  benchdb::OpenDatabase db;
  explicit Db(const std::string& description) : db("gibbs", description) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (db.ok()) propmethods::THSETSELECT(a, b, c, d, 1);
  }
};

void BM_EosPhase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int32_t deriv = static_cast<int32_t>(state.range(1));
  const Db db(spread(n));
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  const std::vector<double> x(static_cast<std::size_t>(n), 1.0 / n);
  std::vector<double> lnphi(x.size()), dlnphi(x.size() * x.size());
  double z = 0.0;
  int32_t status = 0;
  for (auto _ : state) {
    isoflash::EOSPHASE(n, deriv, 1, status, 300.0, 5000.0, z, x, lnphi, dlnphi);
    benchmark::DoNotOptimize(lnphi.data());
    benchmark::DoNotOptimize(dlnphi.data());
  }
  if (status != 0) state.SkipWithError("EOSPHASE failed");
}
BENCHMARK(BM_EosPhase)->ArgsProduct({{5, 10, 20, 40}, {1, 2}})->ArgNames({"nc", "deriv"});

const std::vector<double> kFeed{0.01, 0.02, 0.01, 0.40, 0.09, 0.08, 0.095, 0.085, 0.1075, 0.1025};

struct Point {
  double t, p;
};

// One Gibbs flash of the feed; its vapour fraction, -1 when it failed.
double gibbs(double t, double p) {
  const auto n = static_cast<int32_t>(kFeed.size());
  std::vector<double> x = kFeed, y = kFeed, k(kFeed.size(), 1.0), xk(kFeed.size());
  int32_t iffail = 0;
  double gflsh = 0, ftotlq = 0, fliqhc = 0, fwater = 0, fvapor = 0, resid = 0, zv = 0, zl = 0;
  isoflash::FLASGB({.unit = 0, .unit2 = 0, .ncv = n, .nc = n, .initfl = 0, .print = 0, .ieos = 1, .kxflag = 0,
                    .itpfix = 0, .iffail = iffail, .kderiv = 0, .ifixlw = 0, .kxopt = 0, .trate = 1.0, .z = kFeed,
                    .x = x, .y = y, .k = k, .t = t, .p = p, .gflsh = gflsh, .gtol = 1e-6, .ftotlq = ftotlq,
                    .fliqhc = fliqhc, .fwater = fwater, .fvapor = fvapor, .resid = resid, .zv = zv, .zl = zl,
                    .kpass = 0, .xkstor = xk});
  return iffail == 0 ? fvapor : -1.0;
}

void BM_Flasgb(benchmark::State& state) {
  const Db db(pr10());
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  std::vector<Point> split;
  for (double t : {250.0, 300.0, 350.0})
    for (double p : {1000.0, 3000.0, 6000.0})
      if (const double fv = gibbs(t, p); fv > 0.0 && fv < 1.0) split.push_back({t, p});
  if (split.empty()) {
    state.SkipWithError("no two-phase point");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& pt = split[i++ % split.size()];
    benchmark::DoNotOptimize(gibbs(pt.t, pt.p));
  }
  state.counters["points"] = static_cast<double>(split.size());
}
BENCHMARK(BM_Flasgb);

void BM_KcalcRigorous(benchmark::State& state) {
  const Db db(pr10());
  if (!db.db.ok()) {
    state.SkipWithError("database not opened");
    return;
  }
  const std::vector<double> x{0.001, 0.01, 0.01, 0.10, 0.08, 0.10, 0.15, 0.15, 0.2, 0.199};
  const std::vector<double> y{0.02, 0.03, 0.01, 0.70, 0.10, 0.06, 0.04, 0.02, 0.015, 0.005};
  std::vector<double> k(x.size());
  for (auto _ : state) {
    double zv = 0.0, zl = 0.0;
    int32_t phasesel = 12, pkgstat = 0, status = 0;
    kvalfug::KCALC(10, 10, y, x, k, 300.0, 3000.0, zv, zl, phasesel, 0, 1, pkgstat, 0, status);
    benchmark::DoNotOptimize(k.data());
  }
}
BENCHMARK(BM_KcalcRigorous);

}  // namespace
