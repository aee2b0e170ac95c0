// The class "COMPS": the constants of every component of the problem, in
// the order of the internal component numbers.
//
// The values come from the component constants block (pointer 1 of the
// component record, in core after the open). Element n of the block holds
// an offset o at which an array starts: an integer array's p-th value is
// element o + p, a real array's p-th value the p-th double-precision slot
// counted from the slot that holds element o + 1. Component i's values lie
// at position COMPORDER(i).
#include <algorithm>

#include "access/accessids.h"
#include "access/classframe.h"
#include "access/msgsink.h"
#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "datamgr/workarray.h"
#include "simdb/reccomp.h"
#include "simdb/recdesc.h"

namespace accessif {

namespace {

// How a real attribute is converted.
enum class Conv {
  None,      // as stored
  Set1,      // from set 1 to the wanted set
  SgToSet,   // from the specific-gravity unit to the wanted set
  SgToApi,   // from the specific-gravity unit to the API-gravity unit
};

struct RealAttr {
  std::string_view name;
  int32_t element;  // the block element holding the array's offset
  Conv conv;
  int32_t cls;      // dimension class of the conversion
  int32_t idim;     // dimension code returned
};

constexpr RealAttr kRealAttrs[] = {
    {"MolWeight", 124, Conv::None, 0, 0},          {"NormBoilPt", 126, Conv::Set1, 1, 1},
    {"StdLiqDens", 125, Conv::SgToSet, 19, 19},    {"SpecGravity", 125, Conv::None, 0, 21},
    {"ApiGravity", 125, Conv::SgToApi, 21, 21},    {"CritTemp", 128, Conv::Set1, 1, 1},
    {"CritPres", 129, Conv::Set1, 4, 4},           {"CritVol", 130, Conv::Set1, 22, 100022},
    {"CritCompress", 131, Conv::None, 0, 0},       {"AcenFactor", 132, Conv::None, 0, 0},
    {"StdHeatForm", 140, Conv::Set1, 28, 100028},  {"StdFreEnForm", 141, Conv::Set1, 28, 100028},
};

constexpr int32_t kLibraryElement = 52;
constexpr double kMissingReal = -1.5e35;

// Word index of element `element` of the block, when the block is in core
// and holds it; 0 otherwise.
int64_t blockword(int64_t element) {
  const simdb::CoreBlock& b = simdb::COREC.h.block[0];
  if (!simdb::incore(b) || element < 1 || element > b.length) return 0;
  return int64_t{b.handle} + element;
}

// The p-th value of the integer array of an offset element; missing when
// the block does not hold it.
int32_t blockint(int32_t element, int32_t p) {
  const int64_t at = blockword(element);
  if (at == 0 || p < 1) return kIntMissing;
  const int64_t word = blockword(int64_t{datamgr::iw(at)} + p);
  return word == 0 ? kIntMissing : datamgr::iw(word);
}

// The real array of an offset element: the double-precision slot of its
// first value (the slot holding element o + 1; 0 when the block does not
// hold it) and the last slot that lies within the block.
struct RealArray {
  int64_t first = 0, last = 0;
};
RealArray realarray(int32_t element) {
  const int64_t at = blockword(element);
  if (at == 0) return {};
  const int64_t word = blockword(int64_t{datamgr::iw(at)} + 1);
  if (word == 0) return {};
  const simdb::CoreBlock& b = simdb::COREC.h.block[0];
  return {(word + 1) / 2, (int64_t{b.handle} + b.length) / 2};
}

// The p-th value of the array; missing beyond the block.
double blockreal(const RealArray& a, int32_t p) {
  const int64_t slot = a.first + (p - 1);
  if (a.first == 0 || p < 1 || slot > a.last) return kMissingReal;
  return datamgr::dw(slot);
}

// The conversion of an attribute's values into the set iuom, looked up once
// for all of them.
UomConversion conversion(const RealAttr& a, int32_t iuom) {
  const int32_t sg = datamgr::supsysword(datamgr::kSupSgCode);
  switch (a.conv) {
    case Conv::None: return {};
    case Conv::Set1: return uomresolve(a.cls, 1, iuom);
    case Conv::SgToSet: return uomresolve(a.cls, sg, iuom);
    case Conv::SgToApi: return uomresolve(a.cls, sg, datamgr::supsysword(datamgr::kSupApiCode));
  }
  return {};
}

}  // namespace

void COMPSTABLE(ClassFrame& f) {
  const int32_t n = std::clamp(ACCESSIDS.ncomp, 0, kMaxComps);
  f.dtype = kDtReal;
  f.lenitem = 4;
  f.ndata = n;
  if (attris(f, "IDS")) {
    for (int32_t i = 1; i <= n; ++i) puttext(f, i, compids(i));
    f.dtype = kDtText;
    f.lenitem = 16;
    return;
  }
  const auto* a = std::find_if(std::begin(kRealAttrs), std::end(kRealAttrs),
                               [&](const RealAttr& r) { return attris(f, r.name); });
  if (a != std::end(kRealAttrs)) {
    const UomConversion conv = conversion(*a, f.iuom);
    const RealArray values = realarray(a->element);
    for (int32_t i = 1; i <= n; ++i) putreal(i, uomapply(conv, blockreal(values, comporder(i))));
    f.idim = a->idim;
  } else if (attris(f, "LibraryNumber")) {
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = blockint(kLibraryElement, comporder(i));
      putint(i, v <= kIntMissing ? 0 : v);
    }
    f.dtype = kDtInteger;
    f.idim = 0;
    return;
  } else {
    MSGNOATTR(f.attr, "COMPS");
    f.ierr = 1;
  }
  zeromissing(n);
}

}  // namespace accessif
