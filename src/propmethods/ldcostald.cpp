// LDCOSTALD: corresponding-states saturated-liquid volume of a mixture with
// the compressed-liquid correction, as a compressibility factor.
#include <cmath>

#include "propmethods/liqdenscorr.h"

namespace propmethods {

namespace {
constexpr double kR = 8.314471;
}

void LDCOSTALD(double t, double p, int32_t nc, std::span<const double> x, std::span<const double> omegac,
               std::span<const double> vstar, std::span<const double> pc, std::span<const double> tc,
               double& z, std::span<const double> omegas, int32_t& status) {
  status = 0;
  double wsm = 0.0, wm = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, pcs = 0.0, tcs = 0.0, q = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    const double xi = x[i];
    wsm += xi * omegas[i];
    wm += xi * omegac[i];
    s1 += xi * vstar[i];
    s2 += xi * std::cbrt(vstar[i] * vstar[i]);
    s3 += xi * std::cbrt(vstar[i]);
    pcs += xi * pc[i];
    tcs += xi * tc[i];
    // The double sum equals the square of sum(x sqrt(vstar tc)), so a pure component gives q =
    // vstar tc.
    for (int32_t j = 0; j < nc; ++j) q += xi * x[j] * std::sqrt(vstar[i] * tc[i] * vstar[j] * tc[j]);
  }
  // For one component with x = 1 this is (V + 3 V) / 4 = V, and tcm below is then its own tc.
  const double vm = (s1 + 3.0 * s2 * s3) / 4.0;
  // The negated tests also catch NaN, and they guard the divisions by vm, tcs and tcm that follow.
  if (!(vm > 0.0) || !(tcs > 0.0) || !(q > 0.0)) {
    z = 0.0;
    status = 1;
    return;
  }
  const double tcm = q / vm;
  const double pcm = pcs + (5.808 + 4.93 * wm) * pcs * (tcm - tcs) / tcs;

  double tr = t / tcm;
  // Keeps tau positive and the divisor tr - 1.00001 away from zero: tr = 1.03 becomes 0.99, tau =
  // 0.01. Only tr changes, t does not.
  if (tr < 0.25 || tr >= 1.0) {
    status = 1;
    tr = tr < 0.25 ? 0.25 : 0.99;
  }
  const double tau = 1.0 - tr;
  const double t13 = std::cbrt(tau);
  const double t23 = t13 * t13;
  const double t43 = tau * t13;
  const double v0 = 1.0 - 1.52816 * t13 + 1.43907 * t23 - 0.81446 * tau + 0.190454 * t43;
  const double vd = (-0.296123 + 0.386914 * tr - 0.0427258 * tr * tr - 0.0480645 * tr * tr * tr) / (tr - 1.00001);
  const double vs = vm * v0 * (1.0 - wsm * vd);

  const double e = std::exp(4.79594 + 0.250047 * wsm + 1.14188 * wsm * wsm);
  const double b = pcm * (-1.0 - 9.070217 * t13 + 62.45326 * t23 - 135.1102 * tau + e * t43);
  const double c = 0.0861488 + 0.0344483 * wsm;

  const double lt = std::log10(tr);
  // At tr = 1 alpha is 35 - 36 - 0 + 1 = 0 and lt is 0, so psat meets pcm there.
  const double alpha = 35.0 - 36.0 / tr - 96.736 * lt + std::pow(tr, 6);
  const double beta = lt + 0.03721754 * alpha;
  const double psat = pcm * std::pow(10.0, 5.8031817 * lt + 0.07608141 * alpha + 4.86601 * beta * wm);

  // At p = psat r is 1, the logarithm vanishes and v = vs; with b + psat positive, a higher p
  // shrinks v.
  const double r = (b + p) / (b + psat);
  const double v = r > 0.0 ? vs * (1.0 - c * std::log(r)) : vs;
  // Uses the caller's t even when tr was held, so the caller gets v back as z R t / p.
  z = p * v / (kR * t);
}

}  // namespace propmethods
