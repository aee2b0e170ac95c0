// Special-property storage of the loaded method set: SPROPPTRS, the words
// that point into the resident special-property blocks, and SPROPCACHE,
// the per-property memory of the resident property data sub-blocks. Core
// handles and offsets read 2111111111 when empty, lengths 0.
#pragma once

#include <cstdint>

namespace streamprops {

inline constexpr int32_t kSpEmpty = 2111111111;
inline constexpr int kSpGeneric = 91;  // generic properties 1 to 90, slot 91 see below
inline constexpr int kSpUser = 60;     // user-defined properties 1 to 60

// SPROPPTRS, words from 1: 1-6 the current data sub-block of kind 1
// (offsets of INTEGER 1 and 2 and DOUBLE 1 to 4), 7-12 the same for kind 2,
// 13-26 the resident generic block's sector offsets, 27-40 the user
// block's, 41 and 42 the generic block's core handle and length, 43 and 44
// the user block's.
struct SpropPtrs {
  int32_t word[44];
};
inline SpropPtrs SPROPPTRS{};
inline int32_t& sproptr(int k) { return SPROPPTRS.word[k - 1]; }
inline constexpr int kSpGenericHandle = 41;
inline constexpr int kSpUserHandle = 43;

// SPROPCACHE. Offsets: header, integer list, constants, extra values.
// Blocks: sub-block core handle, component-values offset, sub-block length;
// slot 91 of the generic component-values array holds the second-column
// offset of property 1. Two work-area handles of the evaluation. The last
// property found: its kind, number and entry in the resident block (entry 0:
// none), so that asking for one property over and over skips the search.
struct SpropCache {
  int32_t genoff[4][kSpGeneric];
  int32_t useroff[4][kSpUser];
  int32_t genblk[3][kSpGeneric];
  int32_t userblk[3][kSpUser];
  int32_t work[2];
  int32_t lastkind, lastprop, lastentry;
};
inline SpropCache SPROPCACHE{};

// Forgets every resident block and sub-block: both block handles, the
// sub-block handles and component-values offsets and both work-area handles
// become 2111111111, the sub-block lengths 0; no property was found last.
// Frees nothing.
void SPROPRESET();

}  // namespace streamprops
