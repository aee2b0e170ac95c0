// VOLSHIFTZ: the volume shift (translation) of an equation of state applied
// to a compressibility factor.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// zout = z - (sum of y_i c_i) P / (8.314 T): the molar volume moved by the
// mole-average shift. Units: T in K, P in kPa, c in m3/kmol (nc values).
// status is not touched. T not above 0 leaves zout = z.
void VOLSHIFTZ(double z, double t, double p, int32_t nc, std::span<const double> c, std::span<const double> y,
               double& zout, int32_t& status);

}  // namespace propmethods
