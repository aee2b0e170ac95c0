// DBUOMCONV: the component constants converted into the output set for an
// open that asks for converted output (CONVCOMPS).
//
// The constants come from the component constants block (pointer 1 of the
// component record, in core after the open): INTEGER sector 1 the library
// numbers, REAL sectors 1 to 18 the constants, one value per component
// position.
#include <algorithm>

#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/convcomps.h"
#include "simdb/postopen.h"
#include "simdb/probdims.h"
#include "simdb/reccomp.h"

namespace simdb {

namespace {

using datamgr::kSbInteger;
using datamgr::kSbReal;

constexpr int32_t kOutputSet = 5;
constexpr double kMissingReal = -1.5e35;

// How a constant is converted into the output set.
enum class Conv {
  None,   // as stored
  Set1,   // from set 1
  SgTo5,  // a specific gravity into the output set's density
  SgToApi,
};

struct Constant {
  ConvComps::Table ConvComps::*table;
  int sector;   // REAL sector of the constants block
  Conv conv;
  int32_t cls;  // dimension class
};

constexpr Constant kConstants[] = {
    {&ConvComps::mw, 1, Conv::None, 0},       {&ConvComps::sg, 2, Conv::None, 0},
    {&ConvComps::api, 2, Conv::SgToApi, 21},  {&ConvComps::density, 2, Conv::SgTo5, 19},
    {&ConvComps::tb, 3, Conv::Set1, 1},       {&ConvComps::tc, 5, Conv::Set1, 1},
    {&ConvComps::pc, 6, Conv::Set1, 4},       {&ConvComps::vc, 7, Conv::Set1, 22},
    {&ConvComps::zc, 8, Conv::None, 0},       {&ConvComps::omega, 9, Conv::None, 0},
    {&ConvComps::hform, 17, Conv::Set1, 28},  {&ConvComps::gform, 18, Conv::Set1, 28},
};
constexpr int kLibrarySector = 1;

double convert(const Constant& k, double v) {
  const int32_t sg = datamgr::supsysword(datamgr::kSupSgCode);
  switch (k.conv) {
    case Conv::None: return v;
    case Conv::Set1: return accessif::UOMCONVERT(v, k.cls, 1, kOutputSet);
    case Conv::SgTo5: return accessif::UOMCONVERT(v, k.cls, sg, kOutputSet);
    case Conv::SgToApi:
      return accessif::UOMCONVERT(v, k.cls, sg, datamgr::supsysword(datamgr::kSupApiCode));
  }
  return v;
}

// Value p of a sector of the current block, missing past its count or
// when the block has no such sector.
double realvalue(int sector, int32_t p) {
  if (sector > datamgr::sbnsect(kSbReal) || p > datamgr::sbcount(kSbReal, sector)) return kMissingReal;
  return datamgr::dw(int64_t{datamgr::sbpos(kSbReal, sector)} + p);
}
int32_t intvalue(int sector, int32_t p) {
  if (sector > datamgr::sbnsect(kSbInteger) || p > datamgr::sbcount(kSbInteger, sector)) return kIntMissing;
  return datamgr::iw(int64_t{datamgr::sbpos(kSbInteger, sector)} + p);
}

}  // namespace

void DBUOMCONV() {
  CONVCOMPS = ConvComps{};
  const CoreBlock& b = COREC.h.block[0];
  if (!incore(b)) return;
  const int32_t n = std::clamp(probdim(kPdComponents), 0, kConvComps);
  datamgr::SBSETC(b.handle);
  for (int32_t p = 1; p <= n; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    for (const Constant& k : kConstants) {
      const double v = convert(k, realvalue(k.sector, p));
      (CONVCOMPS.*k.table)[i] = v < -1.0e35 ? 0.0f : static_cast<float>(v);
    }
    const int32_t library = intvalue(kLibrarySector, p);
    CONVCOMPS.library[i] = library <= kIntMissing ? 0 : library;
  }
}

}  // namespace simdb
