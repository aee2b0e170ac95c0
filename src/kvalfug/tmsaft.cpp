// SAFT hard-sphere-chain kernels: the pair routine (TMSAFTPAIR), the pressure
// residual (TMSAFTRES), and the cross co-volume and record sums they share
// with the perturbed-chain kernels.
#include <cmath>

#include "datamgr/textutil.h"
#include "kvalfug/hsckern.h"
#include "kvalfug/hscrecord.h"

namespace kvalfug {

// Supplies the SAFT pair values and pressure residual, plus the co-volume mixing and record sums
// that the perturbed-chain code also calls. TMSAFTPAIR fills packed pair arrays from temperature,
// taking cross co-volumes from hsccrossb, which averages cube roots: co-volumes 8 and 1 give
// (3/2)^3 = 3.375. At a trial eta, TMSAFTRES first gets density and xi from hscsums, then adds
// chain, hard-sphere and dispersion parts to Z. Temperature derivatives are scaled as T d/dT and
// T^2 d2/dT2.
void hsccrossb(double bi, double tbi, double ttbi, double bj, double tbj, double ttbj, double& b, double& tb,
               double& ttb) {
  const double ri = std::cbrt(bi), rj = std::cbrt(bj);
  const double s = ri + rj;
  // d is three times T ds/dT, because T d(cbrt b)/dT = tb/(3 r^2). Both co-volumes must be
  // nonzero.
  const double d = tbi / (ri * ri) + tbj / (rj * rj);
  b = s * s * s / 8.0;
  tb = s * s * d / 8.0;
  ttb = (s * s / 8.0) * (ttbi / (ri * ri) + ttbj / (rj * rj)) + s * d * d / 12.0 -
        (s * s / 12.0) * (tbi * tbi / (bi * ri * ri) + tbj * tbj / (bj * rj * rj));
}

void TMSAFTPAIR(double t, int32_t n, std::span<const double> e, std::span<const double> sigma,
                std::span<const double> c, std::span<double> b, std::span<double> tb, std::span<double> ttb,
                std::span<double> u, std::span<double> tu, std::span<double> ttu) {
  for (int32_t i = 0; i < n; ++i) {
    // g = c/(T + c) = -d ln(1 + c/T)/d ln T.
    const double gi = c[i] / (t + c[i]);
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t p = hscpair(i, j);
      const double gj = c[j] / (t + c[j]);
      u[p] = (e[p] / t) * std::sqrt((1.0 + c[i] / t) * (1.0 + c[j] / t));
      // l = d ln u/d ln T and its own derivative in ln T.
      const double l = -1.0 - 0.5 * (gi + gj), dl = 0.5 * (gi * (1.0 - gi) + gj * (1.0 - gj));
      tu[p] = u[p] * l;
      // T^2 u'' is the second derivative in ln T less the first, hence l^2 + dl - l.
      ttu[p] = u[p] * (l * l + dl - l);
    }
    const int32_t p = hscpair(i, i);
    // h shrinks the diameter with temperature: e/T = 1 gives mu = 3, w = 0.00597 and h = 0.99403.
    const double mu = 3.0 * e[p] / t, w = 0.12 * std::exp(-mu), h = 1.0 - w;
    const double b0 = kHscTwoPiOver3 * sigma[p] * sigma[p] * sigma[p];
    // g is T dh/dT, and g (mu - 2) below is T^2 d2h/dT2.
    const double g = -mu * w;
    b[p] = b0 * h * h * h;
    tb[p] = 3.0 * b0 * h * h * g;
    ttb[p] = 3.0 * b0 * h * (2.0 * g * g + h * g * (mu - 2.0));
  }
  for (int32_t i = 1; i < n; ++i) {
    const int32_t pi = hscpair(i, i);
    for (int32_t j = 0; j < i; ++j) {
      const int32_t pj = hscpair(j, j), p = hscpair(i, j);
      hsccrossb(b[pi], tb[pi], ttb[pi], b[pj], tb[pj], ttb[pj], b[p], tb[p], ttb[p]);
    }
  }
}

