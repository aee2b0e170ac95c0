// Block pointers and the disk-pointer sectors that hold them.
//
// BLOCKPTR, words 1 to 9: 1 is 0 in a pointer handed to or from callers
// (inside a primary disk-pointer entry: the number of its secondary sector,
// 0 for none); 2 and 3 identities 1 and 2; 4 total length; 5 part length;
// 6 header length; 7 identity 3; 8 the block's BLOCKKEY (990000000: no
// block); 9 carried along. An empty pointer is all 0 but word 8.
//
// A DISK POINTER sector of width 9 holds whole pointers, one per entry. A
// primary entry whose word 1 names a secondary sector of width w (6 or 3)
// holds words 2 to 9 - w shared by all pointers behind it; each entry of the
// secondary sector holds the last w words of one pointer.
#pragma once

#include <cstdint>
#include <span>

namespace datamgr {

struct BLOCKPTR {
  int32_t w[9];

  // Word k, from 1.
  int32_t& operator()(int k) { return w[k - 1]; }
  int32_t operator()(int k) const { return w[k - 1]; }
};

// Status 1 when the pointer is empty, else 0; inconsistent lengths end the run.
void SBCHKP(const BLOCKPTR& p, int32_t& status);
// Makes the pointer empty.
void SBDPCLR(BLOCKPTR& p);

// Gets the pointer of sector s, entry e, sub-entry f (used only when the
// entry has a secondary sector) of the block in core at handle / in the array.
void SBGETC(int32_t handle, int32_t s, int32_t e, int32_t f, BLOCKPTR& p);
void SBGETA(std::span<const int32_t> array, int32_t s, int32_t e, int32_t f, BLOCKPTR& p);
// Puts the pointer there. Its shared words must agree with a filled primary
// entry; an empty pointer behind a secondary sector clears only its own words.
void SBPUTC(int32_t handle, int32_t s, int32_t e, int32_t f, const BLOCKPTR& p);
void SBPUTA(std::span<int32_t> array, int32_t s, int32_t e, int32_t f, const BLOCKPTR& p);

// A DISK POINTER sector of a block: element count, offset and entry width.
struct SbDpSector {
  int32_t count, offset, width;
};
// Sector s of the block's words; a number outside the block's DISK POINTER
// sectors ends the run.
SbDpSector SBDPSECT(std::span<const int32_t> block, int32_t s);
// Locates sector s, entry e, sub-entry f: the block word of the primary
// entry's first word, that of the secondary entry (-1 for none) and the
// secondary width w (0 for none). Numbers out of range and widths other
// than 9 (primary) and 6 or 3 (secondary) end the run.
void SBGP(std::span<const int32_t> block, int32_t s, int32_t e, int32_t f, int64_t& primary,
          int64_t& secondary, int32_t& w);

}  // namespace datamgr
