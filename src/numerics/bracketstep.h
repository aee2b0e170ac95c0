// BRACKETSTEP: one interior step of a bracketed scalar root search.
#pragma once

namespace numerics {

// x1 < x2 < x3 with their residuals e1, e2, e3 and a sign change among them.
// The next estimate (secant and interpolation formulas with midpoint
// fallbacks, kept strictly inside (x1, x3) and apart from the old x2) is
// returned in x2; the outer point on the side without the sign change takes
// over the old x2 and e2, so x1 and x3 keep bracketing the root. Slopes are
// taken only when the spacing exceeds FLASHTOL word 20 times the midpoint;
// magnitudes below 1e-30 count as 0. No failure.
void BRACKETSTEP(double& x1, double& x2, double& x3, double& e1, double& e2, double& e3);

}  // namespace numerics
