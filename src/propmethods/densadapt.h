// The compressibility routes that the vapour and liquid density dispatchers
// share: the equation-of-state route with the volume shift of code 124, the
// pair-parameter method (PAIRDENS) and the corresponding-states mixture
// method (CSMIXDENS), the vapour by the virial and dimerisation methods
// (VAPVIRIAL), the hard-sphere-chain methods (HSCPHASE), each on the method data that the loader of the
// dispatcher's property left in METHODDATA.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace propmethods {

// count reals of the loaded real method data from element first (from 1).
std::vector<double> mdreals(int32_t first, int32_t count);

// Z of phase (1 vapour, 2 liquid) by the equation-of-state route at t (K) and
// pm (kPa) on the normalised y; code 124 then shifts it by its volume shifts
// at the pressure p. status: the route's (100: the code is not served, Z 0).
double EOSDENSZ(int32_t code, int32_t phase, int32_t nc, double t, double pm, double p, std::span<const double> y,
                int32_t& status);

// Z of phase by the pair-parameter equation (code 110) at t and p; flags the
// components to count (COMPNORM's flags).
void PAIRDENS(double t, double p, std::span<const double> y, double& z, std::span<const int32_t> flags, int32_t nc,
              int32_t phase);

// Z of phase by the corresponding-states mixture method of code (203, 204,
// 211 to 214) at t and p; status the method's (0, or the phase word when a
// volume search failed).
void CSMIXDENS(double t, double p, std::span<const double> y, double& z, int32_t nc, int32_t phase, int32_t code,
               int32_t& status);

// Z of the vapour by the virial method (code 115; status its status) or the
// dimerisation method (123) at t and pm on y; level 2 also sets sr =
// SR/R + ln(101.325/pm).
double VAPVIRIAL(int32_t code, int32_t level, int32_t nc, double t, double pm, std::span<const double> y, double& sr,
                 int32_t& status);

// Z of phase by the hard-sphere-chain methods (125, 127 the SAFT chain;
// 126, 128 the perturbed hard-sphere chain) at t and p on the composition x
// with its free water (nc entries, scaled to sum 1); the pair areas are sized by the liquid-side
// component count (at least nc). Level 2 also sets sr = SR/R against the
// ideal gas at 101.325 kPa.
double HSCPHASE(int32_t code, int32_t phase, int32_t level, int32_t nc, double t, double p, std::span<const double> x,
                double& sr);

}  // namespace propmethods
