// Master blocks: the directory of the named records of a database, of a
// case or of the support file. Each entry holds a name of 12 characters, one
// entry word and the BLOCKPTR of the record's block. The caller keeps the
// master block in its own array (read and written whole with SBRDA and
// SBWTA); these routines make that array the current storage block.
//
// Layout (a storage block of type 2): INTEGER sector 1 holds the capacity N
// and the number of entries in use; INTEGER sector 2 three name words per
// entry; INTEGER sector 3 one entry word per entry; DISK POINTER sector 1
// entry 1 is a primary entry whose secondary sector holds one pointer part
// per entry, so that the pointer of entry i is its sub-entry i. Entries are
// numbered in order of insertion and never removed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/sbpointer.h"

namespace datamgr {

inline constexpr int32_t kMasterBlockType = 2;

// Makes the master block current and returns the number of the entry whose
// name equals name (its first 12 characters, blank-padded; case counts), or 0.
int32_t MBFIND(std::span<int32_t> mb, std::string_view name);
// The entry word and record pointer stored under name; a name not present
// gives 0 and an empty pointer, unless the block is full.
void MBGET(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& p);
// Stores the entry word and pointer under name, adding an entry for a new name.
void MBPUT(std::span<int32_t> mb, std::string_view name, int32_t entry, const BLOCKPTR& p);

}  // namespace datamgr
