// Three-way comparison of reals within a relative tolerance, the equality
// test of the iteration numerics and of the whole library.
#pragma once

namespace numerics {

// -1, 0 or +1 as a is below, equal to or above b; equal means a difference
// within a relative 2.22e-16 of the larger magnitude.
int FUZZYCMP(double a, double b);
// The same comparison under its second name.
inline int FUZZYCMP2(double a, double b) { return FUZZYCMP(a, b); }

}  // namespace numerics
