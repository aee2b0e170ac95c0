// The trace lines of the liquid-liquid split and the second-liquid check.
#include "isoflash/lltrace.h"

#include "isoflash/flhist.h"
#include "platform/units.h"

namespace isoflash {

namespace {
constexpr double kTaking = 5e-7;  // the liquid fraction from which a component takes part
}  // namespace

void LLTRACEKEYS(const LlArgs& a, std::string_view title) {
  if (a.print <= 1) return;
  FLTRACE(a.print, 2, a.unit, title, " PRESSURE =", a.p, " KPA, TEMPERATURE =", a.t, " DEG. K, L1KEY =", a.l1key,
          " L2KEY =", a.l2key);
  platform::write_record(a.unit, " COMP   ... FEED ...");
  FLROWS(a.unit, 1, a.nc, a.x, {a.x}, false, -1.0);
}

void LLTRACESWAP(const LlArgs& a) {
  FLTRACE(a.print, 2, a.unit, " CHANGING KEYS, L1KEY =", a.l1key, ", L2KEY =", a.l2key);
}

void LLTRACETABLE(const LlArgs& a, std::string_view heading) {
  if (a.print <= 1) return;
  platform::write_record(a.unit, heading);
  FLROWS(a.unit, 1, a.nc, a.x, {a.xl1, a.xl2, a.gl1, a.gl2, a.dcoef}, false, kTaking);
}

}  // namespace isoflash
