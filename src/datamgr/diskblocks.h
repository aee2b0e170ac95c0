// Disk blocks: runs of consecutive records of an attached file holding one
// stored object, addressed by the BLOCKKEY of their first record
// (file code x 1,000,000 + record number; 990000000 = no block). New blocks
// are placed in the write group's files by a cost rule, from the group's
// free-space map.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fitables.h"

namespace datamgr {

inline constexpr int32_t kNoBlock = 990000000;
inline constexpr int32_t kAnyFile = kNoBlock / kKeyFactor;  // file code of kNoBlock
inline constexpr int32_t kLastRecord = kKeyFactor - 1;      // highest record number of a file

// Free-space map (the map buffer of FITABLES): word 0 is the number of map
// slots in use; slot i (1..62) holds a free extent, its length in records at
// word i and the BLOCKKEY of its first record at word 62 + i. After a
// compaction slot j (1..9) holds the largest extent of the group's file j and
// slots 10 onward the others, longest first.
inline constexpr int kMapSlots = 62;
inline constexpr int kMapFileSlots = 9;
inline int32_t& mapcount() { return FITABLES.freemap[0]; }
inline int32_t& maplen(int i) { return FITABLES.freemap[i]; }
inline int32_t& mapkey(int i) { return FITABLES.freemap[kMapSlots + i]; }

// Records taken by n units (words or characters) in records of rs units.
constexpr int32_t nrecords(int64_t n, int64_t rs) { return static_cast<int32_t>((n + rs - 1) / rs); }

// Moves the first lendat words of a block of lentot words: iopt 1 reads,
// 2 writes (allocating a new block when iblk is 990000000 or names a file
// but no record).
void FILEIO(int32_t iopt, std::span<int32_t> buffer, int32_t lendat, int32_t lentot, int32_t& iblk);
// The same for a text block of lentot characters.
void CHARIO(int32_t iopt, std::span<char> text, int32_t lendat, int32_t lentot, int32_t& iblk);
// Moves lendat words starting at word ispos of an existing block whose first
// lenuse words are in use: iopt 1 reads, 2 writes (ispos may be lenuse + 1,
// an append).
void FILPRT(int32_t iopt, std::span<int32_t> buffer, int32_t lendat, int32_t lenuse, int32_t iblk,
            int32_t ispos);
// Frees a block of lentot words; iblk becomes 990000000.
void FILFRE(int32_t lentot, int32_t& iblk);

// Checks the key iblk for an operation (1 read, 2 write, 4 rewrite an
// existing block) and returns the file slot and file code it names; option 2
// allocates a new block of lentot words when iblk names none, setting
// newblock to 1.
void FICHEK(int32_t iopt, int32_t lentot, int32_t& iblk, int32_t& newblock, int32_t& filecode,
            int32_t& slot);
// Allocates a new block of lentot words in the file of file code filecode of
// the write group, or in the cheapest of its files for kAnyFile.
void FINEW(int32_t filecode, int32_t lentot, int32_t& slot, int32_t& iblk);
// Compacts the free-space map: merges neighbouring extents and restores the
// slot-per-file order, keeping at most 45 further extents for an odd flag
// and 53 for an even one.
void FISORT(int32_t flag);

// Empties the partial-record cache.
inline void ficache_clear() {
  FITABLES.cache.key = 0;
  FITABLES.cache.valid = 0;
}

// Call trace of the disk-block routines under the blocks trace level:
// fiblock_enter writes the ENTER line with the option, key and two lengths.
bool fiblock_enter(std::string_view name, int32_t iopt, int32_t iblk, int32_t len1, int32_t len2);
void fiblock_leave(bool traced, std::string_view name);

}  // namespace datamgr
