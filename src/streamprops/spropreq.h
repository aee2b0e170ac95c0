// SPROPREQUEST: the special-property request table of the problem: the
// counts of requested generic and user-defined properties, 90 generic
// request flags (1 = requested), 60 user-property numbers (0 = none) and
// one companion word per generic property. Nothing in this library fills
// it; every open clears it.
#pragma once

#include <cstdint>

namespace streamprops {

struct SpropRequest {
  int32_t ngeneric;
  int32_t nuser;
  int32_t generic[90];
  int32_t user[60];
  int32_t companion[90];
};
inline SpropRequest SPROPREQUEST{};

// Clears the counts, the generic flags and the user-property numbers.
void SPROPREQCLEAR();

}  // namespace streamprops
