// FLCALC: the liquid fugacity coefficients by the equation-of-state route or
// the activity driver.
#include "kvalfug/flcalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/workarray.h"
#include "kvalfug/accalc.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/altfug.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/hscrun.h"
#include "kvalfug/kwork.h"
#include "kvalfug/tmcubic.h"
#include "kvalfug/tmhardsph.h"
#include "propmethods/eosroute.h"
#include "propmethods/xpcalc.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "simdb/probdims.h"

namespace kvalfug {

namespace {

template <class T>
void size(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n, T{});
}

// Step 5: the activity route into lnphi and DLNPHILT.
void activity(int32_t nc, std::span<const double> x, std::span<double> lnphi, double t, double p, int32_t kopt,
              std::span<const int32_t> flags, int32_t& status) {
  auto& k = propmethods::METHODCODES.kvalue;
  propmethods::KMDLOADV(k.actdatapos > 0 ? k.actdatapos : propmethods::kPosKValue);
  const auto& md = propmethods::METHODDATA;
  auto& a = FLACTVECS;
  const std::size_t n = static_cast<std::size_t>(nc);
  const bool code120 = k.code == 120;
  // The method data as stored (for code 120 the integer data from element NC + 1, 6 words).
  a.rdata = propmethods::mdreals(1, md.rdatalen);
  const int32_t ifirst = code120 ? nc + 1 : 1, ilen = code120 ? 6 : md.idatalen;
  a.idata.assign(static_cast<std::size_t>(std::max(ilen, 8)), 0);
  for (int32_t i = 0; i < ilen && ifirst + i <= md.idatalen; ++i)
    a.idata[static_cast<std::size_t>(i)] = datamgr::iw(int64_t{md.idatabase} + ifirst + i);
  // The models' parameter areas: kept for the block in core; another block starts them afresh.
  const int32_t key = propmethods::METHODCODES.activity.key;
  if (a.key != key || a.nc != nc) {
    a.cache.assign(4 * n * n + 1, 0.0);
    a.icache.clear();
    a.key = key;
    a.nc = nc;
  }
  // The group contribution's subgroup count is its integer word 12.
  const std::size_t ns = a.idata.size() >= 12 ? static_cast<std::size_t>(std::max(a.idata[11], 0)) : 0;
  size(a.work, std::max(4 * n, 7 * ns));
  size(a.iwork, 2 * ns + n * ns);
  for (auto* v : {&a.aclng, &a.acdlngt, &a.diag, &a.lnpoy, &a.dlnpoyt, &a.vliq, &a.dvliqt, &a.lnphiref, &a.dlnphireft})
    size(*v, n);
  size(a.dlngamx, n * n);
  std::vector<double> dlnfxt(n, 0.0);
  const AcCall call{.t = t,
                    .p = p,
                    .x = x,
                    .rdata = a.rdata,
                    .idata = a.idata,
                    .flags = flags,
                    .mcode = propmethods::METHODCODES.activity.code,
                    .ktderv = kopt,
                    .work = a.work,
                    .cache = a.cache,
                    .iwork = a.iwork,
                    .icache = a.icache};
  AcOut out{.lnfx = lnphi,
            .dlnfxt = dlnfxt,
            .lng = a.aclng,
            .dlngt = a.acdlngt,
            .diag = a.diag,
            .dlngx = a.dlngamx,
            .lnpoy = a.lnpoy,
            .dlnpoyt = a.dlnpoyt,
            .vl = a.vliq,
            .dvlt = a.dvliqt,
            .lnphir = a.lnphiref,
            .dlnphirt = a.dlnphireft,
            .status = status};
  // The reference correction brings another block into core in place of this one.
  const int32_t ibase = md.idatabase, ilenstored = md.idatalen, blockkey = propmethods::MDCACHEKEY.key;
  ACCALC(call, out);
  status = out.status;
  // The cache words belong to the stored integer data, while those are in core.
  if (propmethods::MDCACHEKEY.key == blockkey)
    for (int32_t i = 0; i < ilen && ifirst + i <= ilenstored; ++i)
      datamgr::iw(int64_t{ibase} + ifirst + i) = a.idata[static_cast<std::size_t>(i)];
  if (ktderv_t(kopt) == 1) {
    const auto dt = kwork(kDlnPhiLT);
    for (std::size_t i = 0; i < n && i < dt.size(); ++i) dt.set(i, dlnfxt[i]);
  }
  // DLNGAMX of the K work area: the leading m x m block (m components fit its length), leading dimension m.
  if (ktderv_x(kopt) != 0) {
    const auto g = kwork(kDlnGamX);
    std::size_t m = n;
    while (m * m > g.size()) --m;
    for (std::size_t j = 0; j < m; ++j)
      for (std::size_t i = 0; i < m; ++i) g.set(j * m + i, a.dlngamx[j * n + i]);
  }
}

// The liquid derivatives into the K work area by level.
void results(int32_t level, bool dt, std::span<const double> ldt, std::span<const double> ldp,
             std::span<const double> ldn) {
  if (dt) {
    const auto vt = kwork(kDlnPhiLT), vp = kwork(kDlnPhiLP);
    for (std::size_t i = 0; i < ldt.size() && i < vt.size(); ++i) vt.set(i, ldt[i]);
    for (std::size_t i = 0; i < ldp.size() && i < vp.size(); ++i) vp.set(i, ldp[i]);
  }
  if (level >= 4) {
    const auto vx = kwork(kDlnPhiLX);
    for (std::size_t i = 0; i < ldn.size() && i < vx.size(); ++i) vx.set(i, ldn[i]);
  }
}

// The hard-sphere-chain codes with the liquid root: the stored data cut as
// for the vapour (pair blocks located with the problem's component count),
// the pair arrays and record kept for the block in core.
void hardsphere(int32_t code, int32_t nc, std::span<const double> x, std::span<double> lnphi, double t, double p,
                double& z, int32_t level, bool dt) {
  auto& a = FLHSCAREA;
  const auto& md = propmethods::METHODDATA;
  const bool saft = code == 125 || code == 127;
  const int32_t ncp = std::max(simdb::probdim(simdb::kPdComponents), nc);
  const std::size_t n = static_cast<std::size_t>(nc), np = static_cast<std::size_t>(ncp) * (ncp + 1) / 2,
                    un = static_cast<std::size_t>(ncp), len = 4 + 2 * un + 3 * np;
  if (a.key != propmethods::MDCACHEKEY.key || a.code != code || a.hsc.size() != 6 * np + len) {
    a.hsc.assign(6 * np + len, 0.0);
    a.key = propmethods::MDCACHEKEY.key;
    a.code = code;
    HSCTRESET();  // the new pair arrays are filled at this call whatever T* the kernels last saw
  }
  const std::vector<double> d = propmethods::mdreals(1, md.rdatalen);
  const std::span<const double> dv(d);
  const std::span<double> h(a.hsc);
  const HscData data{dv.subspan(0, np), dv.subspan(np, np), dv.subspan(2 * np, un),
                     saft ? dv.subspan(2 * np + un, un) : std::span<const double>{}};
  std::vector<double> ldt(n), ldp(n), ldn(n * n), nz(n), ti(n), ri(n);
  HscOut out;
  out.lnphi = lnphi;
  out.dlnphidt = ldt;
  out.dlnphidp = ldp;
  out.dlnphidn = ldn;
  out.dnzdn = nz;
  out.ti = ti;
  out.ri = ri;
  const HscCall call{.t = t, .p = p, .nc = nc, .np = static_cast<int32_t>(np), .phase = 2, .level = level, .y = x};
  HSCRUN(saft, call, data, out, h);
  z = out.z;
  results(level, dt, ldt, ldp, ldn);
}

// The derivative vectors of the equation-of-state route, kept between
// calls (zeroed by each, taken anew only for more components).
struct EosWork {
  std::vector<double> ldt, ldp, ldn, dh, dz;
};
EosWork EOSWORK;

// Step 6: the equation-of-state route with the liquid root.
void eos(int32_t code, int32_t nc, std::span<const double> x, std::span<double> lnphi, double t, double p, double& z,
         int32_t kopt, int32_t level, std::span<const int32_t> flags, int32_t& status) {
  const std::size_t n = static_cast<std::size_t>(nc);
  const bool dt = ktderv_t(kopt) == 1;
  EosWork& w = EOSWORK;
  for (std::vector<double>* v : {&w.ldt, &w.ldp, &w.dh, &w.dz}) v->assign(n, 0.0);
  w.ldn.assign(n * n, 0.0);
  std::vector<double>& ldt = w.ldt;
  // The stored data of the pair-parameter and corresponding-states methods.
  if (code == 110 || code == 204) {
    std::vector<double> d = propmethods::mdreals(1, propmethods::METHODDATA.rdatalen);
    if (code == 110) {
      FUGWRAPA(t, p, x, lnphi, ldt, d, flags, nc, kopt, 2, z);
    } else {
      FUGWRAPB(t, p, x, d, nc, 2, kopt, code, lnphi, ldt, z, status);
    }
    if (dt) {
      const auto vt = kwork(kDlnPhiLT);
      for (std::size_t i = 0; i < n && i < vt.size(); ++i) vt.set(i, ldt[i]);
    }
    return;
  }
  if (code >= 125 && code <= 128) {
    hardsphere(code, nc, x, lnphi, t, p, z, level, dt);
    return;
  }
  CubicOut out{};
  out.lnphi = lnphi;
  out.dlnphidt = ldt;
  out.dlnphidp = w.ldp;
  out.dlnphidn = w.ldn;
  out.dhrdn = w.dh;
  out.dzdn = w.dz;
  propmethods::EOSROUTE({.code = code,
                         .phase = 2,
                         .level = level,
                         .nc = nc,
                         .t = t,
                         .p = p,
                         .y = x,
                         .request = kopt,
                         .caller = propmethods::EosCaller::Fugacity},
                        out, status);
  if (status == 100 || status == propmethods::kXpNoData) return;
  z = out.z;
  results(level, dt, ldt, w.ldp, w.ldn);
}

}  // namespace

