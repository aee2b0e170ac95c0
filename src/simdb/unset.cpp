// Making a unit current, and releasing its slot.
#include <algorithm>

#include "datamgr/slotctl.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace simdb {

void UNSTUP(int32_t unit, int32_t hierarchy, int32_t mode) {
  // A set that names the unit describes its record in the area it was
  // taken from; while the slot keeps that area, the record stays as it is.
  const UnCurrentSet* s = hierarchy >= 1 && hierarchy <= 3 ? &uncurrent(hierarchy) : nullptr;
  const int32_t described = s != nullptr && s->number == unit ? s->area : 0;
  UNCURSET(unit, hierarchy, entsetup(kUnEntity, unit, hierarchy, mode, described));
}

void UNSET(int32_t unit, int32_t mode) {
  datamgr::USERCALLNAME.UN = "UNSET";
  UNSTUP(unit, 2, mode);
}

void UNSETT(int32_t unit) {
  datamgr::USERCALLNAME.UN = "UNSETT";
  UNSTUP(unit, 1, 0);
}

void UNSETC(int32_t unit) {
  datamgr::USERCALLNAME.UN = "UNSETC";
  UNSTUP(unit, 3, 2);
}

void UNFREE(int32_t unit, int32_t level) {
  datamgr::USERCALLNAME.UN = "UNFREE";
  const int32_t slot = entheld(UNREC.h.slots, unit);
  if (slot != 0) datamgr::SCSET(UNREC.h.slots.handle, slot, "LEVEL", "DECREASE", std::clamp(level, 0, 3));
}

}  // namespace simdb
