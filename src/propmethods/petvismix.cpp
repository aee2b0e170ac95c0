// PETVISMIX: the liquid viscosity of a petroleum mixture by the kinematic-
// viscosity correlations of PETVIS, on the pseudo-critical properties of
// the mixture and its liquid density from the standard volume at 60 F.
#include <cmath>

#include "datamgr/stdunits.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/thsethead.h"
#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"

namespace propmethods {

double PETVISMIX(double t, double p, std::span<const double> x, int32_t selector, int32_t& status) {
  status = 0;
  const double m = transsum(x, [](auto c) { return c(kCompMw); });
  const double tc = transsum(x, [](auto c) { return c(kCompTc); });
  const double r = transsum(x, [](auto c) { return c(kCompTb) / c(kCompTc); });
  const double vc = transsum(x, [](auto c) { return c(kCompVc); });
  const double zc = transsum(x, [](auto c) { return c(kCompZc); });
  const double v = transsum(x, [](auto c) { return c(kCompMw) / c(kCompSg); });
  double rho = 0.0, total = 0.0;
  LDREF60(t, p, x, transcount(x), rho, total, THSETHEAD.fwpos, status);
  // A liquid without a standard volume has neither a gravity nor a density:
  // the method fails rather than hand on a missing density as a value.
  if (status != 0 || !(v > 0.0)) {
    status = 1;
    return 0.0;
  }
  const double sg = m / v;
  const double pc = vc > 0.0 ? 8.314471 * tc * zc / vc : 1.0;
  const double a = 0.9076 * (1.0 + r * std::log(pc / 101.325) / (1.0 - r));
  double visc = 0.0;
  PETVIS(6 - selector, tc * r, sg, t, tc, p, pc, a, rho * m, visc, 0, datamgr::STDUNITS.trace);
  return visc;
}

}  // namespace propmethods
