// Unit-operation item terms (kind 4): SPEUNITPAR and the routines that
// find, read and write a unit's real parameters and items, whether the unit
// is loaded (its data decoded in core) or only stored. Items are named by
// the unit's item descriptor table (flashdrv::UNITEMCODE).
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/sbutil.h"
#include "simdb/uncurrent.h"
#include "simdb/workhead.h"
#include "streamprops/specterm.h"

namespace streamprops {

// Kind 4: item m (word 18) of the unit that word 3 selects (0 the unit of
// word 5, 1 the current unit), which is left in the UNSET place (level 0,
// no write-back). The column types answer items 1, 2, 3 and 26 to 30 from
// their stage streams and real parameters; every other item is read by its
// descriptor: a real or array entry into value, an integer item into work
// (value unchanged). A unit or item that names nothing, or an entry outside
// its section, gives value -1.5e35. option is the units digit of the
// evaluator's option word (read option 2 of an item takes the entry itself
// when it is 1).
void SPEUNITPAR(int32_t option, int32_t item, SpecTerm t, int32_t& work, double& value, double param);

// The item descriptor table of unit place h (1 UNSETT, 2 UNSET, 3 UNSETC).
inline std::span<const int32_t> unitplacetable(int h) {
  return datamgr::sbcore(simdb::uncurrent(h).vat1, 4 * int64_t{simdb::WORKHEAD.unitems});
}

// The conversion class of the value of a linked item by the number of the
// item it links to; 0 for none.
int32_t unitlinkedclass(int32_t linked);

// Stores value as entry e of real section d of the unit, in core when the
// unit is loaded, else in its stored data block. Status 0, or 1 when the
// section does not hold entry e (nothing stored).
void unitputreal(int32_t unit, int32_t d, int32_t e, double value, int32_t& status);

// The unit and index under which real parameter k of the unit lies: a
// sub-unit's parameters follow those of the sub-units before it in its
// parent's. A k of 0 or less is first found by its 12-character key
// (3 packed words; empty: no key) in the unit's stored key list.
void UNITPARLOCATE(int32_t unit, int32_t k, std::span<const int32_t> key, int32_t& unitout, int32_t& kout);

// Real parameter (real section 6) named by term words 5, 19 and 32 to 34:
// operation 1 gets it into value (-1.5e35 when the section does not hold
// it), 2 puts value. A put by a specification item of type 4 marks the unit
// modified: the unit of the UNSET place when loaded; a stored unit is made
// current, marked, released and no unit is left current.
void UNITREALPAR(int32_t operation, SpecTerm t, double& value);

// The real (class 1) or integer (class 3) item that UNITEMCODE holds, of
// the unit: an integer item into ivalue, a real item's entry (read option
// o not 2) or the entry after it (o = 2) into value. Status 0, or 1 when
// the section does not hold the entry (values untouched).
void UNITITEMREAD(int32_t o, int32_t unit, int32_t& ivalue, double& value, int32_t& status);

// Entry index of the real array item numbered item of the unit: operation
// 0 gets it into value (-1.5e35 unless status is 0), any other puts value.
// Indices 1 to the section's length are accepted, loaded or stored; status
// 1 for an index outside them, an item that cannot be decoded or a section
// not found. For a stored unit the entry's code pair, when its code section
// holds one, is decoded into UNITEMCODE with the item (a get) or written
// from it (a put); messages 1100000016 and 1100000017 report a pair that
// cannot be decoded or encoded (status 1).
void UNITARRIO(int32_t unit, int32_t item, int32_t index, double& value, int32_t& status, int32_t operation);
// UNITARRIO with operation 0.
void UNITARRGET(int32_t unit, int32_t item, int32_t index, double& value, int32_t& status);

// Code 211 (the amount of the term's component range, with the term's
// stream options defaulted) on the stream leaving stage j of the term's
// unit, read in result mode r: phase selector 1 the liquid unless word 10
// selects already, 2 the vapour. The term is restored.
void UNITPHASEAMT(int32_t item, SpecTerm t, int32_t phase, int32_t mode, int32_t stage, double& value,
                  double param);
// Column items of the unit of word 5 with N stages: 26 code 211 of the
// liquid leaving stage N - 1; 27 the vapour share v = a / (a + b) of the
// amounts a (vapour) and b (liquid) leaving stage N (a itself when a + b
// is not positive), 28 1 - v; 30 the molar rate of the vapour leaving
// stage N, 29 that rate less the one of stage N - 1 (read through the
// specification stream, which is left the set-up stream). The term is
// restored; an amount without a value gives -1.5e35.
void UNITCOLITEM(int32_t m, double& value, SpecTerm t, int32_t item);

}  // namespace streamprops
