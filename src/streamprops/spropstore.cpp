/*
 * Puts the shared pointer words and property cache back to their empty state, using a different
 * mark for handles and offsets than for lengths.
 */
#include "streamprops/spropstore.h"

#include <algorithm>
#include <iterator>

namespace streamprops {

void SPROPRESET() {
  sproptr(kSpGenericHandle) = kSpEmpty;
  sproptr(kSpUserHandle) = kSpEmpty;
  auto& c = SPROPCACHE;
  for (int k = 0; k < 2; ++k) {
    std::fill(std::begin(c.genblk[k]), std::end(c.genblk[k]), kSpEmpty);
    std::fill(std::begin(c.userblk[k]), std::end(c.userblk[k]), kSpEmpty);
  }
  std::fill(std::begin(c.genblk[2]), std::end(c.genblk[2]), 0);
  std::fill(std::begin(c.userblk[2]), std::end(c.userblk[2]), 0);
  std::fill(std::begin(c.work), std::end(c.work), kSpEmpty);
  // Entry 0 alone means nothing was found, so the old kind and number may stay.
  c.lastentry = 0;
}

}  // namespace streamprops
