// XPCURRENT: the correlation-data block of one (data type, set) that XPFIND
// found last: the positions of its INTEGER sectors 1 (header), 2
// (component list) and 3 (entries) and of its REAL sector 1 (the
// per-component records), and header words 2, 3, 4 and 6. The block lies
// in a real core area of its own (handle 2111111111: none yet).
//
// XPKEPT: every block XPFIND read since the open, one per (type, set),
// kept in core with its positions. Nothing writes a correlation-data block
// while a database is open (the open reads their directory; the blocks
// are the database's as it was written), so a block read once stays as
// stored and is not read again: a flash that takes the data of several
// types in turn reads none after the first. The open starts core memory
// anew and forgets them with the (type, set) last found (XPFINDRESET).
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"
#include "simdb/xpdatadir.h"

namespace propmethods {

struct XpCurrent {
  int32_t int1, int2, int3, real1;  // sector positions
  int32_t listlen;   // L, the length of the component list
  int32_t entries;   // M, the number of entries
  int32_t width;     // W, the words of an entry
  int32_t coefoff;   // K, the offset of the coefficients in a component's record
  int32_t int2len, int3len, real1len;  // lengths of INTEGER sectors 2 and 3 and REAL sector 1
  int32_t type, set; // the pair last found; 0: none
  int32_t area = datamgr::kCmFreedHandle;  // correlation-data area (real handle)
  int32_t areasize;                        // its size in doubles
};
inline XpCurrent XPCURRENT{};

// At most one block per row of the directory.
struct XpKept {
  XpCurrent block[simdb::kXpRows];
  int32_t count = 0;
};
inline XpKept XPKEPT{};

// The problem switch word of XPSETNUMBER: 1 stores data types 110, 211,
// 903, 1001 and 1231 under the loaded set number + 1. No stored record
// carries it, so it stays 0 unless a caller sets it.
inline int32_t XPSETSWITCH = 0;

// The directory key of the correlation data of a data type and set.
constexpr int64_t xpkey(int32_t type, int32_t set) { return int64_t{type} * 1000000 + set; }

// Publishes the current storage block (see sbtables.h) as the correlation
// data set of (type, set): its sector positions and header words.
void XPPUBLISH(int32_t type, int32_t set);

// Forgets the pair last found and the blocks kept (core memory was started anew).
inline void XPFINDRESET() {
  XPCURRENT.type = 0;
  XPCURRENT.set = 0;
  XPCURRENT.area = datamgr::kCmFreedHandle;
  XPCURRENT.areasize = 0;
  XPKEPT.count = 0;
}

}  // namespace propmethods
