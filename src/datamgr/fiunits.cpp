// The unit map: external unit numbers handed out, given back and reserved.
#include "datamgr/errreport.h"
#include "datamgr/fileunits.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int32_t kMaxRun = 9;  // units taken or freed by one request

// Only the first character of an owner name reaches the map, and an empty name counts as a blank.
char owner_char(std::string_view owner) { return owner.empty() ? ' ' : owner.front(); }

[[noreturn]] void unit_failure(std::string_view routine, std::string_view message) {
  ERRREPORT("FI", routine, USERCALLNAME.FI, message);
}

}  // namespace

// Takes the lowest run of count adjacent free units: with a map starting "13001", a count of 2
// finds offset 2 and returns first = 3, marking units 3 and 4.
void FIGETU(int32_t count, int32_t& first, std::string_view owner) {
  if (count < 1 || count > kMaxRun) {
    ERRVALUE("NUM UNTS", count);
    unit_failure("FIGETU", "BAD FILE UNIT GET REQUEST");
  }
  const std::string_view map = FITABLES.unitmap.sv();
  // The literal is kMaxRun copies of kUnitFree, so raising that limit needs a longer literal here.
  const auto at = map.find(std::string_view("000000000", static_cast<std::size_t>(count)));
  if (at == std::string_view::npos) unit_failure("FIGETU", "INSUFFICIENT FILE UNITS AVAILABLE");
  first = static_cast<int32_t>(at) + 1;
  for (int32_t u = first; u < first + count; ++u) FITABLES.unitmap.at(u) = owner_char(owner);
}

void FIFRE2(int32_t count, int32_t& first, std::string_view owner) {
  // The sum is widened to 64 bits because a first near the int32_t maximum would overflow before
  // the comparison.
  if (count < 1 || count > kMaxRun || first < 1 || int64_t{first} + count - 1 > kMaxUnits) {
    ERRVALUE("NUM UNT ", count);
    ERRVALUE("1ST UNT ", first);
    unit_failure("FIFRE2", "BAD FILE UNIT FREE REQUEST");
  }
  const char mine = owner_char(owner);
  for (int32_t u = first; u < first + count; ++u) {
    char& c = FITABLES.unitmap.at(u);
    if (c == mine) {
      c = kUnitFree;
      continue;
    }
    // The data manager's own frees pass over units that others hold.
    if (mine == kUnitInUse) continue;
    const char* message = c == kUnitFree      ? "FILE UNIT NOT IN USE"
                          : c == kUnitInUse   ? "FILE UNIT IN USE BY SYSTEM"
                          : c == kUnitReserved ? "FILE UNIT RESERVED"
                                               : nullptr;
    // The unit carries some other owner's character; it stays taken and the loop goes on.
    if (message == nullptr) continue;
    ERRVALUE("UNT     ", u);
    unit_failure("FIFRE2", message);
  }
  // A negative number means no unit assigned, so a later claim_unit on this variable draws a new
  // one.
  first = -1;
}

// Reserving a unit twice is accepted, and a range with last below first changes nothing.
void FIRES2(int32_t first, int32_t last) {
  if (first < 1 || last > kMaxUnits) {
    ERRVALUE("1ST UNT ", first);
    ERRVALUE("LST UNT ", last);
    unit_failure("FIRES2", "BAD FILE UNIT RESERVE REQUEST");
  }
  for (int32_t u = first; u <= last; ++u) {
    char& c = FITABLES.unitmap.at(u);
    if (c == kUnitFree) c = kUnitReserved;
    if (c == kUnitReserved) continue;
    ERRVALUE("UNT     ", u);
    unit_failure("FIRES2", "FILE UNIT ALREADY IN USE");
  }
}

// A negative unit is replaced by a newly drawn one; a free unit in range is marked as held. Zero,
// numbers above kMaxUnits and units already taken pass through without an error.
void claim_unit(int32_t& unit) {
  if (unit < 0) {
    FIGETU(1, unit, "1");
  } else if (unit >= 1 && unit <= kMaxUnits && FITABLES.unitmap.at(unit) == kUnitFree) {
    FITABLES.unitmap.at(unit) = kUnitInUse;
  }
}

}  // namespace datamgr
