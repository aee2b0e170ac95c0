// TPDMIN and TPDSTEP: the minimisation of the modified tangent-plane
// distance of one trial phase, by accelerated substitution and then by
// trust-region Newton steps in alpha_i = 2 sqrt(W_i).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "datamgr/textutil.h"
#include "isoflash/gbeos.h"
#include "isoflash/gbtrace.h"
#include "isoflash/stabl.h"

namespace isoflash {

namespace {

// Rejected trust-region steps in one Newton iteration before it gives up.
constexpr int kMaxRejections = 30;

// Absent components are kept at w = 0 and out of every logarithm, which would otherwise give minus
// infinity.
bool absent(double zi) { return datamgr::FUZZYCMP2(zi, 0.0) == 0; }

// The work of one call.
struct TpdWork {
  // h keeps the unshifted matrix for the predicted change, while TRSTEP overwrites its copy a;
  // alpha0 is the point a rejected step returns to.
  std::vector<double> lnw, lnwnew, dlnw, alpha, alpha0, beta, g, grad, b, s, h, a, w2, w3;
};

}  // namespace

// One substitution, lnwnew = d - ln phi(w). The returned tm belongs to the incoming lnw, not to
// lnwnew.
void TPDSTEP(int32_t nc, double t, double p, std::span<const double> z, std::span<const double> lnw,
             std::span<double> w, std::span<double> lnwnew, std::span<double> dlnw, std::span<const double> d,
             double& swd, double& dmax, double& tm) {
  const auto n = static_cast<std::size_t>(nc);
  for (std::size_t i = 0; i < n; ++i) w[i] = absent(z[i]) ? 0.0 : std::exp(lnw[i]);
  stabwork(nc);
  int32_t st = 0;
  double zf = 0.0;
  EOSPHASE(nc, 1, kStabVapourRoot, st, t, p, zf, w, STABWORK.lnphiv, {});
  swd = dmax = 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    lnwnew[i] = absent(z[i]) ? 0.0 : d[i] - STABWORK.lnphiv[i];
    dlnw[i] = lnwnew[i] - lnw[i];
    swd += w[i] * dlnw[i] * dlnw[i];
    dmax = std::max(dmax, std::fabs(dlnw[i]));
    sum += w[i] * (dlnw[i] + 1.0);
  }
  // With dlnw = d - ln phi - ln w this equals 1 + sum w (ln w + ln phi - d - 1), so the distance
  // needs no second evaluation.
  tm = 1.0 - sum;
}

