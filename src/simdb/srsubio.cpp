// Creating, reading and writing back a sub-record of the primary current
// stream. A sub-record reaches the disk only when it is written back here;
// its block pointer is kept in the main record, whose slot is then marked
// modified so that the new pointer is stored with the main record.
#include "datamgr/errreport.h"
#include "datamgr/sbio.h"
#include "datamgr/sbpointer.h"
#include "datamgr/slotctl.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace simdb {

namespace {

// The slot h of a kind's slot control for a sub-record of length words.
int32_t subslot(int32_t handle, int32_t hierarchy, int32_t length, int32_t& have) {
  int32_t slot = 0, area = 0, status = 0;
  if (hierarchy > 0) datamgr::SCFIND(hierarchy, length, hierarchy, handle, slot, area, status);
  if (slot == 0) {
    datamgr::ERRVALUE("HIER", hierarchy);
    srfail("SRSUBIO", "NO SLOTS AVAILABLE");
  }
  int32_t held = 0, level = 0, write = 0, hier = 0;
  datamgr::SCGET(handle, slot, held, have, area, level, write, hier);
  return area;
}

}  // namespace

void SRSUBIO(int32_t option, int32_t kind, int32_t hierarchy, int32_t& status) {
  status = 2;
  if (kind < 1 || kind > kSubRecordKinds) return;
  const int32_t handle = SRREC.h.sub[kind - 1].handle;
  if (handle == kUnset) return;
  status = 1;
  const int32_t stream = srcurrent(2).number;
  if (stream == 0) return;

  // The main record in its slot, as the primary current stream.
  SRSTUP(stream, 2, 10);
  const int32_t main = srcurrent(2).handle;
  int32_t& owner = SRSUBOWNER.stream[kind - 1][hierarchy == 1 ? 0 : 1];
  datamgr::BLOCKPTR p;

  if (option == 0) {
    int32_t length = 0;
    SRLAYOUT(1, kind, length, 0);
    if (length <= 0) return;  // a kind without layout
    int32_t have = 0;
    const int32_t area = subslot(handle, hierarchy, length, have);
    SRLAYOUT(2, kind, have, area);
    owner = stream;
    status = 0;
  } else if (option == 1) {
    datamgr::SBGETC(main, 1, kind, 1, p);
    if (p(4) <= 0) return;
    int32_t have = 0, read = 0;
    int32_t area = subslot(handle, hierarchy, p(4), have);
    datamgr::SBRDC(have, area, p, read);
    if (read != 0) return;
    SRLAYOUT(0, kind, have, area);
    owner = stream;
    status = 0;
  } else if (option == 2) {
    int32_t held = 0, have = 0, area = 0, level = 0, write = 0, hier = 0;
    datamgr::SCGET(handle, hierarchy, held, have, area, level, write, hier);
    // Nothing of this stream in the slot: another stream's sub-record is
    // never written into this stream's entry.
    if (have <= 0 || owner != stream) return;
    datamgr::SBGETC(main, 1, kind, 1, p);
    int32_t moved = 0;
    datamgr::SBWTC(area, p, moved);
    if (moved == 1) {
      datamgr::SBPUTC(main, 1, kind, 1, p);
      int32_t slot = 0, at = 0;
      datamgr::SCLOC(stream, SRREC.h.main.handle, slot, at);
      datamgr::SCSET(SRREC.h.main.handle, slot, "WRITE", "INCREASE", 1);
    }
    status = 0;
  }
}

}  // namespace simdb
