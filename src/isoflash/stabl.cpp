// STABL: the tangent-plane stability analysis of a feed and, when it
// splits, the two phases by accelerated substitution and SOLMIN.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "datamgr/textutil.h"
#include "isoflash/rrsolve.h"
#include "isoflash/gbeos.h"
#include "isoflash/gbtrace.h"
#include "isoflash/stabl.h"

namespace isoflash {

namespace {

// Decides whether a feed splits and, if so, solves the split. Substitution steps first look for
// phases below the feed's tangent plane; without a verdict, TPDMIN tests up to two trial phases.
// Up to three rounds of substitution with extrapolated ln K then refine the split, and SOLMIN
// takes over if they have not converged. The DirSub record holds views of the caller's x, y and
// lnk, so the steps work on the caller's own storage.
void analyse(int32_t nc, double t, double p, std::span<double> lnk, std::span<const double> z, std::span<double> x,
             std::span<double> y, double& fv, int32_t& isb, int32_t unit, int32_t& status) {
  const auto n = static_cast<std::size_t>(nc);
  isb = 0;
  status = 0;
  if (unit > 0) GBLINE(unit, " NEW CALC. STARTED, T = %14.6e P = %14.6e", t, p);

  // Step 2: the tangent plane at the feed.
  std::vector<double> d(n), lnk0(lnk.begin(), lnk.begin() + nc), lnknew(n), dlnk(n), saved(n);
  stabwork(nc);
  int32_t st = 0;
  double zf = 0.0;
  // The feed takes its root of lower Gibbs energy. Its ln phi goes into d at once, because lnphiv
  // is shared with the later vapour-side evaluations.
  EOSPHASE(nc, 1, 0, st, t, p, zf, z, STABWORK.lnphiv, {});
  double gfeed = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    d[i] = (z[i] > 0.0 ? std::log(z[i]) : -30.0) + STABWORK.lnphiv[i];
    gfeed += z[i] * d[i];
  }
  DirSub s{.nc = nc, .t = t, .p = p, .z = z, .d = d, .x = x, .y = y, .lnk = lnk, .lnknew = lnknew, .dlnk = dlnk,
           .unit = unit};
  // One substitution step and ln K = its new ln K; false when the split failed.
  auto substitute = [&]() {
    DIRSUB(s, st);
    if (st != 0) {
      status = kStabSplitFailed;
      return false;
    }
    // From here lnk is one step ahead: x, y and the distances in s still belong to the ln K used
    // before this copy.
    std::copy(lnknew.begin(), lnknew.end(), lnk.begin());
    return true;
  };

  // Step 3.
  s.fv = 0.5;
  if (!substitute()) return;
  if (s.obfun < -1e-7 && unit > 0) GBLINE(unit, " INITIAL ESTIMATE SHOWS PHASE SPLIT ");

  // Step 4: the direct phase test; step 5: the trial phases.
  bool split = false, unstable = false;
  for (int pass = 0; pass < 3 && s.fv > 0.0 && s.fv < 1.0 && !split && !unstable; ++pass) {
    if (!substitute()) return;
    if (unit > 0) GBLINE(unit, " STABL - DELGBS=%16.8e", s.obfun);
    // OBFUN weighs both distances by phase amount, so one phase can be unstable without the pair
    // being a split yet: fv = 0.4, tpdx = 1e-6, tpdy = -1e-7 gives 5.6e-7, and the branch below
    // restarts from that phase.
    if (s.obfun < -1e-8) {
      if (unit > 0) GBLINE(unit, " PHASE SPLIT VERIFIED WITHOUT STABILITY ANALYSIS ");
      split = true;
    } else if (s.tpdx < -1e-8 || s.tpdy < -1e-8) {
      unstable = true;
    } else {
      CLSOLV(nc, x, y, z, lnk, s.fv, st);
      if (st == kRrNeutral || st == kRrNoConverge) {
        status = kStabSplitFailed;
        return;
      }
      if (unit > 0) GBLINE(unit, " STABL - IN  DO 200 AFTER CLSOLV - FRAC=%16.8e", s.fv);
    }
  }
  if (!split && !unstable) {
    int32_t dir = s.fv > 0.5 ? -1 : 1;
    // A trial that is not run keeps distance 0, so the comparison in step 6 picks the phase found
    // with a negative distance.
    s.tpdx = s.tpdy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double k0 = std::exp(lnk0[i]);
      x[i] = z[i] / k0;
      y[i] = k0 * z[i];
    }
    if (unit > 0) {
      GBLINE(unit, " INSTABILITY NOT VERIFIED, STARTING TANGENT PLANE");
      GBLINE(unit, " ANALYSIS ");
    }
    for (int trial = 0; trial < 2 && !unstable; ++trial, dir = -dir) {
      int32_t endcode = 0, flag = 0;
      double tpd = 0.0;
      TPDMIN(nc, 0, endcode, flag, t, p, dir == 1 ? y : x, z, d, tpd, unit);
      (dir == 1 ? s.tpdy : s.tpdx) = tpd;
      unstable = flag == 1;
    }
    if (!unstable) return;  // stable: one phase
  }
  isb = 1;

