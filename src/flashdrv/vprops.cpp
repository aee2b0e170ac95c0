// VPROPS: the property export. A composition at a temperature and pressure
// of the client's unit set 4 is flashed with the method set of a named
// stream, and nine properties of its vapour or liquid are returned.
#include <algorithm>
#include <array>
#include <string>

#include "access/exportargs.h"
#include "access/exportguard.h"
#include "access/openstate.h"
#include "access/uomconvert.h"
#include "datamgr/coremem.h"
#include "flashdrv/dbgfile.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/exportfeed.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/strmvecprop.h"
#include "flashdrv/uflsh.h"
#include "flashdrv/vecphprop.h"
#include "mevlon511.h"

namespace flashdrv {
namespace {

using Vector = std::array<float, kVectorWords>;

// The vectors and transport values the export keeps between calls.
struct VpropsVectors {
  Vector feed{}, vapour{}, liquid{}, water{};
  std::array<float, kVectorComps> percomp{};
  std::array<float, 5> transport{};
};
VpropsVectors VPRVECTORS{};

constexpr const char* kFile = "VProps.txt";

double to1(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 5, 1); }
double to4(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 5, 4); }

// Steps 2 to 14; the status.
int32_t vprops(std::string_view id, double tempin, double presin, double* compin, int32_t phase, int32_t ncomp,
               int32_t nprops, double* props) {
  // No database open: no count bounds the client's arrays, so none is touched.
  if (!accessif::OPENSTATE.dbattached) return -3;
  VpropsVectors& vv = VPRVECTORS;
  for (int32_t i = 0; i < nprops; ++i) props[i] = 0.0;
  vv.feed.fill(0.0f);
  int32_t set = 0;
  if (STRMFINDSET(id, set) != kFindOk) return -3;
  dbgint(" Thermo set number ", set);
  if (!normalise(compin, ncomp)) return -1;
  const double dtemp = accessif::UOMCONVERT(tempin, 1, 4, 5), dpres = accessif::UOMCONVERT(presin / 1000.0, 4, 4, 5);
  dbgline("DTEMP  (Input units)      : ", {dtemp});
  dbgline("DPRES  (Input units)      : ", {dpres});
  buildfeed(vv.feed.data(), dtemp, dpres, compin, std::max(ncomp, 0));
  int32_t e = 0;
  uflshset(vv.feed.data(), vv.vapour.data(), vv.liquid.data(), vv.water.data(), vv.percomp.data(), 1, e, set);
  if (e != 0) return -(400 + e);
  // The feed becomes a mixed vector carrying the flash result.
  vv.feed[3] = vv.vapour[3] + vv.liquid[3] + vv.water[3];
  vv.feed[4] = (vv.liquid[0] + vv.water[0]) / vv.feed[0];
  vv.feed[5] = vv.water[0] / vv.feed[0];
  float v = 0.0f, d = 0.0f;
  STRMVECPROP(1, phase, vv.feed.data(), v, d, e);
  if (e != 0) return -23;
  props[3] = to1(v, 28) * 1.0e6;
  props[5] = to1(d, 30) * 1000.0;
  dbgline(" ENTH, CP (input units) =  ", {v, d});
  dbgline(" ENTH, CP (SI units) = ", {props[3], props[5]});
  // A set whose entropies are not available leaves the entropy 0 and
  // answers -33 with the other properties filled. A failed entropy answers
  // -33 too and stops there: the entropy and every property not reached
  // are then marked missing, so that the client cannot read them as values.
  int32_t status = 0;
  if (ENTROPYREADY(phase == 1 ? Phases::Vapour : Phases::Liquid)) {
    STRMVECPROP(2, phase, vv.feed.data(), v, d, e);
    if (e != 0) {
      for (int i : {0, 1, 4, 6, 7, 8}) props[i] = datamgr::kCmMissingDouble;
      props[2] = phase == 2 ? datamgr::kCmMissingDouble : 0.0;
      return -33;
    }
    props[4] = to1(v, 29) * 1000.0;
    dbgline(" ENTR (input units) =  ", {v});
    dbgline(" ENTR (SI units) = ", {props[4]});
  } else {
    // Written whatever nprops says, as every other property is.
    props[4] = 0.0;
    status = -33;
  }
  STRMVECPROP(3, phase, vv.feed.data(), v, d, e);
  if (e != 0) return -43;
  props[6] = v;
  dbgline(" Compressibility =  ", {v});
  dbgline(" Compressibility = ", {props[6]});
  dbgtext(" Dry/Wet Vol", "");
  for (int i = 0; i < 10; ++i) dbgline(" STRM(" + std::to_string(i + 1) + ") =  ", {vv.feed[static_cast<std::size_t>(i)]});
  float dry = 0.0f, wet = 0.0f;
  STRMVECVOL(phase, vv.feed.data(), dry, wet, e);
  if (e != 0) return -53;
  const int32_t cls = phase == 1 ? 17 : 16;
  props[7] = to1(dry, cls);
  props[8] = to1(wet, cls);
  dbgline(" Dry/Wet Vol (input units) =  ", {dry, wet});
  dbgline(" Dry volume flow = ", {props[7]});
  dbgline(" Wet volume flow = ", {props[8]});
  // A failed transport request keeps -13 (after an entropy failure, -33)
  // and still fills the values it got.
  std::array<float, 5>& t = vv.transport;
  t.fill(0.0f);
  VECPHPROP(3, phase, t.data(), vv.feed.data(), e);
  if (e != 0 && status == 0) status = -13;
  if (phase == 2) {
    props[0] = to4(t[2], 35);
    props[1] = to4(t[1], 40);
    props[2] = to4(t[0], 42);
  } else {
    props[0] = to4(t[4], 35);
    props[1] = to4(t[3], 40);
    props[2] = 0.0;  // a vapour has no surface tension
  }
  dbgline(" PROPS (input units) =  ", {t[0], t[1], t[2], t[3], t[4]});
  dbgline(" PROPRS (SI units) =  ", {props[0], props[1], props[2]});
  return status;
}

}  // namespace
}  // namespace flashdrv

