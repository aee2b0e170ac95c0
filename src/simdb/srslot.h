// The stream slot module (facility "SR"): brings the main record of one
// stream of the current case into a core slot, makes it a current stream,
// releases it, creates temporary streams and deletes them.
//
// The stream index of the case record "SR" (recsr.h) numbers the streams:
// its entry number is the stream number, its data word the status (0 or 1
// only the name is registered, 2 a stream of the simulation, 3 a temporary
// stream, other values as SRCREA stored them) and its pointer names the
// stream's main record. Main records are held in the 30 slots of the main
// slot control; a modified record goes back to disk when its slot is
// taken for another stream, when the stream is deleted, or when the record
// dictionary saves the case (SRSLOTSAVE).
//
// SRCURRENT (srcurrent.h) names the primary (hierarchy 2) and secondary
// (hierarchy 1) current stream and the core positions of their main
// records. Every set it holds names a stream whose record is in its slot at
// the recorded area: whenever a slot goes to another stream, each set that
// still named the slot's former stream is cleared.
//
// Ids beginning with "$" belong to temporary streams and read as blank ids.
// A set-up mode gives level = mode mod 10 and write flag = 1 - mode / 10: 1
// or 2 set level 1 or 2 for writing, 11 or 12 the same for reading only.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "simdb/entslot.h"

namespace simdb {

// Timing slots of the two instrumented set-up routines.
inline constexpr int kTimeSRSET = 16;
inline constexpr int kTimeSRSETT = 17;

// Status words of the stream index.
inline constexpr int32_t kSrNameOnly = 1;
inline constexpr int32_t kSrSimulation = 2;
inline constexpr int32_t kSrTemporary = 3;

// Creates or reuses the stream name of the given kind. A blank name or "$"
// asks for a generated name ("S17", or "$S17" for kind 3 or the name "$").
// status 0: a new stream (or a name-only entry) was made a stream of the
// kind; 1: a stream of that kind existed and was made current again; 2: the
// name exists with another status and nothing changed. Kind 1 only
// registers the name. Otherwise the stream is left as the primary current
// stream at level 1 or more with its write flag set.
void SRCREA(int32_t kind, std::string_view name, int32_t& stream, int32_t& status);
// Deletes the stream: its index entry, main record and sub-record blocks.
void SRKILL(int32_t stream);
// The temporary streams' name counter: every temporary stream made later has
// a generated name "$S" + a higher count (until the counter wraps).
int32_t srtempmark();
// Deletes every temporary stream made since the counter stood at mark (one
// whose maker did not get to delete it).
void SRKILLSINCE(int32_t mark);

// Makes the stream the primary current stream with the level and write flag of mode.
void SRSET(int32_t stream, int32_t mode);
// Makes the stream the secondary current stream, level 0, read only.
void SRSETT(int32_t stream);
// Lowers the level of the stream's slot to level (held to 0..3).
void SRFREE(int32_t stream, int32_t level);

// Stream number of the name; 0 when blank or not found.
int32_t ISRNO(std::string_view name);
// Highest stream number in use, deleted numbers included.
int32_t ISRNOS();
// The stream's id; blank for none and for temporary streams.
datamgr::FText<12> ISRID(int32_t stream);
// The stream's status word; 0 when none.
int32_t ISRSTA(int32_t stream);
// Id, status and whether SRSET can make it current, of entry stream, in one
// look-up of the index.
EntityEntry srindexentry(int32_t stream);
// The stream's 40-character description (the stream becomes the secondary
// current stream); blank unless its status is 2 or more.
datamgr::FText<40> SRDESC(int32_t stream);

// Workers.
// A core slot of the main slot control for the stream's main record of
// length words at the hierarchy. status 0: the record is in the area; -1:
// the area is the stream's but must be loaded. A modified record of
// another stream found in the slot is written back first.
void SRSLOT(int32_t stream, int32_t hierarchy, int32_t length, int32_t& slot, int32_t& area, int32_t& status);
// Set-up of a current stream of the hierarchy: the main record brought
// into its slot, SRCURRENT filled, the slot's level and write flag raised
// to those of mode.
void SRSTUP(int32_t stream, int32_t hierarchy, int32_t mode);
// Fills the SRCURRENT set of the hierarchy from the main record in area
// (which becomes the current block); the other set, when it names the same
// stream, receives the same positions.
void SRCURSET(int32_t stream, int32_t hierarchy, int32_t area);

// Steps shared by the module's routines.
// Clears every SRCURRENT set that names the stream.
void srcurdrop(int32_t stream);
// Ends the run with a report of facility "SR" from routine.
[[noreturn]] void srfail(std::string_view routine, std::string_view message);

}  // namespace simdb
