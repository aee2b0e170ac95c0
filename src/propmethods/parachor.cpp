// PARACHORST: Macleod-Sugden surface tension from parachors, with the
// estimate of missing parachors and of a missing exponent.
#include <cmath>

#include "propmethods/transkern.h"

namespace propmethods {

// Fills gaps in the caller's storage, then sums densities times parachors over both phases. A
// parachor or exponent below -1e35 counts as missing and is overwritten with its estimate, so the
// caller sees the filled value afterwards; a and b are read just for missing entries with mw up to
// 142.
void PARACHORST(int32_t nl, int32_t nv, std::span<const double> a, std::span<const double> b,
                std::span<const double> mw, double rhol, double rhov, std::span<const double> x,
                std::span<const double> y, std::span<double> parachor, double& exponent, double& sigma) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(nl); ++i) {
    if (parachor[i] >= -1e35) continue;
    if (mw[i] <= 142.0) {
      const double w = std::pow(a[i], 0.25) * std::pow(b[i], 0.8333333333333334);
      parachor[i] = 176.05005 - 7472.807 * b[i] - 0.87458088 * a[i] + 1560.4793 * w + 19.309439 * w * w +
                    0.05013801 * w * w * w - 25.691718 / w;
    } else {
      parachor[i] = 2.92 * mw[i] + 10.0;
    }
  }
  if (exponent < -1e35) exponent = 4.0;
  const double dl = rhol / 1000.0, dv = rhov / 1000.0;
  double s = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nv); ++i) s += (dl * x[i] - dv * y[i]) * parachor[i];
  // Components from nv up to nl are in the liquid alone, so they add no vapour term.
  for (std::size_t i = static_cast<std::size_t>(nv); i < static_cast<std::size_t>(nl); ++i)
    s += dl * x[i] * parachor[i];
  // A sum of zero or less gives 0, as a fractional power would fail.
  sigma = s > 0.0 ? std::pow(s, exponent) / 1000.0 : 0.0;
}

}  // namespace propmethods
