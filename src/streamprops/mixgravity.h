// MIXGRAVITY: mixture quantities of a component range from the component
// data of the problem, each with and without one excluded component
// (normally the free water).
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Modes: 0 plain sums of the amounts; 1 mole-average molecular weight;
// 2 liquid specific gravity 60 F/60 F by ideal volume mixing; 3 liquid
// density (kg/m3, specific gravity x 999.014); 4 API gravity; 5 standard
// liquid molar volume (m3/kmol); 101 to 105 mole averages of the critical
// temperature (K), critical pressure (kPa), critical compressibility,
// acentric factor and normal boiling point (K).
inline constexpr int32_t kMgPlain = 0;
inline constexpr int32_t kMgMolWeight = 1;
inline constexpr int32_t kMgGravity = 2;
inline constexpr int32_t kMgDensity = 3;
inline constexpr int32_t kMgApi = 4;
inline constexpr int32_t kMgStdVolume = 5;
inline constexpr int32_t kMgTc = 101;
inline constexpr int32_t kMgPc = 102;
inline constexpr int32_t kMgZc = 103;
inline constexpr int32_t kMgOmega = 104;
inline constexpr int32_t kMgTb = 105;

// Water density at standard conditions (kg/m3), the factor between
// specific gravity and density.
inline constexpr double kMgWaterDensity = 999.014;

// Components first..last (numbers from 1) of the amounts n (moles or mole
// fractions, indexed by component position from 1 at n[0]) take part. vx
// the quantity without the excluded component, va with all, ax the amount
// without the excluded component, aa the total amount; the excluded
// component counts only when first <= excluded <= last. Averages clip
// negative amounts at 0 and are 0 over no amount; modes 2 to 4 give ax =
// aa = 1 and 0 for a mixture without positive volume. Other modes leave
// the outputs at 0.
void MIXGRAVITY(int32_t mode, int32_t first, int32_t last, int32_t excluded, std::span<const double> n, double& vx,
                double& va, double& ax, double& aa);

}  // namespace streamprops
