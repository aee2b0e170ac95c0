// SPVISC: liquid viscosity method 8, the kinematic viscosity of the mixture
// from the special properties of the method set (generic property 1) turned
// into a dynamic viscosity with the liquid density. The special-property
// storage and blending it calls live with the stream special properties.
#include "datamgr/coremem.h"
#include "propmethods/liqdensity.h"
#include "propmethods/thsethead.h"
#include "propmethods/transport.h"
#include "streamprops/kinvisc.h"
#include "streamprops/mixgravity.h"

namespace propmethods {

// The cache of property 1 is kept between calls (the set's load empties
// it), so that its data are read once and no core area is left behind.
double SPVISC(double t, double p, std::span<const double> x, int32_t n, int32_t& status) {
  status = 0;
  double nu = 0.0;
  if (streamprops::SPKINVISC(t, x, n, nu) != 0) {
    status = 1;
    return 0.0;
  }
  double rho = 0.0, mw = 0.0, mwall = 0.0, ax = 0.0, aa = 0.0;
  int32_t dstatus = 0;
  LIQMOLDENS(n, t, p, x, rho, dstatus);
  streamprops::MIXGRAVITY(streamprops::kMgMolWeight, 1, n, THSETHEAD.fwpos, x, mw, mwall, ax, aa);
  // No viscosity data, no density or no weight: the method fails.
  if (!(nu > 0.0) || !(rho > 0.0) || !(mw > 0.0)) {
    status = 1;
    return 0.0;
  }
  return nu * 1e-6 * mw * rho;
}

}  // namespace propmethods
