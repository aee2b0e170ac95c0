// The Rackett-type pure-liquid molar volume and its temperature derivative.
#include <cmath>
#include <cstddef>

#include "kvalfug/accalc.h"

namespace kvalfug {

// Raises zr to a temperature-dependent exponent e to get each component's liquid volume, and
// obtains dvlt by the chain rule through de, the slope of e in t.
void LIQVOLRACK(int32_t n, std::span<const double> pc, std::span<const double> tc, double t, std::span<const double> zr,
                std::span<double> dvlt, std::span<double> vl) {
  constexpr double kTwoSevenths = 0.2857142857142857;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const double tr = t / tc[i];
    double e, de;
    if (tr <= 0.75) {
      const double u = std::pow(1.0 - tr, kTwoSevenths);
      e = 1.0 + u;
      de = -kTwoSevenths * u / ((1.0 - tr) * tc[i]);
    } else {
      // Both forms give e near 1.673 at tr = 0.75, so the volume does not jump there; this one
      // stays real above tr = 1.
      e = 1.6 + 0.00693026 / (tr - 0.655);
      de = -0.00693026 / ((tr - 0.655) * (tr - 0.655) * tc[i]);
    }
    vl[i] = 8.314471 * tc[i] * std::pow(zr[i], e) / pc[i];
    dvlt[i] = vl[i] * std::log(zr[i]) * de;
  }
}

}  // namespace kvalfug
