// Method-code classes: membership tests on a METHODCODE. Code 1 is the
// ideal method; otherwise the hundreds digit gives the family (1xx
// equations of state and generalized methods, 2xx vapour-phase and
// corresponding-states methods, 3xx liquid densities, 4xx liquid activity
// methods, 5xx special methods, 601-660, 705 and 706 the add-on package,
// 7xx further families, 901-915 user-added methods).
#pragma once

#include <cstdint>

namespace propmethods {

// Activity-coefficient methods (the ideal liquid, code 1, counts as one).
bool ISACTMETH(int32_t code);
// Methods valid only over their own component range.
bool ISMETHXCOMP(int32_t code);
// Polymer methods.
bool ISPOLYMETH(int32_t code);
// Liquid-liquid methods.
bool ISLLEMETH(int32_t code);
// 721-729 and 751-759.
bool ISMETH72X(int32_t code);
// 711-715 and 719.
bool ISMETH71X(int32_t code);
// User-added methods, 901 to 915.
inline bool ISUSERMETH(int32_t code) { return code >= 901 && code <= 915; }
// The package number of a method code: 5 for 760 to 765, 2 for 711 to 715
// and 719, 4 for 721 to 729 and 751 to 759, 1 for 601 to 660, 705 and 706,
// else 0.
int32_t METHPACKAGE(int32_t code);

}  // namespace propmethods
