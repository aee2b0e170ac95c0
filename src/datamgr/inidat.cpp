// Once-only flags: each caller keeps a slot that starts at 0.
#include <algorithm>

#include "datamgr/textutil.h"
#include "platform/stop.h"

namespace datamgr {

void INIDAT(int32_t& slot, int32_t& first) {
  IniFlags& f = INIFLAGS;
  if (slot < 0) {
    std::fill_n(f.flag, f.count, 0);
    return;
  }
  // A new slot past the table, or a slot that was never one of its entries.
  if ((slot == 0 && f.count >= kIniMaxSlots) || slot > kIniMaxSlots) platform::stop(1, "INIDAT/MAXINI");
  if (slot == 0) slot = ++f.count;
  int32_t& flag = f.flag[slot - 1];
  first = flag == 0 ? 1 : 0;
  flag = 1;
}

}  // namespace datamgr
