// VLLECTL: the control words of the vapour-liquid-liquid and liquid-liquid
// K-values, shared with the three-phase flashes, counted from 1: 1 is 1
// once the fugacity route has produced K-values; 3 the package status word;
// 5 and 6 (L1KEY, L2KEY) the key components of liquid 1 and liquid 2; 7
// (NCRES) the component count of the least-squares three-phase residual; 8
// (ITRY) its number of phases; 9 (IHVLLE) 2 while a two-phase pass of a
// three-phase flash evaluates its K-values, 1 once the second-liquid check
// found two key components.
#pragma once

#include <cstdint>

namespace kvalfug {

inline constexpr int kVllFugacity = 1;
inline constexpr int kVllL1Key = 5;
inline constexpr int kVllL2Key = 6;
inline constexpr int kVllNcres = 7;
inline constexpr int kVllItry = 8;
inline constexpr int kVllIhvlle = 9;

struct VlleCtl {
  int32_t word[9];
};
inline VlleCtl VLLECTL{};
inline int32_t& vllectl(int k) { return VLLECTL.word[k - 1]; }

// The open-time values: word 1 and IHVLLE 0; the other words keep theirs.
void VLLECTLRESET();

}  // namespace kvalfug
