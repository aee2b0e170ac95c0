// The flash algorithms of later stages that this library does not hold yet.
// Each answers a failure and names itself in one trace line, so that the
// T-P flash falls back to the general flash; a stage that brings the
// algorithm replaces its line here.
#include <string>
#include <string_view>

#include "isoflash/flalgos.h"
#include "platform/units.h"

namespace isoflash {

namespace {

void missing(int32_t print, int32_t unit, std::string_view name) {
  if (print > 0) platform::write_record(unit, " ** " + std::string(name) + " IS NOT AVAILABLE - FLASH FAILED **");
}

void fails(TpFlashArgs& a, std::string_view name) {
  a.iffail = 1;
  missing(a.print, a.unit, name);
}

}  // namespace

void FLASHN(TpFlashArgs& a, int32_t) { fails(a, "FLASHN"); }
void FLASHC(TpFlashArgs& a, int32_t) { fails(a, "FLASHC"); }
void FLASHP(TpFlashArgs& a, std::span<double>) { fails(a, "FLASHP"); }
void FLLLSTART(TpFlashArgs& a, const FlLlStartCall&) { fails(a, "FLLLSTART"); }
void FLSDIF(const FlsDifCall& c) { missing(c.print, c.unit, "FLSDIF"); }

// With no package present the package flash would hand back the caller's
// compositions as solved; until the package route is settled it fails.
void FLEDLFLS(TpFlashArgs& a, int32_t& status) {
  status = 1;
  missing(a.print, a.unit, "EDLFLS");
}

}  // namespace isoflash
