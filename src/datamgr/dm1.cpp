/*
 * Moves the support file's record into core and back. A restore follows the record's pointers to
 * fill the unit dictionary, then leaves one storage block and the label index held in
 * DMTABLES.dm1. Save or clear must come before another restore, which overwrites those handles
 * without freeing them.
 */
#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbtables.h"

namespace datamgr {

namespace {

// The label index of the support file.
constexpr int32_t kIndexWidth = 3, kIndexKey = 6, kIndexData = 14, kIndexPerPage = 20, kIndexSlots = 5;

// Moves the five flat blocks between the record and the dictionary.
void flats(int32_t option) {
  auto& u = accessif::UOMTABLES;
  auto& p = DMTABLES.dm1.ptr;
  dmflat(option, p[0], u.factor);
  dmflat(option, p[1], u.offset);
  dmflat(option, p[2], u.area);
  dmflat(option, p[3], u.label);
  dmflat(option, p[4], u.label2);
}

}  // namespace

void DM1RESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  Dm1State& d = DMTABLES.dm1;
  d = Dm1State{};
  accessif::UOMCLASSLABELS.key = 0;
  if (!dmrecordread(mb, "DM1", d.entry, d.record, d.ptr)) return;
  flats(1);
  dmblockread(d.ptr[5], d.handle, d.length);
  if (d.handle != kCmFreedHandle) dmcontrol(true, true, "DM1RESTORE");
  int32_t status = 0;
  FBIBEG(kIndexWidth, kIndexKey, kIndexData, kIndexPerPage, kIndexSlots, d.index, d.ptr[6], status);
}

void DM1SAVE(std::span<int32_t> mb) {
  Dm1State& d = DMTABLES.dm1;
  flats(2);
  if (d.handle != kCmFreedHandle) {
    // Writing the flat blocks made other blocks current, so the kept one must be selected again
    // before dmcontrol addresses its sectors.
    SBSETC(d.handle);
    dmcontrol(false, true, "DM1SAVE");
  }
  dmblockwrite(d.handle, d.ptr[5]);
  if (d.index != kCmFreedHandle) FBIEND(d.index, d.ptr[6]);
  // Comes last because the writes above may change the pointers that this record stores.
  dmrecordwrite(mb, "DM1", d.entry, d.record, d.ptr);
}

void DM1CLEAR() {
  Dm1State& d = DMTABLES.dm1;
  dmblockfree(d.handle);
  if (d.index != kCmFreedHandle) FBICLR(d.index);
}

}  // namespace datamgr
