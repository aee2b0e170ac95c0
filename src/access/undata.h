// The unit-operation data fetch: a unit's results live in its data block, a
// storage block named by the unit's entry in the data-page pointer block.
// The fetch reads the block (whole, or its recorded leading part) into the
// unit data buffer UNBUF (simdb/unbuf.h) and records where each sector lies
// in core in one of two layout copies: the page copy UNPAGEPTRS, read by the
// result-page restore of composite columns, and the table copy at the head
// of UNITDATA, read by the attribute tables. The unit numbers the copies
// describe are simdb::UNCOPYUNITS (0: none).
//
// Bases work like core-area handles: word i of a DISK POINTER, SYSTEM or
// INTEGER sector with base b is work-array word b + i, value i of a REAL
// sector with base b is double b + i. A sector that does not begin inside
// the part of the block read has base 2111111111 and length 0; lengths are
// the sectors' directory lengths, in values.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/sbtables.h"

namespace accessif {

inline constexpr int kUnSystemSectors = 23;

// The INTEGER and REAL sector entries of one layout copy. Entries beyond
// the first `used` are in the reset state (base 2111111111, length 0); a
// copy not yet reset counts all of them as used.
struct UnSectorCopy {
  int32_t ibase[datamgr::kSbMax];
  int32_t ilen[datamgr::kSbMax];
  int32_t rbase[datamgr::kSbMax];
  int32_t rlen[datamgr::kSbMax];
  int32_t used = datamgr::kSbMax;
};

// The page copy.
inline UnSectorCopy UNPAGEPTRS{};

// The table copy and the words derived from it.
struct UnitData {
  int32_t handle;                       // handle of UNBUF at the read
  int32_t dpbase;                       // base of DISK POINTER sector 1
  int32_t sysbase[kUnSystemSectors];    // bases of SYSTEM sectors 1 to 23
  int32_t hdrword[9];                   // the words of SYSTEM sector 4 that HDRWORD gives
  UnSectorCopy sect;                    // after UNDATAFETCH: bases relative to sector 1
  int32_t IBASE, RBASE;                 // bases of INTEGER and REAL sector 1
  int32_t ITOTAL, RTOTAL;               // sums of max(1, length) over the sectors of each kind
  int32_t VATBASE;                      // base of VAT sector 1 of the unit's record: its item descriptors
  int32_t ITEMCOUNT;                    // descriptors in that table
};
inline UnitData UNITDATA{};

// Word n of SYSTEM sector 4 of the fetched block, for n = 31, 32, 35, 42,
// 43, 51 (number of feeds), 52 (number of products), 55 and 63 (number of
// sides); -2111111111 for a word the sector or the part read does not
// hold, and for any other n.
int32_t HDRWORD(int32_t n);
// Base of SYSTEM sector q (1 to 23; 4, 11 feeds, 12 products, 15, 20, 22
// and 23 are the ones the tables read); 2111111111 for any other q.
int32_t SYSBASE(int32_t q);

// Reads the data block of a unit (status 2 or more) into UNBUF and fills
// one layout copy. Code: hundreds digit 1; tens digit 2 reads the recorded
// part (page entry word 5, at least the block's header), any other the
// whole block; units digit 2 fills the page copy, any other the table copy.
// When the words read exceed the page entry's word 5, the word is raised
// to them and the entry stored back. The block read is left as the current
// storage block. A unit of status below 2 ends the run with message
// 1990001130; a unit without a data block ends it in the disk-block layer.
void UNDATAREAD(int32_t code, int32_t unit);

// UNDATAREAD without the status check, for a caller that has just made the
// unit current (which ends the run for a status below 2).
void undataload(int32_t code, int32_t unit);

// Makes the unit the current unit of hierarchy 3 (slot level 2; the caller
// lowers it with UNFREE), reads its data block into the table copy (read
// kind 2: the recorded part; 3: the whole block), sets the derived words of
// UNITDATA and returns the solution-flags word of its record in flags.
void UNDATAFETCH(int32_t unit, int32_t kind, int32_t& flags);

// The solution-flags word of a unit of status 2 or more (made the current
// unit of hierarchy 2, its slot level not lowered), error 0; otherwise
// flags 0 and error 1.
void UNSOLFLAGS(int32_t unit, int32_t& error, int32_t& flags);

// Field of descriptor n of a table of 4-word unit item descriptors: 1 digit
// 9 of word 1, 2 its digits 5 to 8, 3 its digits 1 to 4, 4 word 2, 5 to 9
// the digits 10^6, 10^5, 10^4, 10^3, 10^2 of word 3, 10 its units digit,
// 11 word 4. A field number outside 1 to 11, or a descriptor outside the
// table, gives 0 and error 1 (else error 0). Fields of a negative word are
// negative.
int32_t UNITEMFIELD(int32_t field, int32_t n, std::span<const int32_t> table, int32_t& error);

// The relative base, in the table copy, of the REAL sector named by field 2
// of the descriptor decoded last (UNITEMCODE); 0 when that field names no
// sector (0, or outside 1 to 250).
int32_t UNITEMRBASE();

}  // namespace accessif
