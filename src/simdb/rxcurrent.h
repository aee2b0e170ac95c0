// RXCURRENT: the reaction module's state: the current reaction of
// hierarchy 1 and of hierarchy 2 (number, 0 for none, and the core
// positions of INTEGER sectors 1 to 9 and REAL sectors 1 to 13 of its
// record), and the three loaded reaction sets (core area handle, the
// positions of INTEGER sectors 1 and 2 and the number of the set read
// into the area; 0 when not loaded).
#pragma once

#include <cstdint>

namespace simdb {

struct RxCurrentSet {
  int32_t number;
  int32_t intpos[9];
  int32_t realpos[13];
};
struct RxLoadedSet {
  int32_t handle;
  int32_t int1, int2;
  int32_t setno;
};
struct RxCurrent {
  RxCurrentSet set[2];    // hierarchy 1, hierarchy 2
  RxLoadedSet loaded[3];  // areas 1 to 3
};
inline RxCurrent RXCURRENT{};

}  // namespace simdb
