// XPEQN: one equation entry of a correlation at one temperature: the
// limits, the dispatch on the form number, the final scaling and the fatal
// reports of forms that are not implemented or do not exist.
#include <cstdio>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"
#include "platform/units.h"
#include "propmethods/xpforms.h"
#include "simdb/dbfileunits.h"

namespace propmethods {

namespace {

// The form selected by a number: hundreds 1 to 9 select none; otherwise
// the last two digits.
XpFormKind evaluate(int32_t ideqn, const XpArgs& a, double& y, double& d) {
  const int32_t h = ideqn / 100;
  if (ideqn < 0 || (h >= 1 && h <= 9)) return XpFormKind::undefined;
  const int32_t form = ideqn % 100;
  return form <= 27 ? xpforms_low(form, a, y, d) : xpforms_high(form, a, y, d);
}

[[noreturn]] void formfailed(int32_t ideqn, XpFormKind kind) {
  const int unit = simdb::fileunit(simdb::kFuReport);
  char number[32];
  std::snprintf(number, sizeof number, "%4d", static_cast<int>(ideqn));
  const std::string first = std::string(" ERROR (XPCALC) -- REQUESTED EQUATION FORM ") + number;
  platform::write_record(unit, first);
  platform::write_record(unit, kind == XpFormKind::notimplemented ? "       HAS NOT YET BEEN IMPLEMENTED."
                                                                  : "       DOES NOT EXIST AND IS UNDEFINED.");
  platform::write_record(unit, "       *****     EXECUTION TERMINATED     *****");
  datamgr::MSGABORT(kind == XpFormKind::notimplemented ? 1990002102 : 1990002103, " ");
}

}  // namespace

bool XPFORMKNOWN(int32_t ideqn) {
  const XpForm f{.n = 0};
  double y = 0.0, d = 0.0;
  return evaluate(ideqn, {f, 1.0, 1.0, {}, 1.0}, y, d) == XpFormKind::evaluated;
}

int32_t XPEQN(const XpForm& f, double t, int32_t ifdrv, double& y, double& d) {
  if (f.tmax > kXpMissing && datamgr::FUZZYCMP(t, f.tmax) > 0) return 1;
  if (f.tmin > kXpMissing && datamgr::FUZZYCMP(t, f.tmin) < 0) return -1;
  const XpTemp u = XPTCONV(f.itempc, f.itempu);
  const XpArgs a{f, t, u.a1 * t + u.a2, u, f.logbas == 2 ? 2.302585 : 1.0};
  double value = 0.0, slope = 0.0;
  const XpFormKind kind = evaluate(f.ideqn, a, value, slope);
  if (kind != XpFormKind::evaluated) formfailed(f.ideqn, kind);
  y = value * f.cvf;
  if (ifdrv > 0) d = slope * f.cvf / u.a1;
  return 0;
}

}  // namespace propmethods
