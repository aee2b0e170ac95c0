// Sour-water phase properties at one temperature (SWVAPFUG): water vapour
// pressure, Henry constants, liquid volumes and the virial data of the vapour.
#include <algorithm>
#include <cmath>

#include "kvalfug/sourwater.h"

namespace kvalfug {

namespace {

double clampexp(double e, double lim) { return std::exp(std::clamp(e, -lim, lim)); }

// Water vapour pressure in mmHg: fixed-point iteration on the form with the
// pressure term, at most 25 passes.
double watervp(double T) {
  double pprev = 0.0, p = 0.0;
  for (int pass = 0; pass < 25; ++pass) {
    p = clampexp(55.336 - 6869.5 / T - 5.115 * std::log(T) + 1.05 * pprev / (T * T), 60.0);
    if (std::abs(pprev / p - 1.0) <= 1e-4) break;
    pprev = p;
  }
  return p;
}

}  // namespace

void SWVAPFUG(const SwData& d, double T, SwProps& o) {
  const int n = d.n;
  const auto nn = static_cast<std::size_t>(n);
  o.T = T;
  o.H.assign(nn, 0.0);
  o.Hc.assign(nn, 0.0);
  o.V.assign(nn, 0.0);
  o.B.assign(nn * nn, 0.0);
  o.C.assign(nn, 0.0);
  o.D.assign(nn, 0.0);
  o.e1v.assign(nn, 0.0);
  o.p.assign(nn, 0.0);
  if (o.phiw.size() != nn) o.phiw.assign(nn, 1.0);
  if (o.Fw.size() != nn) o.Fw.assign(nn, 1.0);

  o.Pw = watervp(T) / 760.0;

  const double tau = 647.3 / T - 1.0;
  for (std::size_t i = 0; i < nn; ++i) {
    o.H[i] = o.Pw * clampexp(std::pow(tau, d.c[i]) * (d.a[i] / T + d.b[i]), 60.0);
  }

  // Pair second virial coefficients.
  for (std::size_t j = 0; j < nn; ++j) {
    for (std::size_t i = 0; i < nn; ++i) {
      const double k = d.K1[i + nn * j] * (473.0 / T - 1.0) + d.K0[i + nn * j];
      const double ei = clampexp((1.0 - k) * d.X[i] * d.Y[i] / T, 39.0);
      const double ej = clampexp((1.0 - k) * d.X[j] * d.Y[j] / T, 39.0);
      const double ti = (ei - 1.0) * d.bp[i] + d.cp[i];
      const double tj = (ej - 1.0) * d.bp[j] + d.cp[j];
      o.B[i + nn * j] = 0.5 * (ti * d.v[j] / d.v[i] + tj * d.v[i] / d.v[j]);
    }
  }
  for (std::size_t i = 0; i < nn; ++i) {
    const double w = d.omega[i];
    o.C[i] = (w - 1.0 - ((std::exp(d.X[i]) - 1.0) * d.bp[i] + d.cp[i]) / d.v[i]) * 1.1 * w * w;
    o.D[i] = 82.05 * d.Y[i] / d.Q[i];
  }

  // Liquid volumes: water from its corresponding-states form, the others
  // scaled with it from their reference volumes.
  const double theta = 1.0 - T / 647.3;
  const double q = 2.2 * theta / (2.2 * theta + 1.152 * (1.0 - theta));
  const double vw = 57.79 * std::exp(-1.3093 * std::pow(q, 0.2857));
  const double ratio = vw / d.V0[0];
  o.V[0] = vw;
  for (std::size_t i = 1; i < nn; ++i) o.V[i] = d.V0[i] * std::pow(ratio, 1.81);
  for (std::size_t i = 0; i < nn; ++i) o.e1v[i] = d.E1[i] / o.V[i];
  for (std::size_t j = 0; j < kSwOthers; ++j) {
    o.Vo[j] = d.V0o[j] * std::pow(ratio, 0.84);
    o.e3v[j] = d.E3[j] / o.Vo[j];
    o.po[j] = d.E4[j] / o.Vo[j];
  }

  // Pure-water vapour at its vapour pressure.
  std::vector<double> yw(nn, 0.0);
  yw[0] = 1.0;
  SWVIRIAL(n, o.Pw, T, o.B, o.C, o.D, o.V, yw, o.phiw, o.Fw, o.Vwv, o.Zwv);

  for (std::size_t i = 0; i < nn; ++i) o.Hc[i] = o.H[i] * o.phiw[i] / o.Fw[i];
  o.Hc[1] = std::exp(9.167 - 1268.0 / T - 443050.0 / (T * T));
  for (std::size_t i = 0; i < nn; ++i) o.p[i] = d.E2[i] / o.V[i];
}

}  // namespace kvalfug
