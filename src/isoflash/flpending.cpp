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

}  // namespace

// The fixed-vapour-fraction flash of the flash drivers.
void FLASL2(TpFlashArgs& a, int32_t, double&, double&, int32_t& iffail) {
  iffail = 1;
  missing(a.print, a.unit, "FLASL2");
}

// The method set's own parameters: until the specification routines are
// here every parameter answers missing, so callers take the component data.
void SPETHPARM(std::span<int32_t>, int32_t, double& value) { value = -1.5e35; }

}  // namespace isoflash
