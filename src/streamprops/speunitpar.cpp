// SPEUNITPAR, the specification term of kind 4: an item of a unit
// operation, by its descriptor or, for the columns, from their stages.
#include <algorithm>
#include <array>

#include "access/uomconvert.h"
#include "flashdrv/unitemcode.h"
#include "simdb/unslot.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace streamprops {

namespace {

bool column(int32_t type) { return type == 120001 || type == 120002 || type == 120003; }

// Items of a column unit indexed by the unit's place among its parent's
// sub-units rather than by the term's index.
bool subunititem(int32_t m) {
  constexpr std::array<int32_t, 8> items = {10, 11, 17, 18, 32, 33, 34, 35};
  return std::find(items.begin(), items.end(), m) != items.end();
}

// The position j (1..entry 16 of integer section 1 of u) of unit in
// integer section 3 of u; 0 when absent.
int32_t subunitplace(int32_t u, int32_t unit) {
  int32_t count = 0, status = 0;
  IIUGET(u, 1, 16, count, status);
  for (int32_t j = 1; j <= count; ++j) {
    int32_t sub = 0;
    IIUGET(u, 3, j, sub, status);
    if (sub == unit) return j;
  }
  return 0;
}

// The read option of a real or integer item from its descriptor's digit.
int32_t readoption(int32_t digit, int32_t option) {
  if (digit == 1) return 1;
  if (digit == 2) return option == 1 ? 1 : 2;
  return 2;
}

// The item by its descriptor in the UNSET place's table (one link
// followed): an array entry at index k, or a real or integer entry.
void itemvalue(int32_t option, int32_t unit, bool col, SpecTerm t, int32_t& work, double& value) {
  const int32_t m = t.w(18);
  int32_t status = 0;
  flashdrv::DECODEUNITEM(m, unitplacetable(2), status);
  int32_t linked = 0;
  if (status == 0 && flashdrv::UNITEMCODE.itemclass == 5) {
    linked = flashdrv::UNITEMCODE.linked;
    flashdrv::DECODEUNITEM(linked, unitplacetable(2), status);
  }
  // An item the table does not describe has no value.
  if (status != 0) {
    value = kSpecMissing;
    return;
  }
  const flashdrv::UnitItemCode code = flashdrv::UNITEMCODE;
  int32_t u = unit, k = t.w(19);
  if (col) {
    UNITLOCATE(unit, t.w(19), u, k);
    if (subunititem(m)) {
      const int32_t j = subunitplace(u, unit);
      k = j > 0 ? j : t.w(19);
    }
  }
  switch (code.itemclass) {
    case 2:
      UNITARRGET(u, m, k, value, status);
      break;
    case 1:
    case 3:
      flashdrv::UNITEMCODE = code;
      UNITITEMREAD(readoption(code.readoption, option), u, work, value, status);
      if (status != 0) value = kSpecMissing;
      break;
    default:
      return;  // no class with a value: the value stays
  }
  // A real value of a linked item is given in the units of set 5.
  if (linked != 0 && code.itemclass != 3) {
    const int32_t cls = unitlinkedclass(linked);
    if (cls > 0) value = accessif::UOMCONVERT(value, cls, 1, 5);
  }
}

}  // namespace

int32_t unitlinkedclass(int32_t linked) {
  switch (linked) {
    case 1: return 26;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 11: case 12: case 13: case 14: return 1;
    case 15: return 36;
    case 16: return 12;
    case 20: case 21: return 2;
    case 22: case 23: return 5;
    default: return 0;
  }
}

void SPEUNITPAR(int32_t option, int32_t /*item*/, SpecTerm t, int32_t& work, double& value, double /*param*/) {
  int32_t unit = 0;
  if (t.w(1) == 4) {
    if (t.w(3) == 0) unit = t.w(5);
    else if (t.w(3) == 1) unit = simdb::uncurrent(3).number;
  }
  // A term that names no unit has no value.
  if (unit <= 0) {
    value = kSpecMissing;
    return;
  }
  simdb::UNSET(unit, 10);
  const bool col = column(simdb::UNTYPE(unit));
  if (col && t.w(18) == 3) {
    UNITREALPAR(1, t, value);
    return;
  }
  itemvalue(option, unit, col, t, work, value);
}

}  // namespace streamprops
