// The choice of a slot for an entity: one pass over the slots.
#include "datamgr/slotctl.h"
#include "datamgr/workarray.h"

namespace datamgr {

void SCPICK(int32_t entity, int32_t length, int32_t hierarchy, int32_t handle, int32_t& slot,
            int64_t& base) {
  const int64_t h = handle;
  const int32_t n = iw(h + 2);
  const int64_t limit = int64_t{iw(h + 4)} * 100000;  // states below it may be taken
  const int32_t option = iw(h + 5);

  int32_t noarea = 0;  // first slot without area
  int32_t fit = 0;     // released slot with the smallest area of at least length words
  int32_t shorter = 0;  // released slot with the smallest shorter area
  int32_t taken = 0;   // slot of another entity with the smallest state that may be taken
  const auto word = [h](int32_t k, int j) { return iw(h + 5 * int64_t{k} + j); };

  slot = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (option == 1 && k != hierarchy) continue;
    const int32_t held = word(k, 1);
    const int32_t len = word(k, 2);
    if (held == entity) {
      slot = k;
      break;
    }
    if (len == 0) {
      if (noarea == 0) noarea = k;
    } else if (held == -1) {
      int32_t& best = len >= length ? fit : shorter;
      if (best == 0 || len < word(best, 2)) best = k;
    } else {
      const int32_t state = word(k, 4);
      const int32_t holder = word(k, 5);
      if (state >= limit) continue;
      if (option == 2 && hierarchy > 0 && holder > hierarchy) continue;
      if (taken == 0 || state < word(taken, 4)) taken = k;
    }
  }
  if (slot == 0) slot = fit != 0 ? fit : shorter != 0 ? shorter : noarea != 0 ? noarea : taken;
  base = slot == 0 ? 0 : h + 5 * int64_t{slot};
}

}  // namespace datamgr
