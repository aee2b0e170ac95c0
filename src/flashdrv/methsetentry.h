// The name under which a thermodynamic method set is filed in the method-set
// index of the problem record "TH".
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace flashdrv {

// The 12-character key of entry n of the method-set index; a number below 1
// takes the problem's default set. Blanks when that is not positive either,
// when the entry does not exist or when the index is not open.
datamgr::FText<12> METHSETENTRY(int32_t n);

}  // namespace flashdrv
