// Kinematic viscosity of a mixture (generic property 1) at any temperature,
// and the properties derived from it at fixed temperatures: V50 value (35),
// viscosity index (36), grade index (50) and structure index (51).
//
// Component i's data are the constants of the natural-logarithm form of the
// viscosity-temperature relation ln ln(v + 0.7) = A + B ln T (T in K, v in
// mm2/s), A in the component values and B in the second column; A = B = 0
// is a component without data, a value below -1e35 missing.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Mixture kinematic viscosity (mm2/s) at t (K) by method 371, 373 or 374 (375
// the user correlation) on the basis: each component's viscosity turned
// into its blending index, the indices averaged (components without data
// count in the weight) and turned back. 0 without data or for another
// method. c1 and c2 are accepted and not used; a and b are the double
// offsets of the two component columns.
void SPROPCORR(int32_t method, int32_t basis, double t, double c1, double c2, std::span<const double> x, int32_t a,
               int32_t b, int32_t nc, double r1, double r2, double& value);

// One component's kinematic viscosity at t (methods 371, 373, 374; another
// method leaves v); 0 without data, also for a t not above 0 or NaN.
void SPVISCD341(double a, double b, double t, double& v, int32_t method);

// Viscosity blending index: dir 1 index i to viscosity v, dir 2 v to i.
// Method 373 the polynomial index in ln v; any other the log-power index.
void SPVISCBLIX(int32_t dir, int32_t k, double& i, double& v, int32_t method, double r1, double r2);

// The derived properties of an entry (method 378 from the viscosity of
// property 1 at 50 C, or 40 C and 100 C; any other method blended).
void SPV50(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
           double& value);
void SPVISCIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
               double r2, double& value);
void SPGRADEIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                double r2, double& value);
void SPSTRUCIDX(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                double r2, double& value);

// The index correlations of the viscosities at 40 C and 100 C (mm2/s).
void SPSTRUCCORR(double v40, double v100, double& value);
void SPGRADECORR(double v40, double v100, double& value);
// Viscosity index from the viscosities at 40 C and 100 C; -1.5e35 when it
// has none (a viscosity not above 0, or 1 mm2/s at 100 C, where the
// procedure divides by log10 V100 = 0).
double SPVIPROC(double v40, double v100);

}  // namespace streamprops
