// purelnphi: ln phi of one component as a pure liquid, read from the cubic's
// parameters that the last evaluation formed.
#pragma once

#include <cstddef>

namespace isoflash {

// ln phi of component key (0-based) as a pure liquid (the smallest real
// root of its cubic), from the parameters of method index 1 that the last
// evaluation formed at t: the component's a and b in the cubic of the
// method's constants d1, d2 (the denominator (Z - d1 B)(Z - d2 B)), ln phi
// its reduced residual Gibbs energy Z - 1 - ln(Z - B) + A ln((Z - d1 B) /
// (Z - d2 B)) / (B (d1 - d2)) (-A/Z for d1 = d2 = 0). False, lnphi
// untouched, when those parameters were formed at another temperature, the
// method is no such cubic, or the pure component has no root above B.
// Solved here rather than through the mixture routines: screens of pure
// liquids run for most components of a flash's answer.
bool purelnphi(std::size_t key, double t, double p, double& lnphi);

}  // namespace isoflash
