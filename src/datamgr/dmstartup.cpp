/*
 * Brings the data manager to its starting state. CMINIT runs first and discards every core area,
 * so handles from an earlier open are void.
 */
#include "datamgr/dmstartup.h"

#include "access/rptstate.h"
#include "datamgr/coremem.h"
#include "datamgr/fileunits.h"
#include "datamgr/messages.h"
#include "datamgr/sbtables.h"
#include "datamgr/stdunits.h"
#include "datamgr/sysident.h"

namespace datamgr {

void DMSTARTUP() {
  CMINIT(0, 0, 0);
  MSGINIT();
  FIINIT();
  accessif::RPTRESET();
  SBINIT();
  STDUNITS = {5, 6, -1};
  SYSIDENT = SysIdent{};
}

void TRACEUNITSET(int32_t unit) { STDUNITS.trace = unit; }

}  // namespace datamgr
