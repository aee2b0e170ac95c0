// PETLIQCOND and PETLIQCONDMIX: liquid thermal conductivity of petroleum
// fractions, a Sato-Riedel form with a pressure factor, evaluated in British
// units (Btu/(h ft F)) and converted by 1.73074.
#include <cmath>

#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"

namespace propmethods {

// Scales a boiling-point conductivity to t and raises it by a power of p / pc; the mixture entry
// sums pseudo-properties from the component data and passes them to the same formula. A tb above
// tc returns -1.5e35, since the fractional power of a negative 1 - tbr would be NaN; the cap on tr
// guards the other power alike.
double PETLIQCOND(double t, double p, double tb, double tc, double pc, double mw) {
  if (tb > tc) return -1.5e35;
  double tr = t / tc;
  if (tr > 0.99) tr = 0.99;
  const double pr = p / pc;
  const double tbr = tb / tc;
  // At t = tb the brackets cancel: mw = 100 gives 0.0616845, or 0.1068 W/(m K) before the pressure
  // factor.
  const double k0 = (0.616845 / std::sqrt(mw)) * (3.0 + 20.0 * std::pow(1.0 - tr, 2.0 / 3.0)) /
                    (3.0 + 20.0 * std::pow(1.0 - tbr, 2.0 / 3.0));
  const double e = tr > 0.7 ? 29.4 * tr * tr - 37.71 * tr + 8.317 : 6.0 * tr * tr - 3.8 * tr - 3.95;
  const double f = tr > 0.6 ? 0.1746 + 2.399 * tr - 2.384 * tr * tr : 0.8899 - 0.223 * tr;
  return 1.73074 * k0 * (1.0 + std::exp(e) * std::pow(pr, f));
}

double PETLIQCONDMIX(double t, double p, std::span<const double> x, int32_t& status) {
  status = 0;
  double m = transsum(x, [](auto c) { return c(kCompMw); });
  const double vc = transsum(x, [](auto c) { return c(kCompVc); });
  const double zc = transsum(x, [](auto c) { return c(kCompZc); });
  double tc = transsum(x, [](auto c) { return c(kCompTc); });
  const double s = transsum(x, [](auto) { return 1.0; });
  double tb = tc * transsum(x, [](auto c) { return c(kCompTb) / c(kCompTc); });
  double pc = 1.0;
  if (s > 0.0) {
    if (vc > 0.0) pc = 8.314471 * tc * zc / vc;
  } else {
    // Fixed properties serve an empty mixture, where zero sums would make tb / tc 0 / 0.
    m = 30.0;
    pc = 2000.0;
    tc = 500.0;
    tb = 400.0;
  }
  return PETLIQCOND(t, p, tb, tc, pc, m);
}

}  // namespace propmethods
