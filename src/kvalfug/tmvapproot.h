// TMVAPPROOT: the root z of the sixth-degree balance of hexamer association
//   (w - z)(6 - 5z)^5 = X (6 - 5w)^6 z^6,
// the true monomer fraction z of a component of apparent fraction w at the
// dimensionless equilibrium group X.
#pragma once

#include <cstdint>

namespace kvalfug {

// X > 0, 0 < w < 1.2; tol the relative step tolerance (callers pass 1e-6).
// Newton's method from a start chosen by log10 X, at most 100 steps (the last
// z is returned when they do not settle); iter receives the steps taken.
void TMVAPPROOT(double x, double w, double tol, double& z, int32_t& iter);

}  // namespace kvalfug
