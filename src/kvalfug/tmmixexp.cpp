// TMMIXEXP: the quadratic rule plus the non-random term of the exponential
// rule,
//   a = Sq + sum_i s_i C_i^3/Q_i,  s_i = y_i sqrt(a_i),
//   Sq = sum_i s_i^2 + sum_{m<n} (2 - k1 - k2) s_m s_n,
//   C_i = sum_j y_j cbrt(tau_ij G_ij sqrt(a_j)),  Q_i = sum_j y_j G_ij,
// with tau and G of the pairs from TMEXPPAIR and the sums with their
// temperature derivatives from TMEXPSUM. The pair alpha of G_mn (m < n) is f,
// of G_nm it is e.
#include <array>
#include <cmath>
#include <cstddef>

#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmexppair.h"

namespace kvalfug {

void TMMIXEXP(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc, std::span<const double> y,
              double t, EosMix& mix) {
  if (level < 1 || level > 4) return;
  if (nc > kEosMaxComp) KVFATAL("TMMIXEXP", "TOO MANY COMPONENTS");
  KVCHECKPOS("TMMIXEXP", "TEMPERATURE", t);
  const std::size_t n = static_cast<std::size_t>(nc);
  KVCHECKCOMP("TMMIXEXP", y.first(n));
  const std::span<const double> none;
  const ExpPairs ep{.k1 = pairs.k1, .k2 = pairs.k2, .dk1 = level >= 2 ? pairs.dk1 : none,
                    .d2k1 = level >= 3 ? pairs.d2k1 : none, .dk2 = level >= 2 ? pairs.dk2 : none,
                    .d2k2 = level >= 3 ? pairs.d2k2 : none, .alpha_down = pairs.e, .alpha_up = pairs.f};
  const auto w = pure.sqrta;
  std::array<double, kEosMaxComp> cs{}, qs{}, c1{}, q1{}, c2{}, q2{}, abq{}, abn{};

  // Pair quantities of an ordered pair (0-based): tau, G and the quadratic factor.
  auto pair = [&](std::size_t i, std::size_t j, int32_t mode, double& r1, double& r2, double& r3) {
    int32_t k = 0;
    TMEXPPAIR(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1), ep, mode, k, r1, r2, r3);
  };
  // beta_ij = cbrt(tau_ij G_ij sqrt(a_j)) with its temperature derivative.
  auto beta = [&](std::size_t i, std::size_t j, double& b, double& b1) {
    double tau = 0.0, g = 1.0, r3 = 0.0;
    pair(i, j, 1, tau, g, r3);
    const double tt = w[j] * tau * g;
    b = std::cbrt(tt);
    b1 = 0.0;
    if (level >= 2 && i != j && std::fabs(tt) > 1e-25) {
      double dtau = 0.0, dg = 0.0;
      pair(i, j, 3, dtau, dg, r3);
      const SqrtA s = eos_sqrta(pure, j);
      b1 = (w[j] * (g * dtau + dg * tau) + g * tau * s.w1) / (3.0 * b * b);
    }
  };

