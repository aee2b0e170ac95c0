// The stored special-property blocks of a method set and the routines that
// lay them out, write, read and search them.
//
// SPROPBLOCK (one per kind: 1 the 90 generic properties, 2 the 60 user
// properties; N = 90 or 60 entries, NUMSP in use from position 1), sizing
// values N, 3N and 3 max(N, NUMSP): INTEGER 1 the header (NUMSP, NUMSP, 0),
// INTEGER 2 property number, 3 method code, 4 basis code (1 mole, 2 weight,
// any other liquid volume), 5 to 8 carried words, 9 and 10 a 12-character
// text per entry (three words each); REAL 1 and 2 the method parameters R1
// and R2; DISK POINTER 1 carried, DISK POINTER 2 entry i the pointer of the
// data sub-block of position i. Entries 1 and 2 of the method-set block's
// first DISK POINTER table locate the generic and the user block.
//
// SPROPDATA (one per defined property), sizing values S1 to S4: INTEGER 1
// the header (word 1 the integer-list entries in use, word 3 the extra
// values in use), INTEGER 2 the integer list (S1); REAL 1 the property
// constants (fixed length F), REAL 2 the component values (S2, component
// order), REAL 3 the extra values (S3), REAL 4 a second component column (S4).
//
// Offsets kept in SPROPPTRS name element k of a sector as offset + k (words
// of WORKARRAY for INTEGER and DISK POINTER sectors, doubles for REAL ones).
#pragma once

#include <cstdint>

namespace streamprops {

// RUNSWITCHES word of the special-property trace level: its tens digit
// switches the storage traces on, its units digit is the octane trace level.
inline constexpr int kSpTraceWord = 75;

// SPROPPTRS words of a kind's resident block: first sector offset word
// (INTEGER 1 to 8, REAL 1 and 2, DISK POINTER 1 and 2, INTEGER 9 and 10),
// core handle and length.
inline int spblockword(int kind) { return kind == 1 ? 13 : 27; }
inline int sphandleword(int kind) { return kind == 1 ? 41 : 43; }
// SPROPPTRS words of a kind's current data sub-block (INTEGER 1 and 2, REAL 1 to 4).
inline int spdataword(int kind) { return kind == 1 ? 1 : 7; }

// The block of kind ityp (1 generic, other user): option 0 lays a new block
// out in a new core area (quietly: ierr 1 when there is no room) with
// numsp entries in use; 1 reads it through entry 1 or 2 of the parent's
// first DISK POINTER table (numsp out); 2 writes it there and stores the
// changed pointer back; -1 does nothing. icblnl, icbptl: the block's length
// and core handle; icblen, icbpnt: the parent (method-set) block's.
// Options 0 and 1 publish the sector offsets in SPROPPTRS.
void SSPPTR(int32_t& numsp, int32_t ityp, int32_t iopt, int32_t& icblnl, int32_t& icbptl, int32_t icblen,
            int32_t icbpnt, int32_t& ierr);

// One data sub-block: option 0 lays it out in a new core area with sizes
// s1, f, s2, s3, s4 (ierr 1 when there is no room); 1 reads it through entry
// `entry` of DISK POINTER 2 of the property block at phandle (ierr 1 when
// that entry is empty); 2 writes it there. Options 0 and 1 publish the
// sector offsets as the current sub-block of kind 1 or 2 (no other kind).
void SPROPDATAIO(int32_t iopt, int32_t s1, int32_t f, int32_t s2, int32_t s3, int32_t s4, int32_t kind, int32_t& len,
                 int32_t& handle, int32_t plen, int32_t phandle, int32_t entry, int32_t& ierr);

// Makes the block of kind (1 generic, other user) of the loaded method set
// resident; ierr 1 when the set has none.
void SPROPOPEN(int32_t kind, int32_t& ierr);

// Position of property propno among the entries in use of the resident
// block of kind 1 or 2; 0 when it is not there or the block is not resident.
int32_t SPROPINDEX(int32_t propno, int32_t kind);

// The entry of property propno: basis, notlinear (0 for method 372, else
// 1), method, parameters, and the double offsets of its component values
// (data) and its second column (data2; the component values again for
// every cached property but generic property 1). Reads the data sub-block
// once per method-set load and makes it the current one of its kind.
// ierr 1: not defined, block not resident or no data sub-block stored
// (nothing is cached then, so every later call answers 1 too).
void SPROPFIND(int32_t kind, int32_t propno, int32_t& basis, int32_t& notlinear, int32_t& method, double& param1,
               double& param2, int32_t& data, int32_t& data2, int32_t& ierr);

}  // namespace streamprops
