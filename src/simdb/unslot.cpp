/*
 * Forwards unit slot requests to entslot with the unit module's descriptor, kUnEntity.
 */
#include "simdb/unslot.h"

namespace simdb {

void UNSLOT(int32_t unit, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  entslot(kUnEntity, unit, hierarchy, length, slot, area, status);
}

}  // namespace simdb
