// Loading a method set by number for callers that need none of the
// selection's other outputs.
#pragma once

#include <cstdint>

#include "propmethods/methsets.h"

namespace streamprops {

inline void selectset(int32_t set) {
  int32_t h = 0, th = 0, tt = 0, four = 0;
  propmethods::THSETSELECT(h, th, tt, four, set);
}

}  // namespace streamprops
