// The current-unit words UNCURRENT.
#include "datamgr/sbtables.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

// The core positions of the current block's sectors that a set keeps.
void uncurpos(UnCurrentSet& s) {
  s.dp1 = datamgr::sbpos(datamgr::kSbDiskPointer, 1);
  s.vat1 = datamgr::sbpos(datamgr::kSbVat, 1);
  s.int1 = datamgr::sbpos(datamgr::kSbInteger, 1);
}

}  // namespace

void UNCURSET(int32_t unit, int32_t hierarchy) {
  if (hierarchy < 1 || hierarchy > 3) return;
  UnCurrentSet& s = uncurrent(hierarchy);
  s.number = unit;
  // The positions first: reading the index and the descriptions below
  // makes their pages the current block.
  uncurpos(s);
  s.id = UNIDSTR(unit);
  s.desc = UNDESC(unit);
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
