// FLMIXPRS and FLREDPVAP: the phase of a single-phase mixture from its
// pseudo-critical reduced vapour pressure.
#include "isoflash/flmixprs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "isoflash/flhist.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "streamprops/mixgravity.h"

namespace isoflash {

namespace {

// The mole average of a MIXGRAVITY mode over 1..n without the free water.
double average(int32_t mode, int32_t n, std::span<const double> x) {
  double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0;
  streamprops::MIXGRAVITY(mode, 1, n, propmethods::THSETHEAD.fwpos, x, vx, va, ax, aa);
  return vx;
}

}  // namespace

double FLREDPVAP(double tr, double omega) {
  if (tr > 1.0) return std::exp(std::min((1.0 - 1.0 / tr) * (8.16249 + 31.6945 * omega), 50.0));
  // Lee and Kesler (1975), the simple-fluid and deviation functions.
  const double lt = std::log(tr), t6 = std::pow(tr, 6);
  const double f0 = 5.92714 - 6.09648 / tr - 1.28862 * lt + 0.169347 * t6;
  const double f1 = 15.2518 - 15.6875 / tr - 13.4721 * lt + 0.43577 * t6;
  const double s = f0 + omega * f1;
  return s > -50.0 ? std::exp(s) : 0.0;
}

void FLMIXPRS(int32_t option, int32_t print, int32_t unit, int32_t /*count*/, int32_t n, std::span<const double> x,
              double t, double p, double liquid, double vapour, double& result, double& pr, double& pvr) {
  const double tpc = average(streamprops::kMgTc, n, x);
  const double ppc = average(streamprops::kMgPc, n, x);
  const double omega = average(streamprops::kMgOmega, n, x);
  if (print > 0) platform::write_record(unit, " PHASE CHECKS      TCT=" + flnum(tpc) + "   PCT=" + flnum(ppc));
  const double tr = t / tpc;
  pvr = FLREDPVAP(tr, omega);
  pr = p / ppc;
  if (print > 0) platform::write_record(unit, " TR=" + flnum(tr) + "   PR=" + flnum(pr) + "   PRS=" + flnum(pvr));
  if (option == 2) result = pr > pvr ? liquid : vapour;
}

}  // namespace isoflash
