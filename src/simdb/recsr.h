// The case record "SR", the streams: the stream index (one status word per
// stream, the entry's pointer naming the stream's main record), the slot
// control of main records and one slot control per sub-record kind 1 to 31.
// Its 23 integers are the stream module's words (1 the counter of generated
// names, 2 the main-record length, 3 to 14 stream dimension values).
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

inline constexpr int kSubRecordKinds = 31;

struct SrHandles {
  int32_t index = kUnset;
  SlotCtl main;                  // main records (kind 0)
  SlotCtl sub[kSubRecordKinds];  // sub-records of kinds 1 to 31
};
inline RECDESC<23, 0, 1, 0, SrHandles> SRREC;
inline constexpr IndexShape kSrIndex{6, 12, 1, 2000, 1};
inline constexpr SlotShape kSrMainSlots{2, 2, 30};
inline constexpr SlotShape kSrSubSlots{1, 1, 2};

void SRRESTORE(std::span<int32_t> mb, int32_t option);
// The save and the clear delete only the main slot control; the slot
// controls of the sub-record kinds stay.
void SRSAVE(std::span<int32_t> mb);
void SRCLEAR();

}  // namespace simdb
