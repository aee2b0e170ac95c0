// CSTRANSPORT: viscosity and thermal conductivity of a mixture by extended
// corresponding states with methane as reference fluid (Ely and Hanley): two
// shape factors per component, one-fluid mixing, the reference state from
// the 32-term modified Benedict-Webb-Rubin equation of methane and methane's
// own viscosity and conductivity correlations scaled back to the mixture.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// Component data of the method, n values each: critical temperature (K),
// critical density (mol/L), critical compressibility, acentric factor,
// molecular weight; for the conductivity 7 ideal-gas heat-capacity
// coefficients per component (cp = c0 + c1 T + ... + c6 T^6, cal/(mol K)),
// component i at 7 i .. 7 i + 6.
struct CsTransData {
  std::span<const double> tc, rhoc, zc, omega, mw, cp;
};

// x: composition (n values, any scale; components with x <= 0 are absent);
// T in K, P in kPa; phase 1 liquid, 2 vapour; property 1 viscosity (result
// in Pa s), 2 thermal conductivity (W/(m K)). flag: 0 success, -1 the
// corresponding-states solution failed, the property number when the
// property step failed or the property is not 1 or 2; the result is 0.0
// unless the flag is 0.
void CSTRANSPORT(std::span<const double> x, double t, double p, int32_t phase, int32_t property, int32_t& flag,
                 int32_t n, double& result, const CsTransData& data);

// The same on the component data of the method-data block of the request's
// transport position (12 liquid viscosity, 13 vapour viscosity, 14 liquid
// and 15 vapour conductivity), brought into core first. The block's REAL
// sector 1 holds n values each of Tc, rhoc, Zc, omega and M, then for the
// conductivity the 7 n heat-capacity coefficients (component-major as in
// CsTransData). A block too short for n components gives flag -1.
void CSTRANSPORT(std::span<const double> x, double t, double p, int32_t phase, int32_t property, int32_t& flag,
                 int32_t n, double& result);

// The Enskog hard-sphere correction (micropoise) of the viscosity of a
// mixture: the dense hard-sphere mixture viscosity of the components
// (diameters sigma in angstrom, molecular weights mw; an amount of 0 taken as
// 1e-8) less that of the equivalent one fluid (sigmax, mx), at T (K) and
// molar density rho (mol/L). 0 for a single component.
double ENSKOGVISC(std::span<const double> x, std::span<const double> sigma, std::span<const double> mw, double t,
                  double rho, double sigmax, double mx);
// eta = Y^T H^-1 Y for the n x n matrix h (column-major) and the vector y,
// by Gaussian elimination; h and y are overwritten.
void ENSKOGSOLVE(std::span<double> h, std::span<double> y, int32_t n, double& eta);

// Pressure (atm) of methane at molar density rho (mol/L) and T (K) from its
// 32-term equation, and dP/drho (atm L/mol). A pressure of exactly 0 is
// returned as 1e-20.
void MBWRPRES(double rho, double t, double& p, double& dpdrho);

// Density of methane (mol/L) at p0 (atm) and t0 (K), searched from the start
// value (Newton, then bisection, retried from the other side up to three
// attempts, never above 3.2 rhoc). false when no attempt converges.
bool REFDENSITY(double p0, double t0, double start, double& rho);

}  // namespace propmethods
