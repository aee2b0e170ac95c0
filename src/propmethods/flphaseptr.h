// STRMPHPTRS and FLPHASEPTR: where the two liquids of the current stream
// lie in its liquid sub-record (kind 3), for the flash drivers and the
// liquid-property routines; LIQPHSEL: which liquid a liquid-property call
// is for.
#pragma once

#include <cstdint>

namespace propmethods {

// Entries of STRMPHPTRS, counted from 1. Each pair gives first liquid 1,
// then liquid 2. A per-component entry p addresses component i at
// double-precision work-array element p + i; a scalar entry is the element
// itself.
inline constexpr int kPhGamma = 1;       // activity coefficients (ln phi of the split)
inline constexpr int kPhFurther1 = 3;    // a further per-component vector
inline constexpr int kPhFraction = 5;    // fraction of the total liquid (scalar +1)
inline constexpr int kPhComposition = 7; // composition
inline constexpr int kPhKValues = 9;     // K-values of the vapour against the liquid
inline constexpr int kPhFurther2 = 11;   // a further per-component vector
inline constexpr int kPhSingle = 13;     // two single per-component vectors (13, 14)
inline constexpr int kPhEnthalpy = 15;   // scalar +2
inline constexpr int kPhHeatCap = 17;    // scalar +3
inline constexpr int kPhAux = 19;        // scalar +4: the compressibility factor
inline constexpr int kPhEntropy = 21;    // scalar +6
inline constexpr int kPhFurther5 = 23;   // scalar +5, the further value of the enthalpy method
inline constexpr int kPhDensity = 25;    // scalar +7: the molar density

struct StrmPhPtrs {
  int64_t word[26];
};
inline StrmPhPtrs STRMPHPTRS{};

// Entry k of liquid n (1 or 2) of STRMPHPTRS.
inline int64_t phptr(int k, int n) { return STRMPHPTRS.word[k + n - 2]; }

// Points STRMPHPTRS at the liquid sub-record last laid out or read (call
// it after SRSUBIO has read or created kind 3 of the current stream).
void FLPHASEPTR();

// LIQPHSEL: the liquid (1 or 2) a liquid-property call is for, and whether
// it is the second liquid of a split (0 or 1).
struct LiqPhSel {
  int32_t liquid = 1;
  int32_t second = 0;
};
inline LiqPhSel LIQPHSEL{};

}  // namespace propmethods
