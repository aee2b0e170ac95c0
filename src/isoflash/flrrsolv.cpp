// FLRRSOLV: the Rachford-Rice split on 0..1 after the dew and bubble tests.
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "isoflash/rrsolve.h"

namespace isoflash {

namespace {

constexpr int32_t kMaxIterations = 100;

}  // namespace

void FLRRSOLV(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
              std::span<double> y, double& v, int32_t& iter, int32_t& status) {
  status = 0;
  double bubble = -1.0, dew = 1.0;
  for (int32_t i = 0; i < n; ++i) {
    const double kk = rrkvalue(k[i]);
    x[i] = kk - 1.0;
    bubble += kk * z[i];
    dew -= z[i] / kk;
  }
  // For z 0.5, 0.5 and K 2, 0.5, bubble is 0.25 and dew is -0.25, so both tests below pass on to
  // the solve.
  if (datamgr::FUZZYCMP2(bubble, 0.0) == 0 && datamgr::FUZZYCMP2(dew, 0.0) == 0) {
    status = 1;
    v = 0.5;
    std::copy_n(z.begin(), n, x.begin());
    std::copy_n(z.begin(), n, y.begin());
    return;
  }
  if (dew >= 0.0) {
    status = 2;
    v = 1.0;
    std::copy_n(z.begin(), n, y.begin());
    rrscaled(n, z, k, true, x);
    return;
  }
  if (bubble <= 0.0) {
    status = 3;
    v = 0.0;
    std::copy_n(z.begin(), n, x.begin());
    rrscaled(n, z, k, false, y);
    return;
  }
  // For a feed summing to 1, the residual equals bubble (positive) at v = 0 and dew (negative) at
  // v = 1, so 0..1 brackets the root.
  double lo = 0.0, hi = 1.0;
  v = 0.5;
  for (int32_t h = 1;; ++h) {
    iter = h;
    double f = 0.0, df = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      const double q = x[i] / (1.0 - v + v * rrkvalue(k[i]));
      f += z[i] * q;
      df -= z[i] * q * q;
    }
    // The product is negative only when the Newton point v - f / df lies strictly between lo and
    // hi; otherwise the bracket, narrowed just below, is bisected.
    const bool newton = (df * (v - hi) - f) * (df * (v - lo) - f) < 0.0;
    if (f > 0.0) {
      lo = v;
    } else {
      hi = v;
    }
    double step;
    if (newton) {
      step = f / df;
      v -= step;
    } else {
      step = 0.5 * (hi - lo);
      v = lo + step;
    }
    // Tested before the iteration limit, so a step that converges on the last pass still counts as
    // solved.
    if (std::fabs(step) < tol) break;
    if (h == kMaxIterations) {
      status = 4;
      break;
    }
  }
  // Also runs after status 4, giving phases from the last v.
  for (int32_t i = 0; i < n; ++i) {
    const double kk = rrkvalue(k[i]);
    x[i] = z[i] / (1.0 - v + v * kk);
    y[i] = kk * x[i];
  }
}

}  // namespace isoflash
