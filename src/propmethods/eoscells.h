// EOSCELLS: three cells of the equation-of-state routines that every open
// sets to 0.
#pragma once

#include <cstdint>

namespace propmethods {

struct EosCells {
  int32_t cell[3];
};
inline EosCells EOSCELLS{};

}  // namespace propmethods