void FLCALC(int32_t nc, std::span<const double> x, std::span<double> lnphi, double t, double p, double& z, int32_t kopt,
            std::span<const int32_t> flags, int32_t lnf, int32_t& status, int32_t& numder) {
  z = 1.0;
  status = 0;
  auto& k = propmethods::METHODCODES.kvalue;
  const int32_t savedcode = k.code, savedpos = k.datapos;
  if (k.actdatapos == 2) {
    k.code = propmethods::methlist(propmethods::kPosKValue2);
    k.datapos = 2;
  }
  // The derivative level, and code 122's composition derivatives by differences.
  int32_t level = ktderv_t(kopt) == 1 ? 2 : 1;
  if (ktderv_x(kopt) == 1) level = 4;
  if (k.code == 122 && level == 4) {
    if (numder == 0) {
      level = 2;
      numder = 1;
    } else {
      level = 1;
    }
  }
  // The alternative package's coefficients are taken as they come.
  if (!ALTFUGCALC(true, k.code, nc, x, lnphi, t, p, level, status)) {
    propmethods::KMDLOAD(k.datapos > 0 ? k.datapos : propmethods::kPosKValue);
    if (k.option == 4) {
      activity(nc, x, lnphi, t, p, kopt, flags, status);
    } else {
      eos(k.code, nc, x, lnphi, t, p, z, kopt, level, flags, status);
      if (lnf == 1 && status != 100)
        for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) lnphi[i] += std::log(p);
    }
  }
  k.code = savedcode;
  k.datapos = savedpos;
}

}  // namespace kvalfug
