// Method sets: selecting the active thermodynamic method set, loading a set
// from the database into core, spreading it into METHODCODES, and finding
// the stored blocks of temperature-dependent correlation data.
//
// The sets of a database are the entries of the method-set index of the
// problem record "TH": entry N holds the pointer of the block of set N
// (pointer word 4: its length in words) and one data word, the entry's
// state (2: a live set).
#pragma once

#include <cstdint>

#include "datamgr/sbpointer.h"

namespace propmethods {

// Makes set `set` the active one (below 1: the default set), loading it
// when it is not the loaded set. Every call decodes the K-value option word
// of the loaded set again: hundreds, thousands and ten-thousands digits into
// the first three outputs (written only while a set is loaded); four is
// always 3.
void THSETSELECT(int32_t& hundreds, int32_t& thousands, int32_t& tenthousands, int32_t& four, int32_t set);

// THSETSELECT for callers that need none of its digits.
void selectset(int32_t set);

// True when `set` (below 1: the default set) names a set of the method-set
// index (the loaded set without a look into the index). A client's request
// checks it before it selects a set: selecting a set the index does not
// hold ends the run.
bool setexists(int32_t set);

// selectset when the index holds `set`; false, nothing selected, otherwise.
bool selectexisting(int32_t set);

// Loads set `set` (below 1: the default set) and makes it the loaded set. A
// set the index does not hold ends the run with message 1990020003.
void FCINIT(int32_t set);

// An integer core area of at least `required` words at handle
// (2111111111: none); capacity is the size of the area.
void THSETBUF(int32_t required, int32_t& capacity, int32_t& handle);

// The set block: option 0 lays a new block out in core with its defaults,
// 1 reads it through p, 2 writes it through p (p updated), -1 only resets
// the contents of the block in core. Status 0, or 1 for another option, a
// failed creation or an empty pointer.
void THSETBLOCKS(int32_t option, int32_t& capacity, int32_t& handle, datamgr::BLOCKPTR& p, int32_t& status);

// Spreads the loaded set into METHODCODES and empties the special-property
// cache.
void THSETLOAD();

// Set number under which correlation data of type `type` are stored.
int32_t XPSETNUMBER(int32_t type);

// Makes the correlation-data block of (type, set) current in XPCURRENT;
// found 0 when the directory has none.
void XPFIND(int32_t type, int32_t set, int32_t& found);

}  // namespace propmethods
