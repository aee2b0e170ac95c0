// Transport property kernels from characterisation data: petroleum surface
// tension and liquid conductivity, dilute and dense gas viscosity and
// conductivity, the parachor surface tension, the Jossi-Stiel-Thodos
// viscosity of an equation-of-state density and the petroleum liquid
// viscosity correlations.
//
// Units: T in K, P in kPa, Tc in K, Pc in kPa, Vc in m3/kmol, molar density
// in kmol/m3, mass density in kg/m3; results in N/m, W/(m K), Pa s, kmol/m3.
// Every single-component kernel is a pure function of its arguments; the
// mixture kernels (names ending MIX) read molar averages of the component
// constants over the vapour-side count of the problem (component directory).
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// Surface tension of a petroleum fraction: 0.001 exp(6.51 + 1.2035 ln(1 - Tr))
// / K, Tr capped at 0.99999, K the Watson factor. N/m.
double PETSTEN(double t, double tc, double watson);
// PETSTEN at the molar-average Tc and the mass-average Watson factor of x;
// PETSTEN(T, 500, 12) for an empty composition. P and status are not read.
double PETSTENMIX(double t, double p, std::span<const double> x, int32_t& status);

// Pressure-corrected Sato-Riedel liquid conductivity, W/(m K); -1.5e35 when
// Tb > Tc. Tr is capped at 0.99.
double PETLIQCOND(double t, double p, double tb, double tc, double pc, double mw);
// PETLIQCOND of the pseudo-critical mixture of x; status := 0. An empty
// composition takes M 30, Pc 2000 kPa, Tc 500 K, Tb 400 K.
double PETLIQCONDMIX(double t, double p, std::span<const double> x, int32_t& status);

// Molar density, kmol/m3, of the vapour-like root (Newton from Z = 1) of the
// Soave-Redlich-Kwong equation with alpha = 1 (no acentric term).
double SRKDENS(double tc, double pc, double t, double p);

// Stiel-Thodos dilute gas viscosity with the dense-gas term in the reduced
// density rho Vc (capped at 2.8). Pa s.
double GASVISC(double t, double tc, double pc, double vc, double mw, double rho);
// Gas thermal conductivity: low-pressure term in a molecular-weight group and
// the Stiel-Thodos dense term (reduced density capped at 2.8). W/(m K).
double GASCOND(double t, double mw, double tc, double pc, double vc, double rho);
// GASVISC and GASCOND of the pseudo-critical mixture of y at its SRKDENS
// density; a zero average Vc takes 1.0 for M, Tc, Pc and Vc. Status not set.
double GASVISCMIX(double t, double p, std::span<const double> y, int32_t& status);
double GASCONDMIX(double t, double p, std::span<const double> y, int32_t& status);

// Molar density (kmol/m3) of the vapour x of nc components at T and P by the
// equation of state of the loaded set's vapour-density method, when that
// method is code 124; for any other code nothing is done (rho keeps its
// value). The composition is taken without its free water, normalised.
// status 1 with rho -1.5e35 when the equation of state fails, else 0.
void EOSMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status);

// Macleod-Sugden surface tension (N/m) of a liquid x of nl components against
// a vapour y of nv components, densities in kmol/m3. Missing parachors
// (below -1e35) of the first nl components are estimated from a, b and M and
// written back into parachor; a missing exponent becomes 4.0, written back.
// sigma = s^exponent / 1000 for s > 0, else 0.
void PARACHORST(int32_t nl, int32_t nv, std::span<const double> a, std::span<const double> b,
                std::span<const double> mw, double rhol, double rhov, std::span<const double> x,
                std::span<const double> y, std::span<double> parachor, double& exponent, double& sigma);

// Viscosity (Pa s) of a phase of n components at molar density rho: Stiel-
// Thodos dilute viscosities mixed with sqrt(M) weights plus the Jossi-Stiel-
// Thodos residual term at the reduced density rho sum(y Vc). n must be 1 or
// more.
double JSTVISC(int32_t n, std::span<const double> tc, std::span<const double> pc, std::span<const double> vc,
               std::span<const double> mw, double rho, std::span<const double> y, double t);

// Liquid viscosity of a petroleum fraction, Pa s, over four reduced-
// temperature ranges (Tr capped at 1) with a pressure correction above the
// Riedel vapour pressure (Riedel factor a). d60 is the density at 60 F, kg/m3.
double PETLIQVISC(double mw, double tc, double pc, double t, double omega, double tb, double d60, double p,
                  double a);
// PETLIQVISC of the pseudo-critical mixture of x (defaults for an empty one).
double PETLIQVISCMIX(double t, double p, std::span<const double> x, int32_t& status);

// Liquid viscosity (Pa s) of the pseudo-critical mixture of x by PETVIS:
// mole averages of M, Tc, Tb / Tc, Vc and Zc over the vapour-side count, the
// gravity M / sum(x M / SG), Pc = R Tc Zc / Vc (1.0 when Vc is 0), the
// Riedel factor of (Tb, 1 atm) and (Tc, Pc), and the mass density from
// LDREF60 at (T, P) without the free water. selector 1: the API K-lines
// (option 5), 2: Twu (option 4). status from LDREF60; 1 with the result 0
// when the mixture has no standard volume.
double PETVISMIX(double t, double p, std::span<const double> x, int32_t selector, int32_t& status);

// Kinematic viscosity at 100 F and 210 F by the API K-lines (option 5) or by
// Twu (4, or any other value), extended to T on the ASTM D341 chart form,
// times the mass density (kg/m3), with the pressure correction. visc in Pa s.
// The trace arguments are kept for the callers; nothing is written.
void PETVIS(int32_t option, double tb, double sg, double t, double tc, double p, double pc, double a, double rhomass,
            double& visc, int32_t trace, int32_t unit);

}  // namespace propmethods
