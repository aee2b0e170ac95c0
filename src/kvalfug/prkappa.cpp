// PRKAPPA: the kappa(omega) correlation and its inverse (the quadratic form,
// or the cubic form above kappa = 0.946354).
#include "kvalfug/prkappa.h"

#include <cmath>

#include "numerics/cubicroots.h"

namespace kvalfug {

void PRKAPPA(int32_t mode, double& kappa, double& omega) {
  if (mode != 1) {
    const double w = omega;
    kappa = w <= 0.39849 ? 0.37464 + 1.54226 * w - 0.26992 * w * w
                         : 0.379642 + 1.48503 * w - 0.164423 * w * w + 0.016666 * w * w * w;
    return;
  }
  const double d = 2.3785659076 + 1.07968 * (0.37464 - kappa);
  const double sq = d > 0.0 ? std::sqrt(d) : 0.0;
  // The smaller root of the quadratic form. (Its larger root lies above 2.85,
  // where the quadratic form does not hold, so it never reproduces kappa and
  // is not taken, not even when the smaller one is below -0.2.)
  omega = (1.54226 - sq) / 0.53984;
  if (kappa > 0.946354) {
    const double start = omega;
    double r1 = start, r2 = 0.0, r3 = 0.0;
    int32_t nroot = 0;
    numerics::CUBICROOTS(-3, -9.86577463098524, 89.10536421456858, (0.379642 - kappa) / 0.016666, r1, r2, r3,
                         nroot, 1, 0.01 * start, 1e-6);
    omega = r1;
    if (omega < -0.2 && nroot >= 2) omega = r2;
    if (omega < -0.2 && nroot == 3) omega = r3;
  }
}

}  // namespace kvalfug
