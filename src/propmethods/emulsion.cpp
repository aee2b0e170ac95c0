// The water-in-oil emulsion factor of the liquid viscosity, from the
// built-in tables or a user table, and the table interpolation it uses.
#include <array>
#include <cstdlib>

#include "datamgr/textutil.h"
#include "propmethods/transport.h"

namespace propmethods {

namespace {

// Finds the factor by which dispersed water raises the oil's viscosity, interpolating viscosity
// ratios over the water fraction. EMULSIONFAC selects a built-in row and EMULSIONTAB takes the
// caller's table; both pass through emulsion, which tests the inversion limit before LAGINTERP is
// called.
constexpr std::array<double, 10> kFractions = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55, 0.6, 0.65, 0.72};
// Ratio of the emulsion's viscosity to the oil's, variants 0 (loose) to 2 (tight).
constexpr std::array<std::array<double, 10>, 3> kRatios = {{
    {1.0, 1.1, 2.0, 2.95, 4.1, 6.9, 8.5, 11.4, 16.0, 26.5},
    {1.0, 1.1, 2.05, 3.0, 4.35, 8.1, 11.0, 14.9, 22.0, 46.5},
    {1.0, 1.15, 2.1, 3.2, 5.1, 10.3, 15.5, 24.0, 45.5, 99.0},
}};

void emulsion(int32_t n, std::span<const double> fractions, std::span<const double> ratios, double f, double inv,
              double& factor, int32_t& flag, int32_t& status) {
  factor = 0.0;
  flag = 0;
  status = 0;
  // Any inv below -1e35 counts as not given and selects 0.72, for a user table as well.
  const double inversion = inv < -1e35 ? 0.72 : inv;
  if (f > inversion) {
    flag = 1;
    factor = 1.0;
    return;
  }
  factor = LAGINTERP(fractions, ratios, f, 1, n);
  status = factor > 0.0 ? 0 : 1;
}

}  // namespace

// Lagrange interpolation of degree k through k + 1 neighbouring points; k must be below n. A
// negative n marks a descending table and is returned positive.
double LAGINTERP(std::span<const double> xs, std::span<const double> ys, double x, int32_t k, int32_t& n) {
  const bool descending = n < 0;
  n = std::abs(n);
  if (n < 2) return ys[0];
  if (n == 2) k = 1;
  int32_t d = n;
  for (int32_t i = k + 1; i <= n; ++i) {
    const double xi = xs[static_cast<std::size_t>(i - 1)];
    if (descending ? x > xi : x < xi) {
      d = i;
      break;
    }
  }
  // For x = 0.25 and k = 1 on the built-in fractions, d is 4 and first 3, so the loose row gives
  // 0.5 * 2.0 + 0.5 * 2.95 = 2.475. Outside the table the end window extrapolates.
  const int32_t first = d - k;
  for (int32_t i = first; i <= d; ++i)
    if (datamgr::FUZZYCMP(x, xs[static_cast<std::size_t>(i - 1)]) == 0) return ys[static_cast<std::size_t>(i - 1)];
  double sum = 0.0;
  for (int32_t i = first; i <= d; ++i) {
    double term = ys[static_cast<std::size_t>(i - 1)];
    const double xi = xs[static_cast<std::size_t>(i - 1)];
    for (int32_t j = first; j <= d; ++j)
      if (j != i) term *= (x - xs[static_cast<std::size_t>(j - 1)]) / (xi - xs[static_cast<std::size_t>(j - 1)]);
    sum += term;
  }
  return sum;
}

void EMULSIONFAC(double f, double inv, double& factor, int32_t variant, int32_t& flag, int32_t& status) {
  // Out-of-range variants are clamped: -1 acts as 0, 7 as 2.
  const auto& r = kRatios[static_cast<std::size_t>(variant < 0 ? 0 : variant > 2 ? 2 : variant)];
  emulsion(static_cast<int32_t>(kFractions.size()), kFractions, r, f, inv, factor, flag, status);
}

void EMULSIONTAB(int32_t n, std::span<const double> fractions, std::span<const double> ratios, double f,
                 double inv, double& factor, int32_t& flag, int32_t& status) {
  emulsion(n, fractions, ratios, f, inv, factor, flag, status);
}

}  // namespace propmethods
