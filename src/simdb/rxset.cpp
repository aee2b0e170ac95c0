// Making a reaction current; the current-reaction words RXCURRENT.
#include "datamgr/sbtables.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"

namespace simdb {

namespace {

// The core positions of the current block's sectors that a set keeps.
void rxcurpos(RxCurrentSet& s) {
  for (int k = 1; k <= 9; ++k) s.intpos[k - 1] = datamgr::sbpos(datamgr::kSbInteger, k);
  for (int k = 1; k <= 13; ++k) s.realpos[k - 1] = datamgr::sbpos(datamgr::kSbReal, k);
}

}  // namespace

void RXSTUP(int32_t reaction, int32_t hierarchy, int32_t mode, int32_t& area) {
  // This call must come first, because rxcurpos takes its positions from whichever block is
  // current.
  area = entsetup(kRxEntity, reaction, hierarchy, mode).area;
  // Any other hierarchy still gets its area but leaves RXCURRENT as it was.
  if (hierarchy != 1 && hierarchy != 2) return;
  RxCurrentSet& s = RXCURRENT.set[hierarchy - 1];
  s.number = reaction;
  rxcurpos(s);
}

void RXSET(int32_t reaction, int32_t mode) {
  datamgr::USERCALLNAME.RX = "RXSET";
  int32_t area = 0;
  RXSTUP(reaction, 2, mode, area);
}

void RXSLOT(int32_t reaction, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status) {
  entslot(kRxEntity, reaction, hierarchy, length, slot, area, status);
}

// Resets a current reaction that no longer has a slot, since its kept positions would no longer
// belong to its record. The reaction named by keep is spared even without a slot.
void rxforget(int32_t keep) {
  for (RxCurrentSet& s : RXCURRENT.set) {
    if (s.number > 0 && s.number != keep && entheld(RXREC.h.slots, s.number) == 0) s.number = 0;
  }
}

// Both hierarchies may name the same reaction, so the loop does not stop at the first match. The
// reaction's block must be current when this is called.
void rxfollow(int32_t reaction) {
  for (RxCurrentSet& s : RXCURRENT.set) {
    if (s.number == reaction) rxcurpos(s);
  }
}

}  // namespace simdb
