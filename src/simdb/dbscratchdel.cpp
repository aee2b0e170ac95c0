/*
 * Deletes the scratch file only once its unit closes with 0; the unit becomes -1 either way.
 */
#include "datamgr/fileunits.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"

namespace simdb {

void DBSCRATCHDEL() {
  int32_t& unit = fileunit(kFuScratch);
  if (unit <= 0) return;
  if (platform::close_unit(unit, false) == 0) datamgr::FIFRE2(1, unit, "1");
  unit = -1;
}

}  // namespace simdb
