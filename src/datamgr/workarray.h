// WORKARRAY: the one large array of four-byte words in which every
// long-lived vector of the library lives, and CMCONTROL, the control block
// of its allocator (coremem.h). Word k is reached by the plain integer index
// k: words 1 to 250000 are the array itself, the seven words after them are
// the anchor node of the free-area tree, and heap regions taken when the
// array is full get index ranges above that. Singles and doubles are read
// and written only through the accessors below, never through float* or
// double* into the words.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace datamgr {

// Words of the array itself (default and maximum size of region 1).
inline constexpr int32_t kWorkSize = 250000;
// Area base of the anchor node; its node words are words 250001 to 250007.
inline constexpr int64_t kCmAnchor = kWorkSize;
// Highest word index held by the array storage (the anchor's last word).
inline constexpr int64_t kWorkLastWord = kCmAnchor + 7;
// At most this many regions: region 1 (the array) and 99 heap regions.
inline constexpr int kCmMaxRegions = 100;
// Heap regions never reach past this index, so that every word index and
// handle stays far below the integer missing markers (990000000, 2111111111).
inline constexpr int64_t kCmIndexLimit = 500000000;
// The longest area one get may take (words, boundary words included): a
// longer request ends as when the heap refuses, before any heap region is
// taken for it, so that a corrupt length never claims gigabytes.
inline constexpr int64_t kCmMaxRequest = int64_t{1} << 26;
// Word indices are grouped in chunks of 2^16 for finding a heap region fast.
inline constexpr int kCmChunkShift = 16;
inline constexpr int64_t kCmChunks = (kCmIndexLimit >> kCmChunkShift) + 1;

struct WorkArray {
  int32_t size;  // words of region 1 in use, set by CMINIT
  // Word k at element k - 1, so that double j (words 2j - 1 and 2j) is 8-byte aligned.
  alignas(8) int32_t words[kWorkLastWord + 1];
};
inline WorkArray WORKARRAY{};

// Region k (1-based) is entry k - 1 of the tables. Region 1 is the array
// (base 0, no block); heap regions follow in ascending index order.
struct CmControl {
  int32_t extension;               // words of a new heap region
  int32_t margin;                  // words added to a request when a heap region must hold it
  int32_t count;                   // regions in use
  int32_t size[kCmMaxRegions];     // Z of each heap region, 0 for region 1
  int32_t* block[kCmMaxRegions];   // the heap block of each heap region, null for region 1
  int32_t first[kCmMaxRegions];    // s + 2, the lowest area base of the region
  int32_t last[kCmMaxRegions];     // s + Z - 2, the highest word an area may use
  int32_t base[kCmMaxRegions];     // s: the region spans words s + 1 to s + Z
  // For each chunk of word indices, the entry of the first heap region
  // reaching into it; 0 for none.
  uint8_t regionat[kCmChunks];
};
inline CmControl CMCONTROL{};

// Word k of a heap region; ends the run when k lies in no region.
int32_t& CMWORD(int64_t k);

// Word k.
inline int32_t& iw(int64_t k) {
  if (static_cast<uint64_t>(k - 1) < static_cast<uint64_t>(kWorkLastWord)) [[likely]] {
    return WORKARRAY.words[k - 1];
  }
  return CMWORD(k);
}

// Single-precision value at word k.
inline float sw(int64_t k) { return std::bit_cast<float>(iw(k)); }
inline void set_sw(int64_t k, float v) { iw(k) = std::bit_cast<int32_t>(v); }

// Double-precision value h: words 2h - 1 and 2h, which always lie in one region.
inline double dw(int64_t h) {
  double v;
  std::memcpy(&v, &iw(2 * h - 1), sizeof v);
  return v;
}
inline void set_dw(int64_t h, double v) { std::memcpy(&iw(2 * h - 1), &v, sizeof v); }

}  // namespace datamgr
