// SPLINEEVAL: the spline of SPLINECOEF evaluated at one abscissa.
#include "streamprops/splineeval.h"

#include <array>
#include <vector>

#include "numerics/splinecoef.h"

namespace streamprops {

void SPLINEEVAL(std::span<const double> x, std::span<const double> y, std::span<double> m, double q, double& yq,
                double& d1, double& d2, int32_t reuse, int32_t deriv) {
  const std::size_t n = x.size();
  if (n == 0) {
    yq = -1.5e35;  // no curve
    return;
  }
  // SPLINECOEF keeps its elimination factors in its value vector.
  std::array<double, 32> local{};
  std::vector<double> wide;
  std::span<double> ye(local);
  if (n > local.size()) {
    wide.assign(n, 0.0);
    ye = wide;
  }
  const std::array<double, 1> xe{q};
  std::array<double, 1> de{}, d2e{};
  const bool inside = n > 1 && q > x[0] && q <= x[n - 1];
  numerics::SPLINECOEF(x, y, m, inside ? std::span<const double>(xe) : std::span<const double>(), ye, de, d2e,
                       reuse == 1 ? 1 : 0, deriv);
  if (!inside) {
    yq = q <= x[0] ? y[0] : y[n - 1];
    if (deriv == 1) d1 = 0.0;
    return;
  }
  yq = ye[0];
  if (deriv >= 1) d1 = de[0];
  if (deriv >= 2) d2 = d2e[0];
}

}  // namespace streamprops
