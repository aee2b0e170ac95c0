// Monomer-dimer equilibria of an ideal-gas vapour: closed forms for isolated
// associations, successive substitution or Newton's method otherwise.
#include "kvalfug/tmdimersolve.h"

#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"

namespace kvalfug {

namespace {

// Orders the pair first, as PACKEDINDEX addresses the upper triangle only.
std::size_t idx(int32_t i, int32_t j, int32_t n) {  // from 1 in, from 0 out
  return static_cast<std::size_t>(PACKEDINDEX(i < j ? i : j, i < j ? j : i, n) - 1);
}

// Fixed-point iteration on r, the true moles per apparent mole. Each pass solves every listed
// component's balance for its monomer fraction f with r held at the last value, then forms r anew.
// It stops when r moves by less than 1e-4, or after 50 passes with the last f kept.
void successive(double pa, int32_t n, std::span<const double> y, std::span<const double> k,
                std::span<const int32_t> list, int32_t nl, std::span<const int32_t> partner, std::span<double> f) {
  double rp = 1.0;
  for (int pass = 0; pass < 50; ++pass) {
    for (int32_t l = 0; l < nl; ++l) {
      const int32_t i = list[l], pi = partner[i - 1];
      const auto kk = [&](int32_t a, int32_t b) { return pa * k[idx(a, b, n)] / rp; };
      if (pi == 0) {
        // With several partners, each partner's fraction is taken equal to the component's own,
        // which leaves t f^2 + f = 1. For t = 2, f = 2/(1 + 3) = 0.5.
        double t = 0.0;
        for (int32_t m = 0; m < nl; ++m) {
          const int32_t j = list[m];
          t += (j == i ? 2.0 : 1.0) * kk(i, j) * y[j - 1];
        }
        f[i - 1] = 2.0 / (1.0 + std::sqrt(1.0 + 4.0 * t));
      } else if (pi == i) {
        f[i - 1] = 2.0 / (1.0 + std::sqrt(1.0 + 8.0 * kk(i, i) * y[i - 1]));
      } else {
        // The two partners lose equal moles to the dimer, so y_j f_j = y_j - y_i + y_i f_i and the
        // balance is K y_i f^2 + d f = 1. The form of the root follows the sign of d to avoid
        // subtracting nearly equal numbers. A negative d also implies y_i > 0, so the division is
        // defined.
        const double kij = kk(i, pi), d = (y[pi - 1] - y[i - 1]) * kij + 1.0;
        const double s = std::sqrt(d * d + 4.0 * kij * y[i - 1]);
        f[i - 1] = d >= 0.0 ? 2.0 / (s + d) : (s - d) / (2.0 * kij * y[i - 1]);
      }
    }
    // Every dimer replaces two monomers, so r = (1 + sum y f)/2: 1 with no dimers, 0.5 when all is
    // dimerised.
    double r = 1.0;
    for (int32_t i = 0; i < n; ++i) r += y[i] * f[i];
    r *= 0.5;
    if (std::fabs(rp - r) < 1e-4) return;
    rp = r;
  }
}

// Newton's method on the monomer fractions of the listed components together, starting from the f
// passed in. y0 is the total fraction of the components that form no dimer; their f stays at 1 and
// enters only through r.
void newton(double pa, int32_t method, int32_t n, std::span<const double> y, std::span<const double> k,
            std::span<const int32_t> list, int32_t nl, double y0, std::span<double> f, std::span<double> step,
            std::span<double> resid, std::span<double> jac) {
  // Method 1 stops at a mean step of 1e-4, any other code reaching this function at 5e-7.
  const double tol = method == 1 ? 1e-4 : 5e-7;
  const auto kp = [&](int32_t a, int32_t b) { return pa * k[idx(a, b, n)]; };
  for (int it = 0; it < 50; ++it) {
    double sum = 1.0 + y0;
    for (int32_t m = 0; m < nl; ++m) sum += y[list[m] - 1] * f[list[m] - 1];
    const double a = 0.5 * sum;
    double fsum = 0.0;
    for (int32_t l = 0; l < nl; ++l) {
      const int32_t i = list[l];
      double cross = 0.0, others = 0.0;
      for (int32_t m = 0; m < nl; ++m) {
        const int32_t j = list[m];
        if (j == i) continue;
        cross += kp(i, j) * y[j - 1] * f[j - 1];
        others += y[j - 1] * f[j - 1];
        // a depends on every f through the sum, which adds the 0.5 terms here and in the diagonal
        // element.
        jac[static_cast<std::size_t>(l * nl + m)] = ((kp(i, j) + 0.5) * f[i - 1] - 0.5) * y[j - 1];
      }
      const double yi = y[i - 1], fi = f[i - 1], kii = kp(i, i);
      // The monomer balance multiplied by a, the current r, so that no division by it is needed.
      resid[l] = (a + 2.0 * kii * yi * fi + cross) * fi - a;
      jac[static_cast<std::size_t>(l * nl + l)] =
          0.5 * (y0 + others) + (4.0 * kii + 1.0) * yi * fi + 0.5 - 0.5 * yi + cross;
      fsum += std::fabs(resid[l]);
    }
    if (fsum < 1e-8) return;
    // The elimination destroys jac and resid, which the next pass builds anew. A singular matrix
    // ends the iteration with the present f.
    if (!GAUSSPIV(nl, jac, resid, step)) return;
    double back = 0.0, dmean = 0.0;
    for (int32_t l = 0; l < nl; ++l) {
      const int32_t i = list[l];
      f[i - 1] -= step[l];
      double b = 0.0;
      // b is the share of the step to take back so that f lands on the bound it crossed. From 0.2
      // a step of 0.5 gives -0.3, hence b = 0.6.
      if (f[i - 1] <= 0.0) b = -f[i - 1] / step[l];
      if (f[i - 1] > 1.0) b = -(f[i - 1] - 1.0) / step[l];
      if (b > back) back = b;
      dmean += std::fabs(step[l]);
    }
    if (back > 0.0) {
      // The largest share is applied to all components, which keeps the direction of the step. The
      // extra 1 % puts f just inside the bound: 0.606 x 0.5 - 0.3 = 0.003 in the example above.
      if (back < 0.9) back *= 1.01;
      for (int32_t l = 0; l < nl; ++l) f[list[l] - 1] += back * step[l];
    }
    if (dmean / n < tol) return;
  }
}

}  // namespace

// Counts from 1 along the rows of the upper triangle and needs i <= j. For n = 3, (2,2) gives 1 x
// 6/2 + 1 = 4 and (3,3) gives 6. Indices out of range return 1, a valid position, so a caller gets
// no sign of them.
int32_t PACKEDINDEX(int32_t i, int32_t j, int32_t n) {
  if (i <= 0 || j <= 0 || n <= 0 || n < j) return 1;
  return (i - 1) * (2 * n - i + 2) / 2 + j - i + 1;
}

// Sets flag to 0 for a vector left as it was, 1 if rescaled, 2 if negative entries were set to 0
// (rescaled or not), and -1 if there is nothing to normalise.
void DIMERNORM(int32_t n, std::span<double> v, int32_t& flag) {
  flag = 0;
  if (n <= 0) {
    flag = -1;
    return;
  }
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    if (v[i] < 0.0) {
      v[i] = 0.0;
      flag = 2;
    }
    sum += v[i];
  }
  if (sum == 0.0) {
    flag = -1;
    return;
  }
  if (datamgr::FUZZYCMP(sum, 1.0) == 0) return;
  for (int32_t i = 0; i < n; ++i) v[i] /= sum;
  if (flag != 2) flag = 1;
}

