/*
 * Overlays the tail of each dictionary table with the database's own values, and writes that tail
 * back on save. Four storage blocks stay in core between restore and save or clear; only the first
 * is opened up, for its control words.
 */
#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/sbtables.h"

namespace datamgr {

namespace {

// The database's part of the dictionary: the tail of each table.
constexpr std::size_t kCodes = 150, kLabels = 3000;

// Moves the five flat blocks between the record and the dictionary.
void flats(int32_t option) {
  auto& u = accessif::UOMTABLES;
  auto& p = DMTABLES.dm2.ptr;
  // With 7,650 factors the span starts at index 7,500, so the entries before it keep what "DM1"
  // supplied.
  dmflat(option, p[0], std::span(u.factor).last(kCodes));
  dmflat(option, p[1], std::span(u.offset).last(kCodes));
  dmflat(option, p[2], std::span(u.area).last(kCodes));
  dmflat(option, p[3], std::span(u.label).last(kLabels));
  dmflat(option, p[4], std::span(u.label2).last(kLabels));
}

}  // namespace

void DM2RESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  Dm2State& d = DMTABLES.dm2;
  d = Dm2State{};
  if (!dmrecordread(mb, "DM2", d.entry, d.record, d.ptr)) return;
  flats(1);
  dmblockread(d.ptr[5], d.handle[0], d.length[0]);
  // dmcontrol works on the current block, so it has to run before the loop reads the next one.
  if (d.handle[0] != kCmFreedHandle) dmcontrol(true, false, "DM2RESTORE");
  for (int k = 1; k < kDm2Blocks; ++k) dmblockread(d.ptr[5 + k], d.handle[k], d.length[k]);
}

void DM2SAVE(std::span<int32_t> mb) {
  Dm2State& d = DMTABLES.dm2;
  flats(2);
  if (d.handle[0] != kCmFreedHandle) {
    SBSETC(d.handle[0]);
    dmcontrol(false, false, "DM2SAVE");
  }
  for (int k = 0; k < kDm2Blocks; ++k) dmblockwrite(d.handle[k], d.ptr[5 + k]);
  dmrecordwrite(mb, "DM2", d.entry, d.record, d.ptr);
}

void DM2CLEAR() {
  for (int32_t& h : DMTABLES.dm2.handle) dmblockfree(h);
}

}  // namespace datamgr
