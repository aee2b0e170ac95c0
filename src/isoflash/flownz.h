// The phases' own compressibility factors: what the flashes write into an
// answer's phase records in place of the Z their last K-value call left.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// FLOWNZSET: the loaded set's phase records hold the Z of its own fugacity
// routes: an equation of state, or the pair-parameter, corresponding-states
// or hard-sphere-chain method, as the vapour-liquid K-value method, without
// free water, a liquid-liquid method or an activity route. Other sets keep
// what their routes write.
bool FLOWNZSET();

// FLOWNZ: the compressibility factor of composition w (mole amounts, taken
// normalised) as vapour (FVCALC, the vapour root) or liquid (FLCALC, the
// liquid root) at t (K) and p (kPa), under the problem's real-root setting,
// without derivatives; flags are the fugacity routes' component flags.
// False, z untouched, for a composition without a positive finite sum or a
// failed evaluation.
bool FLOWNZ(bool vapour, std::span<const double> w, double t, double p, std::span<const int32_t> flags, double& z);

}  // namespace isoflash
