/*
 * Reads a component number from the work array through the component directory, with 0 as the
 * answer for anything outside the table.
 */
#include "flashdrv/compintattr.h"

#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/recdesc.h"

namespace flashdrv {

int32_t COMPINTATTR(int32_t position, int32_t column) {
  if (position <= 0 || column != 1) return 0;
  const int32_t base = simdb::COMPDIR.intpos[3];
  // Positions beyond both lists lie outside the table.
  const int64_t length = int64_t{simdb::probdim(simdb::kPdVectorLength)} + simdb::probdim(simdb::kPdList2Length);
  if (base == simdb::kUnset || position > length) return 0;
  // Position counts from 1, so base addresses the element before the first.
  return datamgr::iw(int64_t{base} + position);
}

}  // namespace flashdrv
