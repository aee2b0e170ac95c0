// Correlation sour-water K-values: the entry (SWKVAL2) and the correlation
// of the equilibrium constants, the pH and the partial pressures (SWCOEFTBL).
//
// Species slots: 1 ammonia, 2 carbon dioxide, 3 hydrogen sulphide, 4 water;
// slots 5 and 6 always carry the flag 0. Units: T in K, P in kPa; the
// correlations work in psia and degR (6.895 kPa per psi, TR = 1.8 T).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kvalfug {

// Per-species data of slots 1 to 4: D (critical attraction, kPa m6/kmol2),
// M (molar mass, kg/kmol), B (co-volume, m3/kmol), Vn (liquid volume
// constant, m3/kmol), Tc (K), Vmax (largest liquid volume, m3/kmol).
struct SwCorrData {
  std::array<double, 4> D{}, M{}, B{}, Vn{}, Tc{}, Vmax{};
};

// SWCOEFTBL: K-values Ks of slots 1 to 4 at T (K; evaluated at 273.15 K at
// least) and P' (kPa) from the liquid x and vapour y of the six slots and
// their flags f (1 = present). request 1: one pass; otherwise dKs, the change
// of K over 1 K, as well. A slot with f = 0 gets Ks = dKs = 0.
void SWCOEFTBL(const SwCorrData& d, const std::array<int32_t, 6>& f, int32_t request, double Pp, double T,
               const std::array<double, 6>& x, const std::array<double, 6>& y, std::array<double, 4>& Ks,
               std::array<double, 4>& dKs);

// SWKVAL2: the K-values (and for request > 1 dK/dT) of the components at
// positions (from 1; 0 = absent) of slots 1 to 4 from the liquid x and
// vapour y of all components; writes the slot flags f. Nothing is written
// unless (the water fraction is at least 0.4 or force = 1) and a solute is
// above 1e-9. Without species in the vapour the K-values are their limit
// as the species' vapour fraction goes to 0.
void SWKVAL2(const SwCorrData& d, std::array<int32_t, 6>& f, int32_t request, double P, double T,
             std::span<const double> x, std::span<const double> y, std::span<double> K, std::span<double> dKdT,
             const std::array<int32_t, 4>& positions, int32_t force);

}  // namespace kvalfug
