// The problem records "NC" (control items: index and slot control), "PR"
// (an index and a storage block held in core) and "RG" (two indexes).
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

inline IndexSlotsRecord NCREC;  // control items
inline constexpr IndexShape kNcIndex{6, 12, 1, 20, 5};
inline constexpr SlotShape kNcSlots{2, 2, 20};

struct PrHandles {
  int32_t index = kUnset;
  CoreBlock block;
};
inline RECDESC<0, 0, 2, 0, PrHandles> PRREC;
inline constexpr IndexShape kPrIndex{3, 8, 11, 20, 2};

struct RgHandles {
  int32_t index[2] = {kUnset, kUnset};
};
inline RECDESC<0, 0, 2, 0, RgHandles> RGREC;
inline constexpr IndexShape kRgIndex{6, 12, 0, 10, 1};

void NCRESTORE(std::span<int32_t> mb, int32_t option);
void NCSAVE(std::span<int32_t> mb);
void NCCLEAR();
void PRRESTORE(std::span<int32_t> mb, int32_t option);
void PRSAVE(std::span<int32_t> mb);
void PRCLEAR();
void RGRESTORE(std::span<int32_t> mb, int32_t option);
void RGSAVE(std::span<int32_t> mb);

}  // namespace simdb
