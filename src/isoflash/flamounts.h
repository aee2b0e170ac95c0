// FLAMOUNTS: the phase amounts of a vapour-liquid answer settled where its
// band is narrow and the amounts follow the K-values only loosely, the
// lighter phase of a narrow split its vapour.
#pragma once

#include "isoflash/tpflash.h"

namespace isoflash {

// The change of the vapour fraction V of the split in a per unit change of
// ln K of its components: sum z K / D^2 over sum z (K - 1)^2 / D^2, D = 1 +
// V (K - 1), the components present; 0 without a split.
double flamountcondition(const TpFlashArgs& a);

// FLAMOUNTSETTLE: the split in a (flamountcondition above kAmountShaky)
// settled by plain substitution on the
// set's K-values (FLKRSETTLE) until ln K changes by less than 1e-6 over
// flamountcondition (not below 1e-12) in a pass, in at most kAmountPasses
// passes; true when it settles with both phases present (IFFAIL 0).
bool FLAMOUNTSETTLE(TpFlashArgs& a);

// FLAMOUNTS: a narrow vapour-liquid answer (every |ln K| at most 0.5,
// flnarrowsplit) whose vapour is plainly the denser phase (by more than 1
// %, in moles and by mass alike; a molecular weight of every component
// present needed), each phase of one real root, is first the same split
// with its phases exchanged. Then a vapour-liquid answer
// (IFFAIL 0, the final checks open, no
// free water in the feed and no second liquid, its phases'
// compressibility factors at least kAmountRoots apart: away from a
// critical point, where substitution barely contracts) whose vapour
// fraction a K-value error moves more than kAmountShaky times as far
// (a narrow band,
// phases close to the feed, where the answer's fugacities agree only to
// the flash's test of 1e-4 in ln f) is settled (FLKRSETTLE as in
// FLAMOUNTSETTLE). K-values that settle with one phase gone leave the
// feed's one phase as the answer when FLONESTABLE and the exit test find
// it stable (a state a hair beyond its dew or bubble point); an answer
// that does not settle, or settles on a split or one phase that those
// checks find unstable, is put back and fails (IFFAIL 1).
inline constexpr double kAmountShaky = 10.0, kAmountRoots = 0.1;
inline constexpr int32_t kAmountPasses = 400;
void FLAMOUNTS(TpFlashArgs& a);

// Whether FLAMOUNTS settles the vapour-liquid answer in a as it stands
// (FLASTP ends every flash with it), its flamountcondition `condition`:
// that above kAmountShaky, the final checks open, no free water and no
// second liquid, its phases' compressibility factors at least kAmountRoots
// apart.
bool flamountssettles(const TpFlashArgs& a, double condition);

}  // namespace isoflash
