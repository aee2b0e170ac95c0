/*
 * Restores, saves and drops the unit record's index, slots and two paged blocks, along with two
 * work areas. A restore resets the areas and the current-unit numbers, so no unit is current
 * afterwards. Save and clear free the areas and drop the slot control.
 */
#include "simdb/recun.h"

#include "simdb/recslots.h"
#include "simdb/unbuf.h"
#include "simdb/uncurrent.h"
#include "simdb/workhead.h"

namespace simdb {

namespace {

void unareasfree() {
  areafree(UNBUF.size, UNBUF.handle);
  areafree(UNAREA2.size, UNAREA2.handle);
}

}  // namespace

void UNRESTORE(std::span<int32_t> mb, int32_t option) {
  recread(mb, "UN", UNREC);
  ixopen(kUnIndex, UNREC.h.index, UNREC.p(1));
  scopen(kUnSlots, option, UNREC.h.slots);
  pgopen(kUnPages, UNREC.h.pages, UNREC.p(2));
  pgopen(kUnDescs, UNREC.h.descs, UNREC.p(3));
  UNBUF = UnArea{};
  UNAREA2 = UnArea{};
  WORKHEAD.unitems = kUnitItems;
  for (UnCurrentSet& s : UNCURRENT.set) s.number = 0;
  UNCOPYUNITS = UnCopyUnits{};
}

void UNSAVE(std::span<int32_t> mb) {
  // Runs while the slots still exist and before the index is saved, because it changes index
  // entries.
  UNSLOTSAVE();
  unareasfree();
  scdrop(UNREC.h.slots);
  ixsave(UNREC.h.index, UNREC.p(1));
  pgsave(UNREC.h.pages, UNREC.p(2));
  pgsave(UNREC.h.descs, UNREC.p(3));
  recwrite(mb, "UN", UNREC);
}

void UNCLEAR() {
  unareasfree();
  scdrop(UNREC.h.slots);
  ixdrop(UNREC.h.index);
  pgdrop(UNREC.h.pages);
  pgdrop(UNREC.h.descs);
}

}  // namespace simdb
