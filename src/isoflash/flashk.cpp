// FLASHK: the Rachford-Rice vapour fraction of fixed K-values, negative
// flashes allowed, by Newton steps on a form without poles.
#include <algorithm>
#include <cmath>

#include "isoflash/rrsolve.h"

namespace isoflash {

namespace {

constexpr double kNone = 1e35;
constexpr int32_t kMaxSteps = 100;

// Two doubles at once: the quotients of the Newton step are its cost, and
// the compiler divides two per instruction where it can.
using Pair = double __attribute__((vector_size(16)));

// F(v) = sum z_i q_i and F'(v) = -sum z_i q_i^2 with q_i = d_i/(1 + v d_i)
// (d = K - 1); a term at a pole (1 + v d_i = 0) counts as 1e30 in both.
void rrsums(int32_t n, std::span<const double> z, std::span<const double> d, double v, double& f, double& df) {
  Pair fs = {0.0, 0.0}, dfs = {0.0, 0.0};
  int32_t i = 0;
  for (; i + 1 < n; i += 2) {
    const Pair di = {d[i], d[i + 1]}, zi = {z[i], z[i + 1]};
    const Pair q = di / (1.0 + v * di);
    fs += q * zi;
    dfs -= q * q * zi;
  }
  f = fs[0] + fs[1];
  df = dfs[0] + dfs[1];
  for (; i < n; ++i) {
    const double q = d[i] / (1.0 + v * d[i]);
    f += q * z[i];
    df -= q * q * z[i];
  }
  if (std::isfinite(f) && std::isfinite(df)) return;
  f = df = 0.0;
  for (i = 0; i < n; ++i) {
    const double den = 1.0 + v * d[i];
    const double q = den == 0.0 ? 0.0 : d[i] / den;
    f += den == 0.0 ? 1e30 : q * z[i];
    df -= den == 0.0 ? 1e30 : q * q * z[i];
  }
}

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
  // Poles PL, PU and bracket AL, AU from the present components; x holds
  // K - 1 and y the pole -1/(K - 1) of each, two quotients at a time.
  int32_t i = 0;
  for (; i + 1 < n; i += 2) {
    const Pair d = {rrkvalue(k[i]) - 1.0, rrkvalue(k[i + 1]) - 1.0};
    const Pair r = -1.0 / d;
    x[i] = d[0], x[i + 1] = d[1];
    y[i] = r[0], y[i + 1] = r[1];
  }
  if (i < n) {
    x[i] = rrkvalue(k[i]) - 1.0;
    y[i] = -1.0 / x[i];
  }
  double pl = -kNone, pu = kNone, al = -kNone, au = kNone;
  for (i = 0; i < n; ++i) {
    const double d = x[i];
    if (!(z[i] > 0.0) || d == 0.0) continue;
    // Both bounds of the side of 1 that K lies on, without a branch.
    const double r = y[i];
    const bool up = d > 0.0;
    pl = std::max(pl, up ? r : -kNone);
    al = std::max(al, up ? z[i] - (z[i] - 1.0) * r : -kNone);
    pu = std::min(pu, up ? kNone : r);
    au = std::min(au, up ? kNone : (1.0 - z[i]) * r);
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
    for (i = 0; i < n; ++i) f0 += z[i] * rrkvalue(k[i]);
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
    // 1 - sum z/K, two quotients at a time.
    double f1 = 1.0;
    for (i = 0; i + 1 < n; i += 2) {
      const Pair q = Pair{z[i], z[i + 1]} / Pair{rrkvalue(k[i]), rrkvalue(k[i + 1])};
      f1 -= q[0] + q[1];
    }
    if (i < n) f1 -= z[i] / rrkvalue(k[i]);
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
      rrsums(n, z, x, v, f, df);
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
  // x = z/(1 + v d) two at a time; a pole gives x = z/1e-30 and y at most 1e5 x.
  const auto one = [&](int32_t j, double den) {
    const double kk = rrkvalue(k[j]);
    x[j] = z[j] / (den == 0.0 ? 1e-30 : den);
    y[j] = (den == 0.0 && kk > 1e5 ? 1e5 : kk) * x[j];
  };
  for (i = 0; i + 1 < n; i += 2) {
    const Pair di = {x[i], x[i + 1]}, zi = {z[i], z[i + 1]};
    const Pair den = 1.0 + v * di;
    if (den[0] == 0.0 || den[1] == 0.0) {
      one(i, den[0]);
      one(i + 1, den[1]);
      continue;
    }
    const Pair xi = zi / den;
    x[i] = xi[0];
    x[i + 1] = xi[1];
    y[i] = rrkvalue(k[i]) * xi[0];
    y[i + 1] = rrkvalue(k[i + 1]) * xi[1];
  }
  if (i < n) one(i, 1.0 + v * x[i]);
}

}  // namespace isoflash
