// Reading and changing the attributes of one slot.
#include <algorithm>

#include "datamgr/fixedtext.h"
#include "datamgr/slotctl.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

void SCGET(int32_t handle, int32_t slot, int32_t& entity, int32_t& length, int32_t& area,
           int32_t& level, int32_t& write, int32_t& hierarchy) {
  USERCALLNAME.SC = "SCGET";
  const int64_t b = SCSLOT("SCGET", handle, slot);
  entity = iw(b + 1);
  length = iw(b + 2);
  area = iw(b + 3);
  level = iw(b + 4) / 100000;
  write = iw(b + 4) / 10000 % 10;
  hierarchy = iw(b + 5);
}

void SCSET(int32_t handle, int32_t slot, std::string_view attribute, std::string_view operation,
           int32_t value) {
  USERCALLNAME.SC = "SCSET";
  const int64_t b = SCSLOT("SCSET", handle, slot);
  const auto apply = [&](int32_t old) {
    if (txteq(operation, "INCREASE")) return std::max(old, value);
    if (txteq(operation, "DECREASE")) return std::min(old, value);
    return value;
  };
  const int32_t state = iw(b + 4);
  int32_t level = state / 100000;
  int32_t write = state / 10000 % 10;
  if (txteq(attribute, "LEVEL")) {
    level = apply(level);
  } else if (txteq(attribute, "WRITE")) {
    write = apply(write);
  } else {
    if (txteq(attribute, "HIER")) iw(b + 5) = apply(iw(b + 5));
    return;
  }
  // Each is one decimal digit of the state word: a value outside 0..9 would
  // spill into the next digit.
  iw(b + 4) = std::clamp(level, 0, 9) * 100000 + std::clamp(write, 0, 9) * 10000 + state % 10000;
}

}  // namespace datamgr
