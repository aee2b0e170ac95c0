// FLEXITUNSTABLE: the exit test of a one- or two-phase answer of the T-P
// flash's K-value routes for a phase those routes cannot see: a liquid
// nearly pure in one component beside the answer (carbon dioxide out of a
// cold natural gas, which no vapour-liquid split of the mixture holds).
#pragma once

#include <span>
#include <vector>

#include "isoflash/tpflash.h"

namespace isoflash {

// For an ordinary T-P flash answered with IFFAIL 0 (IFIXLW 0, KXFLAG not 1,
// FINALCHECKS on, a feed amount above 0, no second liquid in the stream's
// two-liquid record; a feed with free water only where the answer has a
// vapour or a hydrocarbon liquid, which are tested with the water left
// out of them and of every trial, a split's vapour taking K x for the
// components whose K lies beyond the free-water split's bounds) of at most 50
// components under a set whose K-values the stability branch's cubic gives
// (GBKVALCHECK 0): the tangent plane d_i = ln c_i + ln phi_i(c) of the
// answer's vapour on its root (its liquid when it has none). Each component
// of the feed below its critical temperature (argument 44) is tried as a
// pure liquid: distance ln phi_i(pure) - d_i on the smallest root of its
// own cubic. One that makes up kExitMajor or more of a split's liquid: its
// pure liquid more than kExitBelow below the plane makes the answer no
// equilibrium (water beside a liquid of water and n-octane), and it takes
// no nearly pure trial where that liquid holds kTrialPure or more of it (a
// dilute solution in it, onto which the trial can only fall back). For the
// others, where that distance lies within kExitScreen above the plane or
// below it, the trial nearly pure in it (TRIALPURE) is minimised, on the
// root of lower Gibbs energy: by
// substitution (TRIALSUBST, settled at kExitSettled), which ends on a phase
// of the answer (nothing found), on the route's phase of no amount on that
// phase's own root, or below the plane, and else by TPDMIN from the same
// start (every component is so tried when the pure parameters are not at
// hand: a liquid plane whose liquid takes the K entry's second method).
// The vapour's main component (kExitMajor or more of it) so tried first
// takes a dense trial: the vapour moved kExitDense of the way to the
// liquid beside it, substituted on its liquid root (kExitLiquidRoot; a
// methane-rich liquid beside a hydrogen sulfide liquid, where the vapour of
// 0.98 methane lies near methane's vapour pressure).
// Where the answer's liquid (a split's, or its one liquid) is kExitMajor or
// more one component, the others screened (x_i gamma_i = exp(d_i - ln
// phi_i(pure)) of that liquid) sum above exp(-kExitScreen) and above
// kExitMixedGamma times their share of the liquid: their ideal
// solution, with kExitMixedShare of that sum as the liquid itself, is one
// more trial, substituted as the nearly pure ones (a liquid of ethane and
// propane beside one of carbon dioxide, whose pure liquids each lie far
// above the plane).
// True when a trial ends more than kExitBelow below the plane (the split's
// own fugacity tolerance) and is no phase of the answer (every fraction
// within kExitSame of one, and for the vapour a Z within kExitSameZ of its
// own): the answer is no equilibrium. A split none of those trials finds
// unstable, its vapour's Z below kExitDenseVapour, gets three more,
// substituted as the nearly pure ones: the feed, and the vapour over and
// times Wilson's K-values (a phase between the split's two, or a heavier
// liquid, below their plane near the top of a condensate's envelope). A
// one-liquid answer whose composition lies more than kExitBelow lower on a
// lighter root of its cubic (Z more than kExitSameZ apart) is no
// equilibrium either (a nearly pure feed at its dew point labelled liquid),
// that root the trial found. For a one-phase answer no trial finds
// unstable, how much lower its composition lies on the cubic's other root
// is kept for FLEXITROOT. With no component to try, nothing is evaluated.
// The answer itself is left as it was.
inline constexpr double kExitScreen = 0.5, kExitBelow = 1e-4, kExitSame = 1e-2, kExitMajor = 0.5,
                        kExitSettled = 1e-7, kExitSameZ = 0.1, kExitRoot = 1e-9;
inline constexpr double kExitDense = 0.1, kExitDenseVapour = 0.5, kExitMixedShare = 0.1,
                        kExitMixedGamma = 4.0;
inline constexpr int32_t kExitLiquidRoot = 1;  // EOSPHASE's liquid root
bool FLEXITUNSTABLE(const TpFlashArgs& a);

// EXITMIXEDSTART: the amounts of the trial of a liquid's other components
// together (the exit test's, above) beside a tangent plane: liquid the
// liquid's composition (the plane's phase, or the phase beside it at equal
// fugacities), distance_i the distance of component i's pure liquid from
// the plane (ln phi_i of the pure liquid less d_i), +infinity for a
// component tried but not screened, NaN for one not tried. Where a tried
// component makes up kExitMajor or more of the liquid and the others'
// weights exp(-distance_i) sum above exp(-kExitScreen) and above
// kExitMixedGamma times their share of the liquid, start receives those
// weights plus kExitMixedShare of their sum times the liquid, and the
// answer is true; else false, start untouched.
bool EXITMIXEDSTART(std::span<const double> liquid, std::span<const double> distance, std::vector<double>& start);

// FLEXITFOUND: the trial (normalised, n values) that FLEXITUNSTABLE last
// found below the plane of an answer at a's T and P, and whether it lies on
// a denser root than the plane (a pure liquid's trial does); empty when the
// last test at that T and P found none.
std::span<const double> FLEXITFOUND(const TpFlashArgs& a, bool& denser);

// FLEXITSPLIT: an answer that the exit test found no equilibrium (IFFAIL
// 0, no free water), split again from the trial the test found below its
// plane (FLEXITFOUND): that trial beside the plane's phase (the answer's
// vapour, its liquid when it has none), the denser of the two the liquid,
// and for a split answer, where that does not stand, the trial as the
// vapour beside the answer's liquid (fractions below 1e-10 of a phase
// raised to it), each settled by substitution
// on the problem's real-root setting (FLKRSPLITSETTLE, to a ln K change
// below 1e-9 in at most 200 passes). The settled split is the answer where
// both its phases are present, its vapour is one by corresponding states
// (FLMIXPRS option 2: two liquids are no answer of a set without a
// liquid-liquid method), it lies lower in Gibbs energy than the answer
// (FLSPLITG, by kGibbsMargin) and the exit test finds it stable;
// true then, else false with the answer put back. A one-liquid answer
// whose trial is its own composition on a lighter root becomes that phase
// as a vapour (the liquid of no amount z / K beside it) where the exit test
// finds it stable, and a one-vapour answer whose trial is its own
// composition on a denser root becomes that phase as a liquid (the vapour
// of no amount z K beside it) likewise; so does a one-phase answer whose
// trial settles on no split, where the exit test finds its composition on
// the other root stable. A metastable split can
// stand beside the stable one close to the three-phase region of a binary
// (methane and hydrogen sulfide near 207 K, 5,700 kPa: a vapour beside a
// methane-rich liquid, where the stable liquid is rich in hydrogen
// sulfide); the pure trial of the heavier component finds the stable
// liquid below that split's plane.
bool FLEXITSPLIT(TpFlashArgs& a);

// FLEXITROOT: the T-P flash's last word on a one-phase answer (IFFAIL 0,
// no free water) that the exit test, run last on this very answer (its T,
// P, phase and composition), found stable but whose composition lies lower
// on its cubic's other root by more than kExitRoot: the two roots of one
// composition are exact, no iteration stands between them, so the answer
// on the root of higher Gibbs energy is no equilibrium however little it
// lies above (a liquid labelled by corresponding states just above a
// nearly pure feed's dew point, 8e-5 above its vapour root). It becomes
// that phase on the other root (FLEXITSPLIT) where the exit test finds
// that stable, else IFFAIL 1. Only the flash's final answer is so judged:
// inside the general flash a pass on pseudo roots can stand on the higher
// root and lead its real-root re-flash to a thin split beside it. Any
// other answer is left as it was, at the cost of one comparison.
void FLEXITROOT(TpFlashArgs& a);

}  // namespace isoflash
