// The pressure step, the save area and the timing of one flash.
#include "isoflash/flclose.h"

#include <algorithm>

#include "datamgr/coremem.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "kvalfug/kcalc.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

// Helpers around one flash that pass results out through its arguments, the save area and the
// shared time table. The timing pair works by difference: the marks copy running totals, so they
// must be taken before the flash makes its K-value calls. The pressure step and the save read the
// flash's arguments as they stand at the call.
constexpr int kFlashTimingWord = 28;
constexpr double kKpaPerPsi = 6.89478;

}  // namespace

double flpresfactor(double p) {
  const double psi = p / kKpaPerPsi;
  if (psi > 2000.0) return 0.05;
  // The pieces meet at their limits: 1500 psi gives 0.075, and 2000 gives 0.05 as above.
  if (psi > 1000.0) return (1000.0 - psi) * 5e-5 + 0.1;
  if (psi > 500.0) return (500.0 - psi) * 0.0002 + 0.2;
  return 0.5 - 0.0006 * psi;
}

void FLPRESSTEP(TpFlashArgs& a) {
  if (a.itpfix < 1) return;
  a.itval = a.itpfix == 1 ? a.t : a.p;
  // Set even when T is iterated; the temperature step, element 0, is used as the caller left it.
  a.steps[1] = flpresfactor(a.p) * a.p;
  // ITPFIX names an element of the two-element step table; above 2 it counts as the pressure.
  a.itstep = a.steps[a.itpfix == 1 ? 0 : 1];
}

void FLSAVESTATE(const TpFlashArgs& a) {
  int32_t& mode = flashdrv::cflashctl(flashdrv::kCflSaveSwitch);
  if (mode < 1) return;
  // Lowered before the handle is looked at, so a switch of 2 becomes 1 even without an area.
  mode = 1;
  const int32_t h = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  if (h <= 0 || h == datamgr::kCmFreedHandle) return;
  const int64_t b = h;
  datamgr::set_dw(b + 1, a.t);
  datamgr::set_dw(b + 4, a.p);
  datamgr::set_dw(b + 7, a.fliqhc);
  datamgr::set_dw(b + 8, a.fwater);
  datamgr::set_dw(b + 9, a.ftotlq);
  datamgr::set_dw(b + 10, a.fvapor);
  // The K-values follow the vapour fraction from b + 11, so the area must reach b + 10 + ncomp.
  for (int32_t i = 1; i <= a.ncomp; ++i) datamgr::set_dw(b + 10 + i, a.k[static_cast<std::size_t>(i - 1)]);
}

FlTiming fltimingenter() {
  FlTiming m;
  m.kcsec = datamgr::TIMETABLE.seconds[kvalfug::kTimeKCROUTE];
  m.kccalls = kvalfug::KCALLAREA.calls;
  if (simdb::runswitch(kFlashTimingWord) > 0) m.stamp = datamgr::CLOCKSECS();
  return m;
}

int32_t flkcalls(const FlTiming& m) {
  const int32_t d = kvalfug::KCALLAREA.calls - m.kccalls;
  // From a mark of 999999998 to a count of 3, d is -999999995 and the result 5.
  return d < 0 ? d + 1000000000 : d;  // the count wrapped
}

void fltimingleave(const FlTiming& m) {
  datamgr::TimeTable& tt = datamgr::TIMETABLE;
  if (simdb::runswitch(kFlashTimingWord) > 0) datamgr::TIMERADD(m.stamp, tt.seconds[kTimeFLASTP], tt.aux[kTimeFLASTP]);
  if (simdb::runswitch(simdb::kTimingLevelWord) > 0) {
    const float sec = tt.seconds[kvalfug::kTimeKCROUTE] - m.kcsec;
    const int32_t calls = flkcalls(m);
    tt.kctotsec += sec;
    tt.kctotcalls += calls;
    tt.kcmaxsec = std::max(tt.kcmaxsec, sec);
    tt.kcmaxcalls = std::max(tt.kcmaxcalls, calls);
  }
}

}  // namespace isoflash
