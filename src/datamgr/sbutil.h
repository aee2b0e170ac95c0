// Helpers shared by the storage-block routines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/errreport.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"

namespace datamgr {

// Ends the run with a report of the SB facility; the abort entries are added before.
[[noreturn]] inline void sbfail(std::string_view routine, std::string_view message) {
  ERRREPORT("SB", routine, USERCALLNAME.SB, message);
}

// The first n words of the block in the integer core area of handle h
// (block word 0 is word h + 1; an area never crosses a region).
inline std::span<int32_t> sbcore(int32_t h, int64_t n) {
  return {&iw(int64_t{h} + 1), static_cast<std::size_t>(n > 0 ? n : 0)};
}

// A size as an abort-entry value (sizes beyond 32 bits show as MISSING).
inline int32_t sbvalue(int64_t n) { return n < 2111111111 ? static_cast<int32_t>(n) : 2111111111; }

// Word i of a block's words; a word outside them ends the run.
inline int32_t sbword(std::span<const int32_t> block, int64_t i, std::string_view routine) {
  if (i < 0 || static_cast<uint64_t>(i) >= block.size()) {
    ERRVALUE("WORD    ", sbvalue(i));
    ERRVALUE("TOT LEN ", sbvalue(static_cast<int64_t>(block.size())));
    sbfail(routine, "STORAGE BLOCK LAYOUT INVALID");
  }
  return block[static_cast<std::size_t>(i)];
}

}  // namespace datamgr