// flag adds 1 when no constant is positive and 2 when negative ones were set to 0, so 0 and 2 mean
// that some pair dimerises.
void DIMERKCHECK(int32_t n, std::span<double> k, int32_t& flag) {
  if (n <= 0) {
    flag = -1;
    return;
  }
  bool positive = false, negative = false;
  for (std::size_t p = 0; p < static_cast<std::size_t>(n) * (n + 1) / 2; ++p) {
    if (k[p] < 0.0) {
      k[p] = 0.0;
      negative = true;
    }
    positive = positive || k[p] > 0.0;
  }
  flag = (positive ? 0 : 1) + (negative ? 2 : 0);
}

// Marks each component -1 if it forms no dimer, 0 if it takes part in several, and otherwise with
// the number of its only partner, itself included. With K_12 and K_23 positive, 1 and 2 are first
// paired; then pair (2,3) clears 2, its earlier partner 1, and 3, so all three end at 0.
void DIMERPARTNER(int32_t n, std::span<const double> k, std::span<int32_t> partner) {
  for (int32_t i = 0; i < n; ++i) partner[i] = -1;
  const auto clear = [&](int32_t c) {  // c and its previous partner take part in more than one dimer
    const int32_t prev = partner[c - 1];
    if (prev > 0 && prev != c) partner[prev - 1] = 0;
    partner[c - 1] = 0;
  };
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = i; j <= n; ++j) {
      if (!(k[idx(i, j, n)] > 0.0)) continue;
      if (j == i) {
        if (partner[i - 1] == -1) {
          partner[i - 1] = i;
        } else {
          clear(i);
        }
      } else if (partner[i - 1] == -1 && partner[j - 1] == -1) {
        partner[i - 1] = j;
        partner[j - 1] = i;
      } else {
        clear(i);
        clear(j);
      }
    }
  }
}

