// Charge balance of an aqueous amine solution at a given pH, with the
// speciation of carbon dioxide, hydrogen sulphide and the amines (SPLIQBAL).
#include <algorithm>
#include <cmath>

#include "kvalfug/spliq.h"

namespace kvalfug {

namespace {

double ex30(double e) { return std::exp(std::clamp(e, -30.0, 30.0)); }

}  // namespace

double SPLIQBAL(double pH, std::span<const double, 5> K, std::span<const double> m, std::span<const double> Ka,
                double mC, std::span<const double> Kb, double mS, bool amine, int count, int n,
                std::span<double> carb, SpliqSpecies& sp, std::span<double> prot, std::span<double> freeam) {
  const double K0 = K[0], K1 = K[1], K2 = K[2], K3 = K[3], K4 = K[4];
  const double h = std::pow(10.0, -pH);
  const double lnh = std::log(h);
  sp.fill(0.0);
  sp[0] = h;
  sp[1] = K0 / h;
  if (mS > 0.0) {
    // Fractions of H2S, HS- and S-- in 1 : K3/h : K3 K4/h^2, so that they add
    // up to the sulphur present and each obeys its equilibrium, however
    // little sulphur there is. Every term is positive and, for h in [1e-16,
    // 1], far from the limits of the arithmetic: no logarithms are needed.
    const double den = h * h + K3 * h + K3 * K4;
    sp[5] = mS * (h * h / den);
    sp[6] = mS * (K3 * h / den);
    sp[7] = mS * (K3 * K4 / den);
  }
  double c = 0.0;
  if (mC > 0.0) {
    const double D = 1.0 + K1 / h + K1 * K2 / (h * h);
    c = mC / D;
    if (count > 0 && amine) {
      // Carbamate of amine k at free CO2 c: m c/(c + G), G = h Kb (Ka + h)/(Ka K1).
      std::array<double, kSpliqMaxAmines> G{};
      for (int k = 0; k < n; ++k) {
        if (Kb[k] <= 0.0) continue;
        G[k] = Ka[k] > 0.0 ? ex30(lnh + std::log(Ka[k] + h) + std::log(Kb[k]) - std::log(K1) - std::log(Ka[k]))
                           : std::exp(30.0);
      }
      c = 0.0;
      for (int it = 0; it < 200; ++it) {
        double f = D, df = D;
        for (int k = 0; k < n; ++k) {
          if (Kb[k] <= 0.0) continue;
          f += m[k] / (c + G[k]);
          df += m[k] * G[k] / ((c + G[k]) * (c + G[k]));
        }
        const double step = (c * f - mC) / df;
        c -= step;
        if (std::abs(step) < 1e-6 * std::max(c, 1e-30)) break;
      }
    }
    sp[2] = c;
    sp[3] = K1 * c / h;
    sp[4] = K2 * sp[3] / h;
  }
  double cations = h, anions = sp[1] + sp[3] + 2.0 * sp[4] + sp[6] + 2.0 * sp[7];
  for (int k = 0; k < n; ++k) {
    carb[k] = prot[k] = freeam[k] = 0.0;
    if (!amine || m[k] <= 0.0) continue;
    if (Ka[k] <= 0.0) {  // no free base left: the constant's limit Ka -> 0
      prot[k] = m[k];
    } else {
      double R = ex30(std::log(Ka[k] + h) - std::log(Ka[k]));
      if (Kb[k] != 0.0) R += c * K1 / (h * Kb[k]);
      freeam[k] = m[k] / R;
      prot[k] = freeam[k] * h / Ka[k];
      if (Kb[k] != 0.0) carb[k] = sp[3] * freeam[k] / Kb[k];
    }
    cations += prot[k];
    anions += carb[k];
  }
  return cations - anions;
}

}  // namespace kvalfug
