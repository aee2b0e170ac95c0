// TMHEXAM: the cubic equation of state of TMCUBIC extended by the hexamer
// association of one designated component (log10 K = 8910/T - 43.65, K in
// mmHg^-5): the associating fluid P = O R T/(v - b) - a/((v - d1 b)(v - d2 b)),
// O = (6 - 5 xa)/(6 - 5 z1) the ratio of true to apparent moles, z1 the true
// monomer fraction of the designated component (apparent fraction xa).
//
// Units and the mixture block as TMCUBIC. Outputs: Z and ln phi; from level 2
// d ln phi/dT (a one-sided difference over 0.1 K, upwards for the vapour,
// downwards for the liquid), HR/RT and SR/R + ln(Pref/P) (the enthalpy with
// the d1 = 0, d2 = -1 form of the equation whatever the constants); from
// level 3 CpR/R, CvR/R and (Cp - Cv)/R. No pseudo roots, no root flag.
// Bad input (T, P or b not a positive number, xa not in (0, 1], a designated
// position outside 1..NC) ends the run with an abort report.
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/eosmix.h"
#include "kvalfug/tmcubic.h"

namespace kvalfug {

void TMHEXAM(const EosMix& mix, const CubicCall& call, CubicOut& out, int32_t designated, double xa,
             std::span<const double> x);

}  // namespace kvalfug
