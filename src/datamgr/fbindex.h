// Index blocks: stored, paged dictionaries of fixed-width text keys. Each
// entry has a stable entry number, a key, a few data words and one BLOCKPTR.
//
// Stored form (every block of identity type 11): a header block and one
// block per page.
//   header: DISK POINTER sector 1, one primary entry of width 9 whose word 1
//           names sector 2; DISK POINTER sector 2, one 3-word page slot per
//           page (sizing value 1 = the page-slot capacity); INTEGER sector 1,
//           the 9 header words (also control words 1 to 9):
//             1 block type 11          2 entry-pointer width code, 6 or 3
//             3 highest entry in use   4 pages in use
//             5 key length (chars)     6 data words per entry
//             7 entries per page       8 page-slot capacity (grows on demand)
//             9 key words per entry, (key length + 3) / 4
//   page:   DISK POINTER sector 1, a primary entry naming sector 2; sector 2,
//           one entry of width 6 or 3 per slot (the entries' pointers);
//           INTEGER sector 1 the keys, INTEGER sector 2 the data words, slot
//           after slot.
// Slot s of page p is entry (p - 1) x entries per page + s; entry numbers
// never move. A slot is free when the first word of its key is negative.
// Keys are raw text, blank-padded and cut to the key length, compared
// blank-padded and case-sensitively.
//
// An open index is a 36-word control area in WORKARRAY (see the control
// words below) holding one page in core at a time. Paged blocks (fbpaged.h)
// share this two-level structure; the steps both use are declared at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/sbpointer.h"
#include "datamgr/workarray.h"

