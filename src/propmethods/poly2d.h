// POLY2D: a polynomial in two variables, used by the water-property routine
// and the reference-density correlation of the liquid densities.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// result = sum over j = 0..ny-1 and k = 0..nx-1 of c[k + nx j] X^k Y^j, with
// X = ax x + bx and Y = ay y + by for mode 1, X = x and Y = y for any other
// mode. A power with exponent 0 is 1, also of a variable that is 0. nx or ny
// below 1 gives 0.0. c holds at least nx ny coefficients (k fastest).
void POLY2D(int32_t mode, double ax, double ay, double bx, double by, double x, double y,
            std::span<const double> c, int32_t nx, int32_t ny, double& result);

}  // namespace propmethods
