// The item groups of the item sub-records (kinds 24 and 27): each of the
// 85 data items belongs to one of nine groups, whose dimension words size
// the item's sectors.
#include "simdb/srsub.h"

namespace simdb {

void SRITEMGROUP(int32_t item, int32_t& group, int32_t& cls) {
  // The first item of groups 2 to 9.
  static constexpr int32_t kFirst[] = {27, 53, 59, 65, 71, 77, 83, 85};
  group = 1;
  for (int32_t first : kFirst) {
    if (item >= first) ++group;
  }
  cls = group >= 2 && group <= 7 ? 3 : 4;
}

}  // namespace simdb
