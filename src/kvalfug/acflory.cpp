// The Flory-Huggins activity model with pair interaction parameters.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kvalfug/actfurther.h"

namespace kvalfug {

// Computes Flory-Huggins ln gamma, its temperature slope and, on request, its composition
// derivatives. Volumes give the fractions phi, the pair data give chi and dchi/dT, and p = chi phi
// with q = half of phi chi phi then feed all three results. The derivative matrix is filled only
// when ld equals nc; otherwise just its first element is written.
void ACFLORY(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x, std::span<double> lng,
             std::span<double> dlngt, std::span<double> dlngx, std::span<const double> v, std::span<const double> delta,
             std::span<const double> a, std::span<const double> b) {
  status = 0;
  const std::size_t n = static_cast<std::size_t>(nc);
  const double rt = 1.98721 * t;
  const double vmin = *std::min_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  double sv = 0.0;
  for (std::size_t i = 0; i < n; ++i) sv += x[i] * v[i] * 1000.0;
  std::vector<double> phi(n), w(n), chi(n * n, 0.0), dchi(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    // w is phi/x formed without dividing by x, so ln w stays finite at x = 0. Volumes 0.1 and 0.3
    // at x = 0.5 each give sv = 200, w = 0.5 and 1.5, phi = 0.25 and 0.75.
    w[i] = v[i] * 1000.0 / sv;
    phi[i] = x[i] * w[i];
  }
  // chi and dchi/dT, both triangles; a missing one of a, b counts 0.
  auto present = [](double p) { return p > -1e35; };
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < j; ++i) {
      const std::size_t e = j * n + i;
      double c, dc;
      if (present(a[e]) || present(b[e])) {
        const double ae = present(a[e]) ? a[e] : 0.0, be = present(b[e]) ? b[e] : 0.0;
        c = be / t + ae;
        dc = -be / (t * t);
      } else {
        const double dd = delta[i] - delta[j];
        c = vmin * 1000.0 / rt * dd * dd;
        // This chi varies as 1/T, hence the slope -c/T.
        dc = -c / t;
      }
      chi[e] = chi[i * n + j] = c;
      dchi[e] = dchi[i * n + j] = dc;
    }
  std::vector<double> p(n, 0.0), dp(n, 0.0);
  double q = 0.0, dq = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      p[i] += chi[j * n + i] * phi[j];
      dp[i] += dchi[j * n + i] * phi[j];
    }
  for (std::size_t i = 0; i < n; ++i) {
    q += 0.5 * p[i] * phi[i];
    dq += 0.5 * dp[i] * phi[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double r = v[i] / vmin;
    lng[i] = std::log(w[i]) + 1.0 - w[i] + r * (p[i] - q);
    dlngt[i] = r * (dp[i] - dq);
  }
  if (ld != nc) {
    dlngx[0] = 0.0;
    return;
  }
  for (std::size_t m = 0; m < n; ++m)
    for (std::size_t i = 0; i < n; ++i) {
      const double r = v[i] / vmin;
      // Uses dphi_j/dx_m = -phi_j w_m, plus w_m when j = m; q is quadratic in phi, which gives the
      // 2q.
      dlngx[m * n + i] = -(1.0 - w[i]) * w[m] + r * w[m] * (chi[m * n + i] - p[i] - p[m] + 2.0 * q);
    }
}

}  // namespace kvalfug
