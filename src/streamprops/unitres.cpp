// UNITRESSTRM, UNITRESCUR and UNITRESSTORED: the stream a stage of a unit
// describes, from the loaded unit's stage data or a stored unit's sectors.
#include <vector>

#include "simdb/probdims.h"
#include "simdb/unslot.h"
#include "streamprops/setupwrite.h"
#include "streamprops/stagemap.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace streamprops {

using namespace stagemap;

namespace {

// Drops the status: an entry the section does not hold comes back as -1.5e35, which callers meet
// as an ordinary value.
double stagereal(int32_t unit, int32_t d, int32_t i) {
  int32_t st = 0;
  return unitreal(unit, d, i, st);
}

// A pure-component draw: component k (none when 0) wholly liquid.
void puredraw(int32_t k) {
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  for (int s : {2, 3, 4})
    for (int32_t j = 1; j <= nc; ++j) setsucv(s, j, 0.0);
  if (k > 0) {
    setsucv(2, k, 1.0);
    setsucv(4, k, 1.0);
  }
  setsurv(14, 0.0);
  setsurv(19, 0.0);
  setsurv(25, 1.0);
}

}  // namespace

void UNITRESSTRM(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode) {
  if (unitloaded(unit)) UNITRESCUR(unit, stage, code, item, mode);
  else UNITRESSTORED(unit, stage, code, mode);
}

void UNITRESCUR(int32_t unit, int32_t i, int32_t code, int32_t item, int32_t mode) {
  const bool liquid = code == 2;
  // A missing rate, -1.5e35, fails this test too, and the set-up stream then keeps whatever it
  // held before.
  if (!(stagereal(unit, liquid ? kL1 : kV1, i) > 0.0)) return;  // an empty stage
  if (mode == 3) {
    setsurv(11, STAGEFEEDSUM(unit, unitcount(unit, kFeedCount), i));
    return;
  }
  if (mode != 4) {
    STAGESTRMFILL(unit, i, liquid ? 2 : 1, item, mode);
    return;
  }
  double f = 0.0;
  int32_t k = 0;
  // STAGEDRAWSUM yields both the drawn rate f and the component k that puredraw then makes the
  // whole composition.
  STAGEDRAWSUM(unit, unitcount(unit, kProductCount), i, f, k);
  setsurv(11, f);
  puredraw(k);
  setsurv(1, stagereal(unit, kT, i));
  setsurv(2, stagereal(unit, kP, i));
  int32_t st = 0, thousands = 0, hundreds = 0, set = 0;
  const int32_t c = unitint(unit, kCode, i, st);
  // A code that cannot be read is split as 0, so the marker unitint returns on failure never
  // reaches ITEMCODESPLIT.
  ITEMCODESPLIT(st == 0 ? c : 0, thousands, hundreds, set);
  setsuiw(20, set);
}

// Unlike UNITRESCUR, this applies no empty-stage test, so a stage with zero rate still gets its
// values written.
void UNITRESSTORED(int32_t unit, int32_t i, int32_t code, int32_t mode) {
  if (mode == 3) {
    setsurv(11, STAGEFEEDSUMST(unit, i));
    return;
  }
  double f = 0.0;
  int32_t k = 0;
  if (mode == 4) {
    STAGEDRAWSUMST(unit, i, f, k);
    setsurv(11, f);
  }
  simdb::UNSETT(unit);
  setsurv(1, stagereal(unit, code == 2 ? kTLiquid : kT, i));
  setsurv(2, stagereal(unit, kP, i));
  if (mode == 4) {
    puredraw(k);
    return;
  }
  int32_t rate = kV1;
  if (code == 1) rate = mode == 2 ? kV2 : kV1;
  else if (code == 2) rate = mode == 2 ? kL2 : mode == 1 ? kL1 : kV1;
  setsurv(11, stagereal(unit, rate, i));
  // Every code but 1 is written as liquid from here on.
  const bool vapour = code == 1;
  setsurv(vapour ? 3 : 4, stagereal(unit, vapour ? kAV : kAL, i));
  setsurv(vapour ? 20 : 26, stagereal(unit, vapour ? kHV : kHL, i));
  setsurv(19, vapour ? 1.0 : 0.0);
  setsurv(25, vapour ? 0.0 : 1.0);
  setsurv(vapour ? 26 : 20, 0.0);
  setsurv(14, 0.0);
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  std::vector<double> z(static_cast<std::size_t>(nc));
  // Fractions lie stage after stage, nc to a stage: with nc = 5, stage 3 starts at entry 11.
  unitreals(unit, vapour ? kYC : kXC, (i - 1) * nc + 1, z);
  double s = 0.0;
  for (double v : z) s += v;
  for (int32_t j = 1; j <= nc; ++j) {
    // Scales the fractions to sum 1: 0.2 and 0.6 become 0.25 and 0.75. A sum of zero or less, as
    // missing entries give, leaves them as read and avoids dividing by zero.
    const double v = s > 0.0 ? z[static_cast<std::size_t>(j - 1)] / s : z[static_cast<std::size_t>(j - 1)];
    setsucv(2, j, v);
    setsucv(vapour ? 3 : 4, j, v);
    setsucv(vapour ? 4 : 3, j, 0.0);
  }
}

}  // namespace streamprops
