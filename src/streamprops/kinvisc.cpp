// SPKINVISC: kinematic viscosity of a mixture at a temperature.
#include "streamprops/kinvisc.h"

#include "streamprops/spblend.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spvisc.h"

namespace streamprops {

int32_t SPKINVISC(double t, std::span<const double> x, int32_t nc, double& nu) {
  nu = 0.0;
  int32_t ierr = 0, basis = 0, notlinear = 0, method = 0, a = 0, b = 0;
  double r1 = 0.0, r2 = 0.0;
  SPROPOPEN(1, ierr);
  // The lookup runs only after a successful open; a failure of either step leaves ierr nonzero and
  // nu at the 0 set above.
  if (ierr == 0) SPROPFIND(1, 1, basis, notlinear, method, r1, r2, a, b, ierr);
  if (ierr != 0) return 1;
  // The package route needs only the property number, while the correlation takes the basis and
  // coefficients found above.
  if (method == 390) SPROPBLEND(1, x, nc, nu, t);
  else SPROPCORR(method, basis, t, 0.0, 0.0, x, a, b, nc, r1, r2, nu);
  return 0;
}

}  // namespace streamprops
