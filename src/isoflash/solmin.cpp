// SOLMIN: the Gibbs energy of a vapour-liquid split minimised over the
// vapour amounts by scaled Newton steps inside a trust region.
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

// Lowers the Gibbs energy of a two-phase split by moving amounts between liquid and vapour while l
// + v = z holds. An iteration evaluates both phases with derivatives, forms the scaled gradient
// and Hessian, and tries TRSTEP steps of shrinking radius until the energy no longer rises. The ln
// phi values pass through the shared STABWORK, so gibbs must follow the two evaluations at the
// same l and v. The agreement between predicted and real change sets the next radius.
constexpr int kMaxRejections = 30;

bool absent(double zi) { return datamgr::FUZZYCMP2(zi, 0.0) == 0; }

// G = sum over z_i > 0 of l_i mu_L,i + v_i mu_V,i at the amounts l, v with
// ln phi of both phases in STABWORK.
double gibbs(std::size_t n, std::span<const double> l, std::span<const double> v, std::span<const double> z) {
  double sl = 0.0, sv = 0.0, g = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sl += l[i];
    sv += v[i];
  }
  for (std::size_t i = 0; i < n; ++i)
    if (z[i] > 0.0)
      g += l[i] * (std::log(l[i] / sl) + STABWORK.lnphil[i]) + v[i] * (std::log(v[i] / sv) + STABWORK.lnphiv[i]);
  return g;
}

}  // namespace

void SOLMIN(int32_t nc, int32_t& idum, double t, double p, std::span<double> l, std::span<double> v,
            std::span<const double> z, double& zl, double& zv, double gfeed, int32_t unit, int32_t& status) {
  const auto n = static_cast<std::size_t>(nc);
  idum = 0;
  stabwork(nc);
  auto& sw = STABWORK;
  double beta = 0.0;
  for (std::size_t i = 0; i < n; ++i) beta += v[i];
  double radius = 0.5 * std::min(beta, 1.0 - beta);
  std::vector<double> s(n), b(n), u(n), h(n * n), a(n * n), w2(n), w3(n), l0(n), v0(n);
  for (int iter = 1; iter <= 20; ++iter) {
    int32_t st = 0;
    EOSPHASE(nc, 2, 1, st, t, p, zl, l, sw.lnphil, sw.dl);
    EOSPHASE(nc, 2, kStabVapourRoot, st, t, p, zv, v, sw.lnphiv, sw.dv);
    double sl = 0.0, sv = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      sl += l[i];
      sv += v[i];
    }
    double gmax = 0.0, g = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (z[i] > 0.0) {
        const double x = l[i] / sl, y = v[i] / sv;
        // This scale makes the ideal part of the Hessian diagonal 1 once G is multiplied by sl sv,
        // since sl sv (1/v + 1/l) = z / (x y). With l = 0.2, v = 0.3, sl = 0.4, sv = 0.6, both
        // sides are 2.
        s[i] = std::sqrt(z[i] / (x * y));
        const double mul = std::log(x) + sw.lnphil[i], muv = std::log(y) + sw.lnphiv[i];
        b[i] = -(muv - mul) * sl * sv / s[i];
        gmax = std::max(gmax, std::fabs(muv - mul));
        g += l[i] * mul + v[i] * muv;
      } else {
        s[i] = 1.0;
        b[i] = 0.0;
      }
    }
    // An absent component keeps just the 1 added to the diagonal below, so the matrix stays
    // regular and a zero b gives a zero step.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        h[i * n + j] = absent(z[i]) || absent(z[j])
                           ? 0.0
                           : (sv * sw.dl[i * n + j] + sl * sw.dv[i * n + j] - 1.0) / (s[i] * s[j]);
    for (std::size_t i = 0; i < n; ++i) h[i * n + i] += 1.0;
    if (unit > 0) GBLINE(unit, " SOLMIN ITER=%3d  OBFO=%16.8e  GMAX=%12.4e", iter, g, gmax);
    if (gmax < 1e-7) return;

    double mu = 0.0, unorm = 0.0, gnew = 0.0;
    int trials = 0;
    l0.assign(l.begin(), l.begin() + nc);
    v0.assign(v.begin(), v.begin() + nc);
    bool accepted = false;
    while (trials <= kMaxRejections) {
      TRSTEP(nc, nc, h, a, b, radius, 0.1, mu, u, w2, w3, unorm);
      ++trials;
      for (std::size_t i = 0; i < n; ++i) {
        double dv = u[i] / s[i];
        const double vt = v0[i] + dv, lt = l0[i] - dv;
        // The smaller amount is stepped and the larger taken as z minus it, which limits
        // cancellation. The stepped amount can at most halve, so it stays positive for the
        // logarithms: v0 = 0.02 with dv = -0.03 gives v = 0.01 and dv = -0.01.
        if (vt < lt) {
          const double vn = vt <= v0[i] / 2.0 ? v0[i] / 2.0 : vt;
          dv = vn - v0[i];
          v[i] = vn;
          l[i] = z[i] - vn;
        } else {
          const double ln = lt <= l0[i] / 2.0 ? l0[i] / 2.0 : lt;
          dv = l0[i] - ln;
          l[i] = ln;
          v[i] = z[i] - ln;
        }
        // Stores the step as taken, since the halving limit may have cut it and the predicted
        // change below must match it.
        u[i] = s[i] * dv;
      }
      EOSPHASE(nc, 1, 1, st, t, p, zl, l, sw.lnphil, {});
      EOSPHASE(nc, 1, kStabVapourRoot, st, t, p, zv, v, sw.lnphiv, {});
      gnew = gibbs(n, l, v, z);
      if (unit > 0)
        GBLINE(unit, " SOLMIN ITER=%3d LOOP=%3d SOLMIN -OBFO=%16.8e OBNEW=%16.8e DEL=%12.4e", iter, trials, g, gnew,
               g - gnew);
      if (gnew <= g + 1e-10) {  // a step that cannot be evaluated is rejected too
        accepted = true;
        break;
      }
      // The next trial starts again from l0 and v0, with a fifth of this step's length as its
      // radius.
      radius = unorm / 5.0;
      if (unit > 0) GBLINE(unit, " SOLMIN - SIZE=%12.4e HVAL=%12.4e", unorm, radius);
    }
    if (!accepted) {
      // Every step rejected: the amounts of the last accepted step.
      std::copy(l0.begin(), l0.end(), l.begin());
      std::copy(v0.begin(), v0.end(), v.begin());
      status = 1;
      return;
    }
    double pred = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      double hu = 0.0;
      for (std::size_t j = 0; j < n; ++j) hu += h[i * n + j] * u[j];
      pred += u[i] * (0.5 * hu - b[i]);
    }
    // h and b carry the factor sl sv, divided out here to compare the model with the real change.
    // Above 0.75 the radius grows only if mu > 0, when the radius and not the Newton step set the
    // length.
    const double rho = (gnew - g) / (pred / (sl * sv));
    if (rho < 0.25)
      radius = 0.5 * unorm;
    else if (rho <= 0.75)
      radius = unorm;
    else if (mu > 0.0)
      radius = 2.0 * unorm;
    if (unit > 0) {
      double vap = 0.0;
      for (std::size_t i = 0; i < n; ++i) vap += v[i];
      GBLINE(unit, " IT%3d LOOP%3d VAPF %14.6e SMX %12.4e C/P %12.4e GMAX %12.4e DG/RT %14.6e", iter, trials, vap,
             radius, rho, gmax, gnew - gfeed);
    }
  }
  status = 1;
}

}  // namespace isoflash
