/*
 * Makes a specification current through vsstup and forwards its slot requests to entslot, both
 * with the module descriptor kVsEntity.
 */
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace simdb {

void VSSET(int32_t spec, int32_t mode) {
  datamgr::USERCALLNAME.VS = "VSSET";
  vsstup(kVsEntity, spec, mode, kVsCurSpec);
}

void VSSLOT(int32_t spec, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  entslot(kVsEntity, spec, hierarchy, length, slot, area, status);
}

}  // namespace simdb
