// The problem record "CO", the components. Its 15 pointers:
//   1      storage block in core; its 27 INTEGER and 45 REAL sector
//          positions go to COMPDIR
//   2      storage block in core; INTEGER sectors 1-3, REAL 1-17 to COMPDIR
//   3      storage block in core; INTEGER sector 2 is PROBDIMS (336 words)
//   4      optional storage block in core (COMPDIR: REAL sector 1, half its count)
//   5, 6   component indexes of component lists 1 and 2 (16-character ids,
//          3 data words, word 1 the status), each with a slot control
//   7      a third component index (2 data words, word 2 the state)
//   8, 9   special-property blocks of kind 1 (generic) and 2 (user-defined)
//   10-12  paged text blocks of 96-character entries
//   13-15  storage blocks in core (held in COMPDIR)
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct CoHandles {
  CoreBlock block[4];     // pointers 1 to 4
  int32_t index[3] = {kUnset, kUnset, kUnset};  // pointers 5 to 7
  CoreBlock sprop[2];     // pointers 8 and 9
  int32_t paged[3] = {kUnset, kUnset, kUnset};  // pointers 10 to 12
  SlotCtl slots[2];       // over component indexes 5 and 6
  int32_t list3count = 0; // entries of index 7 whose state word is 2
};
inline RECDESC<0, 0, 15, 0, CoHandles> COREC;

inline constexpr IndexShape kCoList12{6, 16, 3, 50, 3};
inline constexpr IndexShape kCoList3{6, 16, 2, 50, 3};
inline constexpr PagedShape kCoPaged{8, 96, 50, 3};
inline constexpr SlotShape kCoSlots{2, 0, 25};

void CORESTORE(std::span<int32_t> mb, int32_t option);
void COSAVE(std::span<int32_t> mb);
void COCLEAR();

// Reads the special-property block of kind 1 (pointer 8) or 2 (pointer 9)
// into core and records the positions of its INTEGER sectors 1 to 7 in
// COMPDIR (2111111111 when there is no block).
void SPROPBLKREAD(int32_t kind);
// The state word (data word 2) of entry n of component index 7; 0 when the
// entry cannot be read.
int32_t COLIST3STATE(int32_t n);
// Counts the entries of component index 7 whose state word is 2 into
// the record's working words.
void COLIST3COUNT();

}  // namespace simdb
