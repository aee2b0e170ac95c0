// The flash algorithm of a later stage that this library does not hold yet:
// it answers a failure and names itself in one trace line, so that the T-P
// flash falls back to the general flash.
#include <string>
#include <string_view>

#include "isoflash/flalgos.h"
#include "platform/units.h"

namespace isoflash {

namespace {

void missing(int32_t print, int32_t unit, std::string_view name) {
  if (print > 0) platform::write_record(unit, " ** " + std::string(name) + " IS NOT AVAILABLE - FLASH FAILED **");
}

}  // namespace

// With no package present the package flash would hand back the caller's
// compositions as solved; until the package route is settled it fails.
void FLEDLFLS(TpFlashArgs& a, int32_t& status) {
  status = 1;
  missing(a.print, a.unit, "EDLFLS");
}

}  // namespace isoflash
