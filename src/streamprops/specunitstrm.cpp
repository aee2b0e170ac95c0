// SPEUNITSTRM, the specification term of kind 3: a stream property of the
// stream that a stage of a unit operation describes; UNITRESFRESH, the
// fill of that stream.
#include "simdb/srslot.h"
#include "simdb/unslot.h"
#include "streamprops/setupwrite.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace streamprops {

void UNITRESFRESH(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode) {
  for (int k : {1, 2, 11}) setsurv(k, kSpecMissing);
  UNITRESSTRM(unit, stage, code, item, mode);
}

void SPEUNITSTRM(int32_t item, SpecTerm t, double& value, int32_t mode, int32_t amount, double param) {
  int32_t s = 0;
  SPECSTRMNO(s);
  // Without a specification stream, or without a unit in use, there is
  // nothing to describe.
  if (s <= 0 || simdb::IUNSTA(t.w(5)) < 2) {
    value = kSpecMissing;
    return;
  }
  simdb::SRSETT(s);
  int32_t unit = 0, stage = 0;
  UNITLOCATE(t.w(5), t.w(20), unit, stage);
  const int32_t selector = t.w(10);
  UNITRESFRESH(unit, stage, selector % 100, selector / 100 % 10000, mode);
  if (mode == 3) {
    value = surv(11);
    return;
  }
  SPESTRMON(s, item, t, value, amount, param);
}

}  // namespace streamprops
