// WATERPROP: one property of pure water or steam in single precision, at a
// temperature and pressure of unit set 5, through the library's water routine.
#pragma once

#include <cstdint>

namespace flashdrv {

// Properties: 1 molar volume (vapour volume class), 2 enthalpy, 3 entropy,
// 4 vapour pressure, 5 saturation temperature, 6 molar volume (liquid
// volume class); another number gives the water routine's value unconverted.
// selector: the phase, 1 steam or 2 liquid. value and derivative (per
// degree of set 5) in unit set 5. The fifth argument is not read. A selector
// other than 1 or 2, or a temperature or pressure that is not a positive
// finite number, gives value = derivative = 0 without asking the water
// routine; so does a property below 1.
void WATERPROP(int32_t property, int32_t selector, float t, float p, float ignored, float& value, float& derivative);

}  // namespace flashdrv
