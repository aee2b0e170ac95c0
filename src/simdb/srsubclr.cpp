// Clearing the derived phase sub-records of the primary current stream: the
// phase flags of kinds 7, 6 and 28 and the one integer of kind 29 become 0,
// so that the next property evaluation derives them again.
#include "datamgr/sbpointer.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"

namespace simdb {

namespace {

// Whether the main record of the primary current stream, current in core,
// names a stored sub-record of the kind.
bool stored(int32_t kind) {
  datamgr::BLOCKPTR p;
  datamgr::SBGETC(srcurrent(2).handle, 1, kind, 1, p);
  return p(4) > 0;
}

}  // namespace

void SRSUBCLR() {
  // Set when a read has just made the stream's main record current and
  // found no sub-record of its kind. Reading a further kind the record
  // does not name would only make the same record current again, so such
  // kinds are passed over until something else becomes current.
  bool idle = false;
  for (int32_t kind : {7, 6, 28, 29}) {
    const bool kept = SRREC.h.sub[kind - 1].handle != kUnset;
    if (idle && kept && !stored(kind)) continue;
    int32_t status = 0;
    SRSUBIO(1, kind, 1, status);
    if (status != 0) {
      if (status == 1 && kept && srcurrent(2).number != 0) idle = !stored(kind);
      continue;
    }
    idle = false;
    // The sub-record just read is the current block.
    for (int s = 1; s <= datamgr::sbnsect(datamgr::kSbInteger); ++s) {
      const int64_t pos = datamgr::sbpos(datamgr::kSbInteger, s);
      for (int32_t i = 1; i <= datamgr::sbcount(datamgr::kSbInteger, s); ++i) datamgr::iw(pos + i) = 0;
    }
    SRSUBIO(2, kind, 1, status);
  }
}

}  // namespace simdb
