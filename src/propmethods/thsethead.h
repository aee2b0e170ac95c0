// THSETHEAD: the method-set words kept in the work-array head: which
// thermodynamic method set is the default one and which is loaded, how many
// the database has, the core areas of the loaded set, the free-water words
// of the set and the handles of the sectors of the loaded set block.
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"
#include "datamgr/fixedtext.h"

namespace propmethods {

struct ThSetHead {
  int32_t defaultset;  // from word 6 of INTEGER sector 2 of the problem's "TH" block
  int32_t loadedset;   // 0 or -1: none loaded (the next selection loads)
  int32_t setcount;    // method sets of the database (live entries of the set index)
  // Integer core area holding the loaded set block, and its capacity in words.
  int32_t setblockhandle = datamgr::kCmFreedHandle;
  int32_t setblocklength;
  // Integer core area holding the set's own component-data block, and its length.
  int32_t compdatahandle = datamgr::kCmFreedHandle;
  int32_t compdatalength;
  double xwsol;        // free-water cells of the K-value and flash routines
  double kwpure;
  int32_t fwpos;       // free-water position, 0 = no free water
  int32_t waterpos;    // position of water among the components, 0 = none
  int32_t setopt[4];   // copies of the set's option words 2 to 5
  int32_t sector[22];  // handles of the sectors of the loaded set block
  // The name under which the loaded set is filed, as its load read it, for
  // set namedset of the set index namedindex (namedset 0: none read).
  datamgr::FText<12> loadedname;
  int32_t namedset;
  int32_t namedindex;
};
inline ThSetHead THSETHEAD{};

}  // namespace propmethods