// On entry w must be positive for every present component. On return endcode 2 means converged or
// drawn back to the feed, 1 a negative distance met on the way, 0 neither.
void TPDMIN(int32_t nc, int32_t stopin, int32_t& endcode, int32_t& unstable, double t, double p, std::span<double> w,
            std::span<const double> z, std::span<const double> d, double& tpd, int32_t unit) {
  const auto n = static_cast<std::size_t>(nc);
  TpdWork k;
  for (auto* v : {&k.lnw, &k.lnwnew, &k.dlnw, &k.alpha, &k.alpha0, &k.beta, &k.g, &k.grad, &k.b, &k.s, &k.w2, &k.w3})
    v->assign(n, 0.0);
  k.h.assign(n * n, 0.0);
  k.a.assign(n * n, 0.0);
  endcode = 0;
  unstable = 0;
  for (std::size_t i = 0; i < n; ++i) k.lnw[i] = absent(z[i]) ? 0.0 : std::log(w[i]);
  double swd = 0.0, dmax = 0.0, tm = 0.0;
  TPDSTEP(nc, t, p, z, k.lnw, w, k.lnwnew, k.dlnw, d, swd, dmax, tm);
  k.lnw = k.lnwnew;

  // First stage: passes of two substitution steps and an extrapolation.
  for (int pass = 0; pass < 4; ++pass) {
    double swds[2] = {0.0, 0.0};
    for (int step = 0; step < 2; ++step) {
      TPDSTEP(nc, t, p, z, k.lnw, w, k.lnwnew, k.dlnw, d, swd, dmax, tm);
      // dist is the squared distance between sqrt(w) and sqrt(z). den is half the gradient times
      // the displacement from z, so a quadratic with its minimum 0 at w = z gives tm / den = 1; a
      // ratio near 1 close to z marks the trivial solution.
      double dist = 0.0, den = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double r = std::sqrt(w[i] * z[i]);
        dist += w[i] + z[i] - 2.0 * r;
        den -= (w[i] - r) * k.dlnw[i];
      }
      if (tm < -1e-7 && stopin == 0) {
        tpd = tm;
        unstable = 1;
        endcode = 1;
        return;
      }
      if (dmax < 1e-7) {
        tpd = tm;
        endcode = 2;
        unstable = tm < -1e-7 ? 1 : 0;
        return;
      }
      const double rat = tm / den, r = std::sqrt(std::fabs(dist));
      if (unit > 0) GBLINE(unit, " DIST %14.6e RAT = %14.6e OBF %14.6e", r, rat, tm);
      if (r < 0.1 && rat > 0.8) {
        tpd = tm;
        endcode = 2;
        unstable = 0;
        return;
      }
      swds[step] = swd;
      k.lnw = k.lnwnew;
    }
    // swd falls with the square of the step, so the root estimates the contraction factor. Sums
    // 0.04 and 0.01 give lambda 0.5 and f = 1, the sum of the remaining steps 0.5 + 0.25 + ...
    double lambda = std::sqrt(swds[1] / swds[0]);
    // The negated test also catches NaN, as from 0 / 0.
    if (!(lambda >= 0.0 && lambda < 1.0)) lambda = 0.95;
    const double f = lambda / (1.0 - lambda);
    for (std::size_t i = 0; i < n; ++i) k.lnwnew[i] += f * k.dlnw[i];
    const double tmbefore = tm;
    // A copy is needed: TPDSTEP writes lnwnew before it reads lnw, and sharing one vector would
    // make every dlnw 0.
    std::vector<double> extrapolated = k.lnwnew;
    TPDSTEP(nc, t, p, z, extrapolated, w, k.lnwnew, k.dlnw, d, swd, dmax, tm);
    // On a rise or NaN, lnw still holds the point before the extrapolation, from which the second
    // stage rebuilds w.
    if (!(tm <= tmbefore + 1e-10)) break;
    k.lnw = k.lnwnew;
  }

  // Second stage: trust-region Newton steps in alpha.
  for (std::size_t i = 0; i < n; ++i) {
    w[i] = z[i] > 0.0 ? std::exp(k.lnw[i]) : 0.0;
    k.alpha[i] = 2.0 * std::sqrt(w[i]);
  }
  double radius = 0.25;
  stabwork(nc);
  for (int iter = 0; iter < 20; ++iter) {
    int32_t st = 0;
    double zf = 0.0;
    EOSPHASE(nc, 2, kStabVapourRoot, st, t, p, zf, w, STABWORK.lnphiv, STABWORK.dv);
    double gmax = 0.0, sw = 0.0;
    tm = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
      k.beta[i] = k.alpha[i] / 2.0;
      k.g[i] = z[i] > 0.0 ? std::log(w[i]) + STABWORK.lnphiv[i] - d[i] : 0.0;
      // dw/dalpha = alpha / 2 = beta turns the derivative by w into the one by alpha.
      k.grad[i] = k.beta[i] * k.g[i];
      k.b[i] = -k.grad[i];
      gmax = std::max(gmax, std::fabs(k.grad[i]));
      tm += (k.g[i] - 1.0) * w[i];
      sw += w[i];
    }
    if (gmax < 1e-7) {
      tpd = tm;
      endcode = 2;
      unstable = tm < -1e-7 ? 1 : 0;
      return;
    }
    // An absent component has beta 0 and g 0, hence a unit row and a zero step.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        k.h[i * n + j] = k.beta[i] * k.beta[j] * STABWORK.dv[i * n + j] / sw + (i == j ? 1.0 + 0.5 * k.g[j] : 0.0);
    double mu = 0.0, snorm = 0.0, tmnew = 0.0;
    k.alpha0 = k.alpha;
    bool accepted = false;
    for (int trial = 0; trial <= kMaxRejections; ++trial) {
      TRSTEP(nc, nc, k.h, k.a, k.b, radius, 0.1, mu, k.s, k.w2, k.w3, snorm);
      for (std::size_t i = 0; i < n; ++i) {
        // Keeps alpha positive for the logarithm: alpha0 0.4 with step -0.5 is cut to -0.36,
        // leaving 0.04.
        if (!(k.alpha0[i] + k.s[i] > 0.0)) k.s[i] = -0.9 * k.alpha0[i];
        k.alpha[i] = k.alpha0[i] + k.s[i];
        w[i] = k.alpha[i] * k.alpha[i] / 4.0;
      }
      EOSPHASE(nc, 1, kStabVapourRoot, st, t, p, zf, w, STABWORK.lnphiv, {});
      tmnew = 1.0;
      for (std::size_t i = 0; i < n; ++i)
        if (w[i] > 0.0) tmnew += (std::log(w[i]) + STABWORK.lnphiv[i] - d[i] - 1.0) * w[i];
      // Only records the finding; the descent goes on, and convergence later overwrites both
      // codes.
      if (tmnew < -0.001 && stopin == 0) {
        unstable = 1;
        endcode = 1;
      }
      if (tmnew <= tm + 1e-12) {  // a step that cannot be evaluated is rejected too
        accepted = true;
        break;
      }
      radius = snorm / 3.0;
    }
    if (!accepted) {
      // Every step rejected: back to the last accepted point.
      for (std::size_t i = 0; i < n; ++i) {
        k.alpha[i] = k.alpha0[i];
        w[i] = k.alpha[i] * k.alpha[i] / 4.0;
      }
      // tm was evaluated at alpha0, so it matches the restored w.
      tpd = tm;
      return;
    }
    // Change predicted by the quadratic model, using the step after any cut.
    double pred = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      double hs = 0.0;
      for (std::size_t j = 0; j < n; ++j) hs += k.h[i * n + j] * k.s[j];
      pred += k.s[i] * (0.5 * hs + k.grad[i]);
    }
    const double rho = (tmnew - tm) / pred;
    // The radius doubles only if mu > 0, when the radius and not the Newton step set the length.
    if (rho < 0.25)
      radius = 0.5 * snorm;
    else if (rho <= 0.75)
      radius = snorm;
    else if (mu > 0.0)
      radius = 2.0 * snorm;
    tpd = tmnew;
    if (unit > 0) GBLINE(unit, " HVAL = %14.6e CALP = %14.6e GMAX = %14.6e OBF = %14.6e", radius, rho, gmax, tmnew);
  }
}

}  // namespace isoflash
