// The Wilson estimate of K-values from the critical constants (KWILSON).
#include <cmath>
#include <cstdlib>

#include "datamgr/textutil.h"
#include "kvalfug/kcorrel.h"
#include "propmethods/thsethead.h"

namespace kvalfug {

void KWILSON(int32_t n, int32_t d, double T, double P, std::span<double> K, std::span<double> dKdT,
             std::span<const double> Tc, std::span<const double> Pc, std::span<const double> omega) {
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  for (int32_t i = 1; i <= n; ++i) {
    if (i == fw) continue;
    const auto j = static_cast<std::size_t>(i - 1);
    const double c = 5.37 * (1.0 + omega[j]);
    const double r = Tc[j] / T;
    double E = c * (1.0 - r);
    if (datamgr::FUZZYCMP(std::abs(E), 70.0) > 0) E = E >= 0.0 ? 70.0 : -70.0;
    K[j] = std::exp(E) * Pc[j] / P;
    if (d > 0) dKdT[j] = c * K[j] * r / T;
  }
}

}  // namespace kvalfug
