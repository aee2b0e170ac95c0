// TMMIXC: the asymmetric mixing rule whose pair difference k1 - k2 is
// weighted by y_n - y_m:
//   a = sum_i y_i^2 a_i + sum_{m<n} y_m y_n sqrt(a_m a_n) [2 - k1 - k2 + (k1 - k2)(y_n - y_m)].
// With c_mn = sqrt(a_m a_n)(2 - k1 - k2)/2, c_ii = a_i and d_mn = sqrt(a_m a_n)(k1 - k2),
// a is linear in (c, d), so each temperature derivative is the same
// expression in the derivatives of c and d; the composition matrix follows
// from the second derivatives of the quadratic and cubic parts in the mole numbers.
#include <array>
#include <cmath>
#include <cstddef>

#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// The order-o temperature derivative of c and d of the pair (m, n), 0-based m < n.
void pair_coef(const EosPure& pure, const EosPairs& pairs, std::size_t m, std::size_t n, int o, double& c,
               double& d) {
  const SqrtA am = eos_sqrta(pure, m), an = eos_sqrta(pure, n);
  const std::size_t p = n * (n - 1) / 2 + m;
  const double q = am.w * an.w, q1 = am.w1 * an.w + am.w * an.w1,
               q2 = am.w2 * an.w + 2.0 * am.w1 * an.w1 + am.w * an.w2;
  const double sum = 2.0 - pairs.k1[p] - pairs.k2[p], dif = pairs.k1[p] - pairs.k2[p];
  if (o == 0) {
    c = q * sum / 2.0;
    d = q * dif;
    return;
  }
  const double sum1 = -(pairs.dk1[p] + pairs.dk2[p]), dif1 = pairs.dk1[p] - pairs.dk2[p];
  if (o == 1) {
    c = (q1 * sum + q * sum1) / 2.0;
    d = q1 * dif + q * dif1;
    return;
  }
  const double sum2 = -(pairs.d2k1[p] + pairs.d2k2[p]), dif2 = pairs.d2k1[p] - pairs.d2k2[p];
  c = (q2 * sum + 2.0 * q1 * sum1 + q * sum2) / 2.0;
  d = q2 * dif + 2.0 * q1 * dif1 + q * dif2;
}

// a and abar (into out) of the order-o coefficients; abar_c receives the
// cubic part of abar when not empty.
double mix_order(const EosPure& pure, const EosPairs& pairs, std::size_t nc, std::span<const double> y, int o,
                 std::span<double> out, std::span<double> abar_c) {
  double aq = 0.0, ac = 0.0;
  for (std::size_t i = 0; i < nc; ++i) {
    const double cii = o == 0 ? pure.sqrta[i] * pure.sqrta[i] : o == 1 ? pure.dadt[i] : pure.d2adt2[i];
    aq += y[i] * y[i] * cii;
    out[i] = 2.0 * y[i] * cii;  // 2 sum_j y_j c_ij, completed below
    if (!abar_c.empty()) abar_c[i] = 0.0;
  }
  for (std::size_t n = 1; n < nc; ++n)
    for (std::size_t m = 0; m < n; ++m) {
      double c, d;
      pair_coef(pure, pairs, m, n, o, c, d);
      aq += 2.0 * c * y[m] * y[n];
      ac += d * y[m] * y[n] * (y[n] - y[m]);
      out[m] += 2.0 * c * y[n] + d * y[n] * (y[n] - 2.0 * y[m]);
      out[n] += 2.0 * c * y[m] + d * y[m] * (2.0 * y[n] - y[m]);
      if (!abar_c.empty()) {
        abar_c[m] += d * y[n] * (y[n] - 2.0 * y[m]);
        abar_c[n] += d * y[m] * (2.0 * y[n] - y[m]);
      }
    }
  for (std::size_t i = 0; i < nc; ++i) {
    out[i] -= aq + 2.0 * ac;
    if (!abar_c.empty()) abar_c[i] -= 2.0 * ac;
  }
  return aq + ac;
}

}  // namespace

void TMMIXC(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc, std::span<const double> y,
            EosMix& mix) {
  if (level < 1 || level > 4) return;
  if (nc > kEosMaxComp) KVFATAL("TMMIXC", "TOO MANY COMPONENTS");
  const std::size_t n = static_cast<std::size_t>(nc);
  KVCHECKCOMP("TMMIXC", y.first(n));
  std::array<double, kEosMaxComp> abar_c{};
  const std::span<double> cubic = level == 4 ? std::span<double>(abar_c).first(n) : std::span<double>();
  mix.a = mix_order(pure, pairs, n, y, 0, mix.abar, cubic);
  if (level >= 2) mix.dadt = mix_order(pure, pairs, n, y, 1, mix.dabardt, {});
  if (level >= 3) {
    std::array<double, kEosMaxComp> scratch{};
    mix.d2adt2 = mix_order(pure, pairs, n, y, 2, std::span<double>(scratch).first(n), {});
  }
  if (level == 4) {
    // A(r, c) = 2 c_rc + t_rc - abarQ_c - abarC_r - 2 abarC_c - 2 aC, with t_rc
    // the second mole-number derivatives of the cubic part at y, abarC and aC
    // the cubic parts of abar and a, abarQ = abar - abarC.
    double ac = 0.0;
    for (std::size_t n2 = 1; n2 < n; ++n2)
      for (std::size_t m = 0; m < n2; ++m) {
        double c, d;
        pair_coef(pure, pairs, m, n2, 0, c, d);
        ac += d * y[m] * y[n2] * (y[n2] - y[m]);
      }
    for (std::size_t col = 0; col < n; ++col)
      for (std::size_t r = 0; r < n; ++r) {
        double c2 = 0.0, t2 = 0.0;
        if (r == col) {
          c2 = 2.0 * pure.sqrta[r] * pure.sqrta[r];
          for (std::size_t j = 0; j < n; ++j) {
            if (j == r) continue;
            double c, d;
            pair_coef(pure, pairs, r < j ? r : j, r < j ? j : r, 0, c, d);
            t2 += r < j ? -2.0 * d * y[j] : 2.0 * d * y[j];
          }
        } else {
          double c, d;
          const std::size_t m = r < col ? r : col, nn = r < col ? col : r;
          pair_coef(pure, pairs, m, nn, 0, c, d);
          c2 = 2.0 * c;
          t2 = 2.0 * d * (y[nn] - y[m]);
        }
        const double abar_q_c = mix.abar[col] - abar_c[col];
        mix.amat[col * n + r] = c2 + t2 - abar_q_c - abar_c[r] - 2.0 * abar_c[col] - 2.0 * ac;
      }
  }
  eos_linear_b(pure, level, nc, y, mix);
}

}  // namespace kvalfug
