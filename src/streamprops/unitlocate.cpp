// IIUGET and UNITLOCATE: a unit's integer entries with their range checks,
// and where a sub-unit's stages lie.
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/messages.h"
#include "datamgr/sbtables.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"
#include "streamprops/unitdata.h"

namespace streamprops {

namespace {

constexpr int32_t kParentEntry = 93;                   // integer section 1: the parent unit
constexpr int32_t kPlacementSection = 2, kSubUnitSection = 3;  // of the parent

[[noreturn]] void outofrange() { datamgr::MSGABORT(1990050002, "IIUGET"); }

}  // namespace

void IIUGET(int32_t unit, int32_t d, int32_t e, int32_t& value, int32_t& status) {
  status = 0;
  if (d < 1 || d > datamgr::kSbMax) outofrange();
  if (unitloaded(unit)) {
    int32_t st = 0;
    value = unitint(unit, d, e, st);
    if (st != 0) outofrange();
    return;
  }
  const int32_t before = simdb::uncurrent(1).number;
  simdb::UNSETT(unit);
  int32_t st = 0;
  value = unitint(unit, d, e, st);
  // A stored unit's entry is tested against its sector as a loaded one's is.
  if (st != 0) outofrange();
  if (before > 0) simdb::UNSETT(before);
}

void UNITLOCATE(int32_t unit, int32_t k, int32_t& unitout, int32_t& kout) {
  unitout = unit;
  kout = k;
  if (unit == simdb::uncurrent(3).number) return;
  simdb::UNSETT(unit);
  int32_t st = 0;
  const int32_t p = unitint(unit, 1, kParentEntry, st);
  if (st != 0 || p <= 0 || p == unit) return;
  // The first entry of the parent's sub-unit list naming the unit, and the
  // stage at which its placement code puts it (1 when absent).
  const int32_t n = unitsectlen(p, false, kSubUnitSection);
  int32_t e = 1;
  for (int32_t i = 1; i <= n; ++i) {
    if (unitint(p, kSubUnitSection, i, st) != unit) continue;
    const int32_t code = unitint(p, kPlacementSection, i, st);
    if (st == 0) e = code / 10000 % 10000;
    break;
  }
  unitout = p;
  kout = e + k - 1;
}

}  // namespace streamprops
