// The user-added transport routines UTRAN1 to UTRAN5 that UTRANDISP calls.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// Length of the stream vector handed to a transport routine: total amount,
// temperature, pressure, seven further words, then up to 300 components.
inline constexpr int kUtranVector = 310;

// A user transport routine: (phase 1 vapour / 2 liquid, property 1 thermal
// conductivity / 2 viscosity / 3 surface tension, the stream vector, result
// in unit set 5). It may set the status words of USERADDCOM / USERADD50
// (99: it cannot serve the request).
using UtranRoutine = void (*)(int32_t phase, int32_t property, std::span<float> vector, float& result);
// UTRAN1 to UTRAN5: the library's own bodies (ukhsdemo.h) until a client
// replaces them through UTRANSET (include/mevlon511_useradd.h). An empty
// entry stands for a routine the user has not supplied: numbered message
// 1700010034 names it and the result stays 0.
struct UtranRoutines {
  UtranRoutine routine[5];
};
extern UtranRoutines UTRANROUTINES;

}  // namespace addons
