// Locating the slot that holds an entity, without changing any slot.
#include "datamgr/coremem.h"
#include "datamgr/errreport.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

void SCLOC(int32_t entity, int32_t handle, int32_t& slot, int32_t& area) {
  USERCALLNAME.SC = "SCLOC";
  SCCHEK("SCLOC", handle);
  if (entity < 0) {
    ERRVALUE("NUM ER", entity);
    SCFAIL("SCLOC", "BAD ENTITY NUMBER");
  }
  int64_t base;
  SCPICK(entity, 0, 0, handle, slot, base);
  if (slot != 0 && iw(base + 1) == entity) {
    area = iw(base + 3);
  } else {
    slot = 0;
    area = kCmFreedHandle;
  }
}

}  // namespace datamgr
