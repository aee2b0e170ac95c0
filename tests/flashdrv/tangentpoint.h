// Test support: trial phases against the tangent plane of a phase on the
// published cubic equations of cubicpoint.h, minimised by successive
// substitution (Michelsen, Fluid Phase Equilibria 9 (1982) 1-19): the
// stationary point reached from Wilson K-values, and the least distance
// over several starts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
    const double k = eos.wilson(i, t, p);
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

// The smallest modified tangent-plane distance 1 + sum W (ln W + ln phi(w)
// - d - 1) against the plane d_i = ln c_i + ln phi_i(c) of the phase c,
// over trials by successive substitution (ln W_i = d_i - ln phi_i(w), 400
// passes) from a phase nearly pure in each component of c (0.98, the rest
// shared evenly) and from the Wilson K-values (c K and c / K). Component
// skip (-1 none) is left out of every trial (a phase of its own, such as
// free water, is then not looked for).
inline double leastdistance(const cubicpoint::Cubic& eq, const Vec& c, double t, double p, int skip = -1) {
  const std::size_t n = c.size();
  const Vec lc = eq.lnphi(c, t, p);
  const auto in = [&](std::size_t i) { return c[i] > 0.0 && static_cast<int>(i) != skip; };
  Vec d(n, 0.0);
  std::size_t present = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (in(i)) {
      d[i] = std::log(c[i]) + lc[i];
      ++present;
    }
  std::vector<Vec> starts;
  for (std::size_t key = 0; key < n; ++key) {
    if (!in(key)) continue;
    Vec w(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      if (in(i)) w[i] = i == key ? 0.98 : 0.02 / static_cast<double>(present - 1);
    starts.push_back(w);
  }
  for (const double dir : {1.0, -1.0}) {
    Vec w(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const double k = eq.wilson(i, t, p);
      if (in(i)) w[i] = c[i] * std::pow(k, dir);
    }
    starts.push_back(w);
  }
  double least = 1e30;
  for (Vec w : starts) {
    double tm = 1e30;
    for (int pass = 0; pass < 400; ++pass) {
      double sum = 0.0;
      for (double v : w) sum += v;
      Vec x(n);
      for (std::size_t i = 0; i < n; ++i) x[i] = w[i] / sum;
      const Vec lw = eq.lnphi(x, t, p);
      tm = 1.0;
      for (std::size_t i = 0; i < n; ++i)
        if (w[i] > 0.0) {
          tm += w[i] * (std::log(w[i]) + lw[i] - d[i] - 1.0);
          w[i] = std::exp(d[i] - lw[i]);
        }
    }
    least = std::min(least, tm);
  }
  return least;
}

// An answer's phases c (the first the reference) at t (K), p (kPa) checked
// on eq: each other phase's ln f_i within 1e-4 of the first's for the
// components whose fraction in the first lies above floor, and no trial
// phase more than 1e-5 below the first's tangent plane.
inline void expectequilibrium(const cubicpoint::Cubic& eq, const std::vector<Vec>& c, double t, double p,
                              double floor = -1.0) {
  const Vec l0 = eq.lnphi(c[0], t, p);
  for (std::size_t k = 1; k < c.size(); ++k) {
    const Vec lk = eq.lnphi(c[k], t, p);
    for (std::size_t i = 0; i < c[0].size(); ++i) {
      if (!(c[0][i] > floor)) continue;
      EXPECT_NEAR(std::log(c[k][i]) + lk[i], std::log(c[0][i]) + l0[i], 1e-4) << k << " " << i;
    }
  }
  EXPECT_GT(leastdistance(eq, c[0], t, p), -1e-5);
}

}  // namespace tangentpoint
