/*
 * Restores and saves the object index "GOM" and the objects held in core, whose blocks are written
 * back through their index entries before the index itself is ended.
 */
#include "simdb/recgom.h"

#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/sbio.h"

namespace simdb {

void GOMRESTORE(std::span<int32_t> mb) {
  recread(mb, "GOM", GOMREC);
  ixopen(kGomIndex, GOMREC.h.index, GOMREC.p(1));
  for (GomObject& o : GOMREC.h.table) o = GomObject{};
}

void GOMOBJSAVE() {
  for (GomObject& o : GOMREC.h.table) {
    if (o.entry <= 0 || o.check == 0) continue;
    if (incore(o.block)) {
      // An object whose index entry is gone is only released.
      datamgr::FText<20> key;
      datamgr::BLOCKPTR p;
      int32_t data[1] = {0}, status = 0;
      datamgr::FBINUM(datamgr::kFbiGet, GOMREC.h.index, o.entry, key.sp(), p, data, status);
      if (status == 0) {
        int32_t moved = 0;
        datamgr::SBWTC(o.block.handle, p, moved);
        // The index entry is rewritten only when the block's pointer changed; key and data go back
        // as the lookup gave them.
        if (moved != 0) datamgr::FBINUM(datamgr::kFbiPut, GOMREC.h.index, o.entry, key.sp(), p, data, status);
      }
      areafree(o.block.length, o.block.handle);
    }
    o = GomObject{};
  }
}

void GOMSAVE(std::span<int32_t> mb) {
  // Marks the occupied entries, so that GOMOBJSAVE, which passes over unmarked ones, handles them
  // all while the index is still open.
  for (GomObject& o : GOMREC.h.table) o.check = o.entry > 0 ? 1 : 0;
  GOMOBJSAVE();
  ixsave(GOMREC.h.index, GOMREC.p(1));
  recwrite(mb, "GOM", GOMREC);
}

}  // namespace simdb
