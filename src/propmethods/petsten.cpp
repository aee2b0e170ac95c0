// PETSTEN and PETSTENMIX: surface tension of petroleum fractions from the
// reduced temperature and the Watson characterisation factor.
#include <cmath>

#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"

namespace propmethods {

double PETSTEN(double t, double tc, double watson) {
  double r = t / tc;
  if (r > 0.99999) r = 0.99999;
  return 0.001 * std::exp(6.51 + 1.2035 * std::log(1.0 - r)) / watson;
}

double PETSTENMIX(double t, double /*p*/, std::span<const double> x, int32_t& /*status*/) {
  const double a = transsum(x, [](auto c) { return c(kCompTc); });
  const double b = transsum(x, [](auto c) { return c(kCompMw); });
  const double d =
      transsum(x, [](auto c) { return std::pow(1.8 * c(kCompTb), 0.3333333) * c(kCompMw) / c(kCompSg); });
  const double s = transsum(x, [](auto) { return 1.0; });
  if (s > 0.0) return PETSTEN(t, a, d / b);
  return PETSTEN(t, 500.0, 12.0);
}

}  // namespace propmethods
