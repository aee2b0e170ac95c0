// The SAFT hard-sphere-chain kernel per call for chain mixtures of equal
// fractions at 300 K: with every derivative (level 4, the composition Hessian
// included) for 20 to 200 components, liquid at 3000 kPa; and Z with ln phi
// alone (level 1), where the packing-fraction search is much of the cost, for
// 3 and 20 components, vapour and liquid at 3000 kPa and a liquid at 100 kPa
// (one gas-like root: the liquid search lands on the vapour's root).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kvalfug/hsckern.h"
#include "kvalfug/tmhardsph.h"

namespace {

// Segment numbers 1 to 6, energies 190 to 260 K, diameters 3.6 to 4 A, and
// the kernel's areas for one call at T = 300 K.
struct Mixture {
  std::vector<double> m, c, d1, sigma, pairs, rec, y;
  std::vector<double> lnphi, dt, dp, dn, dnz, ti, ri;
  kvalfug::HscOut out;
  kvalfug::HscCall call;

  Mixture(int32_t n, double p, int32_t phase, int32_t level) {
    const int32_t np = n * (n + 1) / 2;
    const auto un = static_cast<size_t>(n), up = static_cast<size_t>(np);
    m.resize(un);
    c.assign(un, 10.0);
    d1.resize(up);
    sigma.resize(up);
    std::vector<double> u0(un), sig(un);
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
    pairs.resize(6 * up);
    rec.resize(4 + 2 * un + 3 * up);
    y.assign(un, 1.0 / n);
    lnphi.resize(un);
    dt.resize(un);
    dp.resize(un);
    dn.resize(un * un);
    dnz.resize(un);
    ti.resize(un);
    ri.resize(un);
    out = {.lnphi = lnphi, .dlnphidt = dt, .dlnphidp = dp, .dlnphidn = dn, .dnzdn = dnz, .ti = ti, .ri = ri};
    call = {.t = 300.0, .p = p, .nc = n, .np = np, .phase = phase, .level = level, .y = y};
  }

  void run() {
    const size_t up = d1.size();
    const std::span<double> s(pairs);
    const kvalfug::HscPairs pr{s.subspan(0, up),      s.subspan(up, up),     s.subspan(2 * up, up),
                               s.subspan(3 * up, up), s.subspan(4 * up, up), s.subspan(5 * up, up)};
    kvalfug::TMHARDSPH(call, {d1, sigma, m, c}, pr, out, rec);
  }
};

void BM_HardSphereLevel4(benchmark::State& state) {
  Mixture mix(static_cast<int32_t>(state.range(0)), 3000.0, 2, 4);
  for (auto _ : state) {
    mix.run();
    benchmark::DoNotOptimize(mix.dn.data());
  }
}
BENCHMARK(BM_HardSphereLevel4)->Arg(20)->Arg(40)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond);

// Arguments: components, phase, pressure (kPa).
void BM_HardSphereLevel1(benchmark::State& state) {
  Mixture mix(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(2)),
              static_cast<int32_t>(state.range(1)), 1);
  for (auto _ : state) {
    mix.run();
    benchmark::DoNotOptimize(mix.lnphi.data());
  }
}
BENCHMARK(BM_HardSphereLevel1)
    ->Args({3, 1, 3000})
    ->Args({3, 2, 3000})
    ->Args({3, 2, 100})
    ->Args({1, 2, 100})
    ->Args({20, 2, 3000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
