// The correlation methods of the distillation and composition properties,
// which build on the stream's distillation curve: the closed- and open-cup
// flash points (4, 82), refractive index (47), luminometer number (52),
// cetane index (59), net heating value (88), initial and final boiling
// points (60, 61), average boiling points (85 to 87), Ramsbottom carbon
// residue (40), ring and aromatic index (48, 49); and the 50 per cent point
// of the D86 curve that the cold-flow index of method 378 needs. SPROPGEN
// serves these properties' generic-blending methods itself and hands every
// other method here.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Property propno of an entry by a correlation method. status 0 served
// (value set), 1 not served: value keeps the caller's preset.
void SPCORRGEN(int32_t propno, int32_t method, int32_t basis, std::span<const double> x, int32_t data, int32_t nc,
               double r1, double r2, double extra, double& value, int32_t& status);

// The 50 per cent point (K) of the D86 curve of composition x; status 0
// served, 1 not served (t50 unchanged).
void SPD86T50(std::span<const double> x, int32_t nc, double& t50, int32_t& status);

}  // namespace streamprops
