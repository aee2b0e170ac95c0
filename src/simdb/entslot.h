// The slot-module pattern shared by the stream, unit, specification,
// control-item and reaction modules. Each module has an index whose entry
// number is the entity number, whose data word 1 is the entity's status
// (live above 1) and whose pointer names the entity's stored record, and a
// slot control through which records are brought into core slots; the
// current-entity words of the module describe records held in those slots.
//
// A slot may pass to another entity in two ways: a modified record is
// written back first (SCFIND answers with the leaving entity), while an
// unmodified one is simply replaced. In both cases the current-entity words
// of the leaving entity would point into an area that now holds another
// record, so after every slot request the module drops the words of every
// entity that no longer holds a slot.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "datamgr/sbpointer.h"
#include "simdb/coreblock.h"
#include "simdb/recdesc.h"

namespace simdb {

inline constexpr int kEntityMaxData = 4;  // data words per entry, at most
inline constexpr int kEntityMaxKey = 24;  // key characters, at most

struct EntityModule {
  std::string_view facility;    // "SR", "UN", "VS", "NC" or "RX"
  datamgr::FText<6>& usercall;  // the facility's current-call word
  const int32_t& index;         // control handle of the index
  const SlotCtl& slots;         // the slot control over its records
  int32_t ndata;                // data words per index entry
  std::string_view stupname;    // routine that checks the number, e.g. "UNSTUP"
  std::string_view slotname;    // the slot routine, e.g. "UNSLOT"
  std::string_view bad;         // message for a bad number, e.g. "BAD UNIT NUMBER"
  std::string_view label;       // value line of the number, e.g. "UNIT"
  // The module's slot routine.
  void (*slot)(int32_t n, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);
  // Drops the current-entity words of every entity other than keep that no
  // longer holds a slot.
  void (*forget)(int32_t keep);
  // Refreshes, from the current block, the core positions in every set of
  // current-entity words that names n (its area may have been replaced).
  void (*follow)(int32_t n);
};

// Entry n of an index: its key (blank-filled), pointer and data words.
// False, with nothing read, for n of 0 or below, a closed index or a
// missing entry.
bool entget(int32_t ctl, int32_t n, std::span<char> key, datamgr::BLOCKPTR& p, std::span<int32_t> data);

// Whether the set-up worker can make the entity of an index entry with this
// status word and pointer current: a status of 2 or more (a name only, 0
// or 1, has no record) and a pointer naming a stored record.
constexpr bool entlive(int32_t status, const datamgr::BLOCKPTR& p) {
  return status >= 2 && p(8) != kNone && p(4) > 0;
}

// What a look-up of one index entry tells: the id as the id routines give
// it (blank for none and for "$" ids), the status word (0 for none) and
// whether the set-up worker can make the entity current (entlive).
struct EntityEntry {
  datamgr::FText<12> id;
  int32_t status = 0;
  bool live = false;
};

// The slot of sc that holds entity n, 0 when none (or sc is closed).
int32_t entheld(const SlotCtl& sc, int32_t n);

// Writes the record of entity n in area back through entry n of the index
// ctl (ndata data words per entry), whose pointer receives the record's new
// place. An entity whose entry is gone has nowhere to go, and a database
// attached for reading only is never written: the stored record stands.
void entwriteback(int32_t ctl, int32_t ndata, int32_t n, int32_t area);

// The slot worker: repeats SCFIND until entity n has a slot for a record
// of length words at the hierarchy. No slot ends the run with "NO SLOTS
// AVAILABLE" from the slot routine; a modified record that must leave its
// slot is written back through its index pointer, which receives the
// updated pointer. Then the module forgets entities without a slot.
void entslot(const EntityModule& m, int32_t n, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area,
             int32_t& status);

// Whether a slot request of entity n at the hierarchy would leave sc as it
// is: n holds a slot at area, that slot was used last and already carries
// the hierarchy or a higher value, and no other slot carries the hierarchy
// (the request would take it away). When true, that slot's "LEVEL" is
// raised to mode mod 10 and its "WRITE" to 1 - mode / 10, where lower.
bool entfresh(const SlotCtl& sc, int32_t n, int32_t hierarchy, int32_t area, int32_t mode);

// What the set-up worker leaves: the record's core area, whether it made
// the record the current block, and the index entry it read (the id cut to
// 12 characters; live is true).
struct EntitySetup {
  int32_t area = 0;
  bool current = true;
  EntityEntry entry;
};

// The set-up worker: checks entity n (a missing entry, a status of 1 or
// below or no stored record ends the run with
// the module's message and the value lines of the number and "STATUS"),
// gets a slot through the module's slot routine, reads the record into the
// slot's area or makes the record already there the current block,
// refreshes the current-entity words naming n and raises the slot's "LEVEL"
// to mode mod 10 and "WRITE" to 1 - mode / 10. The record is left as the
// current block, except when the slot kept n's record in the area
// `described` (0: none), whose record the caller's current-entity words
// already describe: then neither the current block nor the words change.
EntitySetup entsetup(const EntityModule& m, int32_t n, int32_t hierarchy, int32_t mode, int32_t described = 0);

}  // namespace simdb
