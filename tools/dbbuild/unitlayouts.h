// The sector counts of a unit's data block that put the result vectors of
// its type where the class tables read them: a table reads the vector
// whose offset is block word n ("I119": an INTEGER or SYSTEM sector,
// "R181": a REAL sector), so the counts of each kind decide which sector
// that word names.
#pragma once

#include <cstdint>

namespace dbbuild {

// The layout of a heating curve's point block (which has no SYSTEM
// sectors), asked as if it were a type.
inline constexpr int32_t kCurvePointBlock = -310001;

struct UnitLayout {
  int32_t integer = 0, real = 0;  // INTEGER and REAL sector counts
};

// The fewest INTEGER and REAL sectors of a data block of the type with
// `before` directory words ahead of those of its SYSTEM sectors (23 in a
// unit's data block, none in a heating curve's point block; 3 a
// DISK POINTER or VAT sector, 1 a sizing value), `single` SINGLE sectors
// and `integer` INTEGER sectors (below 0: the fewest that serve), such that
// every offset word its class table reads names a sector of the right
// kind; false for a type without a class table here or without such counts.
// A column (120001, 120002) reads fixed sectors, not just sectors of the
// right kind: its INTEGER and REAL sectors 1 at words 491 and 853, so its
// counts are the ones that put them there.
bool unit_layout(int32_t type, int32_t before, int32_t single, int32_t integer, UnitLayout& layout);

// A column's data block also needs its feed list, SYSTEM sector 11, at
// word 368, which fixes the directory words before the SYSTEM sectors
// (three per DISK POINTER or VAT sector) at 312, and a SINGLE sector that
// puts REAL sector 1 at word 853 with at most 250 REAL sectors: the VAT
// sector count that does so after `diskptrs` DISK POINTER sectors (103 for
// one, the tray-property block's pointer), or -1 for any other type.
inline constexpr int32_t kColumnSingle = 1;
int32_t column_vat(int32_t type, int32_t diskptrs);

}  // namespace dbbuild
