// Product-phase properties of the current stream after a flash: the phase
// enthalpies and heat capacities with the stream's molar enthalpy
// (FLENTHALPY), the phase entropies with its molar entropy (FLENTROPY).
#pragma once

#include <cstdint>

namespace flashdrv {

// Record values written: 15 and 17 free-water enthalpy and heat capacity,
// 20 and 22 vapour, 26 and 28 liquid, 12 the molar enthalpy (the sum over
// the phases present of fraction x enthalpy, per unit of the total R11; the
// sum itself when R11 is 0). Phases with no amount get 0. status: 0, or the
// status of a phase routine.
void FLENTHALPY(int32_t& status);

// Record values written: 27 liquid, 21 vapour, 16 free water, 13 the molar
// entropy (the sum itself when R11 is 0, as for the enthalpy).
void FLENTROPY(int32_t& status);

}  // namespace flashdrv
