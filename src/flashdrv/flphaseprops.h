// Product-phase properties of the current stream after a flash: the phase
// enthalpies and heat capacities with the stream's molar enthalpy
// (FLENTHALPY), the phase entropies with its molar entropy (FLENTROPY).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace flashdrv {

// Record values written: 15 and 17 free-water enthalpy and heat capacity,
// 20 and 22 vapour, 26 and 28 liquid, 12 the molar enthalpy (the sum over
// the phases present of fraction x enthalpy, per unit of the total R11; the
// sum itself when R11 is 0). Phases with no amount get 0. A phase present
// whose enthalpy is missing (-1.5e35: its data are not in the database)
// leaves 12 missing as well, with status 11 unless a phase routine gave
// another. status: 0, or the status of a phase routine.
void FLENTHALPY(int32_t& status);

// Record values written: 27 liquid, 21 vapour, 16 free water, 13 the molar
// entropy (the sum itself when R11 is 0, as for the enthalpy; missing when
// a phase present has a missing entropy).
void FLENTROPY(int32_t& status);

// The sum of fraction x value over (fraction, value) pairs, the pairs
// whose fraction is not above 0 left out; missing (-1.5e35) when a value
// taken is missing (at or below -1e35).
double PHASEWEIGHTED(std::initializer_list<std::pair<double, double>> phases);

}  // namespace flashdrv
