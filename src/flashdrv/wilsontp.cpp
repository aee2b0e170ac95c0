// WILSONTP: the temperature or pressure of a vapour fraction by Wilson K-values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "flashdrv/flashr.h"

namespace flashdrv {

// Finds the temperature (code 1) or pressure (code 2) at which Wilson K-values give the vapour
// fraction v, by Newton steps on the Rachford-Rice sum. The other variable is held at its incoming
// value. A search that does not settle in 200 steps puts both back.
void WILSONTP(int32_t code, int32_t nc, std::span<const double> tc, std::span<const double> pc,
              std::span<const double> omega, std::span<const double> z, double v, double& t, double& p) {
  constexpr double kMissing = -1e35, kSlope = 5.37269855031944;  // (7/3) ln 10
  // Keeps the divisor 1 - v + v*k at 0.05 or more for any positive k.
  v = std::clamp(v, 0.05, 0.95);
  const double t0 = t, p0 = p;
  const auto n = static_cast<std::size_t>(nc);
  bool known = tc.size() >= n && pc.size() >= n && omega.size() >= n;
  std::vector<double> c(n);
  for (std::size_t i = 0; known && i < n; ++i) {
    if (tc[i] < kMissing || pc[i] < kMissing || omega[i] < kMissing) known = false;
    else c[i] = kSlope * (1.0 + omega[i]);
  }
  // Stays true when data are missing or the code is neither 1 nor 2, so only the final clamp
  // applies.
  bool converged = true;
  if (known && code == 1) {
    std::vector<double> a(n), b(n);
    double tmax = 0.0;
    t = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      // ln K is a - b/t, so the loop needs no further logarithm.
      a[i] = std::log(pc[i] / p) + c[i];
      b[i] = c[i] * tc[i];
      if (z[i] > 0.0) {
        t += z[i] * tc[i];
        tmax = std::max(tmax, tc[i]);
      }
    }
    converged = false;
    for (int step = 0; step < 200 && !converged; ++step) {
      double f = 0.0, g = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        const double k = std::exp(std::clamp(a[i] - b[i] / t, -60.0, 60.0));
        const double d = 1.0 - v + v * k;
        f += z[i] * (k - 1.0) / d;
        g += z[i] * k * b[i] / (t * t * d * d);
      }
      // A downward step at most halves t, keeping it positive: at 400 with f/g = 300, t becomes
      // 200.
      const double dt = std::min(f / g, 0.5 * t);
      t -= dt;
      converged = std::fabs(dt) < 1.0;
    }
    t = std::min(t, tmax);
  } else if (known && code == 2) {
    std::vector<double> q(n);
    double bub = 0.0, dew = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      q[i] = pc[i] * std::exp(c[i] * (1.0 - tc[i] / t));
      if (z[i] <= 0.0) continue;
      bub += z[i] * q[i];
      dew += z[i] / q[i];
    }
    // Starts between the bubble pressure bub and the dew pressure 1/dew: with 1000, 200 and v =
    // 0.25, p is 800.
    p = (1.0 - v) * bub + v / dew;
    converged = false;
    for (int step = 0; step < 200 && !converged; ++step) {
      double f = 0.0, g = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        if (z[i] <= 0.0) continue;
        const double k = q[i] / p, d = 1.0 - v + v * k;
        f += z[i] * (k - 1.0) / d;
        g += z[i] * k / (d * d);
      }
      // K varies as 1/p, so the slope of f is -g/p.
      const double dp = std::min(f / (-g / p), 0.5 * p);
      p -= dp;
      converged = std::fabs(dp) < 10.0;
    }
  }
  if (!converged) {
    t = t0;
    p = p0;
    return;
  }
  if (code == 1) t = std::clamp(t, 1.0, 3000.0);
  if (code == 2) p = std::clamp(p, 1e-4, 1e10);
}

}  // namespace flashdrv