namespace datamgr {

inline constexpr int32_t kFbPagedBlockType = 10;
inline constexpr int32_t kFbIndexBlockType = 11;
inline constexpr int32_t kFbControlWords = 36;
// Keys are compared in a field of this many characters; longer keys are refused.
inline constexpr int32_t kFbMaxKeyLength = 100;

// Control words (from 1) of index and paged control areas.
inline constexpr int kFbcType = 1;         // block or page type
inline constexpr int kFbcWidth = 2;        // index: entry-pointer width code
inline constexpr int kFbcHighest = 3;      // highest entry number in use / written
inline constexpr int kFbcPages = 4;        // pages in use
inline constexpr int kFbcKeyLength = 5;    // index: key length
inline constexpr int kFbcEntryLength = 6;  // index: data words; paged: entry length
inline constexpr int kFbcPerPage = 7;      // entries per page
inline constexpr int kFbcCapacity = 8;     // page-slot capacity of the header
inline constexpr int kFbcEntryWords = 9;   // index: key words; paged type 8: words per entry
inline constexpr int kFbcHdrLength = 10;   // length and handle of the header buffer
inline constexpr int kFbcHdrHandle = 11;
inline constexpr int kFbcSelf = 12;        // 12-20: the block's own BLOCKPTR
inline constexpr int kFbcPageLength = 21;  // length and handle of the page buffer
inline constexpr int kFbcPageHandle = 22;
inline constexpr int kFbcPagePtr = 23;     // 23-31: BLOCKPTR of the page in the buffer
inline constexpr int kFbcPage = 32;        // number of the page in the buffer, 0 none
inline constexpr int kFbcModified = 33;    // 1: the page must be written before it is replaced
inline constexpr int kFbcHdrPos = 34;      // position of the header's INTEGER sector 1
inline constexpr int kFbcKeyPos = 35;      // index: position of the page's key sector
inline constexpr int kFbcDataPos = 36;     // position of the page's data sector

// Control word k of the control area at handle c.
inline int32_t& fbpgctl(int32_t c, int k) { return iw(int64_t{c} + k); }

// Opens an index: ctl must hold 2111111111 and receives the control area; an
// empty pointer asks for a new index. Status 1 an existing index was opened,
// 2 a new one created (it exists on disk only after FBIEND). For an existing
// index the initial page-slot count is ignored.
void FBIBEG(int32_t width, int32_t keylen, int32_t ndata, int32_t perpage, int32_t slots, int32_t& ctl,
            const BLOCKPTR& p, int32_t& status);
// Writes the index back, returns its updated pointer in p and closes it.
void FBIEND(int32_t& ctl, BLOCKPTR& p);
// Closes the index without writing anything.
void FBICLR(int32_t& ctl);
// Ends the run unless ctl names an open index control area.
void FBICHK(int32_t ctl);

// Index options and look-up modes.
inline constexpr int32_t kFbiGet = 1;
inline constexpr int32_t kFbiPut = 2;
inline constexpr int32_t kFbiDelete = 4;
inline constexpr int32_t kFbiMustExist = 1;
inline constexpr int32_t kFbiMustBeNew = 2;

// Finds an entry by key: mode 1 it must exist, mode 2 it must not, any other
// mode finds or adds it. Option 1 reads the entry's pointer and data words,
// 2 writes them, 4 deletes the entry (and every stored block its pointer
// reaches). data must hold the index's data words per entry. Status 0 done,
// 1 when mode 1 finds no entry or mode 2 finds one.
void FBINAM(int32_t option, int32_t ctl, std::string_view key, int32_t mode, int32_t& entry, BLOCKPTR& p,
            std::span<int32_t> data, int32_t& status);
// The same by entry number; key receives the entry's key. Status 1 when the
// number is above the highest in use or names a free slot.
void FBINUM(int32_t option, int32_t ctl, int32_t entry, std::span<char> key, BLOCKPTR& p,
            std::span<int32_t> data, int32_t& status);
// The highest entry number in use and the number of live entries.
void FBICNT(int32_t ctl, int32_t& highest, int32_t& live);

// Brings page n of the index into the page buffer.
void IDXPAGESWAP(int32_t c, int32_t n);
// The checks of FBICHK, reported under the routine's name.
void fbichk(int32_t ctl, std::string_view routine);

// ---- Steps shared by index and paged blocks.

// How the pages of one kind of block are laid out.
struct FbPageKind {
  // Lays out a fresh page in the page buffer (a new area when its handle is
  // unset) with every entry empty; words 23 to 31 hold the page's pointer.
  void (*fresh)(int32_t c);
  // Records the positions of the sectors of the page in the buffer, which
  // is the current block.
  void (*locate)(int32_t c);
};

// Refuse, under the routine's name: an invalid size ("SIZE IS NOT VALID",
// "SIZ"); a stored header word that differs from the caller's ("FIL SIZ",
// "USR SIZ"); an entry number below 1 ("ENTRY NUMBER NEGATIVE OR ZERO").
void fbpgsize(bool valid, int64_t value, std::string_view routine);
void fbpgmatch(int32_t stored, int32_t requested, std::string_view routine, std::string_view message);
void fbpgentry(int32_t n, std::string_view routine);
// Page (from 1) and slot (from 1) of entry n, at perpage entries a page.
struct FbSlot {
  int32_t page, slot;
};
inline FbSlot fbpgslot(int32_t n, int32_t perpage) {
  return {static_cast<int32_t>((int64_t{n} + perpage - 1) / perpage), (n - 1) % perpage + 1};
}
// A new control area (zero-filled, buffer handles unset).
int32_t fbpgcreate();
// Lays out a new header buffer of identity type and capacity from the 9
// header words and copies them into control words 1 to 9.
void fbpghdrnew(int32_t c, int32_t type, std::span<const int32_t, 9> words);
// Reads the stored header block into a new header buffer and copies its
// header words into control words 1 to 9. A header whose sectors or counts
// contradict each other (page slots, pages in use, entries per page, highest
// entry) is refused under the routine's name ("SIZE IS NOT VALID").
void fbpghdrread(int32_t c, const BLOCKPTR& p, std::string_view routine);
// Refuses, under the routine's name, a current block without sector n of the
// kind or whose sector holds fewer than count elements ("SIZE IS NOT VALID").
void fbpgsectors(int kind, int n, int64_t count, std::string_view routine);
// Lays out the page buffer (no page loaded) and keeps p as the block's own pointer.
void fbpgopen(int32_t c, const BLOCKPTR& p, const FbPageKind& kind);
// Brings page n into the page buffer: writes the page there when modified,
// grows the header to n page slots when needed, then reads page n or lays
// it out fresh when it was never stored.
void fbpgswap(int32_t c, int32_t n, const FbPageKind& kind);
// Writes the modified page and the header and returns the block's pointer in p.
void fbpgwrite(int32_t c, BLOCKPTR& p);
// Frees both buffers and the control area; ctl becomes 2111111111.
void fbpgfree(int32_t& ctl);
// Copies 9 pointer words from / to control words k to k + 8.
BLOCKPTR fbpgptr(int32_t c, int k);
void fbpgsetptr(int32_t c, int k, const BLOCKPTR& p);

}  // namespace datamgr
