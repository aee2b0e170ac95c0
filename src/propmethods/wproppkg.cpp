// WPROPPKG: the add-on package route of WPROP. In the package's water mode
// enthalpy and entropy go to its component call, everything else to its
// water call; the values come back in the units of WPROP as the package
// leaves them.
#include "addons/altwater.h"
#include "propmethods/methoddata.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

void WPROPPKG(int32_t iprop, double t, double pe, double& waterp, double& dwpdt, int32_t phase, int32_t w4) {
  if (addons::PKGWATERMODE == 1 && (iprop == 2 || iprop == 3)) {
    addons::ALTHSCALL(iprop, t, pe, waterp, dwpdt, phase, METHODDATA.mdmark);
  } else {
    addons::ALTVHCALL(iprop, t, pe, waterp, dwpdt, phase, METHODDATA.mdmark, w4);
  }
}

}  // namespace propmethods