HscSums hscsums(const HscRecord& r, double eta) {
  HscSums s;
  for (int32_t i = 0; i < r.n; ++i) {
    if (!r.present(i)) continue;
    const double bii = r.b[hscpair(i, i)];
    s.s3 += r.x[i] * r.m[i] * bii;
    s.s2 += r.x[i] * r.m[i] * std::cbrt(bii * bii);
    s.mbar += r.x[i] * r.m[i];
  }
  // With no component present s3 is 0 and these quotients are meaningless, so the residuals test
  // s3 before using them.
  s.rho = 4.0 * eta / s.s3;
  s.xi = eta * s.s2 / s.s3;
  return s;
}

double hschardsphere(const HscRecord& r, const HscSums& s, double eta, std::span<const double> attr) {
  double sum = 0.0;
  for (int32_t i = 0; i < r.n; ++i) {
    if (!r.present(i)) continue;
    const double bii = r.b[hscpair(i, i)];
    for (int32_t j = 0; j <= i; ++j) {
      if (!r.present(j)) continue;
      const int32_t p = hscpair(i, j);
      // For i = j the general form reduces to cbrt(bii), since b[p] is then bii.
      const double v = i == j ? s.xi * std::cbrt(bii) : s.xi * std::cbrt(bii * r.b[hscpair(j, j)] / r.b[p]);
      const double g = hsccontact(v, eta);
      const double term = r.x[i] * r.x[j] * r.m[i] * r.m[j] * (r.b[p] * g - (attr.empty() ? 0.0 : attr[p]));
      // Only the lower triangle is walked, so a cross pair counts twice.
      sum += i == j ? term : 2.0 * term;
    }
  }
  return s.rho * sum;
}

double TMSAFTRES(double eta, std::span<const double> rec) {
  const HscRecord r(rec, 3);
  if (eta >= 1.0) return -1e20;
  const HscSums s = hscsums(r, eta);
  if (!(s.s3 > 0.0)) return r.p;
  const double om = 1.0 - eta;
  double zchain = 0.0, wu = 0.0, w = 0.0;
  for (int32_t i = 0; i < r.n; ++i) {
    if (!r.present(i)) continue;
    const int32_t pi = hscpair(i, i);
    const double v = s.xi * std::cbrt(r.b[pi]);
    const double g = hsccontact(v, eta);
    // This is eta dg/d eta. The second part arises because v is itself proportional to eta, so eta
    // dv/d eta = v.
    const double etadg = eta * (1.0 / (om * om) + 3.0 * v / (om * om * om) + 1.5 * v * v / (om * om * om * om)) +
                         v * (1.5 / (om * om) + v / (om * om * om));
    zchain -= r.x[i] * (r.m[i] - 1.0) * etadg / g;
    for (int32_t j = 0; j <= i; ++j) {
      if (!r.present(j)) continue;
      const int32_t p = hscpair(i, j);
      const double s3 = r.pair2[p] * r.pair2[p] * r.pair2[p];
      // Weights for the mean of pair1 over segment pairs, using the cube of pair2. This local s3
      // is unrelated to the sum s.s3.
      const double wij = (i == j ? 1.0 : 2.0) * r.x[i] * r.x[j] * r.m[i] * r.m[j] * s3;
      wu += wij * r.pair1[p];
      w += wij;
    }
  }
  const double zhs = hschardsphere(r, s, eta, {});
  const double ukt = w > 0.0 ? wu / w : 0.0;
  double zdisp = 0.0, un = 1.0;
  for (int k = 0; k < 4; ++k) {
    un *= ukt;
    double ek = 1.0;
    for (int j = 0; j < kDispCount[k]; ++j) {
      ek *= eta / kDispTau;
      // Term of power k + 1 in ukt and j + 1 in eta/kDispTau; the factor j + 1 comes from eta d/d
      // eta of that power.
      zdisp += (j + 1) * kDisp[k][j] * un * ek;
    }
  }
  zdisp *= s.mbar;
  const double z = 1.0 + zchain + zhs + zdisp;
  return r.p - s.rho * r.t * z;
}

}  // namespace kvalfug
