// Conversion of values between unit sets and units: UOMCONVERT, UOMFACTOR,
// and the look-up done once for many values of a table.
#include "access/uomconvert.h"

#include "datamgr/timing.h"

namespace accessif {

namespace {

// Both routines count and time themselves under the timing level.
constexpr int kTimedUnder = simdb::kTimingLevelWord;

}  // namespace

UomConversion uomresolve(int32_t cls, int32_t from, int32_t to) {
  UomConversion c;
  UOMLOOKUP(cls, from, to, c.kind, c.f1, c.f2, c.off1, c.off2);
  return c;
}

double UOMCONVERT(double x, int32_t cls, int32_t from, int32_t to) {
  const double stamp = datamgr::TIMERENTER(datamgr::kTimeUOMCONVERT, kTimedUnder);
  const double y = uomapply(uomresolve(cls, from, to), x);
  datamgr::TIMERLEAVE(datamgr::kTimeUOMCONVERT, stamp, kTimedUnder);
  return y;
}

void UOMFACTOR(int32_t cls, int32_t from, int32_t to, double& factor, double& offset) {
  const double stamp = datamgr::TIMERENTER(datamgr::kTimeUOMFACTOR, kTimedUnder);
  const UomConversion c = uomresolve(cls, from, to);
  factor = 1.0;
  offset = 0.0;
  if (c.kind == kUomLinear) {
    factor = c.f1 / c.f2;
    offset = c.off1 * factor - c.off2;
  }
  datamgr::TIMERLEAVE(datamgr::kTimeUOMFACTOR, stamp, kTimedUnder);
}

}  // namespace accessif
