/*
 * Finds a unit's two stored blocks: the record's length and key through the unit index, the pages'
 * part, total and key through a paged pointer block.
 */
#include "datamgr/fbpaged.h"
#include "simdb/unslot.h"

namespace simdb {

void UNBLOCKS(int32_t unit, int32_t& reclen, int32_t& reckey, int32_t& pagepart, int32_t& pagetotal,
              int32_t& pagekey) {
  datamgr::FText<12> id;
  datamgr::BLOCKPTR p;
  int32_t data[2];
  const bool found = unentry(unit, id, p, data);
  reclen = found ? p(4) : 0;
  reckey = found ? p(8) : kNone;

  pagepart = 0;
  pagetotal = 0;
  pagekey = kNone;
  const int32_t ctl = UNREC.h.pages;
  // The defaults 0, 0 and kNone are already set for this return.
  if (unit <= 0 || ctl == kUnset || ctl == 0) return;
  // Above the highest entry written the block answers an empty pointer.
  datamgr::BLOCKPTR q;
  datamgr::FBPPNT(1, ctl, unit, q);
  if (q(8) != 0) {
    pagepart = q(5);
    pagetotal = q(4);
    pagekey = q(8);
  }
}

}  // namespace simdb
