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

// The residual r_i = u_i - ln K_i(x, y) of the split of the feed by the
// K-values exp(u) (Rachford-Rice, FLRRSOLV), K of its own phases, over the
// components present; false when the K-values give no split or their
// evaluation fails. x, y and beta receive the split.
bool residual(TpFlashArgs& a, const std::vector<double>& u, std::vector<double>& r, std::vector<double>& x,
              std::vector<double>& y, double& beta) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> k(n), own(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = std::exp(u[i]);
  int32_t iter = 0, status = 0;
  FLRRSOLV(a.nflash, a.z, k, 1e-14, x, y, beta, iter, status);
  if (status != kRrSplit) return false;
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < n; ++i) sx += x[i], sy += y[i];
  for (std::size_t i = 0; i < n; ++i) x[i] /= sx, y[i] /= sy;
  std::copy(k.begin(), k.end(), own.begin());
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
  std::vector<double> u(n), r(n), rd(n), x(n), y(n), xd(n), yd(n), jac(n * (n + 1));
  std::vector<int32_t> perm(n);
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
      std::vector<double> ud = u;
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
    numerics::LININ(a.nflash, 1, a.nflash, jac, det, perm, 0, 0, ierr);
    if (ierr != 0) return false;
    for (std::size_t i = 0; i < n; ++i) u[i] += jac[n * n + i];
  }
  return false;
}


}  // namespace isoflash
