// MIXGRAVITY, MIXGRAVLIST, MIXPOWERAVG: mixture quantities of a component range from the component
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

// MIXGRAVITY's modes and outputs for components named differently: with
// listflag 1, first..last are component numbers of the problem's component
// lists, each taken at its internal position (the amounts stay indexed by
// internal position), and the excluded component (an internal position)
// counts when its component number lies in first..last. Components whose
// position lies beyond the problem's component count are skipped; in mode 1
// their amounts are summed into ab. Amounts are not clipped at 0. With
// rawsums 1, vx and va are left as sums and ax, aa and ab are set to 1.
void MIXGRAVLIST(int32_t mode, int32_t first, int32_t last, int32_t excluded, std::span<const double> n, double& vx,
                 double& va, double& ax, double& aa, double& ab, int32_t rawsums, int32_t listflag);

// The bulk Watson characterization factor of components first..last with
// the excluded component left out: the mass average of (1.8 Tb)^(1/3) / SG.
// -1.5e35 when a component with a positive amount lacks Tb or SG; 0 over
// no amount.
double MIXPOWERAVG(int32_t first, int32_t last, int32_t excluded, std::span<const double> n);

}  // namespace streamprops
