// TMMIXGE: the mixing rule from an excess Gibbs energy at infinite pressure,
//   a = b (sum_i y_i a_i/b_i + R T (G^E/RT)/q),  b = sum_i y_i b_i,
// q = ln((1 - d1)/(1 - d2))/(d1 - d2), or -1 when d1 = d2 = 0.
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

void TMMIXGE(const EosPure& pure, const GexInput& gex, double t, int32_t level, int32_t nc, double d1, double d2,
             std::span<const double> y, EosMix& mix) {
  const std::size_t n = static_cast<std::size_t>(nc);
  KVCHECKPOS("TMMIXGE", "TEMPERATURE", t);
  KVCHECKCOMP("TMMIXGE", y.first(n));
  const bool zero = datamgr::FUZZYCMP(d1, 0.0) == 0 && datamgr::FUZZYCMP(d2, 0.0) == 0;
  if (!zero && !(d1 != d2 && d1 < 1.0 && d2 < 1.0))
    KVFATAL("TMMIXGE", "EQUATION CONSTANTS D1, D2 GIVE NO EXCESS-ENERGY MIXING RULE");
  const double q = zero ? -1.0 : std::log((1.0 - d1) / (1.0 - d2)) / (d1 - d2);
  const auto& ai = pure.sqrta;  // a_i itself in this routine
  double b = 0.0, sa = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    b += y[i] * pure.b[i];
    sa += y[i] * ai[i] / pure.b[i];
  }
  const double a = b * (sa + kRgas * t * gex.gex / q);
  mix.a = a;
  mix.b = b;
  mix.dbdt = 0.0;
  mix.d2bdt2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    mix.abar[i] = b * (kRgas * t * gex.lng[i] / q + ai[i] / pure.b[i]) + (pure.b[i] - b) * a / b;
    mix.bbar[i] = pure.b[i];
  }
  if (level >= 2 && level <= 4) {
    double sa1 = 0.0;
    for (std::size_t i = 0; i < n; ++i) sa1 += y[i] * pure.dadt[i] / pure.b[i];
    const double dadt = b * (sa1 + kRgas * (gex.gex - gex.hex) / q);
    mix.dadt = dadt;
    for (std::size_t i = 0; i < n; ++i) {
      mix.dabardt[i] = b * ((kRgas / q) * (t * gex.dlngdt[i] + gex.lng[i]) + pure.dadt[i] / pure.b[i]) +
                       (pure.b[i] - b) * dadt / b;
      mix.dbbardt[i] = 0.0;
    }
  }
  // The derivative of da/dT: d(G^E/RT)/dT = -(H^E/RT)/T.
  if (level >= 3 && level <= 4) {
    double sa2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) sa2 += y[i] * pure.d2adt2[i] / pure.b[i];
    mix.d2adt2 = b * (sa2 - kRgas * (gex.hex / t + gex.dhexdt) / q);
  }
  // A(r, c) = d(n abar_r)/dn_c. The models' composition derivatives are
  // n d ln gamma_r/dn_c (rows weighted by x sum to 0), so the derivative of
  // the ln gamma_r in abar_r contributes (R T b/q)(ln gamma_r + n d ln gamma_r/dn_c).
  if (level == 4)
    for (std::size_t c = 0; c < n; ++c)
      for (std::size_t r = 0; r < n; ++r) {
        const double br = pure.b[r] / b, bc = pure.b[c] / b;
        mix.amat[c * n + r] = (kRgas * t * b / q) * (gex.lng[r] + gex.dlngdn[c * n + r]) + (bc - 1.0) * mix.abar[r] +
                              (br - 1.0) * mix.abar[c] + ai[r] / br - (bc - 1.0) * (2.0 * br - 1.0) * a;
        mix.bmat[c * n + r] = pure.b[r];
      }
}

}  // namespace kvalfug
