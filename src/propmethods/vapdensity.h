// VAPDENSITY: the molar density of the vapour of a stream, with and without
// its free water, by the vapour-density method of the active method set.
#pragma once

#include <cstdint>

namespace propmethods {

// Timing slot of VAPDENSITY.
inline constexpr int kTimeVAPDENSITY = 43;

// From the stream's temperature, pressure (words 1, 2), starting
// compressibility (word 3, 1.0 when not above 0) and vapour composition
// (the vapour-side component count): rhod the density of the water-free
// vapour (kmol/m3) on the pressure of its water-free part, rhov that of the
// whole vapour with its free water from the steam tables, dryvf the
// water-free vapour fraction (1 - xw) times the stream's vapour fraction
// (word 19), vf that fraction. Word 9 of the stream becomes P/(R T rhov), or
// 1.0 when rhov is below 1e-7; a rhov that could not be formed (missing)
// leaves it as it was. Codes 1 and 107 are the ideal gas; 110 the
// pair-parameter method at P; 203, 204, 211 to 214 the corresponding-states
// mixture method, 115 and 123 the virial and dimerisation methods at the
// water-free pressure; 125 to 128 the hard-sphere-chain methods on the
// vapour with its water at P; the equation-of-state codes take the
// equation-of-state route at the water-free pressure (124 with its volume
// shift). Under a set whose K-value method is the add-on package's
// (METHPACKAGE of its first method code 1) rhov is the vapour density the
// package's flash stored in the stream (sub-record kind 2, value 1), rhod
// stays missing and dryvf 0; status is then that of the read (1: nothing
// stored, rhov missing). status 0, or 99 when the compressibility factor came out 0 or below
// (rhod missing, -1.5e35). A stream T or P that is not a finite number above
// 0, or a vapour amount that is not finite, ends the run (message 1990020012).
void VAPDENSITY(int32_t stream, double& rhod, double& rhov, double& dryvf, double& vf, int32_t& status);

}  // namespace propmethods
