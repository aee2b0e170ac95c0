// XPDUMP: the trace of one XPCALC call (see xpdump.h).
#include "propmethods/xpdump.h"

#include <cstdio>
#include <string>

#include "platform/units.h"
#include "simdb/dbfileunits.h"

namespace propmethods {

namespace {

std::string integer(int32_t v) {
  char b[32];
  std::snprintf(b, sizeof b, "%10d", static_cast<int>(v));
  return b;
}

// Six decimals right-aligned in 15 columns: 298.15 prints as 2.981500E+02 behind three blanks, so
// coefficients written side by side stay in columns.
std::string real(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%15.6E", v);
  return b;
}

}  // namespace

// Writes the arguments first, then one component: e describes the entry, while the value and
// derivative are picked out of val and drv.
void XPDUMP(const XpDumpCall& call, const XpDumpEntry& e, const RealVec& val, const RealVec& drv) {
  const int unit = simdb::fileunit(simdb::kFuReport);
  const auto line = [unit](const char* label, const std::string& value) {
    platform::write_record(unit, std::string(" ") + label + value);
  };
  platform::write_record(unit, " ");
  platform::write_record(unit, "     (DUMP FROM XPCALC)");
  line("IXPTYP ................. ", integer(call.type));
  line("NXPSET ................. ", integer(call.set));
  line("NCOMPS ................. ", integer(call.ncomps));
  line("ICONLY ................. ", integer(call.iconly));
  line("MAXCIX ................. ", integer(call.maxcix));
  line("IFDRV .................. ", integer(call.ifdrv));
  line("IEXTRP ................. ", integer(call.iextrp));
  line("TEMPSU(K) .............. ", real(call.t));
  line("PRESSU(KPA) ............ ", real(call.p));
  // ICONLY of 1 or more picks that component, capped at MAXCIX; otherwise the last one is shown.
  // With MAXCIX 10, ICONLY 3 gives 3, while 12 and 0 both give 10.
  const int32_t c = call.iconly >= 1 ? std::min(call.iconly, call.maxcix) : call.maxcix;
  // With no component to show, the dump ends after the arguments, which also keeps c - 1 below
  // from going negative.
  if (c < 1) return;
  line("COMPONENT .............. ", integer(c));
  line("  IDEQN ................ ", integer(e.ideqn));
  line("  ITEMPC ............... ", integer(e.itempc));
  line("  ITEMPU ............... ", integer(e.itempu));
  line("  LOGBAS ............... ", integer(e.logbas));
  line("  MOLBAS ............... ", integer(e.molbas));
  line("  INTERP ............... ", integer(e.interp));
  line("  JEXTRP ............... ", integer(e.jextrp));
  line("  TMAX(DEFINED UNIT).... ", real(e.tmax));
  line("  TMIN(DEFINED UNIT).... ", real(e.tmin));
  line("  NOCOEF ............... ", integer(e.nocoef));
  line("  COEFFICIENTS ......... ", real(e.coef.empty() ? 0.0 : e.coef[0]));
  // The first coefficient sits on the labelled line and the rest follow four to a record: seven
  // coefficients give positions 1 to 4, then 5 and 6.
  for (std::size_t i = 1; i < e.coef.size(); i += 4) {
    std::string more(11, ' ');
    for (std::size_t j = i; j < i + 4 && j < e.coef.size(); ++j) more += real(e.coef[j]);
    platform::write_record(unit, more);
  }
  // Component c lies at position c - 1; a vector too short to hold it prints 0 instead of being
  // read past its end.
  const auto at = [c](const RealVec& v) {
    const auto i = static_cast<std::size_t>(c - 1);
    return i < v.size() ? v.get(i) : 0.0;
  };
  line("  CXPVAL ............... ", real(at(val)));
  line("  CXPDRV ............... ", real(at(drv)));
  line("  CXPCVF ............... ", real(e.cvf));
}

}  // namespace propmethods
