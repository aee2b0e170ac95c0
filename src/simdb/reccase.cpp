/*
 * Moves the case records between the database and core. A restore reads the record's arrays with
 * recread and then opens the further blocks its pointers lead to; a save closes those blocks first
 * and calls recwrite last, because closing a block may change the pointer that recwrite has to
 * store. The clears free core without writing. Working state stays in the global records and, for
 * "CS" and "RW", in COMPDIR and RWWORDS.
 */
#include "simdb/reccase.h"

#include <algorithm>
#include <iterator>

#include "datamgr/fbflat.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "simdb/compdir.h"
#include "simdb/recslots.h"
#include "simdb/rxcurrent.h"
#include "simdb/vscurrent.h"

namespace simdb {

using datamgr::kSbInteger;
using datamgr::kSbReal;

namespace {

void csbasesclear() {
  std::fill(std::begin(COMPDIR.csintpos), std::end(COMPDIR.csintpos), kUnset);
  std::fill(std::begin(COMPDIR.csrealpos), std::end(COMPDIR.csrealpos), kUnset);
}

}  // namespace

void CSBLOCKREAD(int32_t& status) {
  csbasesclear();
  status = sbopen(CSREC.p(1), CSREC.h.block);
  if (status != 0) return;
  // sbbases answers for the current block, which sbopen has just made this one, so no other block
  // may be opened in between.
  sbbases(kSbInteger, COMPDIR.csintpos);
  sbbases(kSbReal, COMPDIR.csrealpos);
}

void CSBLOCKSAVE() {
  CoreBlock& b = CSREC.h.block;
  if (b.length >= 1) {
    int32_t status = 0;
    datamgr::SBWTC(b.handle, CSREC.p(1), status);
  }
  areafree(b.length, b.handle);
  csbasesclear();
}

void CSRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "CS", CSREC);
  int32_t status = 0;
  CSBLOCKREAD(status);
}

void CSSAVE(std::span<int32_t> mb) {
  CSBLOCKSAVE();
  recwrite(mb, "CS", CSREC);
}

void CSCLEAR() {
  sbdrop(CSREC.h.block);
  csbasesclear();
}

void LPRESTORE(std::span<int32_t> mb, int32_t option) {
  recread(mb, "LP", LPREC);
  auto& h = LPREC.h;
  std::fill(std::begin(h.intpos), std::end(h.intpos), kUnset);
  std::fill(std::begin(h.realpos), std::end(h.realpos), kUnset);
  if (sbopen(LPREC.p(1), h.block) == 0) {
    sbbases(kSbInteger, h.intpos);
    sbbases(kSbReal, h.realpos);
  }
  ixopen(kLpIndex, h.index, LPREC.p(2));
  scopen(kLpSlots, option, h.slots);
}

void LPSAVE(std::span<int32_t> mb) {
  sbsave(LPREC.h.block, LPREC.p(1));
  // Slots are written back while their control and the index are still open; scdrop and ixsave
  // below end both.
  LPSLOTSAVE();
  scdrop(LPREC.h.slots);
  ixsave(LPREC.h.index, LPREC.p(2));
  recwrite(mb, "LP", LPREC);
}

void LPCLEAR() {
  sbdrop(LPREC.h.block);
  scdrop(LPREC.h.slots);
  ixdrop(LPREC.h.index);
}

void RWRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "RW", RWREC);
  // Zeroed first, so that words of an earlier open do not survive where the read delivers nothing.
  std::fill(std::begin(RWWORDS.word), std::end(RWWORDS.word), 0);
  int32_t status = 0;
  datamgr::FBFINT(1, RWREC.p(1), kRwWords, RWWORDS.word, status);
}

void RWSAVE(std::span<int32_t> mb) {
  int32_t status = 0;
  datamgr::FBFINT(2, RWREC.p(1), kRwWords, RWWORDS.word, status);
  recwrite(mb, "RW", RWREC);
}

void RWCLEAR() {}

void RXRESTORE(std::span<int32_t> mb, int32_t option) {
  recread(mb, "RX", RXREC);
  ixopen(kRxSetIndex, RXREC.h.setindex, RXREC.p(1));
  ixopen(kRxIndex, RXREC.h.index, RXREC.p(2));
  scopen(kRxSlots, option, RXREC.h.slots);
  RXCURRENT.set[0].number = 0;
  RXCURRENT.set[1].number = 0;
}

void RXSAVE(std::span<int32_t> mb) {
  RXSLOTSAVE();
  ixsave(RXREC.h.setindex, RXREC.p(1));
  ixsave(RXREC.h.index, RXREC.p(2));
  scdrop(RXREC.h.slots);
  recwrite(mb, "RX", RXREC);
}

void RXCLEAR() {
  ixdrop(RXREC.h.setindex);
  ixdrop(RXREC.h.index);
  scdrop(RXREC.h.slots);
}

void SQRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "SQ", SQREC);
  auto& h = SQREC.h;
  std::fill(std::begin(h.first), std::end(h.first), kUnset);
  std::fill(std::begin(h.third), std::end(h.third), kUnset);
  // The positions of the first block are taken before the next sbopen makes another block current.
  // The second block is opened without recording positions.
  if (sbopen(SQREC.p(1), h.block[0]) == 0) sbbases(kSbInteger, h.first);
  sbopen(SQREC.p(2), h.block[1]);
  if (sbopen(SQREC.p(3), h.block[2]) == 0) sbbases(kSbInteger, h.third);
}

void SQSAVE(std::span<int32_t> mb) {
  // A block that is not in core is skipped by sbsave, so its pointer goes back to the record as it
  // was read.
  for (int k = 1; k <= 3; ++k) sbsave(SQREC.h.block[k - 1], SQREC.p(k));
  recwrite(mb, "SQ", SQREC);
}

void SQCLEAR() {
  for (CoreBlock& b : SQREC.h.block) sbdrop(b);
}

void VSRESTORE(std::span<int32_t> mb, int32_t option) {
  isrestore(mb, "VS", VSREC, kVsIndex, kVsSlots, option);
  VSCURRENT.number = 0;
}

void VSSAVE(std::span<int32_t> mb) {
  // Must come before issave, which ends the index and deletes the slot control.
  VSSLOTSAVE();
  issave(mb, "VS", VSREC);
}

void VSCLEAR() { isclear(VSREC); }

}  // namespace simdb
