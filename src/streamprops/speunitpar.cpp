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
      // The array read decodes its item again: the linked one when linked.
      UNITARRGET(u, linked != 0 ? linked : m, k, value, status);
      if (status != 0) value = kSpecMissing;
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

constexpr double kRatioCap = 1e10;

// q / d for d above 1e-10, at most 1e10; 1e10 otherwise.
double ratio(double q, double d) { return d > 1e-10 ? std::min(q / d, kRatioCap) : kRatioCap; }

// Column item 2, a ratio of amounts at stage 1 by word 10's item number
// n: of its liquid to its vapour less liquid plus the other two rate forms
// (n = 0), between the two rate forms of its liquid, or of its two liquids
// to the vapour of stage 2 less them (entry 61 of the unit's header 2).
double stageoneratio(int32_t item, int32_t unit, SpecTerm t, double param) {
  const auto amt = [&](int32_t phase, int32_t mode, int32_t stage) {
    double v = 0.0;
    UNITPHASEAMT(item, t, phase, mode, stage, v, param);
    return v;
  };
  const int32_t n = t.w(10) / 100 % 10000;
  if (n == 0) {
    const double a = amt(1, 1, 1), b = amt(2, 1, 1), c = amt(1, 2, 1), d = amt(1, 4, 1);
    if (specmissing(a) || specmissing(b) || specmissing(c) || specmissing(d)) return kSpecMissing;
    return ratio(a, b - a + c + d);
  }
  int32_t liquids = 0, status = 0;
  IIUGET(unit, 1, 61, liquids, status);
  if (liquids != 2) {
    const double a = amt(1, 2, 1), b = amt(1, 1, 1);
    if (specmissing(a) || specmissing(b)) return kSpecMissing;
    return ratio(b, std::max(a - b, 0.0));
  }
  const double v = amt(2, 2, 2);
  const int32_t w10 = t.w(10);
  t.w(10) = 602;
  const double l1 = amt(1, 1, 1);
  t.w(10) = 702;
  const double l2 = amt(1, 1, 1);
  t.w(10) = w10;
  if (specmissing(v) || specmissing(l1) || specmissing(l2)) return kSpecMissing;
  const double q = n == 2 ? l1 + l2 : n == 6 ? l1 : l2;
  return ratio(q, v - l1 - l2);
}

// The items that a column forms from its stages and parameters; false for
// the items read by their descriptors.
bool columnitem(int32_t item, int32_t unit, SpecTerm t, double& value, double param) {
  const int32_t m = t.w(18);
  if (m == 1) {
    UNITPHASEAMT(item, t, 1, 1, 1, value, param);
  } else if (m == 2) {
    value = stageoneratio(item, unit, t, param);
  } else if (m == 3) {
    UNITREALPAR(1, t, value);
  } else if (m >= 26 && m <= 30) {
    UNITCOLITEM(m, value, t, item);
  } else {
    return false;
  }
  return true;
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

void SPEUNITPAR(int32_t option, int32_t item, SpecTerm t, int32_t& work, double& value, double param) {
  int32_t unit = 0;
  if (t.w(1) == 4) {
    if (t.w(3) == 0) unit = t.w(5);
    else if (t.w(3) == 1) unit = simdb::uncurrent(3).number;
  }
  // A term that names no unit, or a unit the database does not hold, has
  // no value (making an unknown unit current would end the run).
  if (unit <= 0 || !simdb::unindexentry(unit).live) {
    value = kSpecMissing;
    return;
  }
  simdb::UNSET(unit, 10);
  const bool col = column(simdb::UNTYPE(unit));
  if (col && columnitem(item, unit, t, value, param)) return;
  itemvalue(option, unit, col, t, work, value);
}

}  // namespace streamprops
