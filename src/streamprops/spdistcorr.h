// The special properties correlated from the distillation curve, the
// gravity or the composition of a mixture, and their kernels. Values in
// internal units (temperatures K); -1.5e35 unavailable. x is the
// composition (nc values, component order), method the property's method
// code; a method that a routine does not correlate leaves value as it was.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Property propno of an entry by its correlation method: status 0 served
// (value set), 1 not served (value as the caller preset it): the
// generic-blending methods and the properties that need no curve or
// composition correlation.
void SPDISTCORR(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value,
                int32_t& status);
// The 50 % point (K) of the D86 curve of x; returns 1 when there is no
// curve (t50 unchanged), else 0.
int32_t d86t50(std::span<const double> x, int32_t nc, double& t50);

// Cetane index (property 59), method 373, from the water-free density D
// (g/cm3) and the 50 % D86 point b (C): 454.74 - 1641.416 D + 774.74 D^2
// - 0.554 b + 97.803 (log10 b)^2; 0 when b is not above 0 C.
void SPCETINDEX(int32_t method, std::span<const double> x, int32_t nc, double& value);
// Refractive index (property 47), method 378: SPRICORR of the 50 % D86
// point and the water-free specific gravity.
void SPREFRACT(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value);
// Refractive index of a fraction boiling at t50 (K) with specific gravity
// sg (the light-fraction constants up to 315 C, the heavy ones above); -1
// when the refractive-index parameter is 1 or more.
void SPRICORR(double t50, double sg, double& ri);
// Flash points (properties 4 and 82): method 373 linear in the front of
// the D86 curve, 376 from its 10 % point (R).
void SPFLASHPT(int32_t method, std::span<const double> x, int32_t nc, double& value);
// Initial (60) and final (61) boiling points: the ends of the TBP curve on
// mass, whatever the method; another property -1.5e35.
void SPBOILEND(int32_t propno, std::span<const double> x, int32_t nc, double& value);
// Mean (85), cubic (86) and molal (87) average boiling points, method 373,
// of the water-free mixture; 0 for another method; -1.5e35 for a mixture
// without amount or a present component without its data.
void SPBOILAVG(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value);
// Ring index from t50 (K), sg and the sulfur content s, held within 0..100.
void SPRINGCORR(double t50, double sg, double s, double& value);
// Aromatic index from the refractive-index stand-in ri, the molecular
// weight mw and the carbon-hydrogen ratio ch, held within 0..100; 0 when
// ch is not above 0.
void SPAROMCORR(double ri, double mw, double ch, double& value);
// Ring index (property 48) and aromatic index (49), method 378, from the
// 50 % D86 point, the gravity of the whole mixture, its sulfur content (0
// when the set defines none) and, for the aromatic index, its molecular
// weight and carbon-hydrogen ratio (none: 0). Ramsbottom carbon residue
// (40), method 378, from the Conradson residue (none: 0). Luminometer
// number (52), methods 373, 378, 387, from the smoke point (none or not
// above 0: 0). Net heating value (88), method 373 (another method 0), from
// the water-free API gravity, the free water's and the sulfur's weight per
// cent. A dependent property whose method gives no value counts as not
// defined.
void SPRINGIDX(int32_t method, std::span<const double> x, int32_t nc, double& value);
void SPAROMIDX(int32_t method, std::span<const double> x, int32_t nc, double& value);
void SPRAMSCARB(int32_t method, std::span<const double> x, int32_t nc, double& value);
void SPLUMIN(int32_t method, std::span<const double> x, int32_t nc, double& value);
void SPNETHEAT(int32_t method, std::span<const double> x, int32_t nc, double& value);

// Cetane index of density d (g/cm3) and 50 % D86 point b (C).
double cetaneindex(double d, double b);
// Flash point (K) of method 373 or 376 from the D86 points p (K) at 0, 5
// and 10 %; 0 for a 10 % point not above 0 R under 376.
double flashpoint(int32_t method, std::span<const double, 3> p);
// Ramsbottom carbon residue of a Conradson residue ccr (method 378).
double ramscarb(double ccr);
// Luminometer number of a smoke point sp: method 373 quadratic, 378
// logarithmic, 387 0.
double luminometer(int32_t method, double sp);
// Net heating value (Btu/lb) at API gravity api, water w and sulfur s
// (weight per cent).
double netheat(double api, double w, double s);

}  // namespace streamprops
