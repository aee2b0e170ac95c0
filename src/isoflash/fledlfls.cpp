// The electrolyte flash of the T-P flashes: the flash arguments handed to
// the package flash EDLFLS as an isothermal flash at fixed T and P.
#include "addons/edlfls.h"
#include "isoflash/flalgos.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"

namespace isoflash {

void FLEDLFLS(TpFlashArgs& a, int32_t& status) {
  constexpr int32_t kIsothermal = 1, kTPFixed = 0;
  addons::EDLFLS(kIsothermal, 0.0, a.t, a.p, propmethods::METHODCODES.kvalue.code, a.nflash, a.z, a.x, a.y, a.k,
                 a.ftotlq, a.fliqhc, a.fwater, a.fvapor, kTPFixed, propmethods::THSETHEAD.fwpos, status);
}

}  // namespace isoflash
