// The problem record "GOM": an index of objects (20-character keys, one data
// word) and the object table of 100 entries, the objects whose storage
// blocks are held in core and are written back when the record is saved.
// Nothing in this library enters objects into the table.
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

// An object held in core: its entry number in the object index (0: the
// table entry is free), its core area and the mark set before a save.
struct GomObject {
  int32_t entry;
  CoreBlock block;
  int32_t check;
};

struct GomHandles {
  int32_t index = kUnset;
  GomObject table[100];
};
inline RECDESC<0, 0, 1, 0, GomHandles> GOMREC;

inline constexpr IndexShape kGomIndex{6, 20, 1, 100, 2};

void GOMRESTORE(std::span<int32_t> mb);
void GOMSAVE(std::span<int32_t> mb);
// Writes back the storage block of every marked object of the table,
// updates its index entry when its pointer changed, frees its core area and
// empties the table entry.
void GOMOBJSAVE();

}  // namespace simdb