// Gaussian elimination with row pivoting on a row-by-row n x n matrix. a and rhs are overwritten;
// on a zero pivot it returns false before x is written.
bool GAUSSPIV(int32_t n, std::span<double> a, std::span<double> rhs, std::span<double> x) {
  const auto at = [n](int32_t r, int32_t c) { return static_cast<std::size_t>(r * n + c); };
  for (int32_t c = 0; c < n; ++c) {
    int32_t piv = c;
    for (int32_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[at(r, c)]) > std::fabs(a[at(piv, c)])) piv = r;
    }
    if (a[at(piv, c)] == 0.0) return false;
    if (piv != c) {
      for (int32_t m = 0; m < n; ++m) std::swap(a[at(piv, m)], a[at(c, m)]);
      std::swap(rhs[piv], rhs[c]);
    }
    for (int32_t r = c + 1; r < n; ++r) {
      const double q = a[at(r, c)] / a[at(c, c)];
      for (int32_t m = c; m < n; ++m) a[at(r, m)] -= q * a[at(c, m)];
      rhs[r] -= q * rhs[c];
    }
  }
  for (int32_t r = n - 1; r >= 0; --r) {
    double s = rhs[r];
    for (int32_t m = r + 1; m < n; ++m) s -= a[at(r, m)] * x[m];
    x[r] = s / a[at(r, r)];
  }
  return true;
}

// Normalises y and zeroes negative constants in the caller's storage. With n below 1, negative p
// or an all-zero composition it returns without setting phi or r. At p = 0, or with no positive
// constant, every f stays 1, giving r = 1 and phi = 1.
void TMDIMERSOLVE(double p, int32_t method, int32_t n, std::span<double> y, std::span<double> k,
                  std::span<double> phi, double& r, std::span<int32_t> list, std::span<int32_t> partner,
                  std::span<double> step, std::span<double> resid, std::span<double> jac) {
  if (n < 1 || p < 0.0) return;
  int32_t flag = 0;
  DIMERNORM(n, y, flag);
  if (flag == -1) return;
  // phi holds f, the monomer fractions, until the end.
  std::span<double> f = phi;
  for (int32_t i = 0; i < n; ++i) f[i] = 1.0;
  int32_t kflag = 0;
  DIMERKCHECK(n, k, kflag);
  const double pa = p * kAtmPerKpa;
  if (p > 0.0 && (kflag == 0 || kflag == 2)) {
    DIMERPARTNER(n, k, partner);
    double y0 = 0.0;
    int32_t nl = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t pi = partner[i - 1];
      const double yi = y[i - 1];
      if (pi == -1) {
        y0 += yi;
        continue;
      }
      list[nl++] = i;
      if (pi == i) {
        const double kp = pa * k[idx(i, i, n)];
        // Exact when this is the only association: with r = (2 - y + y f)/2 the balance becomes (4
        // kp + 1) y f^2 + 2 (1 - y) f = 2 - y. For y = 1 and kp = 2, f = 1/3, r = 2/3 and phi =
        // 0.5. The form used has no division by y.
        f[i - 1] = (2.0 - yi) / (std::sqrt((4.0 * kp + 1.0) * yi * (2.0 - yi) + (1.0 - yi) * (1.0 - yi)) + 1.0 - yi);
      } else if (pi > 0) {
        // The same for a lone pair, where r = 1 - y_i + y_i f. With both fractions 0.5 and kp = 3,
        // d = 0, s = 4 and f = 0.5. Again the sign of d picks the form without cancellation.
        const double kp = pa * k[idx(i, pi, n)], d = (y[pi - 1] - yi) * kp + 1.0 - 2.0 * yi;
        const double s = 4.0 * (kp + 1.0) * (1.0 - yi) * yi + d * d;
        f[i - 1] = d >= 0.0 ? 2.0 * (1.0 - yi) / (std::sqrt(s) + d) : (std::sqrt(s) - d) / (2.0 * (kp + 1.0) * yi);
      }
    }
    // The closed forms hold only while one association alone changes r. Two separate ones are
    // coupled through r, so the values above then serve only as a start for Newton's method;
    // components with several partners start from 1.
    const bool isolated = nl <= 1 || (nl == 2 && partner[list[0] - 1] == list[1] && partner[list[1] - 1] == list[0]);
    if (!isolated) {
      if (method == 0) {
        successive(pa, n, y, k, list, nl, partner, f);
      } else {
        newton(pa, method, n, y, k, list, nl, y0, f, step, resid, jac);
      }
    }
  }
  double sum = 1.0;
  for (int32_t i = 0; i < n; ++i) sum += y[i] * f[i];
  r = 0.5 * sum;
  // The monomer's partial pressure is y f P/r, so dividing by y P leaves phi = f/r.
  for (int32_t i = 0; i < n; ++i) phi[i] = f[i] / r;
}

// Splits the work areas: iw into list and partner, w into step, residuals and the n x n Jacobian,
// so it needs 2 n integers and 2 n + n^2 reals.
void TMDIMERSPLIT(double p, int32_t method, int32_t n, std::span<double> y, std::span<double> k,
                  std::span<double> phi, double& r, std::span<int32_t> iw, std::span<double> w) {
  if (n < 1) return;
  const auto un = static_cast<std::size_t>(n);
  TMDIMERSOLVE(p, method, n, y, k, phi, r, iw.first(un), iw.subspan(un, un), w.first(un), w.subspan(un, un),
               w.subspan(2 * un, un * un));
}

}  // namespace kvalfug
