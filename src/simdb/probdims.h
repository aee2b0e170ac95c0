// PROBDIMS: the problem dimensions, 336 words numbered from 1, copied from
// integer sector 2 of the third block of the component record "CO" at every
// open and back into it when the record is saved. Component counts and list
// bounds are read throughout the library.
#pragma once

#include <cstdint>
#include <cstring>

namespace simdb {

inline constexpr int kProbDimsWords = 336;

struct ProbDims {
  int32_t word[kProbDimsWords];
};
inline ProbDims PROBDIMS{};

// Word k, from 1.
inline int32_t& probdim(int k) { return PROBDIMS.word[k - 1]; }
// The real whose eight bytes words k and k + 1 hold.
inline double probreal(int k) {
  double v = 0.0;
  std::memcpy(&v, &PROBDIMS.word[k - 1], sizeof v);
  return v;
}

// Words whose meaning the library relies on.
inline constexpr int kPdComponents = 2;   // component count of the problem
inline constexpr int kPdFirstSolid = 3;   // P0, sizing of the solid sub-records
inline constexpr int kPdVectorLength = 4; // component-vector length (list 1)
inline constexpr int kPdList2Length = 5;  // length of component list 2
inline constexpr int kPdVapourCount = 28; // components of vapour-side work vectors
inline constexpr int kPdLiquidCount = 29; // components of liquid-side work vectors
inline constexpr int kPdSolidsSwitch1 = 30;
inline constexpr int kPdSolidsSwitch2 = 31;

}  // namespace simdb
