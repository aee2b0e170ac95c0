// SRCURRENT: the current-stream words, one set per hierarchy: 2 is the
// primary current stream, 1 the secondary. A stream number of 0 means no
// current stream of that hierarchy.
#pragma once

#include <cstdint>

namespace simdb {

struct SrCurrentSet {
  int32_t number;   // stream number
  int32_t handle;   // core area of its main record
  int32_t dp1;      // positions of DISK POINTER sector 1,
  int32_t int1;     // INTEGER sector 1
  int32_t real[5];  // and REAL sectors 1 to 5
};
struct SrCurrent {
  SrCurrentSet set[2];  // hierarchy 1, hierarchy 2
};
inline SrCurrent SRCURRENT{};

// The set of hierarchy h (1 or 2).
inline SrCurrentSet& srcurrent(int h) { return SRCURRENT.set[h - 1]; }

// No current stream of either hierarchy: when the main records leave core
// with the slot control that held them.
inline void srcurclear() {
  srcurrent(1).number = 0;
  srcurrent(2).number = 0;
}

}  // namespace simdb
