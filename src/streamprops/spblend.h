// Evaluation and blending of the special properties of the loaded method
// set for a composition (one amount or fraction per component, in component
// order; the sum need not be 1). Component values are read from the work
// array: `data` is the double offset of a property's column, its value of
// component i being double data + i. -1.5e35 means unavailable.
//
// Method codes: 371 log-power blending index (R1, R2); 372 linear; 373
// property-specific (Rankine-power cloud index, octane interaction, fixed
// correlations); 374 power blending index; 375 user correlation; 378, 379
// property-specific indices and correlations; 385 smoke point 0; 390 the
// add-on package. Basis codes: 1 mole, 2 weight, other liquid volume.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace streamprops {

inline constexpr double kSpMissing = -1.5e35;

// Generic property 1 to 90 of composition x (nc values); extra is not used.
// Property 1 (kinematic viscosity) is evaluated at a temperature by
// SPROPCORR and always answers -1.5e35 here.
void SPROPGEN(int32_t propno, std::span<const double> x, int32_t nc, double& value, double extra);
// User property 1 to 60.
void SPROPUSER(int32_t upropno, std::span<const double> x, int32_t nc, double& value);

// Generic blending of a property's entry: 372 the mixture value, 371 and 374
// the mixture index turned into the property, 375 the user correlation with
// the current data sub-block of kind 1; other methods leave value.
void SPBLENDGEN(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
                double r1, double r2, double& value);
// The same for user properties (kind 2).
void SPBLENDUSER(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1,
                 double r2, double& value, int32_t upropno);

// Mixture value of the component values at data over components 1 to n:
// basis 1 sum x p; basis 2 weighted by x MW, other bases by x MW / SG,
// each divided by its weight (0 over no weight). -1.5e35 when a component
// with a non-zero amount has no molecular weight or gravity the basis needs.
double SPMIXBASIS(std::span<const double> x, int32_t data, int32_t n, int32_t basis);

// Weight of component i on a basis: 1 (basis 1), its molecular weight
// (basis 2) or molecular weight over specific gravity (other bases);
// -1.5e35 when the data it needs are missing (or the gravity is 0).
double SPBASISWEIGHT(int32_t basis, int32_t i);

// Index transforms: dir 1 index i to property p, dir 2 p to i; another dir
// does nothing.
void SPLOGIX(int32_t dir, double& i, double& p, double r1, double r2);
void SPPOWIX(int32_t dir, double& i, double& p, double r1, double r2, int32_t propno);
void SPCLOUDIX(int32_t dir, double& i, double& p, int32_t method, double r1, double r2, double z);
void SPCOLDIXT50(int32_t dir, double& i, double& p, double t50);
void SPCOLDIXREC(int32_t dir, double& i, double& p);
void SPOCTLOGIX(int32_t dir, double& i, double& p, double r1, double r2);

// Property routines of an entry (method, basis, component values, parameters).
void SPCLOUD(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
             double& value);
void SPPOUR(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
            double& value);
void SPFREEZE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value);
void SPCFPP(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
            double& value);
void SPPENETR(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value);
void SPSMOKE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
             double& value);
void SPCETANE(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double r1, double r2,
              double& value);
void SPOCTANE(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
              double r1, double r2, double& value);
// Pour, freeze and cloud point of methods 378 (index by the 50 per cent
// point of the D86 curve) and 379 (reciprocal index).
void SPCOLDPT(int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc, double& value);

// The user correlation (method 375) of property propno of kind 1 or 2 from
// the component values comp, the first a entries of the integer list at
// intlist (word offset), the first b extra values at extra (double offset).
void SPUSERCORR(std::string_view id, int32_t propno, int32_t kind, int32_t nc, int32_t comp, int32_t a,
                int32_t intlist, int32_t b, int32_t extra, std::span<const double> x, double& value);

// Property propno from the add-on package at tref (method 390). A failed
// request answers -1.5e35, as an unavailable property; the run goes on.
void SPROPBLEND(int32_t propno, std::span<const double> x, int32_t nc, double& value, double tref);

}  // namespace streamprops
