// Evaluating a property of the whole stream while the flash driver flashes
// the fluid part of a stream with solids.
#pragma once

#include <functional>

#include "flashdrv/flashg.h"

namespace flashdrv {

// Runs eval with the stream being flashed (the primary current stream, its
// state stored) holding its whole self: the solids put back through copies
// a.solidsb and a.solidsa (FLSOLIDBACK) at the flash's T and P. Afterwards
// the stream holds its fluid part again as it was (integer words 1 and 8
// kept) with the enthalpy results of the evaluation (STRMHCOPY), and is
// current. Without copies eval runs on the stream as it is.
void FLWHOLEEVAL(const FlashGArgs& a, const std::function<void()>& eval);

}  // namespace flashdrv
