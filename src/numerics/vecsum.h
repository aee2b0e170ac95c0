// Sums of real vectors and the normalisation of a vector by its sum.
#pragma once

#include <cstdint>
#include <span>

namespace numerics {

// The sum of v(1..n); 0 for n below 1.
double VECSUM(int32_t n, std::span<const double> v);
// The same sum, or the missing marker -1.5e35 when an element is below -1e35.
double VECSUMMISS(int32_t n, std::span<const double> v);
// Divides v(1..n) by its sum when the sum is not 0 (also a vector that
// already sums to 1); nothing for n below 1.
void VECNORM(int32_t n, std::span<double> v);

}  // namespace numerics
