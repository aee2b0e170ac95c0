// The liquid-density correlations of their own (not equation-of-state
// routes): the corresponding-states saturated volume with its compressed-
// liquid correction, the Rackett-type mixture volume, and the density at
// 60 F corrected to the actual state by a generalized polynomial.
//
// Units: T in K; P and critical pressures in kPa; volumes in m3/kmol;
// R = 8.314471 kJ/(kmol K). Every per-component vector holds at least nc
// values; the mole fractions x are used as given (the caller hands over a
// water-free, normalised composition). There are no derivatives.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// LDCOSTALD: the compressibility factor Z = P V / (R T) of a liquid by the
// corresponding-states saturated volume of the characteristic volumes vstar
// (m3/kmol) and the method's acentric factors omegas, with the compressed-
// liquid (Tait-type) correction to P. The critical temperature of the mixture
// comes from the characteristic volumes, its critical pressure from the
// mole-average PC and TC and the acentric factors omegac of the component
// data. A reduced temperature below 0.25 is taken as 0.25 and one at or above
// 1 as 0.99; status is then 1 (the volume is still returned), else 0. When
// the correction's pressure ratio is not positive the saturated volume
// stands. A composition with no positive characteristic volume or critical
// temperature (nothing to reduce by) gives Z = 0 and status 1.
void LDCOSTALD(double t, double p, int32_t nc, std::span<const double> x, std::span<const double> omegac,
               std::span<const double> vstar, std::span<const double> pc, std::span<const double> tc,
               double& z, std::span<const double> omegas, int32_t& status);

// LDRACKETT: the molar volume V (m3/kmol) of a liquid by the Rackett-type
// equation V = R sum(x TC/PC) ZRm^(1 + tau^(2/7)), ZRm the mole average of
// the Rackett compressibilities zra, tau = 1 - T/Tcm with Tcm mixed from the
// critical volumes vc by volume fractions and pair temperatures
// (1 - k_ij) sqrt(TC_i TC_j). Above Tr = 0.95 tau is held at 0.05. P is not
// used. A composition with no positive critical volume gives V = 0.
void LDRACKETT(int32_t nc, std::span<const double> pc, std::span<const double> tc, double t,
               std::span<const double> zra, std::span<const double> vc, std::span<const double> x, double& v,
               double p);

// LDREF60: the molar density rho (kmol/m3) of the liquid x (nc amounts or
// fractions) at t and p from its standard liquid volume V60 at 60 F
// (288.7056 K) and 101.325 kPa: rho = F(Tr, Pr) / (F(Tr60, Pr60) V60), F
// the generalized polynomial of degree 3 in the reduced temperature and
// pressure, reduced by the mole-average critical temperature and pressure;
// every mixture value is taken without the component fwpos (the free
// water; 0 none). The reduced temperatures are held at 1 at most; a zero
// critical value gives reduced values of 1. total: the water-free amount
// of x. status 0, or 1 with rho missing when V60 is not above 0 or the
// polynomial gives no positive density (far above its pressure range).
void LDREF60(double t, double p, std::span<const double> x, int32_t nc, double& rho, double& total, int32_t fwpos,
             int32_t& status);

}  // namespace propmethods
