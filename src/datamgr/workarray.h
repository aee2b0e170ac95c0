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
#include <span>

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
// Base of the first heap region: the even index after the anchor.
inline constexpr int64_t kCmHeapBase = kWorkLastWord + 1;

struct WorkArray {
  int32_t size;  // words of region 1 in use, set by CMINIT
  // Word k at element k - 1 for k from 1 to limit: the array itself, the
  // anchor and the heap regions, all in one reservation of address space
  // that never moves (cmspace.cpp). It is 8-byte aligned, so that double j
  // (words 2j - 1 and 2j) is too.
  int32_t* words;
  int64_t limit;
};
// The reservation, with the array and the anchor usable: the start of the program makes it.
WorkArray cmworkarray();
inline WorkArray WORKARRAY = cmworkarray();

// Region k (1-based) is entry k - 1 of the tables. Region 1 is the array
// (base 0). Heap regions follow in ascending index order without gaps, the
// first with base kCmHeapBase, so that the region of a word is found by
// its index alone.
struct CmControl {
  int32_t extension;             // words of a new heap region
  int32_t margin;                // words added to a request when a heap region must hold it
  int32_t count;                 // regions in use
  int32_t size[kCmMaxRegions];   // Z of each heap region, 0 for region 1
  int32_t first[kCmMaxRegions];  // s + 2, the lowest area base of the region
  int32_t last[kCmMaxRegions];   // s + Z - 2, the highest word an area may use
  int32_t base[kCmMaxRegions];   // s: the region spans words s + 1 to s + Z
  int64_t heapwords;             // words of the heap regions, from word kCmHeapBase + 1 on
  // Words of the reservation, and words of it usable (from word 1 on); kept
  // from one start to the next.
  int64_t reserved;
  int64_t committed;
};
inline CmControl CMCONTROL{};

// Ends the run for word k, which lies in no region: the caller holds a
// handle that was never one.
[[noreturn]] void CMWORD(int64_t k);

// Word k.
inline int32_t& iw(int64_t k) {
  const uint64_t j = static_cast<uint64_t>(k - 1);
  if (j < static_cast<uint64_t>(WORKARRAY.limit)) [[likely]] {
    return WORKARRAY.words[j];
  }
  CMWORD(k);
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

// n double-precision values from value h on into out (words 2h - 1 to
// 2(h + n - 1), one region), each word checked once at either end.
inline void dwread(int64_t h, std::span<double> out) {
  if (out.empty()) return;
  const int64_t last = 2 * (h + static_cast<int64_t>(out.size()) - 1);
  iw(last);
  std::memcpy(out.data(), &iw(2 * h - 1), out.size() * sizeof(double));
}

}  // namespace datamgr
