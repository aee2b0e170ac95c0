// The SAFT hard-sphere-chain kernel per call with every derivative (level 4,
// the composition Hessian included) for chain mixtures of 20, 40, 80 and 200
// components: liquid at 300 K and 3000 kPa, equal fractions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kvalfug/hsckern.h"
#include "kvalfug/tmhardsph.h"

namespace {

void BM_HardSphereLevel4(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const int32_t np = n * (n + 1) / 2;
  const auto un = static_cast<size_t>(n), up = static_cast<size_t>(np);
  // Segment numbers 1 to 6, energies 190 to 260 K, diameters 3.6 to 4 A.
  std::vector<double> m(un), c(un, 10.0), u0(un), sig(un), d1(up), sigma(up);
  for (int32_t i = 0; i < n; ++i) {
    const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    m[i] = 1.0 + 5.0 * f;
    u0[i] = 190.0 + 70.0 * f;
    sig[i] = 1.0 - 0.1 * f;
    for (int32_t j = 0; j <= i; ++j) {
      d1[kvalfug::hscpair(i, j)] = std::sqrt(u0[i] * u0[j]);
      sigma[kvalfug::hscpair(i, j)] = 0.5 * (sig[i] + sig[j]);
    }
  }
  std::vector<double> pairs(6 * up), rec(4 + 2 * un + 3 * up), y(un, 1.0 / n);
  std::vector<double> lnphi(un), dt(un), dp(un), dn(un * un), dnz(un), ti(un), ri(un);
  kvalfug::HscOut out{.lnphi = lnphi, .dlnphidt = dt, .dlnphidp = dp, .dlnphidn = dn, .dnzdn = dnz, .ti = ti,
                      .ri = ri};
  const kvalfug::HscCall call{.t = 300.0, .p = 3000.0, .nc = n, .np = np, .phase = 2, .level = 4, .y = y};
  const kvalfug::HscData data{d1, sigma, m, c};
  const std::span<double> s(pairs);
  const kvalfug::HscPairs pr{s.subspan(0, up),      s.subspan(up, up),     s.subspan(2 * up, up),
                             s.subspan(3 * up, up), s.subspan(4 * up, up), s.subspan(5 * up, up)};
  for (auto _ : state) {
    kvalfug::TMHARDSPH(call, data, pr, out, rec);
    benchmark::DoNotOptimize(dn.data());
  }
}
BENCHMARK(BM_HardSphereLevel4)->Arg(20)->Arg(40)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
