// EOSFUGL and EOSFUGV: the method context, the temperature cache per method
// index, the alpha functions and pair factors, the mixture and the cubic of
// one root; GBEOSCHECK, the methods they can evaluate; GBKVALCHECK, whether
// they give the set's own K-values; EOSCACHERESET.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "kvalfug/spliq.h"
#include "kvalfug/swlayout.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"

namespace isoflash {

namespace {

using propmethods::METHODCODES;
using propmethods::METHODDATA;
using propmethods::mdread;

// Kinds per pair set in the stored pair data: 1 (a, b, c with stride NB),
// 2 (stride 2 NB, primed kinds between), 0 for a code the branch cannot
// evaluate.
int32_t pairstride(int32_t code) {
  switch (code) {
    case 101: case 102: case 108: case 124: return 1;
    case 111: case 114: case 116: case 117: case 121: case 122: case 502: case 503: case 510: case 511: case 512:
      return 2;
    default: return 0;
  }
}

int32_t npairs(int32_t nc) { return nc > 1 ? nc * (nc - 1) / 2 : 1; }

double dd(int32_t k) { return datamgr::dw(int64_t{METHODDATA.rdatabase} + k); }
int32_t ii(int32_t k) { return datamgr::iw(int64_t{METHODDATA.idatabase} + k); }

// The method-data position of method index mi and its code.
struct Method {
  int32_t pos, code;
};
Method method(int32_t mi) {
  const auto& k = METHODCODES.kvalue;
  if (mi == 2) return {propmethods::kPosKValue2, propmethods::methlist(propmethods::kPosKValue2)};
  return {k.datapos > 0 ? k.datapos : propmethods::kPosKValue, k.code};
}

// Loads the data of method m and says why the branch cannot use it (empty
// when it can): the code, the block, its lengths and the constants m1, m2.
std::string loadcheck(const Method& m, int32_t nc) {
  char why[120];
  const int32_t stride = pairstride(m.code);
  if (m.code == 109 || m.code == 112 || m.code == 113) {
    std::snprintf(why, sizeof why, "K METHOD %d MIXES BY AN EXCESS GIBBS ENERGY", m.code);
    return why;
  }
  if (stride == 0) {
    std::snprintf(why, sizeof why, "K METHOD %d IS NOT A CUBIC EQUATION OF STATE", m.code);
    return why;
  }
  const int32_t key = propmethods::mddir(m.pos, propmethods::kDirKey);
  if (key != propmethods::kNoBlockKey) propmethods::KMDLOAD(m.pos);
  const int32_t reals = 6 * nc + 2 + 3 * stride * npairs(nc);
  if (key == propmethods::kNoBlockKey || propmethods::MDCACHEKEY.key != key || METHODDATA.rdatalen < reals ||
      METHODDATA.idatalen < nc + 3) {
    std::snprintf(why, sizeof why, "K METHOD %d HAS NO EQUATION-OF-STATE DATA FOR %d COMPONENTS", m.code, nc);
    return why;
  }
  const double m1 = dd(1), m2 = dd(2);
  if ((m1 == m2 && m1 != 0.0) || !(m1 < 1.0 && m2 < 1.0)) {
    std::snprintf(why, sizeof why, "K METHOD %d HAS NO USABLE CUBIC (M1=%g M2=%g)", m.code, m1, m2);
    return why;
  }
  return {};
}

template <class T>
void fit(std::vector<T>& v, std::size_t n) {
  if (v.size() != n) v.assign(n, T{});
}

// Step 9 and 10: the stored data of the method in core and the
// temperature-dependent parameters at level.
void compute(EosParams& s, int32_t code, int32_t level, int32_t nc, double t) {
  const auto n = static_cast<std::size_t>(nc);
  const int32_t nb = npairs(nc);
  s.m1 = dd(1);
  s.m2 = dd(2);
  for (auto* v : {&s.acrit, &s.b, &s.tc, &s.sqrta, &s.a, &s.dadt, &s.d2adt2}) fit(*v, n);
  fit(s.params, 3 * n);
  fit(s.types, n);
  for (auto* v : {&s.m, &s.dm, &s.d2m}) fit(*v, static_cast<std::size_t>(nb));
  mdread(3, s.acrit);
  mdread(3 + nc, s.b);
  mdread(3 + 2 * nc, s.params);
  mdread(3 + 5 * nc, s.tc);
  for (std::size_t i = 0; i < n; ++i) s.types[i] = ii(1 + static_cast<int32_t>(i));
  EOSALPHA(s.acrit, s.params, s.types, level, 3, nc, t, s.tc, s.sqrta, s.a, s.dadt, s.d2adt2);
  if (nc < 2) return;
  // Pair factors of the quadratic rule from the first set's interaction
  // parameter k = k0 + k1/T + k2/T^2: M = 1 - k, for every code. Codes
  // 111, 114, 116, 117, 121, 122, 502 and the liquid-liquid methods take
  // 1 - (...) too, as the K-value route takes them, not the sum itself:
  // that would make the cross attraction of a pair with k near 0 nearly
  // zero, and the Gibbs flash would split what the K-values call one phase.
  const int32_t p0 = 6 * nc + 3, stride = pairstride(code) * nb;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  for (int32_t p = 0; p < nb; ++p) {
    const double k0 = dd(p0 + p), k1 = dd(p0 + stride + p), k2 = dd(p0 + 2 * stride + p);
    const auto q = static_cast<std::size_t>(p);
    s.m[q] = 1.0 - (k0 + k1 / t + k2 / t2);
    s.dm[q] = k1 / t2 + 2.0 * k2 / t3;
    s.d2m[q] = -2.0 * k1 / t3 - 6.0 * k2 / t4;
  }
}

void twin(bool liquid, int32_t nc, std::span<const double> x, std::span<double> lnphip, double t, double p,
          double& z, int32_t mode, int32_t addlnp, int32_t& status, int32_t& f122) {
  const int slot = liquid ? kTimeEOSFUGL : kTimeEOSFUGV;
  const double stamp = datamgr::TIMERENTER(slot);
  status = 0;
  auto& k = METHODCODES.kvalue;
  const propmethods::KValueEntry saved = k;
  const int32_t mi = liquid && k.actdatapos == 2 ? 2 : 1;
  const Method m = method(mi);
  if (mi == 2) {
    k.code = m.code;
    k.datapos = m.pos;
  }
  int32_t level = mode / 100 % 10 == 1 ? 4 : mode % 10 == 1 ? 2 : 1;
  if (m.code == 122 && level == 4) {
    level = f122 == 0 ? 2 : 1;
    f122 = 1;
  }
  // Sub-option 4 would leave the results of an earlier evaluation in place.
  if ((liquid && k.option == 4) || !loadcheck(m, nc).empty()) {
    status = 1;
    k = saved;
    datamgr::TIMERLEAVE(slot, stamp);
    return;
  }

  // Step 7: the temperature cache of this method index.
  EosParams& s = EOSWORK.set[mi - 1];
  const bool cacheable = !propmethods::ISLLEMETH(m.code);
  const int32_t cm = ii(m.code == 122 ? nc + 1 : METHODDATA.idatalen - 2);
  const bool same = s.valid == 1 && s.key == propmethods::MDCACHEKEY.key && s.nc == nc && s.code == m.code &&
                    datamgr::FUZZYCMP(s.t, t) == 0;
  if (!(cacheable && cm != 1 && same && s.level >= level)) {
    compute(s, m.code, level, nc, t);
    s.valid = cacheable && cm == 2 ? 1 : 0;
    s.t = t;
    s.key = propmethods::MDCACHEKEY.key;
    s.nc = nc;
    s.code = m.code;
  }
  s.level = level;

  // Steps 11 and 12: the mixture and the root.
  auto& w = EOSWORK;
  const auto n = static_cast<std::size_t>(nc);
  for (auto* v : {&w.abar, &w.dabar, &w.bbar, &w.dbbar, &w.lnphi, &w.dlnphidt, &w.dlnphidp, &w.dhrdn, &w.dzdn})
    fit(*v, n);
  for (auto* v : {&w.amat, &w.bmat, &w.dlnphidn}) fit(*v, n * n);
  kvalfug::EosMix mix{.abar = w.abar, .dabardt = w.dabar, .amat = w.amat, .bbar = w.bbar, .dbbardt = w.dbbar,
                      .bmat = w.bmat};
  EOSMIX({.sqrta = s.sqrta, .dadt = s.dadt, .d2adt2 = s.d2adt2, .b = s.b},
         {.k1 = s.m, .dk1 = s.dm, .d2k1 = s.d2m}, level, nc, x, mix);
  kvalfug::CubicOut out{.lnphi = w.lnphi, .dlnphidt = w.dlnphidt, .dlnphidp = w.dlnphidp, .dlnphidn = w.dlnphidn,
                        .dhrdn = w.dhrdn, .dzdn = w.dzdn};
  EOSCUBIC(mix,
           {.phase = liquid ? 2 : 1, .level = level, .nc = nc, .p = p, .pref = 101.325, .d1 = s.m1, .d2 = s.m2, .t = t},
           out, status);
  z = out.z;
  w.z = z;
  const double lnp = addlnp == 1 ? std::log(p) : 0.0;
  for (std::size_t i = 0; i < n; ++i) lnphip[i] = w.lnphi[i] + lnp;
  k = saved;
  datamgr::TIMERLEAVE(slot, stamp);
}

}  // namespace

void EOSFUGL(int32_t nc, std::span<const double> x, std::span<double> lnphip, double t, double p, double& z,
             int32_t mode, int32_t addlnp, int32_t& status, int32_t& f122) {
  twin(true, nc, x, lnphip, t, p, z, mode, addlnp, status, f122);
}

void EOSFUGV(int32_t nc, std::span<const double> x, std::span<double> lnphip, double t, double p, double& z,
             int32_t mode, int32_t addlnp, int32_t& status, int32_t& f122) {
  twin(false, nc, x, lnphip, t, p, z, mode, addlnp, status, f122);
}

// The loads below write the block key of the position into the K entry;
// the entry is given back as it was.
int32_t GBEOSCHECK(int32_t nc, std::string& why) {
  auto& k = METHODCODES.kvalue;
  const propmethods::KValueEntry saved = k;
  why = k.option == 4 ? "K SUB-OPTION 4 GIVES THE LIQUID NO EQUATION OF STATE" : loadcheck(method(1), nc);
  if (why.empty() && k.actdatapos == 2) why = loadcheck(method(2), nc);
  k = saved;
  return why.empty() ? 0 : 1;
}

int32_t GBKVALCHECK(int32_t ncv, int32_t nc, std::string& why) {
  if (nc > kGbMaxComp) {
    why = "MORE COMPONENTS THAN THE GIBBS FLASH TAKES";
    return 1;
  }
  if (GBEOSCHECK(nc, why) != 0) return 1;
  auto& k = METHODCODES.kvalue;
  const propmethods::KValueEntry saved = k;
  propmethods::KMDLOAD(method(1).pos);
  char text[120];
  if (kvalfug::swdatapresent(saved.code, ncv, nc)) {
    std::snprintf(text, sizeof text, "K METHOD %d TAKES THE SOUR SPECIES' K-VALUES FROM ITS SOUR-WATER DATA",
                  saved.code);
    why = text;
  } else if (kvalfug::spliqdatapresent(saved.code, ncv)) {
    std::snprintf(text, sizeof text, "K METHOD %d TAKES THE AMINE SYSTEM'S K-VALUES FROM ITS AMINE DATA",
                  saved.code);
    why = text;
  } else if (propmethods::setoption(20) > 0) {
    why = "THE SET'S K CORRELATION REPLACES K-VALUES OF THE METHOD";
  }
  k = saved;
  return why.empty() ? 0 : 2;
}

void EOSCACHERESET(int32_t mi) {
  EOSWORK.set[mi - 1].t = -1.0;
  auto& k = METHODCODES.kvalue;
  const propmethods::KValueEntry saved = k;
  const Method m = method(mi);
  if (propmethods::mddir(m.pos, propmethods::kDirKey) != propmethods::kNoBlockKey) {
    propmethods::KMDLOAD(m.pos);
    auto& r = propmethods::EOSROUTEAREA;
    if (r.key == propmethods::MDCACHEKEY.key) r.tcache = -1.0;
  }
  k = saved;
}

}  // namespace isoflash
