// CSVAPMIX: the Redlich-Kwong vapour mixture of the Chao-Seader K-values
// (plain mixing, no interaction parameters).
#include "kvalfug/chaoseader.h"

namespace kvalfug {

// Forms the square-root sums in one pass over the components, then builds every mixture item from
// them, so a = (sum y_i sqrta_i)^2 needs no pair loop. Each level adds to those below it, and y is
// used unnormalised.
void CSVAPMIX(std::span<const double> sqrta, std::span<const double> dadt, std::span<const double> d2adt2,
              std::span<const double> b, int32_t level, int32_t nc, std::span<const double> y, EosMix& mix) {
  double s = 0.0, d = 0.0, bb = 0.0, e = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    s += y[i] * sqrta[i];
    bb += y[i] * b[i];
    // Sums twice the temperature slope of s; sqrta[i] must be nonzero from level 2 up.
    if (level >= 2) d += y[i] * dadt[i] / sqrta[i];
    if (level >= 3) {
      const double q = dadt[i] / sqrta[i];
      e += y[i] / sqrta[i] * (d2adt2[i] - q * q / 2.0);
    }
  }
  mix.a = s * s;
  mix.b = bb;
  for (int32_t i = 0; i < nc; ++i) {
    // With y = 0.5, 0.5 and sqrta = 1, 3: s = 2, a = 4, abar = 0, 8, whose y-weighted mean is a
    // again.
    mix.abar[i] = (2.0 * sqrta[i] - s) * s;
    mix.bbar[i] = b[i];
  }
  if (level >= 2) {
    mix.dadt = s * d;
    mix.dbdt = 0.0;
    for (int32_t i = 0; i < nc; ++i) {
      mix.dabardt[i] = s * dadt[i] / sqrta[i] + (sqrta[i] - s) * d;
      mix.dbbardt[i] = 0.0;
    }
  }
  if (level >= 3) {
    // As d and e are twice the first and second derivatives of s, this equals 2 s s'' + 2 s'^2.
    mix.d2adt2 = s * e + d * d / 2.0;
    mix.d2bdt2 = 0.0;
  }
  if (level >= 4)
    for (int32_t j = 0; j < nc; ++j)
      for (int32_t i = 0; i < nc; ++i) {
        // Row i, column j; reads the abar filled above.
        mix.amat[static_cast<std::size_t>(j * nc + i)] = 2.0 * sqrta[i] * sqrta[j] - mix.abar[j];
        mix.bmat[static_cast<std::size_t>(j * nc + i)] = b[i];
      }
}

}  // namespace kvalfug
