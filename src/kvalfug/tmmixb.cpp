// TMMIXB: the asymmetric mixing rule whose pair difference is weighted by
// powers of the pair-normalised fractions x_n = y_n/(y_m + y_n) (power e) and
// x_m (power f):
//   a = sum_i y_i^2 a_i + sum_{m<n} y_m y_n sqrt(a_m a_n) [2 - k1 - k2 + (k1 - k2)(c_n - c_m)],
// c_n = x_n^e, c_m = x_m^f (0 for a fraction that is not positive). a = Phi(y)
// is homogeneous of degree 2, so abar_r = Phi_r - a and A(r, c) = Phi_rc - abar_c.
#include <cmath>
#include <cstddef>

#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// The power-weighted part h = u v (c_n - c_m) of one pair (u = y_m, v = y_n)
// with its first and second derivatives in u and v.
struct PairH {
  double h, hu, hv, huu, huv, hvv;
};

PairH pair_h(double u, double v, double e, double f) {
  PairH r{};
  const double s = u + v;
  if (!(s > 0.0)) return r;
  const double xn = v > 0.0 ? v / s : 0.0, xm = u > 0.0 ? u / s : 0.0;
  const double cn = v > 0.0 ? std::pow(xn, e) : 0.0, cm = u > 0.0 ? std::pow(xm, f) : 0.0;
  const double pn1 = v > 0.0 ? std::pow(xn, e - 1.0) : 0.0, pm1 = u > 0.0 ? std::pow(xm, f - 1.0) : 0.0;
  const double g = cn - cm;
  const double ee = cm * f * xn + cn * e * xm;
  r.h = u * v * g;
  r.hu = v * (g - ee);
  r.hv = u * (g + ee);
  // Second derivatives (of degree 0: functions of the pair fraction only).
  r.huv = g + ee - e * (1.0 + e) * xm * xm * cn - f * xn * cm * (xm + 1.0 - f * xn);
  r.huu = -(e * cn * xn * (1.0 + xn - e * xm) + f * xn * xn * pm1 * (1.0 + f * xn) - f * xn * xn * cm);
  r.hvv = e * xm * xm * pn1 * (1.0 + e * xm) - e * xm * xm * cn + f * xm * cm * (1.0 - f * xn) + f * xm * xm * cm;
  return r;
}

}  // namespace

void TMMIXB(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc, std::span<const double> y,
            EosMix& mix) {
  if (level < 1 || level > 4) return;
  const std::size_t n = static_cast<std::size_t>(nc);
  KVCHECKCOMP("TMMIXB", y.first(n));
  const int orders = level >= 3 ? 3 : level;
  double a[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < n; ++i) {
    const double aii[3] = {pure.sqrta[i] * pure.sqrta[i], level >= 2 ? pure.dadt[i] : 0.0,
                           level >= 3 ? pure.d2adt2[i] : 0.0};
    for (int o = 0; o < orders; ++o) a[o] += y[i] * y[i] * aii[o];
    mix.abar[i] = 2.0 * y[i] * aii[0];
    if (level >= 2) mix.dabardt[i] = 2.0 * y[i] * aii[1];
  }
  if (level == 4)
    for (std::size_t r = 0; r < n; ++r) mix.amat[r * n + r] = 2.0 * pure.sqrta[r] * pure.sqrta[r];
  for (std::size_t nn = 1; nn < n; ++nn)
    for (std::size_t m = 0; m < nn; ++m) {
      const std::size_t p = nn * (nn - 1) / 2 + m;
      const SqrtA am = eos_sqrta(pure, m), an = eos_sqrta(pure, nn);
      const double q[3] = {am.w * an.w, am.w1 * an.w + am.w * an.w1, am.w2 * an.w + 2.0 * am.w1 * an.w1 + am.w * an.w2};
      const double sum[3] = {2.0 - pairs.k1[p] - pairs.k2[p], level >= 2 ? -(pairs.dk1[p] + pairs.dk2[p]) : 0.0,
                             level >= 3 ? -(pairs.d2k1[p] + pairs.d2k2[p]) : 0.0};
      const double dif[3] = {pairs.k1[p] - pairs.k2[p], level >= 2 ? pairs.dk1[p] - pairs.dk2[p] : 0.0,
                             level >= 3 ? pairs.d2k1[p] - pairs.d2k2[p] : 0.0};
      // alpha = q (2 - k1 - k2) and delta = q (k1 - k2) and their T derivatives.
      const double al[3] = {q[0] * sum[0], q[1] * sum[0] + q[0] * sum[1],
                            q[2] * sum[0] + 2.0 * q[1] * sum[1] + q[0] * sum[2]};
      const double de[3] = {q[0] * dif[0], q[1] * dif[0] + q[0] * dif[1],
                            q[2] * dif[0] + 2.0 * q[1] * dif[1] + q[0] * dif[2]};
      const PairH h = pair_h(y[m], y[nn], pairs.e[p], pairs.f[p]);
      for (int o = 0; o < orders; ++o) a[o] += al[o] * y[m] * y[nn] + de[o] * h.h;
      mix.abar[m] += al[0] * y[nn] + de[0] * h.hu;
      mix.abar[nn] += al[0] * y[m] + de[0] * h.hv;
      if (level >= 2) {
        mix.dabardt[m] += al[1] * y[nn] + de[1] * h.hu;
        mix.dabardt[nn] += al[1] * y[m] + de[1] * h.hv;
      }
      if (level == 4) {
        mix.amat[nn * n + m] = mix.amat[m * n + nn] = al[0] + de[0] * h.huv;
        mix.amat[m * n + m] += de[0] * h.huu;
        mix.amat[nn * n + nn] += de[0] * h.hvv;
      }
    }
  mix.a = a[0];
  for (std::size_t i = 0; i < n; ++i) mix.abar[i] -= a[0];
  if (level >= 2) {
    mix.dadt = a[1];
    for (std::size_t i = 0; i < n; ++i) mix.dabardt[i] -= a[1];
  }
  if (level >= 3) mix.d2adt2 = a[2];
  if (level == 4)
    for (std::size_t c = 0; c < n; ++c)
      for (std::size_t r = 0; r < n; ++r) mix.amat[c * n + r] -= mix.abar[c];
  eos_linear_b(pure, level, nc, y, mix);
}

}  // namespace kvalfug
