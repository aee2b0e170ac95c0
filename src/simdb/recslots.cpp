/*
 * Writes changed entities held in core slots back to storage, ahead of the save of the record that
 * owns them. The named wrappers bind one shared loop to a record's slot control, its index and the
 * data words per index entry. They read the handles at the call, so the record must still be open.
 */
#include "simdb/recslots.h"

#include "datamgr/slotctl.h"
#include "simdb/entslot.h"
#include "simdb/reccase.h"
#include "simdb/reccomp.h"
#include "simdb/recproblem.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"

namespace simdb {

void slotsave(const SlotCtl& sc, int32_t ctl, int32_t ndata) {
  for (int32_t s = 1; s <= sc.nslots; ++s) {
    int32_t entity = 0, length = 0, area = 0, level = 0, write = 0, hierarchy = 0;
    datamgr::SCGET(sc.handle, s, entity, length, area, level, write, hierarchy);
    if (entity <= 0 || write != 1) continue;
    entwriteback(ctl, ndata, entity, area);
    // Clearing the flag after the write-back keeps a second save from writing an unchanged slot
    // again.
    datamgr::SCSET(sc.handle, s, "WRITE", "STORE", 0);
  }
}

void NCSLOTSAVE() { slotsave(NCREC.h.slots, NCREC.h.index, 1); }
void VSSLOTSAVE() { slotsave(VSREC.h.slots, VSREC.h.index, 1); }
void SRSLOTSAVE() { slotsave(SRREC.h.main, SRREC.h.index, 1); }
void UNSLOTSAVE() { slotsave(UNREC.h.slots, UNREC.h.index, 2); }
void RXSLOTSAVE() { slotsave(RXREC.h.slots, RXREC.h.index, 4); }
void LPSLOTSAVE() { slotsave(LPREC.h.slots, LPREC.h.index, 1); }
void COSLOTSAVE1() { slotsave(COREC.h.slots[0], COREC.h.index[0], 3); }
void COSLOTSAVE2() { slotsave(COREC.h.slots[1], COREC.h.index[1], 3); }

}  // namespace simdb
