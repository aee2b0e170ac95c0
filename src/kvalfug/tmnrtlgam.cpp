// TMNRTLGAM: NRTL activity coefficients, their temperature and composition
// derivatives, and the excess Gibbs energy and enthalpy.
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmnrtl.h"

namespace kvalfug {

// Computes the activity coefficients in two passes over the matrices of TMNRTLTAU. The first sums
// column i of G and tau into S, C, S' and C' and already completes gex and hex; the second adds
// the row terms to ln gamma and its slope. The passes can't be merged, because row i divides by
// C_j of components after i as well.
void TMNRTLGAM(int32_t level, int32_t ld, int32_t n, std::span<const double> x, std::span<double> lng,
               std::span<double> dlngdt, std::span<double> dlngdx, double& gex, double& hex, std::span<double> s,
               std::span<double> c, std::span<double> s1, std::span<double> c1, std::span<const double> dgdt,
               std::span<const double> dtaudt, std::span<const double> g, std::span<const double> tau) {
  const std::size_t nn = static_cast<std::size_t>(n), l = static_cast<std::size_t>(ld);
  KVCHECKCOMP("TMNRTLGAM", x.first(nn));
  auto at = [nn](std::size_t i, std::size_t j) { return j * nn + i; };
  gex = 0.0;
  hex = 0.0;
  for (std::size_t i = 0; i < nn; ++i) {
    double si = 0.0, ci = 0.0, s1i = 0.0, c1i = 0.0;
    for (std::size_t j = 0; j < nn; ++j) {
      const std::size_t e = at(j, i);
      si += x[j] * g[e] * tau[e];
      ci += x[j] * g[e];
      s1i += x[j] * (g[e] * dtaudt[e] + tau[e] * dgdt[e]);
      c1i += x[j] * dgdt[e];
    }
    s[i] = si, c[i] = ci, s1[i] = s1i, c1[i] = c1i;
    lng[i] = si / ci;
    // Quotient rule on S/C. hex takes the negative sum because H^E/RT^2 = -d(G^E/RT)/dT.
    dlngdt[i] = (s1i - c1i * si / ci) / ci;
    gex += x[i] * lng[i];
    hex -= x[i] * dlngdt[i];
  }
  if (level < 2) return;
  for (std::size_t i = 0; i < nn; ++i) {
    double add = 0.0, add1 = 0.0;
    for (std::size_t j = 0; j < nn; ++j) {
      const std::size_t e = at(i, j);
      const double u = x[j] * g[e] / c[j];
      const double v = u * (tau[e] - s[j] / c[j]);
      add += v;
      // Product rule on v = u (tau - S/C). A factor common to G and dG/dT of a row cancels in
      // dG/G.
      add1 += v * (dgdt[e] / g[e] - c1[j] / c[j]) + u * (dtaudt[e] - (s1[j] / c[j] - (s[j] / c[j]) * (c1[j] / c[j])));
    }
    // Example, from 0, with x = (1, 0), diagonal tau 0 and diagonal G 1: lng[1] is tau_01 after
    // the first pass, and this adds G_10 tau_10.
    lng[i] += add;
    dlngdt[i] += add1;
  }
  if (level < 3) return;
  // The derivative matrix is symmetric, so k starts at i and each value is stored twice.
  for (std::size_t i = 0; i < nn; ++i)
    for (std::size_t k = i; k < nn; ++k) {
      double d = g[at(k, i)] / c[i] * (tau[at(k, i)] - s[i] / c[i]) + g[at(i, k)] / c[k] * (tau[at(i, k)] - s[k] / c[k]);
      for (std::size_t j = 0; j < nn; ++j)
        d -= x[j] * g[at(i, j)] * g[at(k, j)] / (c[j] * c[j]) * (tau[at(i, j)] + tau[at(k, j)] - 2.0 * s[j] / c[j]);
      dlngdx[k * l + i] = d;
      dlngdx[i * l + k] = d;
    }
}

}  // namespace kvalfug
