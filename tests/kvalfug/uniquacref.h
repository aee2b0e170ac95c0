// ln gamma by the UNIQUAC equations written out (z = 10, q' = q): the
// independent values the activity-model tests compare with.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace uniquacref {

// ln gamma_i of the liquid x with the components' r and q and tau(i, j)
// (from 0; tau_ij = exp(-a_ij / T)): the combinatorial part
// ln(Phi/x) + (z/2) q ln(theta/Phi) + l - (Phi/x) sum x l, with
// l = (z/2)(r - q) - (r - 1), and the residual part
// q [1 - ln(sum_k theta_k tau_ki) - sum_j theta_j tau_ij / sum_k theta_k tau_kj].
// Phi/x = r / sum x r and theta/Phi = (q / sum x q) / (Phi/x) stay finite at x = 0.
template <class Tau>
std::vector<double> lngamma(const std::vector<double>& x, const double* r, const double* q, Tau tau) {
  const std::size_t n = x.size();
  double sr = 0.0, sq = 0.0, sl = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sr += x[i] * r[i];
    sq += x[i] * q[i];
  }
  std::vector<double> th(n), l(n), g(n);
  for (std::size_t i = 0; i < n; ++i) {
    th[i] = x[i] * q[i] / sq;
    l[i] = 5.0 * (r[i] - q[i]) - (r[i] - 1.0);
    sl += x[i] * l[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      s1 += th[j] * tau(j, i);
      double den = 0.0;
      for (std::size_t k = 0; k < n; ++k) den += th[k] * tau(k, j);
      s2 += th[j] * tau(i, j) / den;
    }
    const double phix = r[i] / sr;
    g[i] = std::log(phix) + 5.0 * q[i] * std::log(q[i] / sq / phix) + l[i] - phix * sl +
           q[i] * (1.0 - std::log(s1) - s2);
  }
  return g;
}

}  // namespace uniquacref
