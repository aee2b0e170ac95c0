// The problem records that carry plain values: "GCL", "GDB", "GDP", "GPR",
// "GSC", "GTI" and "GTO", each copied into its working block at every
// restore, and "GLOBAL", whose 100 integers the caller keeps. They have no
// further blocks and no clear step. A save writes the record's arrays as
// they were restored: changes made to a working block stay in core unless
// its copy routine is called with option 1 first.
#pragma once

#include <cstdint>
#include <span>

#include "simdb/recdesc.h"

namespace simdb {

inline RECDESC<30, 2, 0, 0> GCLREC;
inline RECDESC<20, 0, 0, 0> GDBREC;
inline RECDESC<200, 0, 0, 0> GDPREC;
inline RECDESC<80, 6, 0, 24> GPRREC;
inline RECDESC<8, 4, 0, 24> GSCREC;
inline RECDESC<2, 0, 0, 1464> GTIREC;
inline RECDESC<0, 26, 0, 0> GTOREC;
inline RECDESC<0, 0, 0, 0> GLOBALREC;

void GCLRESTORE(std::span<int32_t> mb);
void GCLSAVE(std::span<int32_t> mb);
void GDBRESTORE(std::span<int32_t> mb);
void GDBSAVE(std::span<int32_t> mb);
void GDPRESTORE(std::span<int32_t> mb);
void GDPSAVE(std::span<int32_t> mb);
void GPRRESTORE(std::span<int32_t> mb);
void GPRSAVE(std::span<int32_t> mb);
void GSCRESTORE(std::span<int32_t> mb);
void GSCSAVE(std::span<int32_t> mb);
void GTIRESTORE(std::span<int32_t> mb);
void GTISAVE(std::span<int32_t> mb);
void GTORESTORE(std::span<int32_t> mb);
void GTOSAVE(std::span<int32_t> mb);
// The first n words of ints are the record's integers (the open passes 100).
void GLOBALRESTORE(std::span<int32_t> mb, int32_t n, std::span<int32_t> ints);
void GLOBALSAVE(std::span<int32_t> mb, int32_t n, std::span<int32_t> ints);

// Working-block copies: option 2 copies the record's arrays into the
// working block, option 1 the working block into the record's arrays,
// option 0 fills the working block with missing markers (integers
// -2111111111, reals -1.5e35, text blank); other options do nothing.
void GCLCOPY(int32_t option);
void GDBCOPY(int32_t option);
void GDPCOPY(int32_t option);
void GPRCOPY(int32_t option);
void GSCCOPY(int32_t option);
void GTICOPY(int32_t option);
void GTOCOPY(int32_t option);

}  // namespace simdb
