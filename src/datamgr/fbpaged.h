// Paged blocks: stored arrays of fixed-length entries, addressed by entry
// number from 1, kept in pages of which one is in core at a time. They have
// the two-level structure of index blocks (fbindex.h): a header block of
// identity type 10 with one page slot per page and the 9 header words
//   1 page type, 4 to 9      2 0      3 highest entry number written
//   4 pages in use           5 0      6 entry length (0 for type 9)
//   7 entries per page       8 page-slot capacity (grows on demand)
//   9 words per entry for type 8, (entry length + 3) / 4; otherwise 0
// and one single-sector block per page holding the page's entries:
//   4 integers     INTEGER sector of entries per page x entry length words
//   5 reals        REAL sector of the same count
//   6 singles      SINGLE sector of the same count
//   7 doubles      DOUBLE sector of the same count
//   8 texts        INTEGER sector of entries per page x words per entry, raw text
//   9 pointers     DISK POINTER sector of entries per page entries of width 9
// Entry n lies on page (n + entries per page - 1) / entries per page. Only
// the highest entry written tells which entries exist; entries below it
// that were never written read as empty pointers or blank texts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/sbpointer.h"

namespace datamgr {

inline constexpr int32_t kFbpIntegers = 4;
inline constexpr int32_t kFbpReals = 5;
inline constexpr int32_t kFbpSingles = 6;
inline constexpr int32_t kFbpDoubles = 7;
inline constexpr int32_t kFbpTexts = 8;
inline constexpr int32_t kFbpPointers = 9;

// Opens a paged block: ctl must hold 2111111111 and receives the control
// area; an empty pointer asks for a new block. Status 1 an existing block
// was opened, 2 a new one created. A page type outside 4 to 9 is refused.
void FBPBEG(int32_t type, int32_t length, int32_t perpage, int32_t slots, int32_t& ctl, const BLOCKPTR& p,
            int32_t& status);
// Writes the block back, returns its updated pointer in p and closes it.
void FBPEND(int32_t& ctl, BLOCKPTR& p);
// Closes the block without writing anything.
void FBPCLR(int32_t& ctl);
// Ends the run unless ctl names an open paged control area of type 4 to 9.
void FBPCHK(int32_t ctl);

// Option 1 reads entry n into p (an empty pointer above the highest entry
// written), option 2 stores p as entry n.
void FBPPNT(int32_t option, int32_t ctl, int32_t n, BLOCKPTR& p);
// Option 1 reads entry n into text (blanks above the highest entry
// written), option 2 stores text as entry n, cut to the entry length;
// length must be the block's entry length.
void FBPCHR(int32_t option, int32_t ctl, int32_t n, int32_t length, std::span<char> text);

// Brings page n of the paged block into the page buffer.
void PAGEDPAGESWAP(int32_t c, int32_t n);
// The checks of FBPCHK, reported under the routine's name.
void fbpchk(int32_t ctl, std::string_view routine);
// "BLOCK IS NOT A PAGED ... BLOCK" for a page type of 4 to 9.
std::string_view fbptypemessage(int32_t type);

}  // namespace datamgr
