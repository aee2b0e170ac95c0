// FLKRNEWTON: a vapour-liquid split finished by Newton steps on ln K.
#include <algorithm>
#include <cmath>
#include <vector>

#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "isoflash/fltwophase.h"
#include "isoflash/rrsolve.h"
#include "numerics/linin.h"
#include "propmethods/thsethead.h"

namespace isoflash {

namespace {

// The second-order finish: its steps, the residual in ln K it ends at and
// the step in ln K of its difference quotients; the change of the free
// water's share of the feed below which it has settled with the split.
constexpr int32_t kNewtonSteps = 30;
constexpr double kNewtonResidual = 1e-10, kNewtonDelta = 1e-7, kWaterSettled = 1e-12;

// The work vectors of the steps, kept from call to call: ln K and its
// differenced copy, the residuals, the splits, the Jacobian with the
// right-hand side as its last column, the pivots, the K-values by which
// the residual splits the feed and of that split's own phases, and the
// feed less its free water (scaled to a sum of 1).
struct NewtonWork {
  std::vector<double> u, ud, r, rd, x, y, xd, yd, jac, k, own, feed;
  std::vector<int32_t> perm;
};
NewtonWork g_work;

// The feed of the split: a's feed less the free water fw (a share of the
// feed; 0-based position water), scaled to a sum of 1.
void splitfeed(const TpFlashArgs& a, double fw, int32_t water) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double>& feed = g_work.feed;
  feed.assign(a.z.begin(), a.z.begin() + static_cast<std::ptrdiff_t>(n));
  if (fw > 0.0) {
    feed[static_cast<std::size_t>(water)] = std::max(0.0, feed[static_cast<std::size_t>(water)] - fw);
    for (double& f : feed) f /= 1.0 - fw;
  }
}

// The free water's share of the feed beside a split of vapour fraction
// beta (of the hydrocarbon phases), the hydrocarbon phases saturated with
// water as the last K-value evaluation left them (YWD in the vapour, XWD
// in the liquid): zw = fw + (1 - fw) (beta YWD + (1 - beta) XWD); none
// where the feed's water zw dissolves.
double freewater(double zw, double beta) {
  const propmethods::ThSetHead& h = propmethods::THSETHEAD;
  const double c = beta * h.kwpure + (1.0 - beta) * h.xwsol;
  return c < 1.0 && zw > c ? (zw - c) / (1.0 - c) : 0.0;
}

// The residual r_i = u_i - ln K_i(x, y) of the split of the feed less its
// free water by the K-values exp(u) (Rachford-Rice, FLRRSOLV), K of its
// own phases, over the components present; false when the K-values give
// no split or their evaluation fails. x, y and beta receive the split.
bool residual(TpFlashArgs& a, const std::vector<double>& u, std::vector<double>& r, std::vector<double>& x,
              std::vector<double>& y, double& beta) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double>&k = g_work.k, &own = g_work.own;
  k.resize(n);
  for (std::size_t i = 0; i < n; ++i) k[i] = std::exp(u[i]);
  int32_t iter = 0, status = 0;
  FLRRSOLV(a.nflash, g_work.feed, k, 1e-14, x, y, beta, iter, status);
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
  // Free water standing beside the split is held through each step and
  // moved after it to the balance of the water with the split's phases.
  const int32_t water = fldecnt() - 1;
  const bool free = a.fwater > 0.0 && water >= 0 && water < a.nflash;
  const double zw = free ? a.z[static_cast<std::size_t>(water)] : 0.0;
  double fw = free ? a.fwater : 0.0;
  splitfeed(a, fw, water);
  double beta = a.fvapor, bd = 0.0;
  for (int32_t step = 0; step <= kNewtonSteps; ++step) {
    if (!residual(a, u, r, x, y, beta)) return false;
    double most = 0.0;
    for (double v : r) most = std::max(most, std::fabs(v));
    const double moved = free ? freewater(zw, beta) : 0.0;
    const bool held = std::fabs(moved - fw) <= kWaterSettled;
    if (most <= kNewtonResidual && held) {
      a.fvapor = beta * (1.0 - fw);
      a.fliqhc = (1.0 - beta) * (1.0 - fw);
      a.fwater = fw;
      a.ftotlq = a.fliqhc + fw;
      a.gflsh = a.gabs = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        a.x[i] = x[i];
        a.y[i] = y[i];
        a.k[i] = std::exp(u[i]);
      }
      return true;
    }
    if (step == kNewtonSteps) return false;
    if (!held) {
      fw = moved;
      splitfeed(a, fw, water);
      continue;
    }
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
