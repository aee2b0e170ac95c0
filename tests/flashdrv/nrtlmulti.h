// Test support: a liquid of any number of components by NRTL (Renon and
// Prausnitz, AIChE J. 14 (1968) 135), tau_ij = a_ij / T with a in K
// (A_ij / R) and alpha_ij = alpha_ji constant, and vapour pressures ln P[Pa]
// = C1 + C2/T + C3 ln T + C4 T^C5 (Perry's Handbook, 8th ed., Table 2-8),
// written out independently of the library: the fugacities of a liquid, of
// an ideal vapour, and the tangent-plane distance of liquid trials on a
// grid of compositions.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace nrtlmulti {

using Vec = std::vector<double>;

struct Liquid {
  std::vector<Vec> a, alpha;  // a_ij (K), alpha_ij; a_ii = 0
  std::vector<Vec> vp;        // C1..C5 of each component's vapour pressure

  std::size_t size() const { return a.size(); }

  // ln gamma_i of liquid x at t (K).
  Vec lngamma(const Vec& x, double t) const {
    const std::size_t n = size();
    std::vector<Vec> tau(n, Vec(n)), g(n, Vec(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        tau[i][j] = a[i][j] / t;
        g[i][j] = std::exp(-alpha[i][j] * tau[i][j]);
      }
    Vec s(n, 0.0), c(n, 0.0);  // s_j = sum_k x_k tau_kj G_kj, c_j = sum_k x_k G_kj
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) {
        s[j] += x[k] * tau[k][j] * g[k][j];
        c[j] += x[k] * g[k][j];
      }
    Vec out(n);
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = s[i] / c[i];
      for (std::size_t j = 0; j < n; ++j) out[i] += x[j] * g[i][j] / c[j] * (tau[i][j] - s[j] / c[j]);
    }
    return out;
  }

  // ln of component i's vapour pressure in kPa at t.
  double lnpsat(std::size_t i, double t) const {
    const Vec& v = vp[i];
    return v[0] + v[1] / t + v[2] * std::log(t) + v[3] * std::pow(t, v[4]) - std::log(1000.0);
  }

  // ln f_i (kPa) of liquid x: x gamma Psat; of an ideal vapour y: y P.
  Vec lnfliq(const Vec& x, double t) const {
    Vec f = lngamma(x, t);
    for (std::size_t i = 0; i < size(); ++i) f[i] += std::log(x[i]) + lnpsat(i, t);
    return f;
  }
  static Vec lnfvap(const Vec& y, double p) {
    Vec f(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) f[i] = std::log(y[i] * p);
    return f;
  }

  // The least tangent-plane distance sum w_i (ln f_i(w) - d_i) of a
  // liquid trial w against the plane d = ln f of a phase, over a grid of
  // compositions of step 1/steps (every component at least half a step),
  // and of the best vapour trial, -ln(sum_i exp(d_i) / P) (1/RT units).
  double leastdistance(const Vec& d, double t, double p, int steps) const {
    const std::size_t n = size();
    double least = 0.0, bubble = 0.0;
    for (std::size_t i = 0; i < n; ++i) bubble += std::exp(d[i]) / p;
    least = -std::log(bubble);
    Vec w(n);
    const double h = 1.0 / steps;
    const std::function<void(std::size_t, double)> walk = [&](std::size_t i, double left) {
      if (i + 1 == n) {
        w[i] = left;
        if (left < 0.5 * h) return;
        const Vec f = lnfliq(w, t);
        double tm = 0.0;
        for (std::size_t k = 0; k < n; ++k) tm += w[k] * (f[k] - d[k]);
        least = std::min(least, tm);
        return;
      }
      for (double v = 0.5 * h; v < left; v += h) {
        w[i] = v;
        walk(i + 1, left - v);
      }
    };
    walk(0, 1.0);
    return least;
  }
};

}  // namespace nrtlmulti
