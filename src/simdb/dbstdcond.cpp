#include "access/uomtables.h"
#include "flashdrv/unitemcode.h"
#include "simdb/dbopen.h"
#include "simdb/workhead.h"

namespace simdb {

void MOLVOLRTP(double t, double p, double& v) { v = 8.314471 * t / p; }

void STDCONDRESET() {
  auto& w = WORKHEAD;
  w.stdtemp = 288.7055555555556;  // 60 F
  w.stdpres = 101.325;
  w.stdword = 0;
  MOLVOLRTP(w.stdtemp, w.stdpres, w.stdmolvol);
  // The tail of the unit-of-measure dictionary, the current unit set among it.
  accessif::UOMTABLES.ctlsingle.fill(0.0f);
  accessif::UOMTABLES.ctl.fill(0);
  flashdrv::UNITEMCODE = {};
}

}  // namespace simdb
