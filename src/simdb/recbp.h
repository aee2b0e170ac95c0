// The problem record "BP", the petroleum basis: pointer 1 an index,
// pointer 2 a storage block held in core whose INTEGER sector 1 holds seven
// option words and REAL sector 1 two reals as stored; BPDEFAULTS completes
// them with defaults into INTEGER sector 2 and REAL sector 2 and hands them
// to PETROPTIONS.
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

struct BpHandles {
  int32_t index = kUnset;
  CoreBlock block;
};
inline RECDESC<1, 0, 2, 12, BpHandles> BPREC;

inline constexpr IndexShape kBpIndex{6, 12, 0, 10, 2};

void BPRESTORE(std::span<int32_t> mb, int32_t option);
void BPSAVE(std::span<int32_t> mb);
void BPCLEAR();

// Runs on the "BP" block in core (nothing when it is not): copies the
// seven option words and two reals of its first sectors into its second
// sectors, each missing value (integer -2111111111, real below -1e35)
// replaced by its default, and into PETROPTIONS. The defaults of options 1,
// 2 and 5 depend on the "TH" block (words 7 of its INTEGER sectors 1 and 2).
void BPDEFAULTS();

}  // namespace simdb
