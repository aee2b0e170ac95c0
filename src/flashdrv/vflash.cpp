// VFLASH: the re-flash export. A composition in the client's unit set 4 is
// flashed with the method set of a named stream (flash types 1 to 11 by the
// stream-vector flash, 12 by the vapour-fraction search) and the phase
// temperatures, pressures, enthalpies, entropies, fractions and
// compositions are returned.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "access/exportargs.h"
#include "access/exportguard.h"
#include "access/openstate.h"
#include "access/uomconvert.h"
#include "flashdrv/dbgfile.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/exportfeed.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/specentropy.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/strmvecprop.h"
#include "flashdrv/uflsh.h"
#include "flashdrv/waterprop.h"
#include "mevlon511.h"
#include "propmethods/methodcodes.h"

namespace flashdrv {
namespace {

using Vector = std::array<float, kVectorWords>;

// The vectors the export keeps between calls.
struct VflashVectors {
  Vector feed{}, vapour{}, liquid{}, water{};
  std::array<float, kVectorComps> percomp{};
};
VflashVectors VFLVECTORS{};

constexpr const char* kFile = "VFlash.txt";
constexpr double kMissing = -1.5e35;
// The largest distance in vapour fraction from an estimated limit's point
// (0 at a bubble, 1 at a dew point) of the adiabatic flash at its enthalpy
// by which that point still answers a fraction of 0 or 1.
constexpr double kEndTrace = 0.05;

double conv(double v, int32_t cls, int32_t from, int32_t to) { return accessif::UOMCONVERT(v, cls, from, to); }

struct Args {
  int32_t debug;
  std::string_view id;
  double tempin, presin, vfrac, enthin, entrin;
  double* compin;
  int32_t type, ncomp, iesti;
  double hmin, hmax;
  int32_t maxit;
  double tol;
  double *tempot, *presot, *enth[3], *entr[3], *frac[3], *comp[3];
};

// The debug lines of the inputs.
void inputlines(const Args& a) {
  dbgtext("Debug from VFlash for file: ", kFile);
  dbgtext("Stream ID                 : ", a.id);
  dbgline("TEMPIN                    : ", {a.tempin});
  dbgline("PRESIN                    : ", {a.presin});
  dbgline("VFRAC                     : ", {a.vfrac});
  dbgline("ENTHIN                    : ", {a.enthin});
  dbgline("ENTRIN                    : ", {a.entrin});
  dbgint("NCOMP                     : ", a.ncomp);
  dbgint("IFTYPE                    : ", a.type);
  dbgline("HMIN                      : ", {a.hmin});
  dbgline("HMAX                      : ", {a.hmax});
  dbgint("IESTI                     : ", a.iesti);
}

// The total enthalpy of the products, set 5 molar enthalpy of the unit feed.
double productenthalpy() {
  const VflashVectors& v = VFLVECTORS;
  return (static_cast<double>(v.vapour[3]) + v.liquid[3] + v.water[3]) * 1.0e6;
}

// Whether the set names an entropy method for both phases: a phase without
// one has no entropy to give (its entropy would be left 0).
bool entropymethods() {
  const propmethods::MethodCodes& m = propmethods::METHODCODES;
  return m.vapentr.code > 0 && m.liqentr.code > 0;
}

// Every output of the export 0.
void clearoutputs(const Args& a) {
  *a.tempot = *a.presot = 0.0;
  for (int j = 0; j < 3; ++j) {
    *a.enth[j] = *a.entr[j] = *a.frac[j] = 0.0;
    for (int32_t i = 0; i < a.ncomp; ++i) a.comp[j][i] = 0.0;
  }
}

// The lower enthalpy limit of the vapour-fraction search where the feed's
// bubble point could not be found (close to the feed's critical point the
// bubble-point search may not settle, and above its critical pressure the
// band lies between two dew points): T-P flashes stepping down from the
// dew temperature tdew (vector units) by 1, 2, 4, ... K, up to the first
// that answers a vapour fraction below the target; hlow its products'
// enthalpy. False where none does above 1 K. The feed's temperature word
// is left as it was.
bool lowerlimit(double target, double tdew, int32_t set, double& hlow) {
  VflashVectors& vv = VFLVECTORS;
  const float start = vv.feed[1];
  const double top = conv(tdew, 1, 5, 1);
  bool found = false;
  for (double step = 1.0; !found && top - step > 1.0; step *= 2.0) {
    vv.feed[1] = static_cast<float>(conv(top - step, 1, 1, 5));
    int32_t e = 0;
    uflshset(vv.feed.data(), vv.vapour.data(), vv.liquid.data(), vv.water.data(), vv.percomp.data(), 1, e, set);
    found = e == kUflOk && vv.vapour[0] / vv.feed[0] < target;
  }
  vv.feed[1] = start;
  if (found) hlow = productenthalpy();
  return found;
}

// Steps 2 to 9 of the export; the status.
int32_t vflash(const Args& a) {
  // No database open: no count bounds the client's arrays, so none is touched.
  if (!accessif::OPENSTATE.dbattached) return -2;
  VflashVectors& vv = VFLVECTORS;
  const int32_t n = std::max(a.ncomp, 0);
  clearoutputs(a);
  if (!normalise(a.compin, a.ncomp)) return -1;
  const double dtemp = conv(a.tempin, 1, 4, 5), dpres = conv(a.presin / 1000.0, 4, 4, 5);
  const double denth = conv(a.enthin, 28, 4, 5), dentr = conv(a.entrin / 1000.0, 29, 4, 5);
  const double dhmin = conv(a.hmin, 28, 4, 5), dhmax = conv(a.hmax, 28, 4, 5);
  dbgline("DTEMP  (Input units)      : ", {dtemp});
  dbgline("DPRES  (Input units)      : ", {dpres});
  dbgline("DENTH  (Input units)      : ", {denth});
  dbgline("DENTR  (Input units)      : ", {dentr});
  dbgline("DHMIN  (Input units)      : ", {dhmin});
  dbgline("DHMAX  (Input units)      : ", {dhmax});
  buildfeed(vv.feed.data(), dtemp, dpres, a.compin, n);
  vv.feed[3] = static_cast<float>(denth / 1.0e6);
  int32_t set = 0;
  if (STRMFINDSET(a.id, set) != kFindOk) return -2;
  dbgint(" Thermo set number ", set);
  dbgtext("Before Flash...              ", "");
  if (a.type < 1 || a.type > 12) return -102;
  if (a.type == 12) {
    if (!(a.vfrac >= 0.0 && a.vfrac <= 1.0)) return kFracBadTarget;
    if (!(a.tol > 0.0 && a.tol < 1.0)) return kFracBadTolerance;
    if (a.iesti != 0 && !(std::isfinite(dhmin) && std::isfinite(dhmax) && dhmin <= dhmax)) return kFracBadLimits;
  }
  // Only the start of the variable the type solves may be missing.
  if (!heldgiven(a.type, dtemp, dpres)) return -(100 + kUflBadFeed);
  int32_t e = 0;
  const auto flash = [&](int32_t type) {
    uflshset(vv.feed.data(), vv.vapour.data(), vv.liquid.data(), vv.water.data(), vv.percomp.data(), type, e, set);
    return e;
  };
  if (a.type == 8 || a.type == 9) {
    // An entropy-specified flash needs the set's entropies. The
    // specification is the flash's for this call only.
    if (!ENTROPYREADY(Phases::Both) || !entropymethods()) return -(100 + kUflFailed);
    const float held = SPECENTROPY;
    SPECENTROPY = static_cast<float>(dentr);
    dbgline("Entropy specification     : ", {dentr});
    flash(a.type);
    SPECENTROPY = held;
    if (e != 0) return -(100 + e);
  } else if (a.type < 12) {
    if (flash(a.type) != 0) return -(100 + e);
  } else {
    double hlow = dhmin, hhigh = dhmax;
    // The status of a bubble limit that failed, where the search went on
    // from a lower limit below the dew point: a search that does not
    // answer from there reports it.
    int32_t nobubble = 0;
    if (a.iesti == 0) {
      dbgtext(" Estimating limits for VFRAC calcs ... ", "");
      const bool bubbleok = flash(7) == 0;
      if (bubbleok) hlow = productenthalpy();
      else nobubble = -(150 + e);
      if (flash(5) != 0) return bubbleok ? -(250 + e) : nobubble;
      hhigh = productenthalpy();
      if (!bubbleok && !lowerlimit(a.vfrac, vv.vapour[1], set, hlow)) return nobubble;
      dbgline(" Limits are", {hlow, hhigh});
    }
    Fracfl(a.debug, a.vfrac, a.maxit, a.tol, hlow, hhigh, a.iesti == 0, vv.feed.data(), vv.vapour.data(),
           vv.liquid.data(), vv.water.data(), vv.percomp.data(), e);
    // A fraction of 0 or 1 is the estimated limit's own point, which the
    // adiabatic flash at its enthalpy can place a trace inside the band
    // (the T-P flashes settle their splits more closely than the bubble
    // and dew points' search): no bracket then, and the point answers
    // where that flash lies within kEndTrace of it (farther, the point is
    // none).
    if (e == kFracNoBracket && a.iesti == 0 && (a.vfrac == 0.0 || a.vfrac == 1.0)) {
      const bool bubble = a.vfrac == 0.0;
      vv.feed[3] = static_cast<float>((bubble ? hlow : hhigh) / 1.0e6);
      const bool trace = flash(3) == 0 && std::fabs(a.vfrac - vv.vapour[0] / vv.feed[0]) <= kEndTrace;
      e = trace ? flash(bubble ? 7 : 5) : kFracNoBracket;
      if (e > 0) return -(bubble ? 150 : 250) - e;
    }
    if (e != 0) return nobubble != 0 ? nobubble : e;
  }

  const double f = vv.feed[0];
  const Vector* vec[3] = {&vv.vapour, &vv.liquid, &vv.water};
  for (int j = 0; j < 3; ++j) *a.frac[j] = (*vec[j])[0] / f;
  // A set whose entropies are not available (no data for its entropy
  // route, or no entropy method for a phase) leaves the phase entropies 0
  // and answers the vapour entropy's method failure once the other
  // results are in. The second liquid of a two-liquid split (water words
  // 5 and 6 0 and 1) has its own entropy as a liquid, as it has its own
  // enthalpy; a failure there answers as the liquid's.
  const Vector& w = vv.water;
  const int phases = w[4] == 0.0f && w[5] == 1.0f ? 3 : 2;
  const bool entropies = ENTROPYREADY(Phases::Both) && entropymethods();
  for (int j = 0; j < phases && entropies; ++j) {
    float s = 0.0f, d = 0.0f;
    STRMVECPROP(2, j == 0 ? 1 : 2, vec[j]->data(), s, d, e);
    if (e != 0) return -((j == 0 ? 200 : 300) + e);
    const double amount = (*vec[j])[0];
    *a.entr[j] = amount > 0.0 ? conv(s, 29, 5, 1) / amount * 1000.0 : 0.0;
  }
  // Free water (words 5 and 6 both 1) from the steam tables; no water
  // vector gives 0.
  if (w[4] == 1.0f && w[5] == 1.0f) {
    float s = 0.0f, d = 0.0f;
    WATERPROP(3, 2, w[1], w[2], 0.0f, s, d);
    *a.entr[2] = conv(s, 29, 5, 1) * 1000.0;
  }
  *a.tempot = conv(vv.vapour[1], 1, 5, 4);
  *a.presot = conv(vv.vapour[2], 4, 5, 4) * 1000.0;
  // The enthalpy of a phase present that the set cannot give (word 4
  // missing) stays missing, as does the total.
  double total = 0.0;
  for (int j = 0; j < 3; ++j) {
    const double amount = (*vec[j])[0];
    if ((*vec[j])[3] < -1e35) {
      total = kMissing;
      *a.enth[j] = amount > 0.0 ? kMissing : 0.0;
    } else {
      const double h = conv((*vec[j])[3], 28, 5, 1) * 1.0e6;
      if (total != kMissing) total += h;
      *a.enth[j] = amount > 0.0 ? h / amount : h;
    }
    if (amount > 0.0)
      for (int32_t i = 0; i < n; ++i) a.comp[j][i] = (*vec[j])[10 + i] / amount;
  }
  if (!entropies) return -(200 + kSvpMethod);
  dbgtext("After Flash...              ", "");
  dbgtext("Stream ID                 : ", a.id);
  dbgline("TEMPOT                    : ", {*a.tempot});
  dbgline("PRESOT                    : ", {*a.presot});
  dbgline("ENTHV                     : ", {*a.enth[0]});
  dbgline("ENTHL                     : ", {*a.enth[1]});
  dbgline("ENTHW                     : ", {*a.enth[2]});
  dbgline("ENTHT                     : ", {total});
  dbgline("ENTRV                     : ", {*a.entr[0]});
  dbgline("ENTRL                     : ", {*a.entr[1]});
  dbgline("ENTRW                     : ", {*a.entr[2]});
  dbgline("FRACV                     : ", {*a.frac[0]});
  dbgline("FRACL                     : ", {*a.frac[1]});
  dbgline("FRACW                     : ", {*a.frac[2]});
  dbgtext("COMPIN(I)   COMPV(I)    COMPL(I)    COMPW(I)", "");
  for (int32_t i = 0; i < n && dbgon(); ++i) {
    char b[64];
    std::snprintf(b, sizeof b, "%12.5e%12.5e%12.5e%12.5e", a.compin[i], a.comp[0][i], a.comp[1][i], a.comp[2][i]);
    dbgtext("", b);
  }
  return 0;
}

}  // namespace
}  // namespace flashdrv

