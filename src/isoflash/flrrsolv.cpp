// FLRRSOLV: dew and bubble tests, then Newton steps on the Rachford-Rice
// function inside a shrinking bracket with bisection as the fallback.
#include "isoflash/flrrsolv.h"

#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"

namespace isoflash {

namespace {

// v(1..n) divided by its sum when the sum is positive.
void normalise(int32_t n, std::span<double> v) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += v[static_cast<std::size_t>(i)];
  if (s > 0.0)
    for (int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] /= s;
}

}  // namespace

void FLRRSOLV(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
              std::span<double> y, double& v, int32_t& iter, int32_t& status) {
  const auto un = static_cast<std::size_t>(n);
  status = kRrSplit;
  double bubble = -1.0, dew = 1.0;
  for (std::size_t i = 0; i < un; ++i) {
    x[i] = k[i] - 1.0;
    if (z[i] == 0.0) continue;
    bubble += k[i] * z[i];
    dew -= z[i] / k[i];
  }
  if (datamgr::FUZZYCMP2(bubble, 0.0) == 0 && datamgr::FUZZYCMP2(dew, 0.0) == 0) {
    v = 0.5;
    status = kRrNeutral;
    for (std::size_t i = 0; i < un; ++i) x[i] = y[i] = z[i];
    return;
  }
  if (dew >= 0.0) {
    status = kRrVapour;
    v = 1.0;
    for (std::size_t i = 0; i < un; ++i) {
      y[i] = z[i];
      x[i] = z[i] == 0.0 ? 0.0 : z[i] / k[i];
    }
    normalise(n, x);
    return;
  }
  if (bubble <= 0.0) {
    status = kRrLiquid;
    v = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
      x[i] = z[i];
      y[i] = k[i] * z[i];
    }
    normalise(n, y);
    return;
  }
  double lo = 0.0, hi = 1.0;
  v = 0.5;
  for (iter = 1;; ++iter) {
    double f = 0.0, df = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
      if (z[i] == 0.0) continue;
      const double km1 = x[i], den = 1.0 + v * km1;
      f += z[i] * km1 / den;
      df -= z[i] * km1 * km1 / (den * den);
    }
    const bool newton = (df * (v - hi) - f) * (df * (v - lo) - f) < 0.0;
    if (f > 0.0)
      lo = v;
    else
      hi = v;
    double step;
    if (newton) {
      step = f / df;
      v -= step;
    } else {
      step = (hi - lo) / 2.0;
      v = lo + step;
    }
    if (std::fabs(step) < tol) break;
    if (iter >= 100) {
      status = kRrNoConverge;
      break;
    }
  }
  for (std::size_t i = 0; i < un; ++i) {
    const double den = 1.0 - v + v * k[i];
    x[i] = z[i] == 0.0 ? 0.0 : z[i] / den;
    y[i] = k[i] * x[i];
  }
}

}  // namespace isoflash