  // Step 6: start the split from the unstable phase.
  if (unstable) {
    s.fv = 0.5;
    const bool liquid = s.tpdx < s.tpdy;
    // For trial amounts summing to 1, K = z/x puts the feed exactly on its dew point and K = y/z
    // on its bubble point, where FLRRSOLV answers one phase. The shift of 1e-6 moves it just
    // inside the two-phase range.
    for (std::size_t i = 0; i < n; ++i) {
      if (datamgr::FUZZYCMP2(z[i], 0.0) == 0)
        lnk[i] = 0.0;
      else
        lnk[i] = liquid ? std::log(z[i] / x[i]) - 1e-6 : std::log(y[i] / z[i]) + 1e-6;
    }
  }

  // Step 7: accelerated successive substitution.
  if (!substitute()) return;
  for (int loop = 1; loop <= 3; ++loop) {
    double g2 = 0.0, g3 = 0.0;
    bool converged = false;
    for (int step = 1; step <= 3; ++step) {
      if (!substitute()) return;
      if (step == 2) g2 = s.szd;
      if (step == 3) g3 = s.szd;
      if (s.dmax < 1e-7) {
        converged = true;
        break;
      }
    }
    if (converged) continue;
    // Successive changes are taken to shrink by a constant ratio lambda, and the rest of that
    // geometric series is added at once. With g2 = 4e-6 and g3 = 1e-6, lambda is 0.5 and dlnk is
    // added once more; the cap of 0.95 limits the factor to 19.
    double lambda = g2 > 0.0 ? std::sqrt(g3 / g2) : 0.0;
    lambda = std::min(lambda, 0.95);
    const double obfold = s.obfun, dmaxold = s.dmax;
    std::copy(lnk.begin(), lnk.begin() + nc, saved.begin());
    for (std::size_t i = 0; i < n; ++i) lnk[i] += lambda / (1.0 - lambda) * dlnk[i];
    DIRSUB(s, st);
    if (st != 0) {
      status = kStabSplitFailed;
      return;
    }
    if (unit > 0)
      GBLINE(unit, " LOOP = %d EIG.VAL = %12.6f OBFUN = %16.8e GMAX = %12.4e", loop, lambda, s.obfun, s.dmax);
    // An extrapolation that raised the Gibbs energy, or could not be
    // evaluated, is undone and ends the passes.
    if (!(s.obfun <= obfold + 1e-10)) {
      std::copy(saved.begin(), saved.end(), lnk.begin());
      // The test before SOLMIN reads dmax, which must describe the restored ln K and not the
      // discarded extrapolation.
      s.dmax = dmaxold;
      break;
    }
    std::copy(lnknew.begin(), lnknew.end(), lnk.begin());
  }

  // Steps 8 to 10.
  CLSOLV(nc, x, y, z, lnk, s.fv, st);
  if (st == kRrNeutral || st == kRrNoConverge) {
    status = kStabSplitFailed;
    return;
  }
  fv = s.fv;
  if (unit > 0) GBLINE(unit, " STABL - AFTER 1100 AFTER CLSOLV - FRAC=%16.8e", fv);
  // SOLMIN needs a positive amount of both phases for its radius and logarithms, so a split at the
  // edge of 0..1 ends here.
  if (s.dmax < 1e-7 || !(fv > 0.0 && fv < 1.0)) return;
  std::vector<double> l(n), v(n);
  for (std::size_t i = 0; i < n; ++i) {
    l[i] = (1.0 - fv) * x[i];
    v[i] = fv * y[i];
  }
  int32_t idum = 0;
  double zl = 0.0, zv = 0.0;
  SOLMIN(nc, idum, t, p, l, v, z, zl, zv, gfeed, unit, status);
  fv = 0.0;
  for (std::size_t i = 0; i < n; ++i) fv += v[i];
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = l[i] / (1.0 - fv);
    y[i] = v[i] / fv;
  }
}

}  // namespace

void STABL(int32_t nc, double t, double p, std::span<double> lnk, std::span<const double> z, std::span<double> x,
           std::span<double> y, double& fv, int32_t& isb, int32_t unit, int32_t& status) {
  // isb becomes 1 before the split is solved, so the failure returns after that point rely on the
  // reset below.
  analyse(nc, t, p, lnk, z, x, y, fv, isb, unit, status);
  // A split that could not be solved gives no verdict.
  if (status == kStabSplitFailed) isb = 0;
}

}  // namespace isoflash
