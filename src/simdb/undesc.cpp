/*
 * Reads unit descriptions from paged text; undescof takes the status from its caller, so one
 * already holding the index entry avoids another look-up.
 */
#include "datamgr/fbpaged.h"
#include "simdb/unslot.h"

namespace simdb {

datamgr::FText<40> undescof(int32_t unit, int32_t status) {
  datamgr::FText<40> desc;
  const int32_t ctl = UNREC.h.descs;
  if (status > 0 && ctl != kUnset && ctl != 0) {
    datamgr::FBPCHR(1, ctl, unit, static_cast<int32_t>(desc.size()), desc.sp());
  }
  return desc;
}

datamgr::FText<40> UNDESC(int32_t unit) { return undescof(unit, IUNSTA(unit)); }

}  // namespace simdb
