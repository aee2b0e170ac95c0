// The reaction module (facility "RX"): finds reactions and reaction sets of
// the current case by id, brings a reaction's record into a core slot as
// the current reaction of hierarchy 1 or 2 (RXCURRENT), and loads up to
// three reaction sets into core areas of their own.
//
// The "RX" record (reccase.h) provides the reaction index (24-character
// keys: reaction id, then the id of its set; data word 1 the status, live
// above 0, words 3 and 4 used by the look-up by one id; the entry's pointer
// names the reaction record), its slot control, and the reaction-set index
// (12-character set ids, data word 1 the status; the entry's pointer names
// the set's block).
//
// Mode: level = mode mod 10, write flag = 1 - mode / 10. "BAD REACTION
// NUMBER", "BAD REACTION SET" and "NO SLOTS AVAILABLE" are fatal reports of
// facility "RX" under the routine that detects them; a set area number
// outside 1 to 3 is answered with status 1 and message 1050000150.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "datamgr/usercall.h"
#include "simdb/entslot.h"
#include "simdb/reccase.h"

namespace simdb {

inline constexpr int32_t kRxSetAreas = 3;
inline constexpr int32_t kRxBadAreaMessage = 1050000150;

// The number of a reaction, 0 when not found. Both ids given: the entry of
// the whole key. Only the reaction id: the first live entry with that
// reaction id and data word 4 above 0, its number when word 4 names it,
// else the number negated. Only the set id: the first live entry of that
// set with data word 3 above 0. Both blank: 0.
int32_t IRXNO(std::string_view setid, std::string_view rxid);
// Characters 1 to 12 of the reaction's key; blank for a number of 0 or
// below, a missing entry or an id beginning with "$".
datamgr::FText<12> IRXID(int32_t reaction);
// Characters 13 to 24 (the set id); blank for a number of 0 or below or a missing entry.
datamgr::FText<12> IRXSID(int32_t reaction);
// Highest reaction number in use (0 when the index is not open).
int32_t IRXNOR();
// The number of a reaction set, 0 for a blank id or one not in the index.
int32_t IRSNO(std::string_view setid);

// Makes the reaction the current reaction of hierarchy 2.
void RXSET(int32_t reaction, int32_t mode);
// Worker of RXSET: returns the record's area in area.
void RXSTUP(int32_t reaction, int32_t hierarchy, int32_t mode, int32_t& area);
// Worker: a slot for a reaction record (see entslot).
void RXSLOT(int32_t reaction, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);

// Loads reaction set setno into area which (1 to 3), freeing the set that
// area held. Status 0 done, 1 a bad area number (message 1050000150,
// nothing read).
void RXSGET(int32_t setno, int32_t which, int32_t& status);
// Writes the set held in area which back over its stored block and frees
// the area. Status as RXSGET.
void RXSFRE(int32_t setno, int32_t which, int32_t& status);
// RXSGET and RXSFRE with area 1; the second argument is not used.
void RXSGET1(int32_t setno, int32_t ignored, int32_t& status);
void RXSFRE1(int32_t setno, int32_t ignored, int32_t& status);

// The checks shared by RXSGET and RXSFRE, reported under routine: false
// (status 1, message issued) for a bad area number; a missing set or a set
// status of 1 or below sets status 2 and ends the run with "BAD REACTION
// SET". Otherwise status 0 and p the set's pointer.
bool rxsetcheck(std::string_view routine, int32_t setno, int32_t which, int32_t& status, datamgr::BLOCKPTR& p);

// What the slot pattern needs of this module.
void rxforget(int32_t keep);
void rxfollow(int32_t reaction);
inline constexpr EntityModule kRxEntity{"RX",     datamgr::USERCALLNAME.RX, RXREC.h.index, RXREC.h.slots, 4,
                                        "RXSTUP", "RXSLOT", "BAD REACTION NUMBER", "REACTION", RXSLOT, rxforget,
                                        rxfollow};

}  // namespace simdb
