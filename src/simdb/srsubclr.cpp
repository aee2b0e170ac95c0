// Clearing the derived phase sub-records of the primary current stream: the
// phase flags of kinds 7, 6 and 28 and the one integer of kind 29 become 0,
// so that the next property evaluation derives them again.
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/srsub.h"

namespace simdb {

void SRSUBCLR() {
  for (int32_t kind : {7, 6, 28, 29}) {
    int32_t status = 0;
    SRSUBIO(1, kind, 1, status);
    if (status != 0) continue;
    // The sub-record just read is the current block.
    for (int s = 1; s <= datamgr::sbnsect(datamgr::kSbInteger); ++s) {
      const int64_t pos = datamgr::sbpos(datamgr::kSbInteger, s);
      for (int32_t i = 1; i <= datamgr::sbcount(datamgr::kSbInteger, s); ++i) datamgr::iw(pos + i) = 0;
    }
    SRSUBIO(2, kind, 1, status);
  }
}

}  // namespace simdb
