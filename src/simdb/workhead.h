// WORKHEAD: problem-level words that the database open and the named
// records set and the rest of the library reads (standard conditions, the
// positions of the problem's "TH" record block, the unit item count). The
// method-set words kept beside them are THSETHEAD (propmethods/thsethead.h);
// the current-stream words are SRCURRENT (simdb/srcurrent.h).
#pragma once

#include <cstdint>

namespace simdb {

struct WorkHead {
  double stdtemp;    // standard temperature, K
  double stdpres;    // standard pressure, kPa
  double stdmolvol;  // molar volume at standard conditions, m3/kmol
  int32_t stdword;   // the integer word beside them
  // Positions of INTEGER sectors 1 and 2 and of REAL sector 1 of the "TH"
  // record's storage block while it is in core, else 2111111111. INTEGER
  // sector 1 word 1 is the position of water among the components, words 2,
  // 7 and 8 liquid key-component positions; INTEGER sector 2 word 6 the
  // default method set.
  int32_t thint1, thint2, threal1;
  int32_t unitems;   // item count of a unit record's item descriptor table
};
inline WorkHead WORKHEAD{};

}  // namespace simdb
