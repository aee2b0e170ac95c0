// VECPHPROP: component and transport properties of one phase of a stream
// vector (the 210-word single-precision vector of unit set 5).
#pragma once

#include <cstdint>

namespace flashdrv {

// Status values of VECPHPROP.
inline constexpr int32_t kVphBadPhase = 1, kVphBadProperty = 2, kVphNoTotal = 3, kVphRange = 5;

// property: 1 the components' vapour pressures at the vector's temperature
// (one per component of the problem, set 5 pressure), 2 their ideal-gas
// enthalpies (set 5 molar enthalpy); 3 the phase's transport values into
// values[0..4]: liquid surface tension, viscosity, thermal conductivity in
// 1, 2, 3, vapour viscosity and thermal conductivity in 4, 5; 4 the thermal
// conductivity alone, 5 the viscosity alone, 6 the surface tension of the
// vector as a liquid. phase 1 vapour, 2 liquid. values holds the problem's
// component count (properties 1, 2) or 5 values (3 to 6). status 0; 1 a
// phase other than 1 or 2; 2 a property outside 1 to 6; 3 a vector whose
// total (word 1) is not positive, or properties 1 and 2 where the set
// stores no such correlations or its K-value method belongs to the add-on
// packages 2 or 4 (not served; a report line says so); 5 a vector outside
// the ranges of the property routines (vecinrange); otherwise the
// transport routine's status (properties 3 to 6). The set is the loaded one.
void VECPHPROP(int32_t property, int32_t phase, float* values, const float* vec, int32_t& status);

}  // namespace flashdrv
