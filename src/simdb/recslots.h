// Slot write-backs: before a record is saved, every entity held in a slot
// of its slot control with its write flag set is written back as its
// storage block (entwriteback), its index entry receives the block's pointer
// and the slot's write flag is cleared.
#pragma once

#include <cstdint>

#include "simdb/coreblock.h"

namespace simdb {

// The write-back of the slots of sc over the index ctl (ndata data words per entry).
void slotsave(const SlotCtl& sc, int32_t ctl, int32_t ndata);

void NCSLOTSAVE();   // "NC": control items
void VSSLOTSAVE();   // "VS": specifications
void SRSLOTSAVE();   // "SR": streams (main slot control)
void UNSLOTSAVE();   // "UN": units
void RXSLOTSAVE();   // "RX": reactions
void LPSLOTSAVE();   // "LP"
void COSLOTSAVE1();  // "CO": component index 5
void COSLOTSAVE2();  // "CO": component index 6

}  // namespace simdb
