// USERADDCOM, USERADD50 and USERCOEF: the interface areas between the
// user-added method dispatchers and the user routines, and the user
// coefficients, in the C layout of include/mevlon511_useradd.h so that
// routines compiled outside the library read and write them. Reals are
// single precision, in unit set 5.
#pragma once

#include <cstdint>

#include "mevlon511_useradd.h"

namespace addons {

inline constexpr int kUserComponents = MEVLON511_USER_COMPONENTS;
inline constexpr int kUserCompact = MEVLON511_USER_COMPACT;
// The status of a routine whose method is not available: the dispatchers
// fail the request (a missing property, a failed K-value evaluation) and
// the run goes on.
inline constexpr int32_t kUserUnavailable = MEVLON511_USER_UNAVAILABLE;

// The full area (300 components) and the compact area (50 components).
using UserAddCom = mevlon511_useraddcom;
using UserAdd50 = mevlon511_useradd50;
inline UserAddCom USERADDCOM{};
inline UserAdd50 USERADD50{};

// The user coefficients: the first 2600 values of a user coefficient block
// in single precision, and the key of the block they hold (990000000: none
// loaded since the open). Every load records its key, so that a block that
// one dispatcher loaded is not taken for another's.
inline constexpr int kUserCoefs = MEVLON511_USER_COEFS;
inline float USERCOEF[kUserCoefs]{};
inline constexpr int32_t kNoUserBlock = 990000000;
inline int32_t USERCOEFKEY = kNoUserBlock;

// The open-time values: the fifteen work words -2111111111 and no block held.
void USERADDRESET();

// Loads USERCOEF from the user coefficient block of property slot of the
// loaded method set (its USERDIR record) and records its key. A block of
// key 0 or 990000000, or no directory, leaves everything as it is; with
// always false the block whose key is recorded is not read again. A block
// of fewer than 2600 values fills what it has and leaves the rest as it was.
void USERCOEFLOAD(int32_t slot, bool always);

}  // namespace addons
