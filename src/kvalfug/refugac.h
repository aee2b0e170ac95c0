// The pure-liquid reference fugacity: ln phi of each pure component as a
// vapour at T and its own vapour pressure (REFUGAC), and the closed form of
// the virial route (VIRPHISAT).
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// For i < ncv: ln phi of pure component i as a vapour at T (K) and PS(i)
// (kPa), with its temperature derivative (kt = 1), by the vapour-fugacity
// method code of the method data METHODDATA describes, one component at a
// time with its entries of the stored blocks. Routes: 106 and the codes of
// ISMETHXCOMP the cubic kernel (a component with sw(i) <= 0 is not evaluated
// and gets 0 and 0); 210 the virial closed form; 110 the pair-parameter
// method; 115 the associating virial; 123 the dimerisation (at level 2, for
// its temperature derivative); 125 and 127, 126 and 128 the two hard-sphere-
// chain kernels. On every route the derivative (1/K) follows the vapour-
// pressure curve, with dps = dPS/dT (kPa/K): the kernel's derivative at fixed
// pressure plus d ln phi/dP dPS/dT, which for the routes without a pressure
// derivative is (Z - 1)/PS. Any other code: status 100 and the outputs are
// left as they are; 115 passes the failure of any component's kernel call (a
// later success does not clear it). phase: the phase word of the pair route
// (callers pass 1).
void REFUGAC(double t, std::span<const double> ps, std::span<const double> dps, std::span<const int32_t> sw,
             int32_t phase, int32_t kt, int32_t code, std::span<double> lnphir, std::span<double> dlnphirt, int32_t ncv,
             int32_t& status);

// ln phi = B PS/(R T) of n pure vapours at their vapour pressures, with
// d ln phi/dT = [(PS dB/dT + B dPS/dT)/R - ln phi]/T. B in m3/kmol, PS in kPa.
void VIRPHISAT(std::span<const double> b, std::span<const double> dbdt, std::span<const double> dps, int32_t n,
               std::span<const double> ps, double t, std::span<double> lnphi, std::span<double> dlnphit);

}  // namespace kvalfug
