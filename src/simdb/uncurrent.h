// UNCURRENT: the current-unit words, one set per hierarchy 1, 2 and 3. A
// unit number of 0 means no current unit of that hierarchy.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace simdb {

struct UnCurrentSet {
  int32_t number;  // unit number
  int32_t area;    // core area of the record the positions below lie in
  int32_t dp1;     // positions of DISK POINTER sector 1,
  int32_t vat1;    // VAT sector 1 (item descriptors)
  int32_t int1;    // and INTEGER sector 1 of the unit record
  datamgr::FText<12> id;
  datamgr::FText<40> desc;
  datamgr::FText<70> label;
};
struct UnCurrent {
  UnCurrentSet set[3];
};
inline UnCurrent UNCURRENT{};

// The set of hierarchy h (1 to 3).
inline UnCurrentSet& uncurrent(int h) { return UNCURRENT.set[h - 1]; }

}  // namespace simdb
