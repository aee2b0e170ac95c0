// EOSROUTE: cache rule, alpha functions, pair factors, mixing routine by
// code and the kernel call of the equation-of-state route.
#include "propmethods/eosroute.h"

#include <cstddef>
#include <string>

#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/eosmix.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmgroup.h"
#include "kvalfug/tmhexam.h"
#include "kvalfug/tmnrtl.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/nodataline.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

namespace {

using kvalfug::EosMix;
using kvalfug::EosPairs;
using kvalfug::EosPure;

// The mixing routine of a code.
enum class Mix { None, Quadratic, Blend, Asym, Exp, Powers, Nrtl, Group };

Mix mixing(int32_t code, bool fugacity) {
  switch (code) {
    case 101: case 102: case 124: return Mix::Quadratic;
    case 108: return Mix::Blend;
    case 111: case 114: return Mix::Asym;
    case 121: case 122: return Mix::Exp;
    case 116: case 117: case 502: return Mix::Powers;
    case 109: case 112: return Mix::Nrtl;
    case 113: return Mix::Group;
    default: return fugacity && ISLLEMETH(code) ? Mix::Powers : Mix::None;
  }
}

// Element k (from 1) of the loaded real / integer method data.
double dd(int32_t k) { return datamgr::dw(int64_t{METHODDATA.rdatabase} + k); }
int32_t& ii(int32_t k) { return datamgr::iw(int64_t{METHODDATA.idatabase} + k); }

// Whether a method-data block is in core (its INTEGER and REAL sector 1).
bool mdincore() {
  const MethodData& m = METHODDATA;
  return m.idatabase > 0 && m.idatalen > 0 && m.rdatabase > 0 && m.rdatalen > 0;
}

// No method-data block in core for the route's code (a set that names an
// equation of state for a property without storing its method data):
// nothing to read; one message line.
bool nodata(int32_t code) {
  if (mdincore()) return false;
  NODATALINE("METHOD DATA FOR THE EQUATION-OF-STATE METHOD " + std::to_string(code));
  return true;
}

// n reals of the method data from element k into v.
void copyd(int32_t k, std::size_t n, std::vector<double>& v) {
  v.resize(n);
  mdread(k, v);
}

void size(std::vector<double>& v, std::size_t n) {
  if (v.size() != n) v.assign(n, 0.0);
}

// Step 3: a_i and its derivatives from the blocks starting at element base
// (A, b, C, Tc, NC values each but C: 3 NC) and the form codes from integer
// element fbase.
void alpha(int32_t base, int32_t fbase, int32_t level, int32_t nc, double t, EosRouteArea& r) {
  const std::size_t n = static_cast<std::size_t>(nc);
  copyd(base, n, r.acrit);
  copyd(base + nc, n, r.b);
  copyd(base + 2 * nc, 3 * n, r.params);
  copyd(base + 5 * nc, n, r.tc);
  r.forms.resize(n);
  for (std::size_t i = 0; i < n; ++i) r.forms[i] = ii(fbase + static_cast<int32_t>(i));
  kvalfug::TMALPHA(r.acrit, r.params, r.forms, level, 3, nc, t, r.tc, r.sqrta, r.a, r.dadt, r.d2adt2);
}

// Step 4: the pair factors from P0 = D(6NC+3).
void pairs(int32_t code, bool second, int32_t nc, double t, EosRouteArea& r) {
  const int32_t nb = nc > 1 ? nc * (nc - 1) / 2 : 1;
  const std::size_t m = static_cast<std::size_t>(nb);
  for (auto* v : {&r.k, &r.dk, &r.d2k, &r.l, &r.dl, &r.d2l, &r.e, &r.f}) v->assign(m, 0.0);
  if (nc < 2) return;
  const int32_t p0 = 6 * nc + 3;
  const int32_t stride = second ? 2 * nb : nb;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  // One parameter set: value a + b/T + c/T^2 and its two derivatives.
  const auto set = [&](int32_t at, std::size_t p, double& v, double& v1, double& v2) {
    const int32_t q = at + static_cast<int32_t>(p);
    const double a = dd(q), b = dd(q + stride), c = dd(q + 2 * stride);
    v = a + b / t + c / t2;
    v1 = -(b / t2 + 2.0 * c / t3);
    v2 = 2.0 * b / t3 + 6.0 * c / t4;
  };
  for (std::size_t p = 0; p < m; ++p) {
    set(p0, p, r.k[p], r.dk[p], r.d2k[p]);
    if (second) {
      set(p0 + nb, p, r.l[p], r.dl[p], r.d2l[p]);
    } else {
      r.k[p] = 1.0 - r.k[p];
      r.dk[p] = -r.dk[p];
      r.d2k[p] = -r.d2k[p];
    }
  }
  const Mix mx = mixing(code, true);
  if (mx == Mix::Exp || mx == Mix::Powers)
    for (std::size_t p = 0; p < m; ++p) {
      r.e[p] = dd(p0 + 6 * nb + static_cast<int32_t>(p));
      r.f[p] = dd(p0 + 7 * nb + static_cast<int32_t>(p));
    }
}

// The excess-energy model of codes 109, 112 (NRTL) and 113 (group
// contribution) on the model argument list; returns its status.
int32_t model(const EosRouteCall& c, bool nrtl, EosRouteArea& r) {
  const int32_t nc = c.nc;
  const std::size_t n = static_cast<std::size_t>(nc);
  const int32_t dlen = METHODDATA.rdatalen, ilen = METHODDATA.idatalen;
  const int32_t rstart = nrtl ? 6 * nc + 3 : 1, rlen = nrtl ? dlen - 7 * nc - 2 : dlen - 6 * nc;
  const int32_t istart = nrtl ? nc + 1 : 1, icount = ilen - nc;
  copyd(rstart, static_cast<std::size_t>(rlen > 0 ? rlen : 0), r.rdata);
  r.idata.resize(static_cast<std::size_t>(icount > 0 ? icount : 0));
  for (std::size_t i = 0; i < r.idata.size(); ++i) r.idata[i] = ii(istart + static_cast<int32_t>(i));
  size(r.lng, n);
  size(r.dlngt, n);
  size(r.diag, n);
  size(r.dlngx, n * n);
  // The composition derivatives of ln gamma enter the level-4 mixture block.
  const int32_t request = c.level == 4 && kvalfug::ktderv_x(c.request) == 0 ? c.request + 100 : c.request;
  if (nrtl) {
    size(r.cache, 4 * n * n + 1);
    size(r.work, 4 * n);
    r.iwork.clear();
  } else {
    const std::size_t ns = r.idata.size() >= 12 ? static_cast<std::size_t>(r.idata[11]) : 0;
    size(r.work, 7 * ns);
    r.iwork.assign(2 * ns + n * ns, 0);
  }
  kvalfug::ActModel m{.x = c.y, .t = c.t, .p = c.p, .nc = nc, .ktderv = request, .rdata = r.rdata, .idata = r.idata,
                      .cache = r.cache, .icache = {}, .work = r.work, .iwork = r.iwork, .lng = r.lng,
                      .dlngt = r.dlngt, .diag = r.diag, .dlngx = r.dlngx, .gex = 0.0, .hex = 0.0, .flags = {},
                      .status = 0};
  if (nrtl) {
    kvalfug::NKNRTL(m, r.b);
  } else {
    kvalfug::TMGROUPAC(m);
  }
  // The NRTL cache words live in the stored integer data.
  for (std::size_t i = 0; i < r.idata.size(); ++i) ii(istart + static_cast<int32_t>(i)) = r.idata[i];
  r.gexv = m.gex;
  r.hexv = m.hex;
  return m.status;
}

// The model at the route's temperature and, at levels 3 and 4, d(H^E/RT)/dT
// for d2a/dT2 of the rule: the models give no second temperature
// derivative, so it is a central difference of H^E/RT over 1e-4 T, taken
// before the model runs at T itself.
int32_t excess(const EosRouteCall& c, bool nrtl, EosRouteArea& r) {
  r.dhexdt = 0.0;
  if (c.level >= 3 && c.level <= 4) {
    const double h = 1e-4 * c.t;
    double hex[2];
    for (int k = 0; k < 2; ++k) {
      EosRouteCall at = c;
      at.t = k == 0 ? c.t + h : c.t - h;
      at.level = 2;
      const int32_t status = model(at, nrtl, r);
      if (status != 0) return status;
      hex[k] = r.hexv * at.t;
    }
    r.dhexdt = (hex[0] - hex[1]) / (2.0 * h);
  }
  return model(c, nrtl, r);
}

}  // namespace

