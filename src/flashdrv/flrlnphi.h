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

// The compressibility factor of w as flrlnphi evaluates it, under the same
// terms; false also for a Z that is not a positive finite number.
bool flrphasez(const FlashRArgs& a, bool liquid, std::span<const double> w, double& z);

// While one of these is open, the first evaluation of each phase kind by
// flrlnphi or flrphasez is held, and one of the same kind asked again at
// the same T, P, root settings, feed components and composition (to the
// last bit) is answered from it: the fugacity test of a bubble or dew
// point evaluates its two phases first, and the density and feed stability
// checks after it ask for the same ones. Opened by FLASHR around
// the checks of one point, within one loaded set; nested ones share the
// record, which is dropped when the outermost closes.
class FlrLnphiRecord {
 public:
  FlrLnphiRecord();
  ~FlrLnphiRecord();
  FlrLnphiRecord(const FlrLnphiRecord&) = delete;
  FlrLnphiRecord& operator=(const FlrLnphiRecord&) = delete;
};

// The point's two phases from its feed and K-values (ncl values each): the
// feed z normalised (at a dew point the vapour, at a bubble point the
// liquid) and the incipient phase z / K (dew) or z K normalised, 0 for a
// component absent from the feed (or, in the incipient phase, without a
// positive K-value). The one composition the checks of a point share.
void flrpointphases(const FlashRArgs& a, bool dew, std::span<double> feed, std::span<double> inc);

// ln phi of component key (0-based) as a pure liquid (the liquid route,
// FLCALC) or vapour (FVCALC) at a's T and P, and its Z: the route on that
// component alone, under the same terms.
bool flrpurephase(const FlashRArgs& a, std::size_t key, bool liquid, double& lnphi, double& z);

}  // namespace flashdrv
