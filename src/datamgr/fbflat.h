// Flat blocks and shortcut blocks: a whole array, or a whole record of
// several arrays, moved between the caller's storage and one stored block in
// a single call. Each call lays out or reads the block in a temporary core
// area and frees it again; nothing stays open between calls.
//
// Stored blocks (identity type = header word 0, checked against word 2 of
// the caller's pointer before reading):
//   flat integer    4  one INTEGER sector of n words
//   flat single     6  one SINGLE sector of n values
//   flat character  8  one INTEGER sector of (n + 3) / 4 words of raw text
//   shortcut        3  DISK POINTER sector 1: NP whole pointers (width 9);
//                      INTEGER sector 1: NI words; INTEGER sector 2:
//                      (NC + 3) / 4 words of raw text; REAL sector 1: NR doubles
//
// Option 1 reads; any other option writes. Reading: status 0, or 1 when the
// pointer is empty (nothing is read and the arrays stay as they were); each
// size given must be at least the stored one (characters: at least 4 x the
// stored words), and only the stored values are copied. Writing: the pointer
// names the block written and status is the storage-block write status (1
// pointer filled or changed, 0 rewritten in place). A size or count that is
// negative or larger than the caller's array ends the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/sblayout.h"
#include "datamgr/sbpointer.h"

namespace datamgr {

inline constexpr int32_t kShortcutType = 3;
inline constexpr int32_t kFlatIntegerType = 4;
inline constexpr int32_t kFlatSingleType = 6;
inline constexpr int32_t kFlatCharacterType = 8;

void FBFINT(int32_t option, BLOCKPTR& p, int32_t size, std::span<int32_t> values, int32_t& status);
void FBFSGL(int32_t option, BLOCKPTR& p, int32_t size, std::span<float> values, int32_t& status);
void FBFCHR(int32_t option, BLOCKPTR& p, int32_t size, std::span<char> text, int32_t& status);

// A record of a shortcut block: the counts and the caller's arrays.
struct FbRecord {
  int32_t ni = 0;
  std::span<int32_t> ints;
  int32_t nr = 0;
  std::span<double> reals;
  int32_t np = 0;
  std::span<BLOCKPTR> pointers;
  int32_t nc = 0;
  std::span<char> text;
};
void FBSHRT(int32_t option, BLOCKPTR& p, const FbRecord& record, int32_t& status);

// ---- Steps shared by the flat and shortcut routines.

// Ends the run with a report of the FB facility.
[[noreturn]] void fbfail(std::string_view routine, std::string_view message);
// Refuses an identity type found (word 2 of a pointer, or a stored header's
// type) other than the one expected ("BLK TYP").
void fbtype(int32_t found, int32_t type, std::string_view routine, std::string_view message);
// Refuses a given size below the stored one ("FIL SIZ" shows filsiz, "ARR SIZ" given).
void fbsize(int64_t stored, int64_t given, int64_t filsiz, std::string_view routine, std::string_view message);
// Refuses a size or count that is negative or exceeds the caller's array.
void fbavail(int64_t given, std::size_t avail, std::string_view routine, std::string_view message);
// Reads the block into a new core area (which becomes current) and returns its handle.
int32_t fbread(const BLOCKPTR& p);
// Lays out a block of identity type in a new core area, quietly: no core is
// reported here, with the routine's name, and nothing is written.
int32_t fblayout(const SbLayout& layout, int32_t type, std::string_view routine);
// Writes the block of the core area through p, then frees the area.
void fbwrite(int32_t handle, BLOCKPTR& p, int32_t& status);
// The n words from position pos on (words pos + 1 to pos + n); none when n is 0.
std::span<int32_t> fbwords(int32_t pos, int64_t n);

}  // namespace datamgr
