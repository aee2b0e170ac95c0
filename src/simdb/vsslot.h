// The specification module (facility "VS") and the control-item module
// (facility "NC"): bring one specification or control item into a core
// slot and make it the current entity, described by the current-entity
// words VSCURRENT that both modules share. Their indexes (12-character ids,
// data word 1 the status, the entry's pointer naming the record) and slot
// controls come from the records "VS" (reccase.h) and "NC" (recproblem.h).
//
// Mode: level = mode mod 10, write flag = 1 - mode / 10. "BAD SPEC NUMBER",
// "BAD CS ITEM NUMBER" and "NO SLOTS AVAILABLE" are fatal reports of
// facility "VS" or "NC". There is no release routine: an entity stays in
// its slot until the record's save or clear.
#pragma once

#include <cstdint>

#include "datamgr/usercall.h"
#include "simdb/entslot.h"
#include "simdb/reccase.h"
#include "simdb/recproblem.h"

namespace simdb {

// Brings the specification into a slot and makes it current.
void VSSET(int32_t spec, int32_t mode);
// Worker: a slot in the specification structure (see entslot).
void VSSLOT(int32_t spec, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);
// The same for a control item.
void NCSET(int32_t item, int32_t mode);
void NCSLOT(int32_t item, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);
// Worker of both set routines: fills the current-entity words from the
// current block when the hierarchy is 2.
void VSCURSET(int32_t number, int32_t hierarchy);
// What both set routines do: entity n of the module set up at hierarchy 2
// with the mode (entsetup), then made the current entity of the kind. An
// entity the words already describe, fresh in its slot (entfresh), only has
// its slot raised and its record made the current block again.
void vsstup(const EntityModule& m, int32_t n, int32_t mode, int32_t kind);

// What the slot pattern needs of the two modules.
void vsforget(int32_t keep);
void ncforget(int32_t keep);
inline constexpr EntityModule kVsEntity{"VS",     datamgr::USERCALLNAME.VS, VSREC.h.index, VSREC.h.slots, 1,
                                        "VSSET",  "VSSLOT", "BAD SPEC NUMBER", "SPEC", VSSLOT, vsforget,
                                        nullptr};
inline constexpr EntityModule kNcEntity{"NC",     datamgr::USERCALLNAME.NC, NCREC.h.index, NCREC.h.slots, 1,
                                        "NCSET",  "NCSLOT", "BAD CS ITEM NUMBER", "CS ITEM", NCSLOT, ncforget,
                                        nullptr};

}  // namespace simdb
