// Empty master blocks for new databases and support files. The library reads
// and updates master blocks but never creates one, so the builder lays them
// out here (through the library's own storage-block routines) and points the
// group's header record at them.
//
// Layout: DISK POINTER sector 1 of one entry of width 9, the primary entry of
// every record pointer, whose word 1 names DISK POINTER sector 2 with one
// entry of width 6 per record (pointer words 4 to 9); INTEGER sector 1 the
// capacity N and the entries in use; INTEGER sector 2 three name words per
// entry; INTEGER sector 3 one entry word per entry. Total length 45 + 10 N.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/sbpointer.h"

namespace dbbuild {

// Capacities of the problem and case master blocks (495 words, held in 500)
// and of the support file's master block (245 words, held in 250).
inline constexpr int32_t kDatabaseMasterCapacity = 45;
inline constexpr int32_t kSupportMasterCapacity = 20;

// Total length in words of a master block of capacity n.
constexpr int32_t master_block_length(int32_t n) { return 45 + 10 * n; }

// Lays out an empty master block of capacity n (no entries in use, every
// record pointer empty) at the start of mb, which must hold its length.
void layout_master_block(std::span<int32_t> mb, int32_t capacity);

// Writes the master block held in mb through p (an empty p: a new block in
// the write group) and writes its length and key into words 4 and 5
// (IUMLEN, IUMPNT) of the header record of group slot iseq, which must be
// the write group. The header is rewritten on disk, in record 1 of the
// group's first file: detaching re-reads that record before writing it back,
// so a change made only in the header buffer would be lost.
void store_master_block(int32_t iseq, std::span<int32_t> mb, datamgr::BLOCKPTR& p);

// Both: a new empty master block of capacity n in the write group iseq,
// named by its header. mb receives the block; returns its pointer.
datamgr::BLOCKPTR create_master_block(int32_t iseq, int32_t capacity, std::span<int32_t> mb);

// The pointer an open builds from the header words: length and key only.
datamgr::BLOCKPTR master_block_pointer(int32_t iumlen, int32_t iumpnt);

}  // namespace dbbuild
