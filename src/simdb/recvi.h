// The support-file record "VI": one index (8-character keys, no data words).
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct ViHandles {
  int32_t index = kUnset;
};
inline RECDESC<0, 0, 1, 0, ViHandles> VIREC;
inline constexpr IndexShape kViIndex{6, 8, 0, 20, 5};

void VIRESTORE(std::span<int32_t> mb, int32_t option);
void VISAVE(std::span<int32_t> mb);
void VICLEAR();

}  // namespace simdb
