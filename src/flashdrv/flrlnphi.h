// FLRLNPHI: the fugacity coefficients of one phase of a bubble or dew
// point on the set's own fugacity route.
#pragma once

#include <cstddef>
#include <span>

#include "flashdrv/flashr.h"

namespace flashdrv {

// ln phi of the normalised composition w (ncl values, components of the
// feed only) at a's T and P as a liquid (FLCALC, the liquid root) or a
// vapour (FVCALC, the vapour root) into lnphi, without derivatives, under
// the root setting in force. Only for a set whose K-values are the ratios of
// these coefficients (isoflash::FLOWNZSET); the evaluation leaves the
// K-value storage as it was. False when the route reports a failure or a
// component of the feed gets a coefficient that is not a number.
bool flrlnphi(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi);

// ln phi of component key (0-based) as a pure liquid at a's T and P: the
// liquid route (FLCALC) on that component alone, under the same terms.
bool flrpureliquid(const FlashRArgs& a, std::size_t key, double& lnphi);

}  // namespace flashdrv
