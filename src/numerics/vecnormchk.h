// VECNORMCHK: a vector normalised to sum 1 unless it sums to 0 or to 1 already.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// Divides v(1..n) by its sum when the sum differs from 1 (FUZZYCMP2) and
// its magnitude is above 0; a vector summing to 0 or to 1 is left as it is.
// True when it divided.
bool VECNORMCHK(int32_t n, std::span<double> v);

}  // namespace numerics
