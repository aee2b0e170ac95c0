// Core memory: the storage allocator of the library. An area of WORKARRAY
// is known by its handle (see workarray.h for the words); areas never move.
//
// Handles: integer and single-precision areas give h with element i at word
// h + i; double areas give h with element i at double h + i. A handle of 0
// means no area; a freed handle reads 2111111111.
//
// Get option: last digit 1 fills the n elements with zeros, 2 with the
// type's missing marker, any other digit leaves them as they were; a tens
// digit other than 0 returns 0 instead of ending the run when no storage
// can be found. Higher digits are ignored.
#pragma once

#include <cstdint>

namespace datamgr {

inline constexpr int32_t kCmFreedHandle = 2111111111;
inline constexpr int32_t kCmMissingInt = -2111111111;
inline constexpr float kCmMissingSingle = -1.5e35f;
inline constexpr double kCmMissingDouble = -1.5e35;

// Starts core memory: size of region 1 (0 or less: 250000), words of a heap
// region (0 or less: 200000), margin added to a request that needs its own
// heap region (0 or less: 15000). Discards every area of an earlier start.
void CMINIT(int32_t size, int32_t extension, int32_t margin);

// Get an area of n elements; 0 when n is 0 or less, or (quiet option) when
// there is no storage. No heap region is taken for a request longer than
// kCmMaxRequest words (workarray.h).
int32_t ICMGTI(int32_t n, int32_t option);
int32_t ICMGTS(int32_t n, int32_t option);
int32_t ICMGTR(int32_t n, int32_t option);
int32_t ICMGTD(int32_t n, int32_t option);

// Free the area of handle h and set h to 2111111111.
void CMFREI(int32_t& h);
void CMFRES(int32_t& h);
void CMFRER(int32_t& h);
void CMFRED(int32_t& h);

}  // namespace datamgr
