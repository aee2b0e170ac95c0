// FLKRNEWTON: a vapour-liquid split finished by Newton steps on ln K.
#include <algorithm>
#include <cmath>
#include <vector>

#include "isoflash/flkr.h"
#include "isoflash/fltwophase.h"
#include "isoflash/rrsolve.h"
#include "numerics/linin.h"

namespace isoflash {

namespace {

// The second-order finish: its steps, the residual in ln K it ends at and
// the step in ln K of its difference quotients.
constexpr int32_t kNewtonSteps = 30;
constexpr double kNewtonResidual = 1e-10, kNewtonDelta = 1e-7;

// The work vectors of the steps, kept from call to call: ln K and its
// differenced copy, the residuals, the splits, the Jacobian with the
// right-hand side as its last column, the pivots, and the K-values by
// which the residual splits the feed and of that split's own phases.
struct NewtonWork {
  std::vector<double> u, ud, r, rd, x, y, xd, yd, jac, k, own;
  std::vector<int32_t> perm;
};
NewtonWork g_work;

// The residual r_i = u_i - ln K_i(x, y) of the split of the feed by the
// K-values exp(u) (Rachford-Rice, FLRRSOLV), K of its own phases, over the
// components present; false when the K-values give no split or their
// evaluation fails. x, y and beta receive the split.
bool residual(TpFlashArgs& a, const std::vector<double>& u, std::vector<double>& r, std::vector<double>& x,
              std::vector<double>& y, double& beta) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double>&k = g_work.k, &own = g_work.own;
  k.resize(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = std::exp(u[i]);
  int32_t iter = 0, status = 0;
  FLRRSOLV(a.nflash, a.z, k, 1e-14, x, y, beta, iter, status);
  if (status != kRrSplit) return false;
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < n; ++i) sx += x[i], sy += y[i];
  for (std::size_t i = 0; i < n; ++i) x[i] /= sx, y[i] /= sy;
  own.assign(k.begin(), k.end());
  int32_t kflag = 0;
  if (!FLKVALUES(a, y, x, own, 1, kflag)) return false;
  for (std::size_t i = 0; i < n; ++i) r[i] = a.z[i] > 0.0 && own[i] > 0.0 ? u[i] - std::log(own[i]) : 0.0;
  return true;
}

// Newton steps on u = ln K from the split in a, the Jacobian of the
// residual by forward differences; true with the split in a when the
// residual falls to kNewtonResidual in at most kNewtonSteps steps.
}  // namespace

bool FLKRNEWTON(TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  NewtonWork& w = g_work;
  for (std::vector<double>* v : {&w.u, &w.ud, &w.r, &w.rd, &w.x, &w.y, &w.xd, &w.yd}) v->assign(n, 0.0);
  w.jac.assign(n * (n + 1), 0.0);
  w.perm.assign(n, 0);
  std::vector<double>&u = w.u, &ud = w.ud, &r = w.r, &rd = w.rd, &x = w.x, &y = w.y, &xd = w.xd, &yd = w.yd,
                      &jac = w.jac;
  for (std::size_t i = 0; i < n; ++i) u[i] = a.k[i] > 0.0 ? std::log(a.k[i]) : 0.0;
  double beta = a.fvapor, bd = 0.0;
  for (int32_t step = 0; step <= kNewtonSteps; ++step) {
    if (!residual(a, u, r, x, y, beta)) return false;
    double most = 0.0;
    for (double v : r) most = std::max(most, std::fabs(v));
    if (most <= kNewtonResidual) {
      a.fvapor = beta;
      a.fliqhc = a.ftotlq = 1.0 - beta;
      a.fwater = a.gflsh = a.gabs = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        a.x[i] = x[i];
        a.y[i] = y[i];
        a.k[i] = std::exp(u[i]);
      }
      return true;
    }
    if (step == kNewtonSteps) return false;
    // Column j of the Jacobian; an absent component's row and column are
    // those of the identity.
    for (std::size_t j = 0; j < n; ++j) {
      std::copy(u.begin(), u.end(), ud.begin());
      ud[j] += kNewtonDelta;
      if (!(a.z[j] > 0.0)) {
        for (std::size_t i = 0; i < n; ++i) jac[j * n + i] = i == j ? 1.0 : 0.0;
        continue;
      }
      if (!residual(a, ud, rd, xd, yd, bd)) return false;
      for (std::size_t i = 0; i < n; ++i) jac[j * n + i] = a.z[i] > 0.0 ? (rd[i] - r[i]) / kNewtonDelta : 0.0;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (!(a.z[i] > 0.0)) jac[i * n + i] = 1.0;
      jac[n * n + i] = -r[i];
    }
    double det = 0.0;
    int32_t ierr = 0;
    numerics::LININ(a.nflash, 1, a.nflash, jac, det, w.perm, 0, 0, ierr);
    if (ierr != 0) return false;
    for (std::size_t i = 0; i < n; ++i) u[i] += jac[n * n + i];
  }
  return false;
}


}  // namespace isoflash
