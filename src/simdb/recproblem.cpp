/*
 * Opens, saves and drops the core structures behind three problem records. A restore reads the
 * record first, because the record's pointers are what the open calls work from. A save runs the
 * other way and writes the record last, after its pointers have been passed through the saves of
 * the structures.
 */
#include "simdb/recproblem.h"

#include "simdb/recslots.h"
#include "simdb/vscurrent.h"

namespace simdb {

void NCRESTORE(std::span<int32_t> mb, int32_t option) {
  isrestore(mb, "NC", NCREC, kNcIndex, kNcSlots, option);
  VSCURRENT.number = 0;
}

void NCSAVE(std::span<int32_t> mb) {
  // The write-back changes index entries, so it has to come before the record is saved.
  NCSLOTSAVE();
  issave(mb, "NC", NCREC);
}

void NCCLEAR() { isclear(NCREC); }

void PRRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "PR", PRREC);
  ixopen(kPrIndex, PRREC.h.index, PRREC.p(1));
  sbopen(PRREC.p(2), PRREC.h.block);
}

void PRSAVE(std::span<int32_t> mb) {
  ixsave(PRREC.h.index, PRREC.p(1));
  sbsave(PRREC.h.block, PRREC.p(2));
  recwrite(mb, "PR", PRREC);
}

void PRCLEAR() {
  ixdrop(PRREC.h.index);
  sbdrop(PRREC.h.block);
}

void RGRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "RG", RGREC);
  ixopen(kRgIndex, RGREC.h.index[0], RGREC.p(1));
  ixopen(kRgIndex, RGREC.h.index[1], RGREC.p(2));
}

void RGSAVE(std::span<int32_t> mb) {
  ixsave(RGREC.h.index[0], RGREC.p(1));
  ixsave(RGREC.h.index[1], RGREC.p(2));
  recwrite(mb, "RG", RGREC);
}

}  // namespace simdb
