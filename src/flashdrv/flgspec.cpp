// FLGSPECEVAL: the general specification of the specified-variable flash.
#include "flashdrv/flgspec.h"

#include "flashdrv/cflspec.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flwhole.h"
#include "flashdrv/specevalhook.h"
#include "propmethods/propcachewords.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace flashdrv {

void FLGSPECEVAL(FlashGArgs& a, int32_t& jerr, double& spcalc, double& sperr) {
  jerr = -1;
  spcalc = -1.5e35;
  sperr = 0.0;
  if (SPECEVALHOOK == nullptr) return;
  const int32_t stream = simdb::srcurrent(2).number;
  // The terms see the flash's state afresh: vapour pressures are refreshed,
  // and a stream with solids is evaluated whole.
  propmethods::PROPCACHEWORDS.vappres.t1 = -1.5e35;
  // The flash fills the stream's enthalpies only when it ends, and its
  // entropies not at all: a term that reads them has them evaluated at the
  // trial's own state first.
  const bool enthalpy = SPECREADSENTHALPY(a.spec, stream), entropy = SPECREADSENTROPY(a.spec, stream);
  FLWHOLEEVAL(a, [&] {
    int32_t status = 0;
    if (enthalpy) FLENTHALPY(status);
    if (entropy) FLENTROPY(status);
    SPECEVALHOOK(a.spec, 0, a.spvalu, spcalc, sperr, a.sptol, jerr);
  });
  // The terms may have made other streams current.
  if (simdb::srcurrent(2).number != stream) simdb::SRSET(stream, 1);
}

}  // namespace flashdrv