extern "C" void VFLASH(const int* idebug, const char* strmid, int strmid_len, const double* tempin,
                       const double* presin, const double* vfrac, const double* enthin, const double* entrin,
                       double* compin, const int* iftype, const int* ncomp, const int* iesti, const double* hmin,
                       const double* hmax, const int* maxit, const double* tol, double* tempot, double* presot,
                       double* enthv, double* enthl, double* enthw, double* entrv, double* entrl, double* entrw,
                       double* fracv, double* fracl, double* fracw, double* compvap, double* compliq, double* compwat,
                       int* ierr) try {
  using namespace flashdrv;
  if (ierr == nullptr) return;
  std::string_view id;
  const void* in[] = {idebug, tempin, presin, vfrac, enthin, entrin, compin, iftype, ncomp, iesti, hmin, hmax, maxit,
                      tol, tempot, presot, enthv, enthl, enthw, entrv, entrl, entrw, fracv, fracl, fracw, compvap,
                      compliq, compwat};
  if (!accessif::textarg(strmid, strmid_len, id) || std::find(std::begin(in), std::end(in), nullptr) != std::end(in)) {
    *ierr = kExportBadArgument;
    return;
  }
  const Args a{*idebug, id, *tempin, *presin, *vfrac, *enthin, *entrin, compin, *iftype, *ncomp, *iesti, *hmin,
               *hmax, *maxit, *tol, tempot, presot, {enthv, enthl, enthw}, {entrv, entrl, entrw},
               {fracv, fracl, fracw}, {compvap, compliq, compwat}};
  if (!componentcount(a.ncomp)) {
    *ierr = kExportBadArgument;
    return;
  }
  if (a.debug >= 1) {
    *ierr = dbgopen(kFile);
    if (*ierr != 0) return;
    inputlines(a);
  }
  // A stop reached inside the flash fails it.
  if (!accessif::stopreturns([&] { *ierr = flashdrv::vflash(a); })) {
    *ierr = -(100 + kUflFailed);
    clearoutputs(a);
  }
  // A flash that ends with a number that is not finite has failed, and
  // like every failed flash leaves its outputs 0.
  const int32_t n = std::max(a.ncomp, 0);
  if (*ierr == 0 && !(finite({tempot, presot, enthv, enthl, enthw, entrv, entrl, entrw, fracv, fracl, fracw}) &&
                      finite({}, compvap, n) && finite({}, compliq, n) && finite({}, compwat, n))) {
    *ierr = -(100 + kUflFailed);
    clearoutputs(a);
  }
  if (*ierr != 0) dbgerror(*ierr);
  dbgclose();
} catch (...) {
  accessif::exportfault("VFLASH");
}
