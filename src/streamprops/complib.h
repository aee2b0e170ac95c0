// Components by library number: water, air and its stand-in.
#pragma once

#include <cstdint>

#include "datamgr/workarray.h"
#include "simdb/compdir.h"

namespace streamprops {

inline constexpr int32_t kLibWater = 16020200;
inline constexpr int32_t kLibAir = 16020010;
inline constexpr int32_t kLibAirSubstitute = 16020160;

// Position (from 1) of the first of the nc components with library number
// lib, 0 when none has it.
inline int32_t complibpos(int32_t nc, int32_t lib) {
  for (int32_t i = 1; i <= nc; ++i)
    if (datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + i) == lib) return i;
  return 0;
}

}  // namespace streamprops
