// The unit module's core areas kept between unit data fetches: the unit
// data buffer UNBUF and the second unit area (size in words and handle,
// 2111111111 when none), and the unit numbers of the two layout copies of
// the unit data last read (the table copy and the page copy; 0 for none).
// The restore of the case record "UN" empties all of them.
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"

namespace simdb {

struct UnArea {
  int32_t size = 0;
  int32_t handle = datamgr::kCmFreedHandle;
};
inline UnArea UNBUF{};
inline UnArea UNAREA2{};

struct UnCopyUnits {
  int32_t table;  // unit described by the table copy
  int32_t page;   // unit described by the page copy
};
inline UnCopyUnits UNCOPYUNITS{};

}  // namespace simdb
