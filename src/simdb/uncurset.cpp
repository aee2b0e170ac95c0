// The current-unit words UNCURRENT.
#include "datamgr/sbtables.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

// The core area of the current block and the positions of its sectors that a set keeps.
void uncurpos(UnCurrentSet& s) {
  s.area = datamgr::SBSECTORS.base;
  s.dp1 = datamgr::sbpos(datamgr::kSbDiskPointer, 1);
  s.vat1 = datamgr::sbpos(datamgr::kSbVat, 1);
  s.int1 = datamgr::sbpos(datamgr::kSbInteger, 1);
}

}  // namespace

void UNCURSET(int32_t unit, int32_t hierarchy, const EntitySetup& set) {
  if (hierarchy < 1 || hierarchy > 3) return;
  UnCurrentSet& s = uncurrent(hierarchy);
  // The positions first: reading the description below may make its page
  // the current block.
  if (set.current) uncurpos(s);
  const datamgr::FText<40> desc = undescof(unit, set.entry.status);
  // The label follows from number, id and description alone: a set that
  // holds the same three keeps it.
  if (s.number == unit && s.id == set.entry.id.sv() && s.desc == desc.sv()) return;
  s.number = unit;
  s.id = set.entry.id;
  s.desc = desc;
  datamgr::FText<kUnitLabelLength> label;
  UNITLABEL(label.sp(), 1, unit, s.id, s.desc);
  s.label = label.sv().substr(0, kUnitCurrentLabel);
}

void unforget(int32_t keep) {
  for (UnCurrentSet& s : UNCURRENT.set) {
    if (s.number > 0 && s.number != keep && entheld(UNREC.h.slots, s.number) == 0) s.number = 0;
  }
}

void unfollow(int32_t unit) {
  for (UnCurrentSet& s : UNCURRENT.set) {
    if (s.number == unit) uncurpos(s);
  }
}

}  // namespace simdb
