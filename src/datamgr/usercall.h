// The current-call words of the facilities: every public routine of a
// facility writes its own name here first, so that a failure report deeper
// down can name the routine the rest of the system called.
#pragma once

#include "datamgr/fixedtext.h"

namespace datamgr {

struct UserCallNames {
  FText<6> CM, FI, SB, FB, SC, MB, SR, UN, VS, NC, RX;
};
inline UserCallNames USERCALLNAME{};

}  // namespace datamgr
