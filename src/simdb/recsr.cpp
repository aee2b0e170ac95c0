/*
 * Ties the stream index and slot controls to the record: a restore reads the record before opening
 * them, and a save writes it after they are dealt with.
 */
#include "simdb/recsr.h"

#include "simdb/recslots.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"

namespace simdb {

void SRRESTORE(std::span<int32_t> mb, int32_t option) {
  recread(mb, "SR", SRREC);
  ixopen(kSrIndex, SRREC.h.index, SRREC.p(1));
  scopen(kSrMainSlots, option, SRREC.h.main);
  for (SlotCtl& sc : SRREC.h.sub) scopen(kSrSubSlots, option, sc);
  // The sub-record slots are new: none holds a stream's sub-record.
  SRSUBOWNER = SrSubOwner{};
  srcurclear();
}

void SRSAVE(std::span<int32_t> mb) {
  // Must precede ixsave and scdrop, since the write-back needs the slots and changes index
  // entries.
  SRSLOTSAVE();
  ixsave(SRREC.h.index, SRREC.p(1));
  scdrop(SRREC.h.main);
  srcurclear();
  recwrite(mb, "SR", SRREC);
}

void SRCLEAR() {
  ixdrop(SRREC.h.index);
  scdrop(SRREC.h.main);
  srcurclear();
}

}  // namespace simdb
