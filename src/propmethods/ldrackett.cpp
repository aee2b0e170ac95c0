// LDRACKETT: Rackett-type molar volume of a liquid mixture with volume-
// fraction mixing of the critical temperature.
#include <cmath>

#include "propmethods/liqdenscorr.h"

namespace propmethods {

void LDRACKETT(int32_t nc, std::span<const double> pc, std::span<const double> tc, double t,
               std::span<const double> zra, std::span<const double> vc, std::span<const double> x, double& v,
               double /*p*/) {
  double sv = 0.0, zrm = 0.0, stp = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    sv += x[i] * vc[i];
    zrm += x[i] * zra[i];
    stp += x[i] * tc[i] / pc[i];
  }
  // Stops before the volume fractions would divide by zero.
  if (!(sv > 0.0)) {
    v = 0.0;
    return;
  }
  double tcm = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    // Scaling x cancels in these fractions but not in stp or zrm, so x must already sum to 1.
    const double phii = x[i] * vc[i] / sv;
    const double ui = std::cbrt(vc[i]);
    for (int32_t j = 0; j < nc; ++j) {
      const double phij = x[j] * vc[j] / sv;
      const double uj = std::cbrt(vc[j]);
      // Geometric over arithmetic mean of the cube roots; its cube is 1 - k_ij. Equal volumes give
      // 1, volumes 1 to 8 give (1.414 / 1.5)^3 = 0.84.
      const double ratio = std::sqrt(ui * uj) / ((ui + uj) / 2.0);
      tcm += phii * phij * ratio * ratio * ratio * std::sqrt(tc[i] * tc[j]);
    }
  }
  const double tr = t / tcm;
  // Without the hold, tr = 1.1 would raise -0.1 to a fractional power, which is NaN.
  const double tau = tr <= 0.95 ? 1.0 - tr : 1.0 - 0.95;
  v = 8.314471 * stp * std::pow(zrm, 1.0 + std::pow(tau, 0.2857142857142857));
}

}  // namespace propmethods
