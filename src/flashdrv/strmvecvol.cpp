// STRMVECVOL: the dry and wet volume flows of a stream vector as one phase.
#include <cmath>

#include "access/uomconvert.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmvecprop.h"
#include "flashdrv/vecstream.h"
#include "propmethods/liqdensity.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapdensity.h"
#include "simdb/probdims.h"

namespace flashdrv {

void STRMVECVOL(int32_t phase, const float* vec, float& dry, float& wet, int32_t& status) {
  dry = wet = 0.0f;
  if (phase != 1 && phase != 2) {
    status = kSvpBadPhase;
    return;
  }
  status = 0;
  double t = 0.0, p = 0.0;
  if (!vecinrange(vec, t, p)) {
    status = kSvpRange;
    return;
  }
  // The negated test also catches a negative or NaN total. It returns with both flows 0 and status
  // 0 before a temporary stream is opened, so there is nothing to close.
  if (!(vec[0] > 0.0f)) return;
  const double total = accessif::UOMCONVERT(vec[0], 31, 5, 1);
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  int32_t stream = 0, st = 0;
  const int32_t previous = vecstreamopen(vec, total, t, p, stream);
  double d2 = 0.0, d3 = 0.0, d4 = 0.0;
  if (phase == 1) {
    for (int32_t i = 1; i <= nc; ++i) setcv(Comp::Y, i, cv(Comp::Z, i));
    setrv(19, 1.0);
    double vf = 0.0;
    propmethods::VAPDENSITY(stream, d2, d3, d4, vf, st);
  } else {
    for (int32_t i = 1; i <= nc; ++i) setcv(Comp::X, i, cv(Comp::Z, i));
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    setrv(25, 1.0);
    if (fw > 0) {
      setrv(14, vec[5]);
      setrv(25, 1.0 - vec[5]);
      // Takes the free water out of the water component and rescales the rest to sum to 1. With
      // word 6 at 0.1 and water at 0.3 of the total, water becomes 0.2 / 0.9 = 0.222 and the other
      // 0.7 becomes 0.778. When word 6 is 1 nothing remains to divide by, and X keeps the overall
      // composition.
      if (rv(25) > 0.0) {
        setcv(Comp::X, fw, cv(Comp::Z, fw) - vec[5]);
        for (int32_t i = 1; i <= nc; ++i) setcv(Comp::X, i, cv(Comp::X, i) / rv(25));
      }
    }
    double rhohw = 0.0, ftot = 0.0, fl = 0.0;
    // The water-free amount per unit of rate stands where the vapour side
    // has its water-free vapour amount.
    propmethods::LIQDENSITY(stream, d2, d3, rhohw, d4, ftot, fl, st);
  }
  vecstreamclose(stream, previous);
  // The stream is already closed here, so the failure return leaves nothing open. A d3 of zero or
  // NaN fails too, as the wet flow divides by it.
  if (st >= 1 || !(d3 > 0.0)) {
    status = kSvpDensity;
    return;
  }
  const int32_t cls = phase == 1 ? 34 : 33;
  wet = static_cast<float>(accessif::UOMCONVERT(total / d3, cls, 1, 5));
  // A d2 that is not positive leaves dry at 0 with status 0.
  if (d2 > 0.0) dry = static_cast<float>(accessif::UOMCONVERT(d4 * total / d2, cls, 1, 5));
}

}  // namespace flashdrv
