// SPLINEEVAL: one value (and derivatives) of the natural cubic spline
// through a table, clamped to the end ordinates outside the table.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// x ascending (n = x.size() points), y the ordinates, m the second
// derivatives at the knots: computed here (natural ends) unless reuse is 1,
// when m holds them from an earlier call. yq the value at q; with deriv 1
// d1 the first derivative, with 2 also d2 the second. At or below x(1) yq
// is y(1), above x(n) it is y(n); there d1 is 0 with deriv 1 and the
// derivative outputs are otherwise left as they are. Knots must increase.
// An empty table gives -1.5e35.
void SPLINEEVAL(std::span<const double> x, std::span<const double> y, std::span<double> m, double q, double& yq,
                double& d1, double& d2, int32_t reuse, int32_t deriv);

}  // namespace streamprops
