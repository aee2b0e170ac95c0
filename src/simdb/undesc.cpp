#include "datamgr/fbpaged.h"
#include "simdb/unslot.h"

namespace simdb {

datamgr::FText<40> UNDESC(int32_t unit) {
  datamgr::FText<40> desc;
  const int32_t ctl = UNREC.h.descs;
  if (IUNSTA(unit) > 0 && ctl != kUnset && ctl != 0) {
    datamgr::FBPCHR(1, ctl, unit, static_cast<int32_t>(desc.size()), desc.sp());
  }
  return desc;
}

}  // namespace simdb