bool EOSROUTESERVES(int32_t code, EosCaller caller) { return mixing(code, caller == EosCaller::Fugacity) != Mix::None; }

bool EOSNODATA(int32_t code, EosCaller caller) { return EOSROUTESERVES(code, caller) && nodata(code); }

void EOSROUTE(const EosRouteCall& c, kvalfug::CubicOut& out, int32_t& status) {
  status = 0;
  const bool fugacity = c.caller == EosCaller::Fugacity;
  const Mix mx = mixing(c.code, fugacity);
  if (mx == Mix::None) {
    status = 100;
    return;
  }
  if (nodata(c.code)) {
    status = kXpNoData;
    return;
  }
  auto& r = EOSROUTEAREA;
  const int32_t nc = c.nc, level = c.level;
  const std::size_t n = static_cast<std::size_t>(nc);
  const bool excessmodel = mx == Mix::Nrtl || mx == Mix::Group;

  // Step 2: the temperature cache.
  const bool usecache = !excessmodel && !ISLLEMETH(c.code) && !c.nocache;
  bool skip = false;
  if (usecache) {
    const int32_t w = c.code == 122 ? nc + 1 : METHODDATA.idatalen - 2;
    int32_t &cm = ii(w), &cv = ii(w + 1), &cl = ii(w + 2);
    const bool mine = r.key == MDCACHEKEY.key && r.nc == nc;
    if (cm == 1 || cv == 0 || !mine || (cv == 1 && datamgr::FUZZYCMP(r.tcache, c.t) != 0)) {
      if (cm == 2) cv = 1;
    } else {
      skip = cl >= level;
    }
    cl = level;
  }

  // Steps 3 and 4.
  for (auto* v : {&r.sqrta, &r.a, &r.dadt, &r.d2adt2}) size(*v, n);
  if (!skip) {
    if (mx != Mix::Group) alpha(3, 1, level, nc, c.t, r);
    if (!excessmodel) pairs(c.code, mx == Mix::Asym || mx == Mix::Exp || mx == Mix::Powers, nc, c.t, r);
    r.key = usecache ? MDCACHEKEY.key : 0;
    r.nc = nc;
    r.tcache = c.t;
  }

  // Step 5: the mixing routine.
  size(r.abar, n);
  size(r.dabar, n);
  size(r.amat, n * n);
  size(r.bbar, n);
  size(r.dbbar, n);
  size(r.bmat, n * n);
  EosMix mix{.abar = r.abar, .dabardt = r.dabar, .amat = r.amat, .bbar = r.bbar, .dbbardt = r.dbbar, .bmat = r.bmat};
  const EosPairs pr{.k1 = r.k, .dk1 = r.dk, .d2k1 = r.d2k, .k2 = r.l, .dk2 = r.dl, .d2k2 = r.d2l, .e = r.e, .f = r.f};
  const double d1 = mx == Mix::Group ? 0.0 : dd(1), d2 = mx == Mix::Group ? 0.0 : dd(2);
  switch (mx) {
    case Mix::Quadratic:
    case Mix::Blend:
    case Mix::Asym:
    case Mix::Exp:
    case Mix::Powers: {
      const EosPure pu{.sqrta = r.sqrta, .dadt = r.dadt, .d2adt2 = r.d2adt2, .b = r.b};
      if (mx == Mix::Quadratic) kvalfug::TMMIXQ(pu, pr, level, nc, c.y, mix);
      if (mx == Mix::Blend) kvalfug::TMMIXBLEND(pu, pr, level, nc, c.y, mix);
      if (mx == Mix::Asym) kvalfug::TMMIXC(pu, pr, level, nc, c.y, mix);
      if (mx == Mix::Exp) kvalfug::TMMIXEXP(pu, pr, level, nc, c.y, c.t, mix);
      if (mx == Mix::Powers) kvalfug::TMMIXB(pu, pr, level, nc, c.y, mix);
      break;
    }
    case Mix::Nrtl:
    case Mix::Group: {
      status = excess(c, mx == Mix::Nrtl, r);
      if (status != 0) return;  // the model's failure, to the caller; no kernel on its results
      if (mx == Mix::Group) {
        const int32_t last = METHODDATA.rdatalen - 6 * nc + 1;
        alpha(last, METHODDATA.idatalen - nc + 1, level, nc, c.t, r);
      }
      // The models return H^E/RT^2; the rule takes H^E/RT.
      const kvalfug::GexInput gx{.lng = r.lng, .dlngdt = r.dlngt, .dlngdn = r.dlngx, .gex = r.gexv,
                                 .hex = r.hexv * c.t, .dhexdt = r.dhexdt};
      const EosPure pa{.sqrta = r.a, .dadt = r.dadt, .d2adt2 = r.d2adt2, .b = r.b};
      kvalfug::TMMIXGE(pa, gx, c.t, level, nc, d1, d2, c.y, mix);
      break;
    }
    case Mix::None: break;
  }

  // Step 6: the kernel.
  const kvalfug::CubicCall call{.phase = c.phase, .level = level, .nc = nc, .p = c.p, .pref = 101.325, .d1 = d1,
                                .d2 = d2, .t = c.t};
  if (c.code == 122) {
    const int32_t count = ii(nc + 4), m = ii(nc + 5);
    if (count >= 1 && m >= 1 && m <= nc && c.y[static_cast<std::size_t>(m - 1)] >= 1e-12) {
      kvalfug::TMHEXAM(mix, call, out, m, c.y[static_cast<std::size_t>(m - 1)], c.y);
      return;
    }
  }
  auto& md = METHODDATA;
  const int32_t pseudo = fugacity ? md.iseudi : md.iseudp;
  kvalfug::TMCUBIC(mix, call, out, pseudo, c.phase == 1 ? md.iseudv : md.iseudl);
}

}  // namespace propmethods
