// The case record "UN", the unit operations: the unit index (status and
// type code per unit, the entry's pointer naming the unit record) with its
// slot control, the paged block of the units' data-page pointers and the
// paged block of their 40-character descriptions. Its 100 integers are
// carried for the simulator.
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct UnHandles {
  int32_t index = kUnset;
  SlotCtl slots;
  int32_t pages = kUnset;  // data-page pointers, entry u for unit u
  int32_t descs = kUnset;  // descriptions, entry u for unit u
};
inline RECDESC<100, 0, 3, 0, UnHandles> UNREC;
inline constexpr IndexShape kUnIndex{6, 12, 2, 20, 5};
inline constexpr SlotShape kUnSlots{2, 2, 5};
inline constexpr PagedShape kUnPages{9, 0, 20, 5};
inline constexpr PagedShape kUnDescs{8, 40, 20, 5};
inline constexpr int32_t kUnitItems = 100;

void UNRESTORE(std::span<int32_t> mb, int32_t option);
void UNSAVE(std::span<int32_t> mb);
void UNCLEAR();

}  // namespace simdb
