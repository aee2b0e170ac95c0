/*
 * Looks up the key of a set number in the method-set index; the key is read into a buffer of its
 * own and reaches the result only on status 0.
 */
#include "flashdrv/methsetentry.h"

#include "datamgr/fbindex.h"
#include "propmethods/thsethead.h"
#include "simdb/recth.h"

namespace flashdrv {

datamgr::FText<12> METHSETENTRY(int32_t n) {
  datamgr::FText<12> name;
  const int32_t set = n < 1 ? propmethods::THSETHEAD.defaultset : n;
  const int32_t ctl = simdb::THREC.h.setindex;
  if (set < 1 || ctl == simdb::kUnset) return name;
  datamgr::FText<12> key;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, set, key.sp(), p, data, status);
  if (status == 0) name = key;
  return name;
}

}  // namespace flashdrv
