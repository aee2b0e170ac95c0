// The current-entity words VSCURRENT.
#include "datamgr/sbtables.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace simdb {

using datamgr::sbpos;

void VSCURSET(int32_t number, int32_t hierarchy) {
  if (hierarchy != 2) return;
  VsCurrent& c = VSCURRENT;
  c.number = number;
  for (int k = 1; k <= 4; ++k) c.intpos[k - 1] = sbpos(datamgr::kSbInteger, k);
  c.real1 = sbpos(datamgr::kSbReal, 1);
  c.system1 = sbpos(datamgr::kSbSystem, 1);
}

void vsstup(const EntityModule& m, int32_t n, int32_t mode, int32_t kind) {
  VsCurrent& c = VSCURRENT;
  // An entity already current, in the slot used last, needs no index
  // look-up and no slot search: they would find and change nothing.
  if (c.number == n && c.kind == kind && entfresh(m.slots, n, 2, c.area, mode)) {
    datamgr::SBSETC(c.area);
    VSCURSET(n, 2);
    return;
  }
  const int32_t area = entsetup(m, n, 2, mode).area;
  VSCURSET(n, 2);
  c.area = area;
  c.kind = kind;
}

namespace {

// The words describe an entity of the given kind that left its slot of sc.
void forget(int32_t kind, const SlotCtl& sc, int32_t keep) {
  VsCurrent& c = VSCURRENT;
  if (c.kind == kind && c.number > 0 && c.number != keep && entheld(sc, c.number) == 0) c.number = 0;
}

}  // namespace

void vsforget(int32_t keep) { forget(kVsCurSpec, VSREC.h.slots, keep); }

void ncforget(int32_t keep) { forget(kVsCurItem, NCREC.h.slots, keep); }

}  // namespace simdb
