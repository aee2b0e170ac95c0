// COMPLISTS: the handles of the two component lists of the problem option
// words. The library never builds these lists: readers find them absent.
#pragma once

#include <array>
#include <cstdint>

#include "simdb/recdesc.h"

namespace simdb {

struct CompLists {
  std::array<int32_t, 2> handle{kUnset, kUnset};
};
inline CompLists COMPLISTS{};

// Option 0: both lists absent (handles 2111111111); other options change nothing.
inline void COMPLISTINIT(int32_t option) {
  if (option == 0) COMPLISTS.handle.fill(kUnset);
}

}  // namespace simdb
