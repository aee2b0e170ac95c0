// CUBICROOTS: the real roots of a monic cubic, by Newton steps from a start
// value with deflation, or by the closed form.
#pragma once

#include <cstdint>

namespace numerics {

// Solves x^3 + a2 x^2 + a1 x + a0 = 0. With newton not 0 it starts from x1
// (Newton steps, the first at most |dxmax|, a root when |f| < |x| tol) and
// deflates the root found; otherwise, or when Newton gives up, it uses the
// closed form. nroot is 1 (x1 = x2 = x3 hold the real root) or 3. With three
// roots mode picks x1: 1 the largest, 2 the smallest positive, -1 the largest
// and -2 the smallest written into x1 without swapping, -3 the smallest, -4
// the largest and -5 the smallest magnitude; other modes keep the order.
void CUBICROOTS(int32_t mode, double a2, double a1, double a0, double& x1, double& x2, double& x3,
                int32_t& nroot, int32_t newton, double dxmax, double tol);

}  // namespace numerics
