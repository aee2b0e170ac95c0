// ENTROPYREADY and ENTHALPYREADY: whether the loaded method set can give
// phase entropies and enthalpies.
#include "flashdrv/entropyready.h"

#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"

namespace flashdrv {

namespace {

// Whether the phases asked are ready, each phase's test taken only when
// asked.
template <class Vapour, class Liquid>
bool phasesready(Phases which, Vapour vapour, Liquid liquid) {
  return (which == Phases::Liquid || vapour()) && (which == Phases::Vapour || liquid());
}

// Whether the database holds the correlation data the entropy route of one
// phase's entry takes, as VAPENTROPY and LIQENTROPY choose it. A phase
// without an entropy method takes none: its phase entropy is left 0.
bool entropyroute(const propmethods::MethEntry& e, int32_t phase) {
  if (e.code <= 0 || propmethods::ISUSERMETH(e.code) || propmethods::METHPACKAGE(e.code) != 0) return true;
  if (e.option == 3) {
    // The ideal liquid of a code without a departure takes the vapour
    // pressures.
    return propmethods::XPHASDATA(propmethods::kXpIdealGasH) &&
           (phase == 1 || propmethods::HASDEPARTURE(e.code, phase) || propmethods::PROPREFRESHREADY());
  }
  if (phase == 1) return propmethods::XPHASDATA(216) && propmethods::XPHASDATA(903);
  return propmethods::XPHASDATA(propmethods::kXpLiquidH);
}

}  // namespace

bool ENTHALPYREADY(Phases which, bool solids) {
  const propmethods::MethodCodes& m = propmethods::METHODCODES;
  return phasesready(
             which, [&] { return propmethods::ISUSERMETH(m.vapenth.code) || propmethods::VAPENTHDATA(0); },
             [&] { return propmethods::ISUSERMETH(m.liqenth.code) || propmethods::LIQENTHDATA(0); }) &&
         (!solids || propmethods::solidcount() == 0 || propmethods::XPHASDATA(propmethods::kXpSolidH));
}

bool ENTROPYREADY(Phases which) {
  const propmethods::MethodCodes& m = propmethods::METHODCODES;
  return phasesready(
      which, [&] { return entropyroute(m.vapentr, 1); }, [&] { return entropyroute(m.liqentr, 2); });
}

}  // namespace flashdrv
