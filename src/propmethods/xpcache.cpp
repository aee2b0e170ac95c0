// XPCACHE and PROPREFRESH: the ideal-gas and vapour-pressure vectors of
// every component, evaluated again only when the temperature or the loaded
// method set changed.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "addons/pkgroutes.h"
#include "datamgr/coremem.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

// Whether the cached vectors are stale for temperature t (derivatives asked
// for or not); a stale cache takes t and the loaded set.
bool stale(CorrCache& c, bool derivatives, double t) {
  const int32_t set = THSETHEAD.loadedset;
  if (!derivatives) {
    if (datamgr::FUZZYCMP(c.t1, t) == 0 && c.set == set) return false;
    c = {t, 0.0, set};
    return true;
  }
  if (datamgr::FUZZYCMP(c.t1, t) == 0 && datamgr::FUZZYCMP(c.t2, t) == 0 && c.set == set) return false;
  c = {t, t, set};
  return true;
}

// The problem's components, at most as many as both vectors hold.
int32_t count(int kv, int kd) {
  return std::max(0, std::min({simdb::probdim(simdb::kPdComponents), simdb::thlen(kv), simdb::thlen(kd)}));
}

void evaluate(int32_t type, int kv, int kd, int32_t ifdrv, int32_t iextrp, double t, double p) {
  const int32_t n = count(kv, kd);
  const auto size = static_cast<std::size_t>(n);
  XPCALC(type, XPSETNUMBER(type), n, 0, ifdrv, iextrp, t, p, RealVec::work(simdb::thoff(kv), size),
         RealVec::work(simdb::thoff(kd), size));
}

// True when the loaded set's vapour-liquid K method belongs to one of the
// given add-on packages, whose routes supply the component vectors.
bool packageroute(std::initializer_list<int32_t> packages) {
  const int32_t pk = METHPACKAGE(METHODCODES.kvalue.code);
  return std::find(packages.begin(), packages.end(), pk) != packages.end();
}

// The component vectors kv and kd from a package route; without the package
// (a status above 0) both read as missing.
template <class Route>
void package(Route route, int kv, int kd, int32_t option, double t) {
  const int32_t n = count(kv, kd);
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> v(size, 0.0), dv(size, 0.0);
  int32_t status = 0;
  route(n, option, t, v, dv, status);
  const RealVec wv = RealVec::work(simdb::thoff(kv), size), wd = RealVec::work(simdb::thoff(kd), size);
  for (std::size_t i = 0; i < size; ++i) {
    wv.set(i, status == 0 ? v[i] : datamgr::kCmMissingDouble);
    wd.set(i, status == 0 ? dv[i] : datamgr::kCmMissingDouble);
  }
}

}  // namespace

void XPCACHE(int32_t u, double t, double p) {
  const double stamp = datamgr::TIMERENTER(kTimeXPCACHE);
  // Checked first: a temperature that is not a number compares equal to
  // the cached one and would pass for it.
  XPTEMPCHECK(kXpIdealGasH, t);
  if (stale(PROPCACHEWORDS.idealgas, u % 10 != 0, t)) {
    const double inner = datamgr::TIMERENTER(kTimeXPCACHEIN);
    if (packageroute({2, 4})) {
      package(addons::PKGHROUTE, kThIdealGasH, kThIdealGasCp, u, t);
    } else {
      evaluate(kXpIdealGasH, kThIdealGasH, kThIdealGasCp, u, 0, t, p);
    }
    datamgr::TIMERLEAVE(kTimeXPCACHEIN, inner);
  }
  datamgr::TIMERLEAVE(kTimeXPCACHE, stamp);
}

bool XPCACHEREADY() { return packageroute({2, 4}) || XPHASDATA(kXpIdealGasH); }

bool PROPREFRESHREADY() { return packageroute({2}) || XPHASDATA(kXpVapourPressure); }

void PROPREFRESH(int32_t d, double t, double p) {
  XPTEMPCHECK(kXpVapourPressure, t);
  if (!stale(PROPCACHEWORDS.vappres, d != 0, t)) return;
  if (packageroute({2})) {
    package(addons::PKGKROUTE, kThVapPres, kThVapPresDT, d, t);
  } else {
    evaluate(kXpVapourPressure, kThVapPres, kThVapPresDT, d, 2, t, p);
  }
}

}  // namespace propmethods