  double sq = 0.0, sq1 = 0.0, sq2 = 0.0, an = 0.0, an1 = 0.0, an2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t ii = static_cast<int32_t>(i + 1);
    TMEXPSUM(ii, w, pure.dadt, pure.d2adt2, ep, 1, nc, y, cs[i], qs[i]);
    if (level >= 2) TMEXPSUM(ii, w, pure.dadt, pure.d2adt2, ep, 2, nc, y, c1[i], q1[i]);
    if (level >= 3) TMEXPSUM(ii, w, pure.dadt, pure.d2adt2, ep, 3, nc, y, c2[i], q2[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const SqrtA si = eos_sqrta(pure, i);
    const double s0 = y[i] * si.w, s1 = y[i] * si.w1, s2 = y[i] * si.w2;
    // The quadratic part and its derivatives, row i.
    double row = 0.0, row1 = 0.0;  // sum_j c2_ij s_j and its temperature derivative
    for (std::size_t j = 0; j < n; ++j) {
      const SqrtA sj = eos_sqrta(pure, j);
      const double t0 = y[j] * sj.w, t1 = y[j] * sj.w1, t2 = y[j] * sj.w2;
      double f0 = 2.0, f1 = 0.0, f2 = 0.0;
      if (i != j) pair(i, j, level >= 3 ? 6 : level >= 2 ? 4 : 2, f2, f1, f0);
      row += f0 * t0;
      row1 += f1 * t0 + f0 * t1;
      // d2/dT2 of f s_i s_j, halved by the double count of sum_ij below.
      sq2 += 0.5 * (f2 * s0 * t0 + 2.0 * f1 * (s1 * t0 + s0 * t1) + f0 * (s2 * t0 + 2.0 * s1 * t1 + s0 * t2));
    }
    sq += 0.5 * s0 * row;
    sq1 += 0.5 * (s1 * row + s0 * row1);
    abq[i] = si.w * row;
    // The non-random part: f_i = s_i C_i^3 / Q_i.
    const double c = cs[i], q = qs[i];
    an += s0 * c * c * c / q;
    if (level >= 2) {
      const double pw = c * c * c, pw1 = 3.0 * c * c * c1[i], r = 1.0 / q, r1 = -q1[i] / (q * q);
      an1 += s1 * pw * r + s0 * pw1 * r + s0 * pw * r1;
      if (level >= 3) {
        const double pw2 = 6.0 * c * c1[i] * c1[i] + 3.0 * c * c * c2[i];
        const double r2 = 2.0 * q1[i] * q1[i] / (q * q * q) - q2[i] / (q * q);
        an2 += s2 * pw * r + s0 * pw2 * r + s0 * pw * r2 + 2.0 * s1 * pw1 * r + 2.0 * s1 * pw * r1 +
               2.0 * s0 * pw1 * r1;
      }
    }
  }
  mix.a = sq + an;
  if (level >= 2) mix.dadt = sq1 + an1;
  if (level >= 3) mix.d2adt2 = sq2 + an2;

  // abar_i = sqrt(a_i) sum_j c2_ij s_j - Sq + C_i^3 sqrt(a_i)/Q_i
  //          + sum_j (C_j^2 s_j/Q_j)[3 beta_ji - (G_ji/Q_j + 2) C_j].
  for (std::size_t i = 0; i < n; ++i) {
    abq[i] -= sq;
    const SqrtA si = eos_sqrta(pure, i);
    double v = cs[i] * cs[i] * cs[i] * si.w / qs[i];
    double v1 = 0.0;
    if (level >= 2)
      v1 = (3.0 * cs[i] * cs[i] * c1[i] * si.w + cs[i] * cs[i] * cs[i] * si.w1) / qs[i] -
           cs[i] * cs[i] * cs[i] * si.w * q1[i] / (qs[i] * qs[i]);
    for (std::size_t j = 0; j < n; ++j) {
      const SqrtA sj = eos_sqrta(pure, j);
      const double s0 = y[j] * sj.w, s1 = y[j] * sj.w1;
      double b, b1, tau = 0.0, g = 1.0, r3 = 0.0;
      beta(j, i, b, b1);
      pair(j, i, 1, tau, g, r3);
      const double cj = cs[j], qj = qs[j];
      const double u = cj * cj * s0 / qj;
      const double vv = 3.0 * b - (g / qj + 2.0) * cj;
      v += u * vv;
      if (level >= 2) {
        double dtau = 0.0, dg = 0.0;
        pair(j, i, 3, dtau, dg, r3);
        const double u1 = (2.0 * cj * c1[j] * s0 + cj * cj * s1) / qj - cj * cj * s0 * q1[j] / (qj * qj);
        const double vv1 = 3.0 * b1 - (dg / qj - g * q1[j] / (qj * qj)) * cj - (g / qj + 2.0) * c1[j];
        v1 += u1 * vv + u * vv1;
      }
    }
    abn[i] = v;
    mix.abar[i] = abq[i] + abn[i];
    if (level >= 2) {
      // The quadratic part's derivative: d/dT [sqrt(a_i) sum_j c2_ij s_j] - Sq'.
      double row = 0.0, row1 = 0.0;
      for (std::size_t j = 0; j < n; ++j) {
        const SqrtA sj = eos_sqrta(pure, j);
        double f0 = 2.0, f1 = 0.0, f2 = 0.0;
        if (i != j) pair(i, j, 4, f2, f1, f0);
        row += f0 * y[j] * sj.w;
        row1 += f1 * y[j] * sj.w + f0 * y[j] * sj.w1;
      }
      mix.dabardt[i] = si.w1 * row + si.w * row1 - sq1 + v1;
    }
  }

  if (level == 4) {
    // A(r, c) = c2_rc sqrt(a_r a_c) - abarQ_c + N_rc - abarN_r - 2 abarN_c - 2 N, with
    // N_rc = d2N/dy_r dy_c of N = sum_i y_i w_i C_i^3/Q_i.
    for (std::size_t c = 0; c < n; ++c)
      for (std::size_t r = 0; r < n; ++r) {
        double f0 = 2.0, f1 = 0.0, f2 = 0.0;
        if (r != c) pair(r, c, 2, f2, f1, f0);
        double brc, bcr, b1, tau, grc = 1.0, gcr = 1.0, r3 = 0.0;
        beta(r, c, brc, b1);
        beta(c, r, bcr, b1);
        pair(r, c, 1, tau, grc, r3);
        pair(c, r, 1, tau, gcr, r3);
        double nrc = w[r] * (3.0 * cs[r] * cs[r] * brc / qs[r] - cs[r] * cs[r] * cs[r] * grc / (qs[r] * qs[r])) +
                     w[c] * (3.0 * cs[c] * cs[c] * bcr / qs[c] - cs[c] * cs[c] * cs[c] * gcr / (qs[c] * qs[c]));
        for (std::size_t i = 0; i < n; ++i) {
          double bir, bic, gir = 1.0, gic = 1.0;
          beta(i, r, bir, b1);
          beta(i, c, bic, b1);
          pair(i, r, 1, tau, gir, r3);
          pair(i, c, 1, tau, gic, r3);
          const double ci = cs[i], qi = qs[i];
          nrc += y[i] * w[i] *
                 (6.0 * ci * bir * bic / qi - 3.0 * ci * ci * (bir * gic + bic * gir) / (qi * qi) +
                  2.0 * ci * ci * ci * gir * gic / (qi * qi * qi));
        }
        mix.amat[c * n + r] = f0 * w[r] * w[c] - abq[c] + nrc - abn[r] - 2.0 * abn[c] - 2.0 * an;
      }
  } else {
    // Below level 4: tau_ij and G_ij in the two matrices.
    for (std::size_t c = 0; c < n; ++c)
      for (std::size_t r = 0; r < n; ++r) {
        double tau = 0.0, g = 1.0, r3 = 0.0;
        pair(r, c, 1, tau, g, r3);
        mix.amat[c * n + r] = tau;
        mix.bmat[c * n + r] = g;
      }
  }
  eos_linear_b(pure, level, nc, y, mix);
}

}  // namespace kvalfug
