// The UNIQUAC activity model: parameters, coordination number, kernel and
// the method front.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kvalfug/actoption.h"
#include "kvalfug/uniquac.h"

namespace kvalfug {

// Evaluates UNIQUAC ln gamma, its temperature and composition derivatives and the excess terms gex
// and hex. NKUNIQ drives a call: UNIQPAR refills tau and dtau in the model's cache when ACTCACHE
// returns true, UNIQZ supplies z, and UNIQKERN combines them. The kernel adds a combinatorial part
// built on q and r to a residual part built on qp and tau. Matrices are stored by column, element
// (i, j) at j*n + i.
void UNIQPAR(std::span<const double> rdata, int32_t form, int32_t nc, double t, std::span<double> dtau,
             std::span<double> tau) {
  if (form < 1 || form > 3) return;
  const std::size_t n = static_cast<std::size_t>(nc), n2 = n * n;
  for (std::size_t e = 0; e < n2; ++e) {
    const double a = rdata[e], b = rdata[n2 + e];
    if (form == 1) {
      tau[e] = std::exp(std::clamp(-(a / t + b), -80.0, 80.0));
      dtau[e] = tau[e] * a / (t * t);
    } else if (form == 2) {
      // With b = 0 the quotient a/(t*b) is undefined, so the pair gets tau = 1 and no temperature
      // dependence.
      if (b == 0.0) {
        tau[e] = 1.0;
        dtau[e] = 0.0;
        continue;
      }
      const double u = a / (t * b);
      tau[e] = std::exp(std::clamp(-u, -80.0, 80.0));
      dtau[e] = tau[e] * u / t;
    } else {
      // The bound caps tau at exp(76), while a large positive a/t merely decays towards 0. For a =
      // 300 and t = 300, u = 1, tau = 0.368 and dtau = 0.00123.
      const double u = std::max(a / t, -76.0);
      tau[e] = std::exp(-u);
      dtau[e] = tau[e] * u / t;
    }
  }
}

void UNIQZ(double /*t*/, double& z, double& dzdt) {
  z = 10.0;
  dzdt = 0.0;
}

void UNIQKERN(int32_t mode, int32_t ld, int32_t nc, std::span<const double> q, std::span<const double> qp,
              std::span<const double> r, std::span<const double> x, double z, double dzdt, std::span<double> lng,
              std::span<double> dlngt, std::span<double> dlngx, double& gex, double& hex, std::span<double> d,
              std::span<double> s, std::span<const double> dtau, std::span<const double> tau) {
  const std::size_t n = static_cast<std::size_t>(nc), l = static_cast<std::size_t>(ld);
  auto TAU = [&](std::size_t i, std::size_t j) { return tau[j * n + i]; };
  auto DTAU = [&](std::size_t i, std::size_t j) { return dtau[j * n + i]; };
  const double h = 0.5 * z;
  double sq = 0.0, sqp = 0.0, sr = 0.0, sl = 0.0, srq = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sq += x[i] * q[i];
    sqp += x[i] * qp[i];
    sr += x[i] * r[i];
    sl += x[i] * (h * (r[i] - q[i]) - (r[i] - 1.0));
    srq += x[i] * (r[i] - q[i]);
  }
  auto thp = [&](std::size_t k) { return qp[k] * x[k] / sqp; };
  gex = 0.0;
  hex = 0.0;
  double e = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double li = h * (r[i] - q[i]) - (r[i] - 1.0);
    // The mole fraction is cancelled out of both logarithms, so a component with x = 0 still gets
    // a finite ln gamma.
    const double c1 = std::log(r[i] / sr);
    const double c2 = h * q[i] * std::log(q[i] * sr / (r[i] * sq));
    lng[i] = c1 + c2 + li - sl * r[i] / sr;
    dlngt[i] = 0.5 * (r[i] - q[i]) * dzdt + c2 * dzdt / z - 0.5 * srq * dzdt * r[i] / sr;
    gex += x[i] * (c1 + c2);
    e += x[i] * c2;
  }
  for (std::size_t i = 0; i < n; ++i) {
    double si = 0.0, di = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      si += thp(k) * TAU(k, i);
      di += thp(k) * DTAU(k, i);
    }
    s[i] = si;
    d[i] = di;
    lng[i] += qp[i] * (1.0 - std::log(si));
    dlngt[i] -= qp[i] * di / si;
    gex -= qp[i] * x[i] * std::log(si);
    hex += qp[i] * x[i] * di / si;
  }
  // This completes hex as minus the temperature derivative of gex at fixed x; e/z*dzdt is the
  // share that comes through z.
  hex -= e / z * dzdt;
  // Needs its own pass: each sum runs over s and d of all components, which the loop above must
  // have filled.
  for (std::size_t i = 0; i < n; ++i) {
    double a = 0.0, b = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      a += thp(j) * TAU(i, j) / s[j];
      b += thp(j) / s[j] * (DTAU(i, j) - TAU(i, j) * d[j] / s[j]);
    }
    lng[i] -= qp[i] * a;
    dlngt[i] -= qp[i] * b;
  }
  if (mode < 3) return;
  // The combinatorial part with q, the residual part with q' and theta'.
  const double rho = sr / sq;
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i <= j; ++i) {
      // The matrix is symmetric, so one triangle is computed and mirrored. For a single component
      // s equals tau, and res = 1 - 1 - 1 + 1 = 0.
      double res = 1.0 - TAU(i, j) / s[j] - TAU(j, i) / s[i];
      for (std::size_t k = 0; k < n; ++k) res += thp(k) * TAU(i, k) * TAU(j, k) / (s[k] * s[k]);
      const double v = (1.0 - r[i] / sr) * (1.0 - r[j] / sr) -
                       h * q[i] * q[j] / sq * (1.0 - r[i] / q[i] / rho) * (1.0 - r[j] / q[j] / rho) +
                       qp[i] * qp[j] / sqp * res;
      dlngx[j * l + i] = v;
      dlngx[i * l + j] = v;
    }
}

void NKUNIQ(ActModel& m) {
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  const auto tau = m.cache.subspan(0, n2), dtau = m.cache.subspan(n2, n2);
  // The element after the two matrices, cache[2*n2], goes to ACTCACHE with the temperature. This
  // runs before the option check, so a refused call can still refresh the matrices.
  if (ACTCACHE(m.idata, m.cache[2 * n2], m.t)) UNIQPAR(m.rdata, m.idata[1], m.nc, m.t, dtau, tau);
  if (ACTOPTREFUSE(m, "NKUNIQ")) return;
  const int32_t mode = ktderv_x(m.ktderv) != 0 ? 3 : 2;
  double z = 0.0, dzdt = 0.0;
  UNIQZ(m.t, z, dzdt);
  const auto q = m.rdata.subspan(2 * n2, n), qp = m.rdata.subspan(2 * n2 + n, n),
             r = m.rdata.subspan(2 * n2 + 2 * n, n);
  UNIQKERN(mode, m.nc, m.nc, q, qp, r, m.x, z, dzdt, m.lng, m.dlngt, m.dlngx, m.gex, m.hex, m.work.subspan(n, n),
           m.work.subspan(0, n), dtau, tau);
}

}  // namespace kvalfug
