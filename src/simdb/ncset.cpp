/*
 * Runs the shared set-up and slot workers on kNcEntity; only NCSET itself stores its name as the
 * current call.
 */
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace simdb {

void NCSET(int32_t item, int32_t mode) {
  datamgr::USERCALLNAME.NC = "NCSET";
  vsstup(kNcEntity, item, mode, kVsCurItem);
}

void NCSLOT(int32_t item, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  entslot(kNcEntity, item, hierarchy, length, slot, area, status);
}

}  // namespace simdb
