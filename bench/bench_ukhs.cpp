// The user-added K-value dispatch per call for 20 components: UKHSDISP with
// a Raoult routine put in slot 7 through the C interface, whose vapour
// pressures come from coefficients in the set's user block (loaded once,
// then held by its key), against the same K-values from the ideal K-value
// route of KCALC. The temperature alternates between two values so that
// the ideal route's vapour-pressure cache is refreshed on every call, as
// the routine computes its vapour pressures on every call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "addons/ukhsdisp.h"
#include "benchdb.h"
#include "kvalfug/kcalc.h"
#include "mevlon511_useradd.h"
#include "propmethods/methsets.h"

namespace {

constexpr int kN = 20;
// Ethane's vapour-pressure coefficients (Perry's Chemical Engineers'
// Handbook, 8th ed. (2008), Table 2-8: ln P[Pa] = C1 + C2/T + C3 ln T + C4
// T^C5) stand in for every component.
constexpr double kC[5] = {51.857, -2598.7, -5.1283, 1.4913E-05, 2};

std::string description() {
  std::string comps, entries, coefs;
  for (int i = 1; i <= kN; ++i) {
    const std::string id = "C" + std::to_string(i), sep = i == 1 ? "" : ", ";
    comps += sep + R"({"id": ")" + id + R"(", "tc": 305.32, "pc": 4872.0, "omega": 0.099, "mw": 30.07})";
    entries += sep + R"({"component": ")" + id +
               R"(", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 90.35, "tmax": 305.32,
                 "coefficients": [51.857, -2598.7, -5.1283, 1.4913E-05, 2]})";
  }
  for (int k = 0; k < 5; ++k) coefs += (k == 0 ? "" : ", ") + std::to_string(kC[k]);
  return R"({"name": "UKHS", "components": [)" + comps + R"(],
      "method_sets": [{"name": "IDEAL", "codes": {"1": 1}},
                      {"name": "USER", "codes": {"1": 907},
                       "method_data": [{"records": [1], "block": {"real": [[)" + coefs + R"(]]}}]}],
      "correlations": [{"type": 1001, "set": 1, "entries": [)" + entries + "]}]}";
}

// A client's Raoult routine: K = Psat / P from the coefficients of its
// block, in kelvin and kPa (the run's input set is degC and bar), each
// component's vapour pressure evaluated on its own.
void raoult() {
  mevlon511_useraddcom& u = *USERADDCOMAREA();
  const float* c = USERCOEFAREA();
  const double t = u.tuser + 273.15, p = u.puser * 100.0;
  for (int i = 0; i < u.ncuser; ++i) {
    const double psat = 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
    benchmark::DoNotOptimize(psat);
    u.ruser1[i] = static_cast<float>(psat / p);
  }
  u.iunew = 1;
}

bool use(int32_t set) {
  static std::unique_ptr<benchdb::OpenDatabase> db;
  if (!db) {
    db = std::make_unique<benchdb::OpenDatabase>("ukhs", description());
    int slot = 7, ierr = 0;
    UKHSSET(&slot, raoult, &ierr);
  }
  if (!db->ok()) return false;
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  return true;
}

const std::vector<double> kX(kN, 1.0 / kN);

void BM_UkhsdispRaoult(benchmark::State& state) {
  if (!use(2)) {
    state.SkipWithError("database not opened");
    return;
  }
  double zl = 0.0, zv = 0.0, t = 250.0;
  int32_t handled = 0;
  for (auto _ : state) {
    t = t == 250.0 ? 250.5 : 250.0;
    addons::UKHSDISP(907, 1, 1, 1, kN, kX, kX, kX, t, 500.0, 0, zl, zv, handled);
    benchmark::DoNotOptimize(USERADDCOMAREA()->ruser1[kN - 1]);
  }
}
BENCHMARK(BM_UkhsdispRaoult);

void BM_KcalcIdeal(benchmark::State& state) {
  if (!use(1)) {
    state.SkipWithError("database not opened");
    return;
  }
  std::vector<double> k(kN);
  double zv = 0.0, zl = 0.0, t = 250.0;
  int32_t phasesel = 0, pkgstat = 0, status = 0;
  for (auto _ : state) {
    t = t == 250.0 ? 250.5 : 250.0;
    kvalfug::KCALC(kN, kN, kX, kX, k, t, 500.0, zv, zl, phasesel, 0, 11, pkgstat, 0, status);
    benchmark::DoNotOptimize(k[kN - 1]);
  }
  if (status != 0) state.SkipWithError("K-value evaluation failed");
}
BENCHMARK(BM_KcalcIdeal);

}  // namespace
