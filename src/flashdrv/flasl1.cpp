// FLASL1: the Newton flash at a fixed vapour fraction on 1/T or ln P.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "flashdrv/flashr.h"
#include "isoflash/flasl2.h"
#include "numerics/fuzzycmp.h"
#include "simdb/flashtol.h"

namespace flashdrv {

// Finds the temperature (itpfix 1) or otherwise the pressure at which the feed z has the fixed
// vapour fraction. Each pass splits z into x and y with the current K-values, recomputes K and its
// derivative w, and takes a limited Newton step on the Rachford-Rice balance f. The K-values are
// then extrapolated to the new point for the next split. A nonzero iffail ends the loop.
void FLASL1(isoflash::FixedVfArgs& a) {
  const bool temp = a.itpfix == 1;
  const double v = a.fvapor, l = 1.0 - v;
  isoflash::FLVFTRACE(a, 1, " ENTERING FLASL1 T=", a.t, " P=", a.p, " FVAPOR=", v, " ITPFIX=", a.itpfix);
  a.fwater = 0.0;
  a.kcalls = 0;
  std::array<double, 5> hist{};
  const auto n = static_cast<std::size_t>(a.nc);
  std::vector<double> w(n, 0.0), kused(n, 0.0);
  a.iffail = isoflash::FLVFSTART(a, false) ? 0 : 1;
  a.fliqhc = a.ftotlq = l;
  const bool dew = numerics::FUZZYCMP(v, 1.0) == 0;
  for (int32_t iter = 1; iter <= 100 && a.iffail == 0; ++iter) {
    isoflash::FLVFTRACE(a, 3, " ITER=", iter, " TEMP=", a.t, " PRES=", a.p);
    for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
      if (a.z[j] > 0.0) {
        // With k 2, v 0.4 and z 0.35 the divisor is 1.4, so x is 0.25 and y 0.5. The floor keeps a
        // k of 0 at v 1 from dividing by zero.
        a.x[j] = a.z[j] / std::max(1e-10, a.k[j] * v + l);
        a.y[j] = a.k[j] * a.x[j];
      } else {
        a.x[j] = a.y[j] = 0.0;
      }
    }
    // Copied before FLVFKCALC, because FLVFSETTLED needs the K-values that gave this x and y.
    std::copy(a.k.begin(), a.k.begin() + a.nc, kused.begin());
    if (!isoflash::FLVFKCALC(a, w)) {
      a.iffail = 1;
      break;
    }
    const bool settled = isoflash::FLVFSETTLED(a, kused);
    double f = 0.0, d = 0.0;
    bool anyw = false;
    for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
      if (a.z[j] <= 0.0) continue;
      const double k = a.k[j], den = dew ? k : k * v + l;
      f += dew ? a.z[j] * (1.0 - 1.0 / k) : a.z[j] * (k - 1.0) / den;
      // d is the derivative of f by T or P, summed through each K. w has nc entries, so nc2 must
      // not exceed nc.
      d += a.z[j] * w[j] / (den * den);
      anyw = anyw || w[j] != 0.0;
    }
    double old = 0.0, next = 0.0;
    if (temp) {
      // Turns df/dT into df/d(1/T): at T 300 with f 0.1 and d 0.01, g is -900 and tnew about
      // 290.3.
      const double g = -a.t * a.t * d;
      const double tnew = g == 0.0 ? 1.0 : 1.0 / (1.0 / a.t - f / g);
      isoflash::FLVFTRACE(a, 1, " ITER=", iter, " TEMP=", a.t, " F= ", f, " TNEW=", tnew);
      const double step = std::clamp(tnew - a.t, -100.0, 100.0);
      isoflash::FLVFTRACE(a, 2, " ITER=", iter, " TSTEP=", step);
      // Leaving before the step is applied keeps T at the value the K-values were computed for.
      if (step == tnew - a.t && std::fabs(step) < simdb::FLASLSTEP.first && settled) break;
      old = a.t;
      a.t += step;
      if (a.t < 1.00001) a.t = 1.0;
      if (a.t > 2999.97) a.t = 3000.0;
      // Equals old squared times (1/old - 1/T), using the limited T, so ln K moves linearly in
      // 1/T.
      const double dd = (a.t - old) * old / a.t;
      for (std::size_t j = 0; j < n; ++j)
        if (a.k[j] > 0.0) a.k[j] *= std::exp(std::min(80.0, dd * w[j] / a.k[j]));
      next = a.t;
    } else {
      if (!anyw) {
        a.iffail = 1;
        break;
      }
      const double g = d * a.p;
      const double pnew = g == 0.0 ? (f > 0.0 ? std::exp(-80.0) : std::exp(80.0))
                                   : std::exp(std::min(80.0, std::log(a.p) - f / g));
      isoflash::FLVFTRACE(a, 1, " ITER=", iter, " PRES=", a.p, " F= ", f, " PNEW=", pnew);
      const double step = std::clamp(pnew - a.p, -500.0, 500.0);
      isoflash::FLVFTRACE(a, 2, " ITER=", iter, " PSTEP=", step);
      if (step == pnew - a.p && std::fabs(step / a.p) < simdb::FLASLSTEP.second && settled) break;
      old = a.p;
      a.p += step;
      if (a.p <= 1.00001e-4) a.p = 1e-4;
      if (a.p > 9.9999e9) a.p = 1e10;
      // The pressure update has no exponent limit (the temperature one has).
      const double c = old * std::log(a.p / old);
      // ln K moves linearly in ln P: from 100 to 110 with K 2 and w -0.02, c is 9.53 and K becomes
      // 1.818.
      for (std::size_t j = 0; j < n; ++j)
        if (a.k[j] > 0.0) a.k[j] *= std::exp(c * w[j] / a.k[j]);
      next = a.p;
    }
    if (isoflash::FLVFOSC(hist, next, iter, 1e-6)) {
      isoflash::FLVFTRACE(a, 1, "");
      isoflash::FLVFTRACE(a, 1, "\"EXACT\" OSCILLATION");
      isoflash::FLVFTRACE(a, 1, "");
      a.iffail = 1;
    }
    // Convergence in pass 100 has already left the loop and still counts as solved.
    if (iter == 100) a.iffail = 1;
  }
  // Phases whose K-values all agree within 0.1 % are one phase twice, not a solution.
  if (a.iffail == 0 && isoflash::FLVFSAME(a)) {
    isoflash::FLVFTRACE(a, 1, "ALL KVALUES ARE THE \"SAME\"");
    a.iffail = 1;
  }
  isoflash::FLVFSAVE(a);
  isoflash::FLVFTRACE(a, 1, " LEAVING FLASL1 - IFFAIL=", a.iffail, " T=", a.t, " P=", a.p);
}

}  // namespace flashdrv
