// TMEXPPAIR and TMEXPSUM: pair quantities of the exponential mixing rule and
// its two component sums, with temperature derivatives.
#include "kvalfug/tmexppair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kvalfug {

// Turns stored pair data into the asymmetric exponential terms of the mixing rule and sums them
// over the partners of one component. TMEXPPAIR folds (i, j) and (j, i) onto one packed entry; the
// order of the two then sets the sign of tau and picks the alpha. TMEXPSUM calls it per partner in
// mode 1, then in modes 3 and 5 as far as the requested derivative needs, and applies the chain
// rule. Nothing is kept between calls.
void TMEXPPAIR(int32_t i, int32_t j, const ExpPairs& pairs, int32_t mode, int32_t& k, double& r1, double& r2,
               double& r3) {
  if (mode < 1 || mode > 6) return;
  if (i == j) {
    switch (mode) {
      case 1: r1 = 0.0, r2 = 1.0, k = 0; break;
      case 2: r3 = 2.0; break;
      case 3: case 5: r1 = 0.0, r2 = 0.0, k = 0; break;
      case 4: r3 = 2.0, r2 = 0.0; break;
      case 6: r3 = 2.0, r2 = 0.0, r1 = 0.0; break;
    }
    return;
  }
  const int32_t lo = std::min(i, j), hi = std::max(i, j);
  // Both orders of a pair reach the same entry: (3, 1) and (1, 3) give 2 * 1 / 2 + 1 = 2, and (2,
  // 3) gives 3.
  k = (hi - 1) * (hi - 2) / 2 + lo;
  const std::size_t p = static_cast<std::size_t>(k - 1);
  const double sign = i < j ? 1.0 : -1.0;
  const double alpha = i < j ? pairs.alpha_up[p] : pairs.alpha_down[p];
  const double tau = sign * (pairs.k1[p] - pairs.k2[p]);
  const double g = std::exp(std::clamp(-alpha * tau, -30.0, 30.0));
  auto dtau = [&] { return sign * (pairs.dk1[p] - pairs.dk2[p]); };
  switch (mode) {
    case 1: r1 = tau, r2 = g; break;
    case 2: r3 = 2.0 - (pairs.k1[p] + pairs.k2[p]); break;
    case 3: r1 = dtau(), r2 = -alpha * g * dtau(); break;
    case 4: r3 = 2.0 - (pairs.k1[p] + pairs.k2[p]), r2 = -(pairs.dk1[p] + pairs.dk2[p]); break;
    case 5: {
      const double d2tau = sign * (pairs.d2k1[p] - pairs.d2k2[p]);
      const double dt = dtau();
      r1 = d2tau;
      r2 = g * (alpha * alpha * dt * dt - alpha * d2tau);
      break;
    }
    case 6:
      r3 = 2.0 - (pairs.k1[p] + pairs.k2[p]), r2 = -(pairs.dk1[p] + pairs.dk2[p]);
      r1 = -(pairs.d2k1[p] + pairs.d2k2[p]);
      break;
  }
}

void TMEXPSUM(int32_t i, std::span<const double> s, std::span<const double> dadt, std::span<const double> d2adt2,
              const ExpPairs& pairs, int32_t mode, int32_t n, std::span<const double> x, double& c, double& g) {
  c = 0.0;
  g = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    int32_t k = 0;
    double tau = 0.0, gg = 1.0, r3 = 0.0;
    TMEXPPAIR(i, j, pairs, 1, k, tau, gg, r3);
    const double t = s[jj] * tau * gg;
    const double cb = std::cbrt(t);
    if (mode == 1) {
      c += x[jj] * cb;
      g += x[jj] * gg;
      continue;
    }
    // On the diagonal tau is 0 and G is 1 at any temperature, so the derivative sums gain nothing
    // there.
    if (j == i) continue;
    double dtau = 0.0, dg = 0.0;
    TMEXPPAIR(i, j, pairs, 3, k, dtau, dg, r3);
    const double s1 = dadt[jj] / (2.0 * s[jj]);
    const double t1 = s[jj] * gg * dtau + s[jj] * dg * tau + gg * tau * s1;
    // The slope of the cube root grows without bound as t nears 0, so such terms are left out of
    // c. With t = 8 and t1 = 3 the term is x / 3 / 4 * 3 = 0.25 x.
    if (mode == 2) {
      if (std::fabs(t) > 1e-25) c += x[jj] / 3.0 / (cb * cb) * t1;
      g += x[jj] * dg;
      continue;
    }
    if (mode != 3) continue;
    double d2tau = 0.0, d2g = 0.0;
    TMEXPPAIR(i, j, pairs, 5, k, d2tau, d2g, r3);
    const double a = s[jj] * s[jj];
    // Second derivative of sqrt(a), with a recovered as the square of s.
    const double s2 = (d2adt2[jj] - dadt[jj] * dadt[jj] / (2.0 * a)) / (2.0 * s[jj]);
    const double t2 = s[jj] * (gg * d2tau + 2.0 * dg * dtau + d2g * tau) + 2.0 * s1 * (gg * dtau + dg * tau) +
                      s2 * gg * tau;
    if (std::fabs(t) > 1e-25) c += x[jj] * (t2 - (2.0 / 3.0) * t1 * t1 / t) / (3.0 * cb * cb);
    g += x[jj] * d2g;
  }
}

}  // namespace kvalfug
