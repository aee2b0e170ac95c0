// The current storage block: SBHEADER and SBSECTORS describe the one block
// most recently laid out, read or made current, so that the rest of the
// library reaches its sectors without reading the block's directories.
//
// A storage block is a run of words: a 22-word header, the sizing values at
// offset 22, one directory per sector kind, then the sectors. Offsets count
// words from the block's word 0.
//
// Positions: for kinds 1 to 5 the position p of a sector is base + offset
// and element i is word p + i; for kinds 6 and 7 p = (base + offset + 1) / 2
// and element i is double p + i. The base is the block's core handle (block
// word 0 is word base + 1 of WORKARRAY), or 0 for a block held in a caller's
// array, where element i is array word p + i counted from 1.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

namespace datamgr {

// Marker of an unset handle, offset or position.
inline constexpr int32_t kSbUnset = 2111111111;
// Sectors of one kind, and sizing values, at most.
inline constexpr int kSbMax = 250;
inline constexpr int kSbKinds = 7;
inline constexpr int kSbHeaderWords = 22;
// Longest possible header: 22 words, 250 sizing values, the directories of
// 250 sectors of every kind (3 words a sector for kinds 1 and 2, else 2).
inline constexpr int kSbMaxHeaderLength = kSbHeaderWords + kSbMax + kSbMax * (2 * 3 + 5 * 2);
// Longest block this library lays out or accepts (words); keeps every
// offset and position far inside 32 bits.
inline constexpr int64_t kSbMaxLength = 1000000000;

// Sector kinds.
inline constexpr int kSbDiskPointer = 1;
inline constexpr int kSbVat = 2;
inline constexpr int kSbSystem = 3;
inline constexpr int kSbInteger = 4;
inline constexpr int kSbSingle = 5;
inline constexpr int kSbReal = 6;
inline constexpr int kSbDouble = 7;

// Directory words per sector of a kind.
inline constexpr int sbdirwords(int kind) { return kind <= kSbVat ? 3 : 2; }

// Where the current block lives.
enum class SbStore : int32_t {
  none,   // laid out in the tables only
  core,   // a core area; base = its handle
  array,  // a caller's array; base = 0
};

struct SbHeader {
  int32_t hdr[kSbHeaderWords];  // header words 0 to 21
  int32_t sizing[kSbMax];       // sizing values 1 to 250
  int32_t sizpos;               // core position of the sizing values (base + offset)
  int32_t dirpos[kSbKinds];     // core positions of the directories of kinds 1 to 7
};
inline SbHeader SBHEADER{};

struct SbSectors {
  int32_t count[kSbKinds][kSbMax];   // element count (size codes resolved)
  int32_t offset[kSbKinds][kSbMax];  // offset in the block
  int32_t pos[kSbKinds][kSbMax];     // position (see above)
  int32_t width[2][kSbMax];          // entry width, kinds 1 and 2
  int32_t base;                      // handle of the block's area, or 0
  SbStore store;
};
inline SbSectors SBSECTORS{};

// Header word w (0 to 21) of the current block.
inline int32_t sbhdr(int w) {
  assert(w >= 0 && w < kSbHeaderWords);
  return SBHEADER.hdr[w];
}
inline int32_t sbtotal() { return SBHEADER.hdr[2]; }
inline int32_t sbnsizing() { return SBHEADER.hdr[6]; }
// Number of sectors of a kind.
inline int32_t sbnsect(int kind) {
  assert(kind >= 1 && kind <= kSbKinds);
  return SBHEADER.hdr[6 + kind];
}
// Sizing value n (from 1).
inline int32_t sbsizing(int n) {
  assert(n >= 1 && n <= kSbMax);
  return SBHEADER.sizing[n - 1];
}

inline void sbcheck_sector([[maybe_unused]] int kind, [[maybe_unused]] int n) {
  assert(kind >= 1 && kind <= kSbKinds && n >= 1 && n <= kSbMax);
}
inline int32_t sbcount(int kind, int n) {
  sbcheck_sector(kind, n);
  return SBSECTORS.count[kind - 1][n - 1];
}
inline int32_t sboffset(int kind, int n) {
  sbcheck_sector(kind, n);
  return SBSECTORS.offset[kind - 1][n - 1];
}
inline int32_t sbwidth(int kind, int n) {
  sbcheck_sector(kind, n);
  assert(kind <= kSbVat);
  return SBSECTORS.width[kind - 1][n - 1];
}
// Position of sector n of a kind. A REAL sector starts at an even word
// (base + offset even), so that its position names its first value: the
// layout writes REAL sectors so and SBLOAD refuses a block that has one
// elsewhere (checked again here in debug builds). A DOUBLE sector at an
// odd word has its position rounded up, where SBLOAD counted its values.
inline int32_t sbpos(int kind, int n) {
  sbcheck_sector(kind, n);
  assert(kind != kSbReal || SBSECTORS.offset[kind - 1][n - 1] == kSbUnset ||
         (int64_t{SBSECTORS.base} + SBSECTORS.offset[kind - 1][n - 1]) % 2 == 0);
  return SBSECTORS.pos[kind - 1][n - 1];
}

// Clears the current-block tables: no sizing values, no sectors, every
// offset and position unset.
void SBINIT();

// Makes the block whose words (at least its header) are given current:
// loads its header and directories into the tables, resolves size codes
// naming sizing values and computes the positions from base. A header
// that does not fit the words given, whose counts, directories or sizing
// values are out of range, or whose sectors do not lie between the header
// and the total length (header word 2), ends the run. The tables follow
// from the header words, base and store alone: entering the block they
// describe again, unchanged, costs one comparison of its header.
void SBLOAD(std::span<const int32_t> block, int32_t base, SbStore store);

// Makes the block in the core area at handle / in the caller's array current.
void SBSETC(int32_t handle);
void SBSETA(std::span<int32_t> array);

}  // namespace datamgr
