// ENTROPYREADY and ENTHALPYREADY: whether the loaded method set can give
// phase entropies and enthalpies.
#include "flashdrv/entropyready.h"

#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"

namespace flashdrv {

namespace {

// Whether the database holds the correlation data the entropy route of one
// phase's entry takes: none for a user-added or package method, the
// ideal-gas enthalpy for the departure route (option digit 3), else the
// correlation types of the phase.
bool routeready(const propmethods::MethEntry& e, bool vapour) {
  const bool useradded = e.code >= 901 && e.code <= 915;
  if (useradded || propmethods::METHPACKAGE(e.code) != 0) return true;
  if (e.option == 3) return propmethods::XPHASDATA(propmethods::kXpIdealGasH);
  if (vapour) return propmethods::XPHASDATA(216) && propmethods::XPHASDATA(903);
  return propmethods::XPHASDATA(propmethods::kXpLiquidH);
}

}  // namespace

bool ENTHALPYREADY(bool solids) {
  const auto useradded = [](const propmethods::MethEntry& e) { return e.code >= 901 && e.code <= 915; };
  const propmethods::MethodCodes& m = propmethods::METHODCODES;
  return (useradded(m.vapenth) || propmethods::VAPENTHDATA(0)) &&
         (useradded(m.liqenth) || propmethods::LIQENTHDATA(0)) &&
         (!solids || propmethods::solidcount() == 0 || propmethods::XPHASDATA(propmethods::kXpSolidH));
}

bool ENTROPYREADY() {
  return routeready(propmethods::METHODCODES.vapentr, true) && routeready(propmethods::METHODCODES.liqentr, false);
}

}  // namespace flashdrv
