#include "access/uomconvert.h"

#include "datamgr/timing.h"

namespace accessif {

double UOMCONVERT(double x, int32_t cls, int32_t from, int32_t to) {
  const double stamp = datamgr::TIMERENTER(datamgr::kTimeUOMCONVERT);
  int32_t kind = kUomNone;
  double f1, f2, off1, off2;
  UOMLOOKUP(cls, from, to, kind, f1, f2, off1, off2);
  double y = x;
  if (x >= -1e35) {
    switch (kind) {
      case kUomLinear:
        y = (x + off1) * f1 / f2 - off2;
        break;
      case kUomFromApi:
        // An API gravity at or below -131.5 has no specific gravity.
        if (x + 131.5 > 0.0) y = (141.5 / (x + 131.5) + off1) * f1 / f2 - off2;
        break;
      case kUomToApi: {
        const double t = (x + off1) * f1 / f2 - off2;
        if (t > 0.0) y = 141.5 / t - 131.5;
        break;
      }
      default:
        break;
    }
  }
  datamgr::TIMERLEAVE(datamgr::kTimeUOMCONVERT, stamp);
  return y;
}

void UOMFACTOR(int32_t cls, int32_t from, int32_t to, double& factor, double& offset) {
  const double stamp = datamgr::TIMERENTER(datamgr::kTimeUOMFACTOR);
  int32_t kind = kUomNone;
  double f1, f2, off1, off2;
  UOMLOOKUP(cls, from, to, kind, f1, f2, off1, off2);
  factor = 1.0;
  offset = 0.0;
  if (kind == kUomLinear) {
    factor = f1 / f2;
    offset = off1 * factor - off2;
  }
  datamgr::TIMERLEAVE(datamgr::kTimeUOMFACTOR, stamp);
}

}  // namespace accessif
