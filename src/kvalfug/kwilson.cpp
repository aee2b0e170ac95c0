// The Wilson estimate of K-values from the critical constants (KWILSON),
// and from those of the loaded set's components (KWILSONSET).
#include <cmath>
#include <cstdlib>
#include <vector>

#include "datamgr/textutil.h"
#include "kvalfug/kcorrel.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"

namespace kvalfug {

void KWILSON(int32_t n, int32_t d, double T, double P, std::span<double> K, std::span<double> dKdT,
             std::span<const double> Tc, std::span<const double> Pc, std::span<const double> omega) {
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  for (int32_t i = 1; i <= n; ++i) {
    // The free-water component has its own K-value, which must not be overwritten here.
    if (i == fw) continue;
    const auto j = static_cast<std::size_t>(i - 1);
    const double c = 5.37 * (1.0 + omega[j]);
    const double r = Tc[j] / T;
    // With omega = 0, Tc = 450 and T = 300, r is 1.5 and E is -2.685.
    double E = c * (1.0 - r);
    if (datamgr::FUZZYCMP(std::abs(E), 70.0) > 0) E = E >= 0.0 ? 70.0 : -70.0;
    K[j] = std::exp(E) * Pc[j] / P;
    // The slope is that of the unbounded exponent, multiplied by the K-value after bounding.
    if (d > 0) dKdT[j] = c * K[j] * r / T;
  }
}

bool KWILSONSET(int32_t n, double T, double P, std::span<const double> z, std::span<double> K) {
  const auto m = static_cast<std::size_t>(n);
  std::vector<double> tc(m, 0.0), pc(m, 0.0), om(m, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    // Absent components keep zero constants, so Pc = 0 gives them K = 0 without their data being
    // needed.
    if (!(z[i] > 0.0)) continue;
    const auto c = static_cast<int32_t>(i + 1);
    tc[i] = propmethods::compconst(propmethods::kCompTc, c);
    pc[i] = propmethods::compconst(propmethods::kCompPc, c);
    om[i] = propmethods::compconst(propmethods::kCompOmega, c);
    // An acentric factor may be negative, so only the large negative missing-value mark is
    // rejected.
    if (!(tc[i] > 0.0 && pc[i] > 0.0 && om[i] > -1e35)) return false;
  }
  // With d = 0 the empty derivative span is never indexed.
  KWILSON(n, 0, T, P, K, {}, tc, pc, om);
  return true;
}

}  // namespace kvalfug
