// The dump of an XPCALC call to the report unit, written when the
// thermodynamic print level (RUNSWITCHES word kThermoPrintWord) is 2 or more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "propmethods/xpcalc.h"
#include "simdb/runswitches.h"

namespace propmethods {

// The arguments of the call.
struct XpDumpCall {
  int32_t type, set, ncomps, iconly, maxcix, ifdrv, iextrp;
  double t, p;
};
// The last entry the call evaluated: its code parts, bases, interpolation
// flag (0 or 1 final, 2 taken from a bound or grid point and extrapolated),
// extrapolation code, limits, coefficients and conversion factor.
struct XpDumpEntry {
  int32_t ideqn = 0, itempc = 0, itempu = 0, logbas = 0, molbas = 0, interp = 0, jextrp = 0;
  double tmax = 0.0, tmin = 0.0;
  int32_t nocoef = 0;
  std::span<const double> coef{};
  double cvf = 0.0;
};

inline bool dumpwanted() { return simdb::runswitch(kThermoPrintWord) >= 2; }

void XPDUMP(const XpDumpCall& call, const XpDumpEntry& e, const RealVec& val, const RealVec& drv);

}  // namespace propmethods
