#include <cstdlib>

#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/textutil.h"
#include "simdb/gscvalues.h"

namespace accessif {

namespace {

// Resolves a set or unit code argument of class c to a unit code with a
// factor; false when there is none. The set table may hold 0 for a class
// without units, which resolves to nothing.
bool resolve(int32_t arg, int c, int32_t& code, double& factor, double& offset) {
  int32_t set = arg == 0 ? uomctl(kUomCurrentSet) : arg;
  if (set >= 1 && set <= kUomSets) {
    code = uomsetunit(set, c);
  } else {
    code = arg;
  }
  if (code < kUomFirstCode || code > kUomLastCode) return false;
  factor = uomfactor(code, c);
  if (datamgr::FUZZYCMP(factor, 0.0) == 0) return false;
  offset = 0.0;
  if (code < kUomFirstCode + kUomOffsetCodes) {
    if (c == 1) offset = uomtempoffset(code);
    if (c == 4) offset = uompresoffset(code);
  }
  return true;
}

bool gravity_class(int c) { return c == 19 || c == 21; }

}  // namespace

void UOMBASIS(int32_t cls, double& s, int32_t& kind) {
  switch (cls) {
    case 25: case 26: case 27: case 31: case 32: case 33: case 34: case 38:
      break;
    default:
      return;
  }
  if (simdb::GSCVALUES.reals[2] < -1e35) {
    s = 1.0;
    return;
  }
  s = simdb::GSCVALUES.reals[3];
  // A zero basis would wipe every value (or divide by zero on the way into
  // set 1): it is taken as no basis.
  if (datamgr::FUZZYCMP(s, 0.0) == 0) s = 1.0;
  if (kind == kUomSame) kind = kUomLinear;
}

void UOMLOOKUP(int32_t cls, int32_t from, int32_t to, int32_t& kind, double& f1, double& f2, double& off1,
               double& off2) {
  kind = kUomNone;
  f1 = f2 = 1.0;
  off1 = off2 = 0.0;
  if (cls == 0 || cls > kUomClasses || cls < -kUomClasses) return;
  const int c = std::abs(cls);
  const int32_t a = cls > 0 ? from : to, b = cls > 0 ? to : from;
  int32_t ua = 0, ub = 0;
  if (!resolve(a, c, ua, f1, off1) || !resolve(b, c, ub, f2, off2)) {
    f1 = f2 = 1.0;
    off1 = off2 = 0.0;
    return;
  }
  const int32_t api = datamgr::supsysword(datamgr::kSupApiCode);
  if (ua == ub) {
    kind = kUomSame;
  } else if (ua == api && gravity_class(c)) {
    kind = kUomFromApi;
  } else if (ub == api && gravity_class(c)) {
    kind = kUomToApi;
  } else {
    kind = kUomLinear;
  }
  double s = 1.0;
  UOMBASIS(cls, s, kind);
  if (to == 1) s = 1.0 / s;
  f1 *= s;
}

}  // namespace accessif
