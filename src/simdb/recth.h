// The problem record "TH", the thermodynamic method sets: pointer 1 a
// storage block held in core (the problem's method-set words, read by the
// property layer through WORKHEAD), 2 the index of the method sets (one
// state word per set), 3 carried unopened, 4 a paged block of integers.
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct ThHandles {
  CoreBlock block;
  int32_t setindex = kUnset;
  int32_t paged = kUnset;
};
inline RECDESC<0, 0, 4, 0, ThHandles> THREC;

inline constexpr IndexShape kThSetIndex{6, 12, 1, 5, 2};
inline constexpr PagedShape kThPaged{4, 7, 20, 3};

void THRESTORE(std::span<int32_t> mb, int32_t option);
void THSAVE(std::span<int32_t> mb);
void THCLEAR();

}  // namespace simdb