extern "C" void VPROPS(const int* idebug, const char* strmid, int strmid_len, const double* tempin,
                       const double* presin, double* compin, const int* iphase, const int* ncomp, const int* nprops,
                       double* props, int* ierr) try {
  using namespace flashdrv;
  if (ierr == nullptr) return;
  std::string_view id;
  const void* in[] = {idebug, tempin, presin, compin, iphase, ncomp, nprops, props};
  if (!accessif::textarg(strmid, strmid_len, id) || std::find(std::begin(in), std::end(in), nullptr) != std::end(in) ||
      !componentcount(*ncomp)) {
    *ierr = kExportBadArgument;
    return;
  }
  if (*idebug >= 1) {
    *ierr = dbgopen(kFile);
    if (*ierr != 0) return;
    dbgtext("Debug from VProps for file: ", kFile);
    dbgtext("Stream ID                 : ", id);
    dbgline("TEMPIN                    : ", {*tempin});
    dbgline("PRESIN                    : ", {*presin});
    dbgint("NCOMP                     : ", *ncomp);
    dbgint("IPHASE                    : ", *iphase);
  }
  // A stop reached inside the flash or a property fails the flash.
  const auto work = [&] { *ierr = flashdrv::vprops(id, *tempin, *presin, compin, *iphase, *ncomp, *nprops, props); };
  if (!accessif::stopreturns(work)) {
    *ierr = -(400 + kUflFailed);
    std::fill_n(props, 9, 0.0);
  }
  // Properties that are not finite numbers mean a failed flash.
  if (*ierr == 0 && !finite({}, props, 9)) *ierr = -(400 + kUflFailed);
  if (*ierr != 0) dbgerror(*ierr);
  dbgclose();
} catch (...) {
  accessif::exportfault("VPROPS");
}
