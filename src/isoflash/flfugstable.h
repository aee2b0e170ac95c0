// FLFUGSTABLE: the tangent-plane check of a one-phase answer of the T-P
// flash under the fugacity-coefficient methods that the Gibbs flash does not
// evaluate.
#pragma once

#include "isoflash/tpflash.h"

namespace isoflash {

// For a K-value method of the pair-parameter equation (110), the
// corresponding-states method (204) or a hard-sphere-chain equation (125 to
// 128), the one-phase answer in a (FLONESTABLE's gate passed: water-free,
// IFFAIL 0, not a clear vapour) is tested on the set's own ln phi (FLCALC
// for the liquid root, FVCALC for the vapour root) with the feed's tangent
// plane d_i = ln z_i + ln phi_i(z) on the answer's root. A
// set of the activity driver (K-value option digit 4) has its vapour
// answers tested with the liquid trials alone (ln gamma + ln f0 of the
// driver against the vapour's ln phi + ln P) and its liquid answers left
// as they are; a split of such a set stands only when no liquid trial lies
// below its vapour's tangent plane:
//   - a vapour answer on the feed's one root (both routes' Z within 1e-6
//     of each other) that the pseudo-critical test (FLMIXPRS) finds liquid:
//     the liquid becomes the answer (fractions, x = z, ZL of the root) and
//     is tested in turn (not for activity sets);
//   - the feed on the other root lower in Gibbs energy (sum z ln phi below
//     the answer's by more than 1e-7): that root's phase becomes the
//     answer in the same way (not for 204, whose liquid branch has roots
//     where no liquid exists, nor for activity sets);
//   - a split (FLONESTABLE passes those of K-values close to 1; those of
//     204 stand as they are) stands when its Gibbs energy, each phase on
//     its own route, lies more than 1e-7 below the feed's one-phase value
//     on the root chosen above; else that one phase is the answer and is
//     tested;
//   - trial phases by successive substitution (ln W_i = d_i - ln phi_i(w);
//     at most 60 passes each, ending when ln W settles to 1e-9, on the feed
//     itself, or at the third pass that does not lower the distance) from the
//     Wilson K-values (a vapour-like trial z K on the vapour root, a
//     liquid-like one z/K on the liquid root) and from nearly pure phases of
//     each component on both roots; the first one whose modified distance 1 +
//     sum W (ln W + ln phi - d - 1) ends below -1e-7 starts the split.
// The split: successive substitution with the liquid on the liquid route and
// the vapour on the vapour route, as the answer's properties are taken (of
// the trial and the feed, the one on the liquid route, or the denser of two
// on one route, starts the liquid), with the Rachford-Rice split FLRRSOLV,
// at most 200 passes from the K-values phi_feed(z)/phi_trial(w). It is the
// answer (IFFAIL 0; fractions, x, y, K, ZL, ZV) when it settles with equal
// fugacities (|ln x_i phi_i - ln y_i phi_i| at most 1e-5), two phases and a
// Gibbs energy more than 1e-7 below the feed's (any amount below under an
// activity set, whose phases lie on different routes); the feed's Gibbs
// energy is taken per mole of its fractions made to sum to 1. A split that does not settle (two liquids
// among them), a stable answer, or one whose evaluation failed, is left as
// it was, except that an activity set's vapour that no stable split replaces
// gets IFFAIL 1 (the caller's fallback runs). Other methods return at once.
// Returns true for an answer kept with a trial below its tangent plane (no
// split settled; not for activity sets, which fail instead).
bool FLFUGSTABLE(TpFlashArgs& a);

}  // namespace isoflash
