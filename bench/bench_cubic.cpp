// Cost of ln phi of a Peng-Robinson mixture per call: the quadratic mixing
// rule and the cubic kernel, values only (level 1) and with every composition
// derivative (level 4), for 5, 10, 20 and 40 components. The alpha functions
// are evaluated once, as the equation-of-state route's temperature cache
// does. The derivative call should cost at most four times the value call,
// and the cost should grow no faster than the square of the component count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kvalfug/eosmix.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmcubic.h"

namespace {

void BM_LnPhi(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  const double r = 8.314471, t = 300.0, p = 5000.0;
  const double d1 = -1.0 + std::sqrt(2.0), d2 = -1.0 - std::sqrt(2.0);
  // A light-to-heavy hydrocarbon-like spread of critical constants.
  std::vector<double> tc(n), pc(n), acrit(n), params(3 * n, 0.0), b(n), y(n);
  std::vector<int32_t> forms(n, 1);
  for (int i = 0; i < n; ++i) {
    const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    tc[i] = 190.0 + 420.0 * f;
    pc[i] = 4600.0 - 2800.0 * f;
    const double w = 0.01 + 0.5 * f;
    acrit[i] = std::sqrt(0.45723552892138225 * r * r * tc[i] * tc[i] / pc[i]);
    params[3 * i] = 0.37464 + 1.54226 * w - 0.26992 * w * w;
    b[i] = 0.07779607390388849 * r * tc[i] / pc[i];
    y[i] = 1.0 / n;
  }
  std::vector<double> sqrta(n), a(n), da(n), d2a(n);
  kvalfug::TMALPHA(acrit, params, forms, 3, 3, n, t, tc, sqrta, a, da, d2a);
  const int np = n * (n - 1) / 2;
  std::vector<double> k(np), dk(np, 0.0);
  for (int q = 0; q < np; ++q) k[q] = 1.0 - 0.002 * (q % 17);
  std::vector<double> abar(n), dabar(n), amat(n * n), bbar(n), dbbar(n), bmat(n * n);
  std::vector<double> lnphi(n), dt(n), dp(n), dn(n * n), dh(n), dz(n);
  kvalfug::EosMix mix{.abar = abar, .dabardt = dabar, .amat = amat, .bbar = bbar, .dbbardt = dbbar, .bmat = bmat};
  kvalfug::CubicOut out{.lnphi = lnphi, .dlnphidt = dt, .dlnphidp = dp, .dlnphidn = dn, .dhrdn = dh, .dzdn = dz};
  const kvalfug::EosPure pure{.sqrta = sqrta, .dadt = da, .d2adt2 = d2a, .b = b};
  const kvalfug::EosPairs pairs{.k1 = k, .dk1 = dk, .d2k1 = dk};
  for (auto _ : state) {
    kvalfug::TMMIXQ(pure, pairs, level, n, y, mix);
    int32_t flag;
    kvalfug::TMCUBIC(mix, {.phase = 2, .level = level, .nc = n, .p = p, .d1 = d1, .d2 = d2, .t = t}, out, 1, flag);
    benchmark::DoNotOptimize(lnphi.data());
    benchmark::DoNotOptimize(dn.data());
  }
}

}  // namespace

BENCHMARK(BM_LnPhi)->ArgsProduct({{5, 10, 20, 40}, {1, 4}})->ArgNames({"nc", "level"});
