// Unit result pages: the results of a group of columns solved together are
// stored once, in the data block of the composite unit (type 120003), and
// copied at open into the data blocks of its member units.
//
// The composite's block is read whole into the page copy (access/undata.h);
// its INTEGER sector 3 lists the members, sector 2 their tray ranges in the
// composite's numbering. Each member's part of the per-tray, per-item and
// per-row vectors is written straight into the member's stored data block
// by partial writes, tray numbers made relative to the member's first tray.
// Every write goes to a sector the member's block directory locates, and
// only as many values as that sector holds; a sector the member's block
// does not have receives nothing. Only the values the composite's sectors
// hold are copied. A located member sector that reaches past the member's
// block ends the run ("MEMBER SECTOR OUTSIDE ITS DATA BLOCK"). Every member
// record then receives the composite's solution-flags and request words.
#pragma once

#include <cstdint>

namespace simdb {

// Copies the composite unit's results and solution flags into its members'
// stored data blocks; runs UNPAGEROWS when the composite has rows.
void UNPAGERST(int32_t unit);

// The second pass: the composite's row table and per-tray row values.
void UNPAGEROWS(int32_t unit);

// A packed tray word (tray number in digits 5 to 8) with its tray number
// made relative to a tray offset: the low four digits keep their place and
// sign, the tray field becomes |tray - offset| with the sign of the word,
// and digits above the eighth are dropped.
int32_t unpagereloc(int32_t word, int32_t offset);

}  // namespace simdb
