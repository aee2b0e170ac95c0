// UNITPARLOCATE and UNITREALPAR: a unit's real parameters (real section 6),
// which a sub-unit keeps among its parent's.
#include <algorithm>
#include <array>
#include <vector>

#include "datamgr/workarray.h"
#include "simdb/recdesc.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"
#include "simdb/vscurrent.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

namespace {

constexpr int32_t kParamSection = 6;
constexpr int32_t kModifiedWord = 9;   // of the unit record's INTEGER sector 1
constexpr int32_t kItemType = 4;       // specification items whose puts mark the unit

void markmodified(int h) { datamgr::iw(int64_t{simdb::uncurrent(h).int1} + kModifiedWord) = 1; }

}  // namespace

void UNITPARLOCATE(int32_t unit, int32_t k, std::span<const int32_t> key, int32_t& unitout, int32_t& kout) {
  unitout = unit;
  kout = k;
  if (unit == simdb::uncurrent(3).number) return;
  simdb::UNSETT(unit);
  // A unit whose header has no entry 93 has no parent.
  int32_t status = 0;
  const int32_t parent = unitint(unit, 1, 93, status);
  if (parent <= 0 || parent == simdb::kUnset || parent == unit) return;
  if (k <= 0 && key.size() == 3) simdb::UNKEYFIND(unit, k, key.first<3>(), 1);
  // The parameters of the sub-units listed before this one come first.
  const int32_t count = unitsectlen(parent, false, 3);
  std::vector<int32_t> subs(static_cast<std::size_t>(count));
  for (int32_t j = 1; j <= count; ++j) subs[static_cast<std::size_t>(j - 1)] = unitint(parent, 3, j, status);
  const auto at = std::find(subs.begin(), subs.end(), unit);
  int32_t before = 0;
  for (auto s = subs.begin(); s != at && at != subs.end(); ++s) {
    const int32_t n = unitint(*s, 1, 9, status);
    if (status == 0) before += n;
  }
  unitout = parent;
  kout = before + k;
}

void UNITREALPAR(int32_t operation, SpecTerm t, double& value) {
  const std::array<int32_t, 3> key = {t.w(32), t.w(33), t.w(34)};
  int32_t u = 0, k = 0, status = 0;
  UNITPARLOCATE(t.w(5), t.w(19), key, u, k);
  if (operation == 1) {
    value = unitreal(u, kParamSection, k, status);
    return;
  }
  const bool loaded = unitloaded(u);
  unitputreal(u, kParamSection, k, value, status);
  if (status != 0 || datamgr::iw(int64_t{simdb::VSCURRENT.intpos[0]} + 1) != kItemType) return;
  if (loaded) {
    markmodified(2);
    return;
  }
  // A stored unit is marked through the current place and released.
  simdb::UNSETC(u);
  markmodified(3);
  simdb::UNFREE(u, 0);
  simdb::uncurrent(3).number = 0;
}

}  // namespace streamprops
