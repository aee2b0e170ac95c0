// FLRFEEDSTABLE: the tangent-plane test of a bubble or dew point's feed
// phase on the set's fugacities or K-values.
#pragma once

#include "flashdrv/flashr.h"

namespace flashdrv {

// Whether the feed of the point a (its T, P, K-values; dew: the feed is
// the vapour, else the liquid) is stable as that one phase: no trial phase
// lies below the feed's tangent plane by more than kPointTpd. Each trial
// is found by successive substitution (isoflash::TRIALSUBST). Under a set
// whose K-values are the ratios of its phases' own fugacity coefficients
// (isoflash::FLOWNZSET) a pass evaluates the trial alone on its phase's
// route (flrlnphi) against the feed's tangent plane, formed once; under
// any other set it makes one K-value evaluation, the feed and the trial on
// their own routes:
//   - a trial of the incipient phase's kind (W_i = z_i K_i(z, w) for a
//     vapour trial of a liquid feed, z_i / K_i(w, z) for a liquid trial of
//     a vapour feed) from the Wilson K-values (for a component they give
//     none, the point's);
//   - a trial of the feed's own kind (W_i = z_i phi_i(z) / phi_i(w), as
//     K_i(z, y0) / K_i(w, y0) for liquids and K_i(x0, w) / K_i(x0, z) for
//     vapours, the other phase y0 or x0 the point's incipient phase) from
//     the point's opposite phase (z / K or z K).
//   - liquid trials nearly pure in each component (TRIALPURE): of the
//     feed's own kind beside a liquid feed, of the incipient kind beside a
//     vapour feed (where one that has no liquid root is no trial), for
//     each component below its critical temperature. On the phase route
//     a component whose pure liquid lies isoflash::kExitScreen or more
//     above the feed's plane (ln phi of the pure liquid, flrpurephase,
//     less the plane's ln z_i + ln phi_i(z)) gets no trial, and at a dew
//     point the component that makes up isoflash::kExitMajor or more of
//     the incipient liquid is tried as its pure liquid only, that distance
//     itself (the exit test of the T-P flash screens its pure liquids so);
//     so is, at a bubble point, a component whose cubic has no liquid root
//     of its own (its liquid root lies above its critical volume: the
//     trial nearly pure in it is a vapour, the incipient phase's kind).
//   - on the phase route, the liquid of the other components together
//     beside the point's liquid (the feed at a bubble point, the incipient
//     phase at a dew point) of one main component, from the pure liquids'
//     distances as the exit test of the T-P flash forms it
//     (isoflash::EXITMIXEDSTART), of the same kind as the nearly pure ones.
// The free water, whose K-value comes from a route of its own, takes part
// in no trial.
// A trial ends, stable as far as it goes, where it reaches the point's own
// incipient phase (within 1 % in every fraction; its distance is 0 within
// the point's tolerance) or the feed (within 5 %), or where it settles
// above -kPointTpd; the first one below ends the test. tpd: the least
// modified distance found (0 when none fell below 0). Real roots
// throughout (the pseudo roots of the searches can make an incipient phase
// of equal fugacities where real phases are not at equilibrium). False
// also when an evaluation fails (the feed phase is not confirmed). The
// K-value storage is as it was afterwards.
bool flrfeedstable(const FlashRArgs& a, bool dew, double& tpd);

// A trial whose modified tangent-plane distance lies below -kPointTpd
// splits the feed: a bubble or dew point polished to kPointLnfTol in ln f
// puts the stationary trials near it within some 1e-5 of 0.
inline constexpr double kPointTpd = 1e-4;

}  // namespace flashdrv
