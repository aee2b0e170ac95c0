// FLWHOLEEVAL: a property of the whole stream during a flash of its fluid part.
#include "flashdrv/flwhole.h"

#include "flashdrv/flsolids.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmcopy.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace flashdrv {
namespace {

// Copies the feed values of stream source into stream s, keeping its
// integer words 1 and 8 (its origin and phase state); s is left current.
void feedinto(int32_t source, int32_t s) {
  simdb::SRSET(s, 1);
  const int32_t origin = iwd(1), state = iwd(8);
  STRMFEEDCOPY(source, s);
  iwd(1) = origin;
  iwd(8) = state;
}

}  // namespace

void FLWHOLEEVAL(const FlashGArgs& a, const std::function<void()>& eval) {
  if (a.solidsa <= 0 || a.solidsb <= 0) {
    eval();
    return;
  }
  const int32_t s = simdb::srcurrent(2).number;
  int32_t fluid = 0;
  STRMCOPY(s, fluid);
  FLSOLIDBACK(s, a.solidsb, a.solidsa);
  setrv(1, a.t);
  setrv(2, a.p);
  feedinto(a.solidsb, s);
  eval();
  // The phase enthalpies found for the whole stream are those of its fluid
  // phases too (an adiabatic flash ends on them).
  simdb::SRSET(s, 1);
  simdb::SRSETT(fluid);
  STRMHCOPY(simdb::srcurrent(2).real[0], simdb::srcurrent(1).real[0]);
  feedinto(fluid, s);
  simdb::SRKILL(fluid);
}

}  // namespace flashdrv
