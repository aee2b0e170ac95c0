// The unit slot module (facility "UN"): the unit operations of the current
// case, their numbers, ids, type codes, status, descriptions and the
// location of their stored data, and the current unit of each of three
// hierarchies (UNCURRENT), whose record is held in a core slot.
//
// The "UN" record (recun.h) provides the unit index (12-character ids; data
// word 1 the status, data word 2 the type code; the entry's pointer names
// the unit record), its slot control, the paged block of the units' data-
// page pointers and the paged block of their 40-character descriptions,
// all addressed by the unit number.
//
// Mode of the set routines: level = mode mod 10, write flag = 1 - mode / 10.
// "BAD UNIT NUMBER" (UNSTUP) and "NO SLOTS AVAILABLE" (UNSLOT) are fatal
// reports of facility "UN"; the query routines never fail.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "datamgr/usercall.h"
#include "simdb/entslot.h"
#include "simdb/recun.h"

namespace simdb {

inline constexpr int kUnitLabelLength = 75;
inline constexpr int kUnitCurrentLabel = 70;  // label characters kept in UNCURRENT

// Makes the unit the current unit of hierarchy 2, with the mode's level and write flag.
void UNSET(int32_t unit, int32_t mode);
// The current unit of hierarchy 1, level 0, write flag 1.
void UNSETT(int32_t unit);
// The current unit of hierarchy 3, level 2, write flag 1.
void UNSETC(int32_t unit);
// Lowers the level of the unit's slot, when it holds one, to level clamped to 0..3.
void UNFREE(int32_t unit, int32_t level);
// Worker of the three set routines.
void UNSTUP(int32_t unit, int32_t hierarchy, int32_t mode);
// Worker: a core slot for a unit record (see entslot).
void UNSLOT(int32_t unit, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);
// Worker: fills the UNCURRENT set of hierarchy 1, 2 or 3 (any other value
// changes nothing) from what the set-up worker left: the positions from the
// unit's record when it made it the current block (else the set already
// holds them), the id and status from the index entry it read. The label
// is built only when the set held another unit, id or description.
void UNCURSET(int32_t unit, int32_t hierarchy, const EntitySetup& set);

// Type code (data word 2); 0 for a unit of 0 or below or a missing entry.
int32_t KUNTYP(int32_t unit);
// KUNTYP for a unit above 0, else 0.
int32_t UNTYPE(int32_t unit);
// Status (data word 1); 0 for a unit of 0 or below or a missing entry.
int32_t IUNSTA(int32_t unit);
// The unit's id; blank for a unit of 0 or below, a missing entry or an id
// beginning with "$".
datamgr::FText<12> KUNID(int32_t unit);
// The same id as a text result.
datamgr::FText<12> UNIDSTR(int32_t unit);
// Id (as KUNID), status and whether UNSET can make it current, of entry
// unit, in one look-up of the index.
EntityEntry unindexentry(int32_t unit);
// The description, when IUNSTA is above 0; else blanks.
datamgr::FText<40> UNDESC(int32_t unit);
// The same for a unit whose status the caller has read from its index entry.
datamgr::FText<40> undescof(int32_t unit, int32_t status);
// Highest unit number in use (0 when the unit index is not open).
int32_t IUNNOU();
// Where the unit's record and result pages are stored: record length and
// key (pointer words 4 and 8 of its index entry, else 0 and 990000000), and
// page partial length, total length and key (words 5, 4 and 8 of its entry
// in the data-page pointer block, else 0, 0 and 990000000).
void UNBLOCKS(int32_t unit, int32_t& reclen, int32_t& reckey, int32_t& pagepart, int32_t& pagetotal,
              int32_t& pagekey);
// Position (from 1; 0 when absent) of a 12-character key, packed into 3
// words, in one of the unit's stored key lists: INTEGER sector 53 of its
// result-page block for option 1, else sector 75. Uses hierarchy 1 and
// restores its current unit and the decoded unit item afterwards.
void UNKEYFIND(int32_t unit, int32_t& position, std::span<const int32_t, 3> key, int32_t option);
// The label of a unit for messages, blank-padded into label (75 characters
// in full). The option's tens digit takes id and description from the
// arguments (0) or from the unit (UNIDSTR, UNDESC); a negative option
// leaves the description out; its hundreds and units digits choose the
// layout (ENTITYLABEL's mode and style).
void UNITLABEL(std::span<char> label, int32_t option, int32_t unit, std::string_view id, std::string_view desc);

// The index entry of a unit (see entget).
bool unentry(int32_t unit, datamgr::FText<12>& id, datamgr::BLOCKPTR& p, int32_t (&data)[2]);

// What the slot pattern needs of this module.
void unforget(int32_t keep);
void unfollow(int32_t unit);
inline constexpr EntityModule kUnEntity{"UN",      datamgr::USERCALLNAME.UN, UNREC.h.index, UNREC.h.slots, 2,
                                        "UNSTUP",  "UNSLOT", "BAD UNIT NUMBER", "UNIT", UNSLOT, unforget,
                                        unfollow};

}  // namespace simdb
