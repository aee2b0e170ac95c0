// Cost of the gas and liquid viscosity of a 10-component natural-gas-like
// mixture per call: the corresponding-states method (vapour and liquid
// starts), and the Jossi-Stiel-Thodos viscosity at a given density.
#include <benchmark/benchmark.h>

#include <vector>

#include "propmethods/cstransport.h"
#include "propmethods/transkern.h"

namespace {

// N2, CO2, C1, C2, C3, IC4, NC4, IC5, NC5, NC6 (data/components.tsv).
const std::vector<double> kTc{126.20, 304.12, 190.56, 305.32, 369.83, 407.85, 425.12, 460.39, 469.70, 507.60};
const std::vector<double> kPc{3398, 7374, 4599, 4872, 4248, 3640, 3796, 3381, 3370, 3025};
const std::vector<double> kVc{0.0901, 0.09407, 0.0986, 0.1455, 0.200, 0.2627, 0.255, 0.3083, 0.313, 0.368};
const std::vector<double> kZc{0.289, 0.274, 0.286, 0.279, 0.276, 0.282, 0.274, 0.272, 0.270, 0.264};
const std::vector<double> kW{0.037, 0.225, 0.011, 0.099, 0.152, 0.186, 0.200, 0.229, 0.252, 0.300};
const std::vector<double> kM{28.014, 44.010, 16.043, 30.070, 44.097, 58.123, 58.123, 72.150, 72.150, 86.177};

std::vector<double> rhoc() {
  std::vector<double> r;
  for (double v : kVc) r.push_back(1.0 / v);  // m3/kmol -> mol/L
  return r;
}

void BM_CsViscosity(benchmark::State& state) {
  const int32_t phase = static_cast<int32_t>(state.range(0));
  const std::vector<double> rc = rhoc(), cp(70, 0.0);
  const std::vector<double> gas{0.02, 0.01, 0.85, 0.06, 0.03, 0.01, 0.01, 0.005, 0.003, 0.002};
  const std::vector<double> liq{0.001, 0.005, 0.05, 0.07, 0.12, 0.10, 0.14, 0.15, 0.16, 0.204};
  const propmethods::CsTransData d{kTc, rc, kZc, kW, kM, cp};
  const std::vector<double>& x = phase == 1 ? liq : gas;
  const double t = phase == 1 ? 300.0 : 320.0, p = phase == 1 ? 3000.0 : 5000.0;
  int32_t flag = 0;
  double mu = 0.0;
  for (auto _ : state) {
    propmethods::CSTRANSPORT(x, t, p, phase, 1, flag, 10, mu, d);
    benchmark::DoNotOptimize(mu);
  }
  if (flag != 0) state.SkipWithError("corresponding-states solution failed");
}
BENCHMARK(BM_CsViscosity)->Arg(2)->Arg(1)->ArgNames({"phase"});

void BM_JstVisc(benchmark::State& state) {
  const std::vector<double> y{0.02, 0.01, 0.85, 0.06, 0.03, 0.01, 0.01, 0.005, 0.003, 0.002};
  double mu = 0.0;
  for (auto _ : state) {
    mu = propmethods::JSTVISC(10, kTc, kPc, kVc, kM, 2.0, y, 320.0);
    benchmark::DoNotOptimize(mu);
  }
}
BENCHMARK(BM_JstVisc);

}  // namespace
