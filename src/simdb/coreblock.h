// A storage block held in a core area between a record's restore and its
// save or clear: the length of the area (0 before the read) and its handle
// (2111111111 when no block is in core).
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"

namespace simdb {

struct CoreBlock {
  int32_t length = 0;
  int32_t handle = datamgr::kCmFreedHandle;
};

// A slot-control structure of a record: its handle and number of slots.
struct SlotCtl {
  int32_t handle = datamgr::kCmFreedHandle;
  int32_t nslots = 0;
};

}  // namespace simdb
