// purelnphi: ln phi of one component as a pure liquid, read from the cubic's
// parameters that the last evaluation formed.
#pragma once

#include <cstddef>

namespace isoflash {

// Whether the parameters of method index 1 that the last evaluation formed
// serve purelnphi for the components below n at t: formed at t, for at
// least n components, of a cubic whose denominator constants d1, d2 are
// below 1 (and equal only at 0).
bool pureparams(std::size_t n, double t);

// ln phi of component key (0-based) as a pure liquid (the smallest real
// root of its cubic), from those parameters (pureparams(key + 1, t) holds):
// the component's a and b in the cubic of the method's constants d1, d2
// (the denominator (Z - d1 B)(Z - d2 B)), ln phi its reduced residual Gibbs
// energy Z - 1 - ln(Z - B) + A ln((Z - d1 B) / (Z - d2 B)) / (B (d1 - d2))
// (-A/Z for d1 = d2 = 0), and that root's Z. False, lnphi and z untouched,
// when the pure component has no root above B or ln phi is not a number.
// Solved here rather than through the mixture
// routines: screens of pure liquids run for most components of a flash's
// answer.
bool purelnphi(std::size_t key, double t, double p, double& lnphi, double& z);
inline bool purelnphi(std::size_t key, double t, double p, double& lnphi) {
  double z = 0.0;
  return purelnphi(key, t, p, lnphi, z);
}

}  // namespace isoflash
