// THWORKPTRS: the thermodynamic work vectors, 56 of double precision and 2
// of integers, each a length and an offset. The double vectors lie in the
// third double-precision flash work area (offset: a real handle, element i
// at double offset + i), the integer vectors in the integer flash work area
// (element i at word offset + i). A vector of no length of its own has
// length 1 at the start of its area; some vectors share the storage of
// another (23 and 33 that of 22, 34 that of 35, 36 to 42 that of 13).
// PARTTN builds the table at every open.
#pragma once

#include <cstdint>

namespace simdb {

inline constexpr int kThRealVectors = 56;
inline constexpr int kThIntVectors = 2;

struct ThWorkPtrs {
  int32_t len[kThRealVectors];
  int32_t off[kThRealVectors];
  int32_t ilen[kThIntVectors];
  int32_t ioff[kThIntVectors];
};
inline ThWorkPtrs THWORKPTRS{};

// Length and offset of double vector k / integer vector k, from 1.
inline int32_t& thlen(int k) { return THWORKPTRS.len[k - 1]; }
inline int32_t& thoff(int k) { return THWORKPTRS.off[k - 1]; }
inline int32_t& thilen(int k) { return THWORKPTRS.ilen[k - 1]; }
inline int32_t& thioff(int k) { return THWORKPTRS.ioff[k - 1]; }

}  // namespace simdb
