// Writing a loaded reaction set back and freeing its area.
#include "datamgr/coremem.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbio.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"

namespace simdb {

void RXSFRE(int32_t setno, int32_t which, int32_t& status) {
  datamgr::USERCALLNAME.RX = "RXSFRE";
  datamgr::BLOCKPTR p;
  if (!rxsetcheck("RXSFRE", setno, which, status, p)) return;
  RxLoadedSet& s = RXCURRENT.loaded[which - 1];
  if (s.handle != 0 && s.handle != kUnset) {
    // The area goes back to the set it was read from, whatever number the
    // caller names, and the index keeps the block's pointer when the write
    // changed it (a block written elsewhere would otherwise be lost).
    datamgr::FText<12> id;
    int32_t data[1] = {0};
    if (entget(RXREC.h.setindex, s.setno, id.sp(), p, data)) {
      int32_t moved = 0, put = 0;
      datamgr::SBWTC(s.handle, p, moved);
      if (moved != 0) datamgr::FBINUM(datamgr::kFbiPut, RXREC.h.setindex, s.setno, id.sp(), p, data, put);
    }
    datamgr::CMFREI(s.handle);
  }
  s = RxLoadedSet{};
}

void RXSFRE1(int32_t setno, int32_t /*ignored*/, int32_t& status) { RXSFRE(setno, 1, status); }

}  // namespace simdb
