// FLASHK: the Rachford-Rice vapour fraction of fixed K-values, negative
// flashes allowed, by Newton steps on a form without poles.
#include <algorithm>
#include <cmath>

#include "isoflash/rrsolve.h"

namespace isoflash {

namespace {

constexpr double kNone = 1e35;
constexpr int32_t kMaxSteps = 100;

}  // namespace

void rrscaled(int32_t n, std::span<const double> z, std::span<const double> k, bool divide, std::span<double> v) {
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double kk = rrkvalue(k[i]);
    v[i] = divide ? z[i] / kk : z[i] * kk;
    sum += v[i];
  }
  if (sum != 0.0)
    for (int32_t i = 0; i < n; ++i) v[i] /= sum;
}

void FLASHK(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
            std::span<double> y, double& v, int32_t& iter, int32_t& ierr) {
  ierr = 0;
  // Poles PL, PU and bracket AL, AU from the present components; x holds K - 1.
  double pl = -kNone, pu = kNone, al = -kNone, au = kNone;
  for (int32_t i = 0; i < n; ++i) {
    const double d = rrkvalue(k[i]) - 1.0;
    x[i] = d;
    if (!(z[i] > 0.0)) continue;
    if (d > 0.0) {
      pl = std::max(pl, -1.0 / d);
      al = std::max(al, z[i] + (z[i] - 1.0) / d);
    } else if (d < 0.0) {
      pu = std::min(pu, -1.0 / d);
      au = std::min(au, (z[i] - 1.0) / d);
    }
  }
  if (pu >= 100.0 && pl <= -100.0) {
    ierr = 1;
    v = 0.5;
    std::copy_n(z.begin(), n, x.begin());
    std::copy_n(z.begin(), n, y.begin());
    return;
  }
  if (pu == kNone) {
    ierr = 2;
    v = 1.0;
    std::copy_n(z.begin(), n, y.begin());
    rrscaled(n, z, k, true, x);
    return;
  }
  if (pl == -kNone) {
    ierr = 3;
    v = 0.0;
    std::copy_n(z.begin(), n, x.begin());
    rrscaled(n, z, k, false, y);
    return;
  }
  bool solved = false;
  if (al < 0.0) {
    double f0 = -1.0;
    for (int32_t i = 0; i < n; ++i) f0 += z[i] * rrkvalue(k[i]);
    if (f0 > 0.0) {
      al = 0.0;
    } else if (f0 < 0.0) {
      au = 0.0;
    } else {
      v = 0.0;
      solved = true;
    }
  }
  if (!solved && au > 1.0) {
    double f1 = 1.0;
    for (int32_t i = 0; i < n; ++i) f1 -= z[i] / rrkvalue(k[i]);
    if (f1 < 0.0) {
      au = 1.0;
    } else if (f1 > 0.0) {
      al = 1.0;
    } else {
      v = 1.0;
      solved = true;
    }
  }
  if (!solved) {
    v = 0.5 * (al + au);
    for (int32_t step = 1; step <= kMaxSteps; ++step) {
      iter = step;
      double f = 0.0, df = 0.0;
      for (int32_t i = 0; i < n; ++i) {
        const double den = rrkvalue(k[i]) * v + 1.0 - v;
        if (den == 0.0) {
          f += 1e30;
          df -= 1e30;
        } else {
          const double q = x[i] / den;
          f += q * z[i];
          df -= q * q * z[i];
        }
      }
      const double a = (pu - v) * (v - pl);
      const double g = a * f;
      const double dg = a * df - (2.0 * v - pl - pu) * f;
      const bool inside = ((v - al) * dg - g) * ((v - au) * dg - g) < 0.0;
      if (g <= 0.0) {
        au = v;
      } else {
        al = v;
      }
      double h;
      if (inside) {
        h = g / dg;
        v -= h;
      } else {
        h = 0.5 * (au - al);
        v = al + h;
      }
      if (std::fabs(h) < tol) break;
      if (step == kMaxSteps) ierr = 4;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    const double kk = rrkvalue(k[i]);
    const double den = kk * v + 1.0 - v;
    if (den == 0.0) {
      x[i] = z[i] / 1e-30;
      y[i] = (kk > 1e5 ? 1e5 : kk) * x[i];
    } else {
      x[i] = z[i] / den;
      y[i] = kk * x[i];
    }
  }
}

}  // namespace isoflash
