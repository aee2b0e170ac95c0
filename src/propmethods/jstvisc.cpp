// JSTVISC: viscosity of a phase at a known molar density, the Stiel-Thodos
// dilute-gas viscosities mixed with sqrt(M) weights plus the Jossi-Stiel-
// Thodos residual viscosity of the mixture.
#include <cmath>

#include "propmethods/transkern.h"

namespace propmethods {

double JSTVISC(int32_t n, std::span<const double> tc, std::span<const double> pc, std::span<const double> vc,
               std::span<const double> mw, double rho, std::span<const double> y, double t) {
  constexpr double sixth = 1.0 / 6.0, twothirds = 2.0 / 3.0;
  double w = 0.0, e = 0.0, mm = 0.0, tm = 0.0, pm = 0.0, vm = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const double s = std::sqrt(mw[i]);
    const double pa = pc[i] / 101.325;
    const double xi = std::pow(tc[i], sixth) / (std::pow(pa, twothirds) * s);
    const double tr = t / tc[i];
    const double ex = tr < 1.5 ? 0.00034 * std::pow(tr, 0.94) : 0.0001778 * std::pow(4.58 * tr - 1.67, 0.625);
    w += y[i] * s;
    e += y[i] * s * ex / xi;
    mm += y[i] * mw[i];
    tm += y[i] * tc[i];
    pm += y[i] * pa;
    vm += y[i] * vc[i];
  }
  const double eta0 = e / w;
  const double rr = vm * rho;
  const double xim = std::pow(tm, sixth) / (std::pow(pm, twothirds) * std::sqrt(mm));
  const double q = (((0.0093324 * rr - 0.040758) * rr + 0.058533) * rr + 0.023364) * rr + 0.1023;
  return ((q * q * q * q - 0.0001) / xim + eta0) * 0.001;
}

}  // namespace propmethods
