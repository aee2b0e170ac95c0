// Properties of one phase of a stream vector (210 single-precision words in
// unit set 5): enthalpy, entropy and compressibility factor (STRMVECPROP),
// dry and wet volume flows (STRMVECVOL).
#pragma once

#include <cstdint>

namespace flashdrv {

// Status values of both routines.
inline constexpr int32_t kSvpBadPhase = 1, kSvpBadProperty = 2, kSvpMethod = 3, kSvpDensity = 4, kSvpRange = 5;

// property 1: value the enthalpy flow of the vector taken at its overall
// composition as if all of it were the phase (set 5 duty x 1000),
// derivative the molar heat capacity (set 5); 2: value the entropy of the
// vector's amount of the phase (set 5 molar entropy x word 1): the vector
// is flashed again at its enthalpy and pressure and the phase composition
// taken from that flash, scaled by the vector's liquid fraction (word 5),
// or the overall composition when the phase is absent; the method set's
// entropy routine of the phase, else 0; 3: value the compressibility
// factor of the phase at the overall composition. phase 1 vapour, 2 liquid.
// A vector of total 0 gives value 0. status 0; 1 bad phase; 2 bad
// property; 3 the property routine failed; 4 the density routine failed;
// 5 a vector outside the ranges (vecinrange) or a failed flash.
void STRMVECPROP(int32_t property, int32_t phase, const float* vec, float& value, float& derivative,
                 int32_t& status);

// The volume flows of the vector as the phase (set 5): wet the whole phase
// (vapour: standard vapour volume-rate class, liquid: standard liquid
// class), dry its water-free part. Vapour: the vector's composition as
// vapour; liquid: as liquid, with free water its word 6 taken out of the
// water component. A vector of total 0 gives 0 and 0. status 0; 1 bad
// phase; 4 the density routine failed; 5 outside the ranges.
void STRMVECVOL(int32_t phase, const float* vec, float& dry, float& wet, int32_t& status);

}  // namespace flashdrv
