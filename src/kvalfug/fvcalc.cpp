// FVCALC: the vapour fugacity coefficients by method code, the methods'
// kept parameter areas and the copy of the results into the K work area.
#include "kvalfug/fvcalc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/workarray.h"
#include "kvalfug/kwork.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/altfug.h"
#include "kvalfug/hscrun.h"
#include "kvalfug/tmhardsph.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/eosroute.h"
#include "propmethods/xpcalc.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/virialpc.h"
#include "simdb/probdims.h"

namespace kvalfug {

namespace {

using std::size_t;

// The area of the method now in core, refilled for another block, code or
// component count; the stored real data copied into it.
FvArea& area(int32_t code, int32_t nc) {
  FvArea& a = FVAREA;
  const int32_t key = propmethods::MDCACHEKEY.key;
  const propmethods::MethodData& md = propmethods::METHODDATA;
  // Another block, code or count, a block read again (under the same key,
  // a block of another database) or the data of another place in the block
  // (the second liquid's): the kept values belong to something else.
  if (!(a.key == key && a.reads == propmethods::MDREADS && a.rbase == md.rdatabase && a.rlen == md.rdatalen &&
        a.code == code && a.nc == nc)) {
    // Starting from an empty area also drops the hard-sphere, virial and dimerisation arrays, so
    // nothing a kernel kept for the earlier block can be taken for the new one.
    a = FvArea{};
    a.key = key;
    a.reads = propmethods::MDREADS;
    a.rbase = md.rdatabase;
    a.rlen = md.rdatalen;
    a.code = code;
    a.nc = nc;
    a.d = propmethods::mdreals(1, md.rdatalen);
  }
  const size_t n = static_cast<size_t>(nc);
  a.lnphi.resize(n);
  a.dt.resize(n);
  a.dp.resize(n);
  a.dn.resize(n * n);
  a.v1.resize(n);
  a.v2.resize(n);
  return a;
}

void put(int k, std::span<const double> v) {
  const propmethods::RealVec w = kwork(k);
  for (size_t i = 0; i < v.size() && i < w.size(); ++i) w.set(i, v[i]);
}

// The results of a kernel into the work vectors by level.
void results(const FvArea& a, int level, bool with_t, bool with_p, bool with_n) {
  // Level 1 copies no derivatives, level 2 those by temperature and pressure, level 4 also those
  // by composition; the with_ arguments let a caller hold one of them back.
  if (level >= 2 && with_t) put(kDlnPhiVT, a.dt);
  if (level >= 2 && with_p) put(kDlnPhiVP, a.dp);
  if (level >= 4 && with_n) put(kDlnPhiVY, a.dn);
}

void hardsphere(int32_t code, int32_t nc, std::span<const double> y, double t, double p, int level,
                std::span<double> lnphi, double& z) {
  FvArea& a = area(code, nc);
  const bool saft = code == 125 || code == 127;
  // The stored vectors are cut by the problem's component count, not by nc, which may be smaller;
  // offsets taken from nc would then land on the wrong entries.
  const int32_t ncp = std::max(simdb::probdim(simdb::kPdComponents), nc);
  const size_t np = static_cast<size_t>(ncp) * static_cast<size_t>(ncp + 1) / 2, un = static_cast<size_t>(ncp);
  // The record has four leading words, two component vectors and three pair vectors: for 3
  // components np is 6 and len is 4 + 6 + 18 = 28, which with 36 entries of pair arrays makes 64.
  const size_t len = 4 + 2 * un + 3 * np;
  // The zero fill happens only when the size differs, as after a refill by area(); otherwise
  // HSCRUN gets the arrays as the last call left them.
  if (a.hsc.size() != 6 * np + len) a.hsc.assign(6 * np + len, 0.0);
  const std::span<double> h(a.hsc);
  const std::span<const double> d(a.d);
  // Two pair vectors come first, then one value per component; a second component vector is cut
  // only for 125 and 127. For 3 components the offsets are 0, 6, 12 and 15.
  const HscData data{d.subspan(0, np), d.subspan(np, np), d.subspan(2 * np, un),
                     saft ? d.subspan(2 * np + un, un) : std::span<const double>{}};
  std::vector<double> ti(static_cast<size_t>(nc)), ri(static_cast<size_t>(nc));
  HscOut out;
  out.lnphi = std::span<double>(a.lnphi);
  out.dlnphidt = a.dt;
  out.dlnphidp = a.dp;
  out.dlnphidn = a.dn;
  out.dnzdn = a.v1;
  out.ti = ti;
  out.ri = ri;
  const HscCall call{.t = t, .p = p, .nc = nc, .np = static_cast<int32_t>(np), .phase = 1, .level = level, .y = y};
  HSCRUN(saft, call, data, out, h);
  z = out.z;
  std::copy(a.lnphi.begin(), a.lnphi.end(), lnphi.begin());
  results(a, level, true, true, true);
}

void cubic(int32_t code, int32_t nc, std::span<const double> y, double t, double p, int level, int32_t kopt,
           bool cache, std::span<double> lnphi, double& z, int32_t& status) {
  FvArea& a = area(code, nc);
  CubicOut out;
  out.lnphi = a.lnphi;
  out.dlnphidt = a.dt;
  out.dlnphidp = a.dp;
  out.dlnphidn = a.dn;
  out.dhrdn = a.v1;
  out.dzdn = a.v2;
  propmethods::EOSROUTE({.code = code, .phase = 1, .level = level, .nc = nc, .t = t, .p = p, .y = y,
                         .request = kopt, .caller = propmethods::EosCaller::Fugacity, .nocache = !cache},
                        out, status);
  // On these two codes z and lnphi stay as the caller had them and nothing reaches the work area;
  // other status values go back together with results.
  if (status == 100 || status == propmethods::kXpNoData) return;
  z = out.z;
  std::copy(a.lnphi.begin(), a.lnphi.end(), lnphi.begin());
  results(a, level, true, true, true);
  if (level >= 4) put(kLnPhiVSav, a.v2);
}

// One method code; vapour: the vapour route of an activity method.
void bycode(int32_t code, bool vapour, int32_t nc, std::span<const double> y, double t, double p, int level,
            int32_t kopt, std::span<const int32_t> flags, std::span<double> lnphi, double& z, int32_t& status) {
  const bool kt = kopt % 10 == 1;
  const size_t n = static_cast<size_t>(nc), np = n * (n + 1) / 2;
  if (code == 110) {
    FvArea& a = area(code, nc);
    FUGWRAPA(t, p, y, lnphi, a.dt, a.d, flags, nc, kopt, 1, z);
    // kt decides here, not level: kopt 100 gives level 4 without a request for temperature
    // derivatives, FUGWRAPA then asks its kernel for none, and a.dt could carry older numbers.
    if (kt) put(kDlnPhiVT, a.dt);
  } else if (code == 204 && !vapour) {
    // As the vapour code of an activity method, 204 does not come here but goes to the cubic route
    // at the end.
    FvArea& a = area(code, nc);
    FUGWRAPB(t, p, y, a.d, nc, 1, kopt, code, lnphi, a.dt, z, status);
    if (kt) put(kDlnPhiVT, a.dt);
  } else if (code >= 125 && code <= 128) {
    hardsphere(code, nc, y, t, p, level, lnphi, z);
  } else if (vapour && code == 115) {
    FvArea& a = area(code, nc);
    a.parea.resize(7 * np + n);
    a.work.resize(7 * np + 6 * n);
    VirHocOut out;
    out.lnphi = a.lnphi;
    out.dlnphidt = a.dt;
    out.dlnphidp = a.dp;
    out.dlnphidn = a.dn;
    TMVIRHOC(a.d, level, 9, nc, p, t, y, out, a.parea, a.work);
    status = out.status;
    z = out.z;
    std::copy(a.lnphi.begin(), a.lnphi.end(), lnphi.begin());
    // The pressure derivatives are copied only at level 4, so at level 2 DLNPHIVP keeps what it
    // held before.
    results(a, level, true, level >= 4, true);
  } else if (vapour && code == 210) {
    FvArea& a = area(code, nc);
    const std::span<const double> d(a.d);
    const propmethods::VirialData vd{d.subspan(0, n),         d.subspan(n, n),         d.subspan(2 * n, n),
                                     d.subspan(3 * n, n),     d.subspan(4 * n, n),     d.subspan(5 * n, n)};
    a.parea.resize(3 * np);
    const std::span<double> pa(a.parea);
    double dzdt = 0.0;
    propmethods::VIRIALFV(vd, y, nc, p, t, lnphi, a.dt, z, dzdt, pa.subspan(0, np), pa.subspan(np, np),
                          pa.subspan(2 * np, np));
    if (kt) put(kDlnPhiVT, a.dt);
  } else if (vapour && code == 123) {
    FvArea& a = area(code, nc);
    a.iwork.resize(2 * n);
    a.work.resize(np + 4 * n + n * n);
    const std::span<const double> d(a.d);
    DimerOut out;
    out.lnphi = lnphi;
    out.dlnphidt = a.dt;
    TMDIMER(t, p, 2, nc, y, a.iwork, a.work, d.subspan(0, np), d.subspan(np, np), 1, out);
    z = out.z;
  } else {
    // Codes 115, 123 and 210 also end here when they are the K-value method itself, since their
    // own branches need the vapour flag.
    cubic(code, nc, y, t, p, level, kopt, !vapour && code != 109 && code != 112 && code != 113 &&
                                              !propmethods::ISLLEMETH(code),
          lnphi, z, status);
  }
}

}  // namespace

void FVCALC(int32_t nc, std::span<const double> y, std::span<double> lnphi, double t, double p, double& z,
            int32_t kopt, std::span<const int32_t> flags, int32_t lnf, int32_t& status, int32_t& numder) {
  propmethods::MethodCodes& mc = propmethods::METHODCODES;
  z = 1.0;
  status = 0;
  const double lambda = lnf == 1 ? std::log(p) : 0.0;
  // kopt 0 gives level 1, kopt 1 gives 2, and 100 or 101 gives 4, the hundreds digit overriding
  // the units digit.
  int level = kopt % 10 == 1 ? 2 : 1;
  if ((kopt / 100) % 10 == 1) level = 4;
  // For code 122 a composition request with numder 0 runs at level 2 and sets numder to 1; later
  // requests find it set and compute values only. Nothing here sets it back to 0.
  if (mc.kvalue.code == 122 && level == 4) {
    if (numder == 0) {
      level = 2;
      numder = 1;
    } else {
      level = 1;
    }
  }
  const size_t n = static_cast<size_t>(nc);
  // The alternative package's coefficients are taken as they come.
  if (ALTFUGCALC(false, mc.kvalue.code, nc, y, lnphi, t, p, level, status)) return;
  if (mc.activity.code >= 1) {
    propmethods::KMDLOADV(mc.kvalue.actdatapos);
    // Ideal vapour: a variant such as 23 has hundreds digit 0, so ln phi is 0, or ln P when lnf is
    // 1, and z stays 1. The early return keeps ln P from being added twice.
    if ((mc.activity.option / 100) % 10 == 0) {
      for (size_t i = 0; i < n; ++i) lnphi[i] = lambda;
      if (kopt % 10 > 0) kwork(kDlnPhiVT).fill(n, 0.0);
      return;
    }
    // This has to come before bycode, because area() compares and copies whatever data METHODDATA
    // describes at that moment.
    propmethods::MDVAPF();
    bycode(propmethods::methlist(17), true, nc, y, t, p, level, kopt, flags, lnphi, z, status);
  } else {
    propmethods::KMDLOAD(1);
    bycode(mc.kvalue.code, false, nc, y, t, p, level, kopt, flags, lnphi, z, status);
  }
  if (lnf == 1 && status != 100) {  // a code without a route leaves LNPHI as it was
    // Only the values are shifted; derivatives already in the work area remain those of ln phi,
    // without the 1/P that ln P would add to the pressure derivative.
    for (size_t i = 0; i < n; ++i) lnphi[i] += lambda;
  }
}

}  // namespace kvalfug
