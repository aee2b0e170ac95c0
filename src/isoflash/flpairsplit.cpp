// FLPAIRSPLITCHECK: a two-phase answer under the pair-parameter equation
// (110) measured on the set's own fugacities, settled by substitution where
// its phases lie apart, else failed.
#include "isoflash/flpairsplit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flanswer.h"
#include "isoflash/flfugstable.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "isoflash/fltwophase.h"
#include "isoflash/rrsolve.h"
#include "numerics/linin.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The largest |ln f^V - ln f^L| of an answered split (the flash's own
// test); the substitution passes that may settle a split and the ln K
// change a pass must fall below. Two dense phases of the equation (C1/C3/NC4
// below 170 K) contract by a factor of about 0.8 a pass from 0.08 apart.
constexpr double kFugacity = 1e-4, kSettledChange = 1e-7;
constexpr int32_t kSettlePasses = 200;
// The second-order finish: its steps, the residual in ln K it ends at and
// the step in ln K of its difference quotients.
constexpr int32_t kNewtonSteps = 8;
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

// The phase records of the split in a given the Z of its own phases (one
// K-value evaluation, a's K-values kept); false when it fails.
bool ownrecords(TpFlashArgs& a) {
  std::vector<double> k(a.k.begin(), a.k.begin() + a.nflash);
  int32_t kflag = 0;
  return FLKVALUES(a, a.y, a.x, k, 1, kflag);
}

// Newton steps on u = ln K from the split in a, the Jacobian of the
// residual by forward differences; true with the split in a when the
// residual falls to kNewtonResidual in at most kNewtonSteps steps.
bool newtonfinish(TpFlashArgs& a) {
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

}  // namespace

bool FLPAIRSPLITCHECK(TpFlashArgs& a) {
  if (flmethcode(1) != kPairMethod) return false;
  const double d = FLSPLITAPART(a);
  if (d <= kFugacity) return true;
  const FlAnswer scheme = flkeep(a);
  // Close to the split the second-order finish settles it in a few steps;
  // substitution can leave it (two liquids, whose fixed point repels it).
  if (newtonfinish(a) && FLSPLITAPART(a) <= kFugacity) {
    if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT FINISHED FROM LN F APART BY" + flnum(d));
    return true;
  }
  flputback(a, scheme);
  if (FLKRSPLITSETTLE(a, kSettledChange, kSettlePasses) && ownrecords(a) && FLSPLITAPART(a) <= kFugacity) {
    if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT SETTLED FROM LN F APART BY" + flnum(d));
    return true;
  }
  // A split that does not settle and lies no lower in Gibbs energy than the
  // feed as one phase is no split (two liquids on one root): the trial-phase
  // check answers that phase and tests it, or splits it by its own
  // substitution, settled to 1e-5 in ln f.
  flputback(a, scheme);
  FLFUGSTABLE(a);
  const double absent = simdb::flashtol(8);
  if (!(a.fvapor > absent && a.fliqhc > absent) || FLSPLITAPART(a) <= kFugacity) return true;
  flputback(a, scheme);
  a.iffail = 1;
  if (a.print > 0) flkrout(a, " FLASHT - PAIR EQUATION SPLIT NOT SETTLED: LN F APART BY" + flnum(d));
  return true;
}

}  // namespace isoflash
