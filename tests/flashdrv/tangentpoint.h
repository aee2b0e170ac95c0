// Test support: the stationary point of the tangent-plane distance of a
// feed phase on the published cubic equations of cubicpoint.h, reached by
// successive substitution from Wilson K-values (Michelsen, Fluid Phase
// Equilibria 9 (1982) 1-19).
#pragma once

#include <algorithm>
#include <cmath>

#include "cubicpoint.h"

namespace tangentpoint {

using cubicpoint::Vec;

// The sum of the trial phase's unnormalised mole numbers W (above 1: the
// feed phase is unstable; 1 with W = z: the trivial solution) and its
// largest |ln(W_i / sum W / z_i)|. At that point ln(w_i phi_i(w)) -
// ln(z_i phi_i(z)) = -ln(sum W) for every component. The trial phase is a
// vapour beside a liquid feed, or with dew a liquid beside a vapour feed;
// component skip (-1 none) is left out of it.
struct Stationary {
  double sum = 0.0, spread = 0.0;
};
inline Stationary stationary(const cubicpoint::Cubic& eos, const Vec& z, double t, double p, bool dew,
                             int skip = -1) {
  const std::size_t n = z.size();
  const Vec lz = eos.lnphi(z, t, p);
  const auto in = [&](std::size_t i) { return z[i] > 0.0 && static_cast<int>(i) != skip; };
  Vec w(n, 0.0), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!in(i)) continue;
    const double k = eos.pc[i] / p * std::exp(5.373 * (1.0 + eos.w[i]) * (1.0 - eos.tc[i] / t));
    w[i] = dew ? z[i] / k : z[i] * k;
  }
  Stationary s;
  for (int it = 0; it < 20000; ++it) {
    s.sum = 0.0;
    for (const double v : w) s.sum += v;
    for (std::size_t i = 0; i < n; ++i) y[i] = w[i] / s.sum;
    const Vec ly = eos.lnphi(y, t, p);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!in(i)) continue;
      const double next = std::exp(std::log(z[i]) + lz[i] - ly[i]);
      change = std::max(change, std::fabs(std::log(next / w[i])));
      w[i] = next;
    }
    if (change < 1e-12) break;
  }
  s.sum = 0.0;
  for (const double v : w) s.sum += v;
  s.spread = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (in(i)) s.spread = std::max(s.spread, std::fabs(std::log(w[i] / s.sum / z[i])));
  return s;
}

}  // namespace tangentpoint
