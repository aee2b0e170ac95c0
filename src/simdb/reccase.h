// The case records "CS" (a storage block whose sector positions go to
// COMPDIR), "LP" (a storage block, an index and a slot control), "RW" (a
// flat block of 163 integers held in RWWORDS), "RX" (the reaction sets and
// the reactions with their slot control), "SQ" (three storage blocks) and
// "VS" (specifications: index and slot control).
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct CsHandles {
  CoreBlock block;
};
inline RECDESC<0, 0, 1, 0, CsHandles> CSREC;

struct LpHandles {
  CoreBlock block;
  int32_t intpos[3];   // positions of INTEGER sectors 1 to 3 of the block
  int32_t realpos[2];  // and of REAL sectors 1 and 2
  int32_t index = kUnset;
  SlotCtl slots;
};
inline RECDESC<1, 0, 2, 0, LpHandles> LPREC;
inline constexpr IndexShape kLpIndex{6, 12, 1, 20, 2};
inline constexpr SlotShape kLpSlots{2, 2, 5};

inline constexpr int kRwWords = 163;
struct RwWords {
  int32_t word[kRwWords];  // word 123 is set from the settings block at open
};
inline RwWords RWWORDS{};
inline RECDESC<0, 0, 1, 0> RWREC;

struct RxHandles {
  int32_t setindex = kUnset;  // reaction sets, one status word each
  int32_t index = kUnset;     // reactions: reaction id + set id, four data words
  SlotCtl slots;
};
inline RECDESC<1, 0, 2, 0, RxHandles> RXREC;
inline constexpr IndexShape kRxSetIndex{6, 12, 1, 10, 1};
inline constexpr IndexShape kRxIndex{6, 24, 4, 20, 2};
inline constexpr SlotShape kRxSlots{2, 0, 20};

struct SqHandles {
  CoreBlock block[3];
  int32_t first[3];   // positions of INTEGER sectors 1 to 3 of the first block
  int32_t third[8];   // and of INTEGER sectors 1 to 8 of the third
};
inline RECDESC<0, 0, 3, 0, SqHandles> SQREC;

inline IndexSlotsRecord VSREC;  // specifications
inline constexpr IndexShape kVsIndex{6, 12, 1, 20, 5};
inline constexpr SlotShape kVsSlots{2, 2, 20};

void CSRESTORE(std::span<int32_t> mb, int32_t option);
void CSSAVE(std::span<int32_t> mb);
void CSCLEAR();
// Reads the "CS" block into core and records its sector positions in
// COMPDIR: status 0, or 1 when there is no block (no position recorded).
void CSBLOCKREAD(int32_t& status);
// Writes the "CS" block when its core area has a length, then frees it.
void CSBLOCKSAVE();

void LPRESTORE(std::span<int32_t> mb, int32_t option);
void LPSAVE(std::span<int32_t> mb);
void LPCLEAR();
void RWRESTORE(std::span<int32_t> mb, int32_t option);
void RWSAVE(std::span<int32_t> mb);
void RWCLEAR();
void RXRESTORE(std::span<int32_t> mb, int32_t option);
void RXSAVE(std::span<int32_t> mb);
void RXCLEAR();
void SQRESTORE(std::span<int32_t> mb, int32_t option);
void SQSAVE(std::span<int32_t> mb);
void SQCLEAR();
void VSRESTORE(std::span<int32_t> mb, int32_t option);
void VSSAVE(std::span<int32_t> mb);
void VSCLEAR();

}  // namespace simdb
