// COMPNORM: the composition normaliser that every phase-property dispatcher
// and the K-value entry call first: the composition on a water-free basis,
// the water-free fraction and per-component presence flags.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// x (nc values, mole amounts or fractions) -> xn = x / sum, where sum leaves
// out the component at position w (1-based; 0 = none), and xn_w = 0.
// f = sum / s, s = sum + x_w (f = 1 with w = 0 and sum > 0; f = 0 for an
// empty composition, which also leaves xn = x and s = 0). Option word:
// tens digit 0 clears flags first; units digit 1 adds 1 to flags_i for every
// xn_i > eps (with a non-zero tens digit the flags accumulate over calls).
void COMPNORM(int32_t nc, std::span<const double> x, std::span<double> xn, std::span<int32_t> flags, int32_t option,
              int32_t w, double eps, double& f, double& s);

}  // namespace propmethods
