// EOSCUBIC: the cubic of the stability branch, solved by the cubic kernel of
// the K-value methods with real roots only.
#include "datamgr/timing.h"
#include "isoflash/gbeos.h"

namespace isoflash {

int32_t NNCEOS() { return datamgr::TIMETABLE.count[kTimeEOSCUBIC]; }

void EOSCUBIC(const kvalfug::EosMix& mix, const kvalfug::CubicCall& call, kvalfug::CubicOut& out, int32_t& status) {
  ++datamgr::TIMETABLE.count[kTimeEOSCUBIC];
  const double stamp = simdb::runswitch(simdb::kElapsedTimeWord) > 0 ? datamgr::CLOCKSECS() : 0.0;
  // The coefficient of the attraction term divides by m1 - m2, and an m at 1
  // or above lets the denominator vanish above b: no root to trust.
  const bool equal = call.d1 == call.d2 && call.d1 != 0.0;
  if (equal || !(call.d1 < 1.0 && call.d2 < 1.0)) {
    status = 1;
    return;
  }
  status = 0;
  int32_t rootflag = 1;
  kvalfug::TMCUBIC(mix, call, out, 1, rootflag);
  datamgr::TIMERLEAVE(kTimeEOSCUBIC, stamp);
}

}  // namespace isoflash
