// KCALC1: the K-values of one vapour-liquid pair by the K method of the
// active set, by the estimate or the rigorous route, with the special liquid
// methods, Henry's law, the free-water K-value, the per-component K
// correlation and dK/dP.
#include <algorithm>
#include <cmath>

#include "addons/altdrivers.h"
#include "addons/pkgroutes.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "kvalfug/chaoseader.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kcorrel.h"
#include "kvalfug/kfwater.h"
#include "kvalfug/khenry.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/kwork.h"
#include "kvalfug/spliq.h"
#include "kvalfug/swlayout.h"
#include "kvalfug/vllectl.h"
#include "propmethods/nodataline.h"
#include "propmethods/drycells.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"

namespace kvalfug {

namespace {

using propmethods::mdint;
using propmethods::RealVec;
using propmethods::THSETHEAD;

double clampk(double v) { return std::clamp(v, kKMin, kKMax); }

bool chao_code(int32_t kc) { return kc == 120 || kc == 119 || kc == 104 || kc == 103 || kc == 118; }

// Matrix k of the K work area set to 0 over n x n values (and its diagonal).
void clearmat(int k, int32_t n) { kwork(k).fill(static_cast<std::size_t>(n) * n, 0.0); }

// The composition-derivative matrix of one phase by differences: column j
// from the fugacity routine at the composition moved by h = 0.01 z_j (at
// least 1e-8) towards component j.
void differences(bool vapour, int32_t n, std::span<const double> z0, std::span<const double> lnphi, double t,
                 double p, int32_t lnf, std::span<const int32_t> flags) {
  KCallArea& a = KCALLAREA;
  a.ysave.assign(z0.begin(), z0.begin() + n);
  a.scratch.assign(n, 0.0);
  std::vector<double> z(a.ysave);
  const RealVec m = kwork(vapour ? kDlnPhiVY : kDlnPhiLX);
  for (int32_t j = 0; j < n; ++j) {
    const double h = std::max(0.01 * a.ysave[j], 1e-8);
    for (int32_t i = 0; i < n; ++i) z[i] = a.ysave[i] / (1.0 + h);
    z[j] = (a.ysave[j] + h) / (1.0 + h);
    double zz = 1.0;
    int32_t st = 0, num = 0;
    if (vapour) {
      FVCALC(n, z, a.scratch, t, p, zz, 0, flags, lnf, st, num);
    } else {
      FLCALC(n, z, a.scratch, t, p, zz, 0, flags, lnf, st, num);
    }
    for (int32_t i = 0; i < n; ++i)
      m.set(static_cast<std::size_t>(j) * n + i, (a.scratch[i] - lnphi[i]) / h);
  }
}

// Whether a phase takes its composition derivatives by differences, its
// fugacity kernel giving none: both phases of the pair-parameter (110) and
// corresponding-states (204) K methods, and the vapour of an activity
// method on the pair-parameter, dimerisation or virial equation.
bool by_differences(int32_t kc, bool vapour) {
  if (kc == 110 || kc == 204) return true;
  if (!vapour || !propmethods::ISACTMETH(kc)) return false;
  const int32_t v = propmethods::methlist(propmethods::kPosVapFug);
  return v == 110 || v == 123 || v == 210;
}

// The Chao-Seader or Grayson-Streed K-values of the first `count`
// components on the K method's data block (eight sections of one value per
// component of the problem, nc in all): K, dK/dT and dK/dP (in: the start
// values) from KCHAOS at the vapour pressure pw, with its vapour ln phi and
// d ln phiV/dT in lnphil and lnphiv, its d ln phiV/dP, vapour and liquid
// composition matrices in the work area (the leading ncv x ncv part). The
// acentric factors that code 120 estimates for pseudo-components go back
// into the block in core. zv: the vapour Z of the last cubic root solved
// (as it was when none is).
void chaoseader(int32_t kc, int32_t count, int32_t ncv, int32_t nc, double t, double pw, double p, int32_t deriv,
                int32_t u, std::span<const double> x, std::span<const double> y, std::span<double> k,
                std::span<double> dkdt, std::span<double> dkdp, double& zv, std::vector<double>& lnphil,
                std::vector<double>& lnphiv) {
  const propmethods::MethodData& md = propmethods::METHODDATA;
  const auto m = static_cast<std::size_t>(count), stride = static_cast<std::size_t>(nc);
  auto stored = [&](std::size_t s, std::size_t i) { return int64_t{md.rdatabase} + 1 + int64_t(s * stride + i); };
  // Without its data block the method has nothing to evaluate: no K-values
  // are made up.
  if (8 * static_cast<int64_t>(nc) > md.rdatalen) KVFATAL("KCALC1", "the Chao-Seader K-value method has no data");
  std::vector<double> rdata(8 * m), tb(m), mw(m), dvp(m), dvy(m * m), dgx(m * m);
  std::vector<int32_t> types(m), lib(m);
  for (std::size_t i = 0; i < m; ++i) {
    const auto ci = static_cast<int32_t>(i) + 1;
    for (std::size_t s = 0; s < 8; ++s) rdata[s * m + i] = datamgr::dw(stored(s, i));
    types[i] = mdint(ci);
    lib[i] = datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + ci);
    tb[i] = propmethods::compconst(propmethods::kCompTb, ci);
    mw[i] = propmethods::compconst(propmethods::kCompMw, ci);
  }
  const KChaosIn in{.nc = count,
                    .t = t,
                    .pw = pw,
                    .p = p,
                    .deriv = deriv,
                    .u = u,
                    .x = x.first(m),
                    .y = y.first(m),
                    .code = kc,
                    .waterpos = THSETHEAD.waterpos <= count ? THSETHEAD.waterpos : 0,
                    .rdata = rdata,
                    .types = types,
                    .libnum = lib,
                    .tb = tb,
                    .mw = mw,
                    .pseudo_switch = md.iseudi};
  KCHAOS(in, k.first(m), dkdt.first(m), dkdp.first(m), zv,
         {.lnphil = std::span<double>(lnphil).first(m), .lnphiv = std::span<double>(lnphiv).first(m),
          .dlnphivp = dvp, .dlnphivy = dvy, .dlngamx = dgx});
  if (kc == 120)
    for (std::size_t i = 0; i < m; ++i)
      if (lib[i] < 1) datamgr::set_dw(stored(2, i), rdata[2 * m + i]);
  if (u > 0) {
    const auto v = static_cast<std::size_t>(std::min(ncv, count));
    const RealVec wvp = kwork(kDlnPhiVP), wvy = kwork(kDlnPhiVY), wgx = kwork(kDlnGamX);
    for (std::size_t i = 0; i < v && i < wvp.size(); ++i) wvp.set(i, dvp[i]);
    if (deriv / 100 > 0)
      for (std::size_t j = 0; j < v; ++j)
        for (std::size_t i = 0; i < v; ++i) {
          wvy.set(j * v + i, dvy[j * m + i]);
          wgx.set(j * v + i, dgx[j * m + i]);
        }
  }
}

// The user-added call of both routes, its status word.
int32_t useradded(int32_t kc, int32_t kind, int32_t nc, std::span<const double> y, std::span<const double> x,
                  double t, double p, int32_t d, double& zl, double& zv) {
  int32_t route = 0;
  addons::UKHSDISP(kc, propmethods::METHODCODES.kvalue.datapos, kind, 1, nc, y, x, x, t, p, d, zl, zv, route);
  return addons::USERADDCOM.iustat;
}

}  // namespace

void KCALC1(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
            double t, double p, double& zv, double& zl, int32_t phasesel, int32_t kderiv, int32_t koption,
            int32_t& pkgstat, double fv, double fl, std::span<int32_t> flags, int32_t /*arg17*/, int32_t& status) {
  KCallArea& a = KCALLAREA;
  const propmethods::KValueEntry& ke = propmethods::METHODCODES.kvalue;
  const int32_t kc = ke.code, sub = ke.option;
  const int32_t u = kdigit(koption, 1), h = kdigit(koption, 3), t4 = kdigit(koption, 5), t5 = kdigit(koption, 6);
  const int32_t t7 = kdigit(koption, 8);
  const int32_t dc = kderiv_code(kderiv), d = dc % 10, c = dc / 100;
  const int32_t fwp = THSETHEAD.fwpos, fwm = THSETHEAD.setopt[0];
  const auto n = static_cast<std::size_t>(nc);
  for (std::vector<double>* v : {&a.lnphiv, &a.lnphil, &a.dkdt, &a.dkdp})
    if (v->size() < n) v->resize(n, 0.0);
  const RealVec wlv = kwork(kLnPhiV), wll = kwork(kLnPhiL);
  for (std::size_t i = 0; i < n; ++i) {
    a.lnphiv[i] = i < wlv.size() ? wlv.get(i) : 0.0;
    a.lnphil[i] = i < wll.size() ? wll.get(i) : 0.0;
  }
  std::vector<double>& dkdt = a.dkdt;
  std::vector<double>& dkdp = a.dkdp;

  // 1. Start values.
  vllectl(3) = 0;
  pkgstat = 0;
  propmethods::DRYCELLS.drypres = p;
  for (int32_t i = 0; i < ncv; ++i) {
    k[i] = 1.0;
    dkdt[i] = 0.1;
    dkdp[i] = -1.0 / p;
  }
  for (int32_t i = ncv; i < nc; ++i) k[i] = dkdt[i] = dkdp[i] = 0.0;

  bool estimate = false, shortcut = false, lle = false;
  // Steps: 9 free water, 10 per-component correlation, 11 dK/dP, 12 exit.
  enum Next { kFreeWater, kCorrel, kExit };
  Next next = kCorrel;
  if (propmethods::methlist(1) != 504) {
    // 3. Derivative matrices cleared.
    propmethods::DRYCELLS.dryfrac = fl;
    if (c == 1) {
      for (int m : {kDlnKX, kDlnKY, kDlnPhiLX, kDlnPhiVY}) clearmat(m, m == kDlnPhiLX ? nc : ncv);
      if (propmethods::ISACTMETH(kc)) clearmat(kDlnGamX, ncv);
      kwork(kDlnKXD).fill(ncv, 0.0);
      kwork(kDlnKYD).fill(ncv, 0.0);
    }
    // 4. The liquid-liquid treatment.
    double ysum = 0.0;
    bool ymiss = false;
    for (int32_t i = 0; i < ncv; ++i) {
      if (y[i] < -1e35) ymiss = true;
      ysum += y[i];
    }
    lle = propmethods::ISLLEMETH(kc) && u == 1 && !ymiss && ysum > 1e-12;
    const bool rigorous = flashdrv::cflashctl(kCflKxFlag) == 1 || u != 0;
    bool fugacity = false;
    auto ideal = [&](int32_t count) {
      propmethods::PROPREFRESH(d, t, p);
      for (int32_t i = 1; i <= count; ++i) {
        k[i - 1] = propmethods::thvec(propmethods::kThVapPres, i) / p;
        if (d > 0) dkdt[i - 1] = propmethods::thvec(propmethods::kThVapPresDT, i) / p;
      }
    };
    // The Wilson estimate, or the ideal K-values when a critical constant of
    // a component is missing: either is an estimate, whose dK/dP takes no
    // fugacity-coefficient slopes (step 11).
    auto wilson = [&]() {
      estimate = true;
      // The critical constants and acentric factors, kept between calls.
      static std::vector<double> tc, pc, om;
      for (std::vector<double>* v : {&tc, &pc, &om}) v->assign(static_cast<std::size_t>(ncv), 0.0);
      for (int32_t i = 0; i < ncv; ++i) {
        tc[i] = propmethods::compconst(propmethods::kCompTc, i + 1);
        pc[i] = propmethods::compconst(propmethods::kCompPc, i + 1);
        om[i] = propmethods::compconst(propmethods::kCompOmega, i + 1);
      }
      const bool missing = std::any_of(tc.begin(), tc.end(), [](double v) { return v < -1e35; }) ||
                           std::any_of(pc.begin(), pc.end(), [](double v) { return v < -1e35; }) ||
                           std::any_of(om.begin(), om.end(), [](double v) { return v < -1e35; });
      if (missing) {
        ideal(ncv);
        return;
      }
      KWILSON(ncv, d, t, p, k, dkdt, tc, pc, om);
    };
    auto user_results = [&]() {
      for (int32_t i = 0; i < nc; ++i) {
        k[i] = i < ncv ? addons::USERADDCOM.ruser1[i] : 0.0;
        dkdt[i] = i < ncv ? addons::USERADDCOM.ruser2[i] : 0.0;
      }
    };
    if (!rigorous) {
      // 5a. Estimate route. The ideal K-values need the vapour pressures:
      // a set whose database holds none takes the estimate of its K method
      // below (the Wilson estimate for an equation of state) instead.
      if (kc != 120 && sub != 2 && sub != 3 && propmethods::PROPREFRESHREADY()) {
        ideal(ncv);
        for (int32_t i = 0; i < ncv; ++i) dkdp[i] = -k[i] / p;
        next = kExit;
      } else if (chao_code(kc)) {
        propmethods::KMDLOAD(ke.datapos);
        chaoseader(kc, ncv, ncv, nc, t, p, p, d, 0, x, y, k, dkdt, dkdp, zv, a.lnphil, a.lnphiv);
        next = kFreeWater;
      } else if (kc == 105) {
        propmethods::KMDLOAD(ke.datapos);
        K10PSI(ncv, t, p, k, dkdt);
        next = kFreeWater;
      } else if (kc >= 901 && kc <= 915) {
        propmethods::KMDLOAD(ke.datapos);
        propmethods::DRYCELLS.drypres = p * fv;
        const int32_t us = useradded(kc, 0, nc, y, x, t, p, d, zl, zv);
        if (us == addons::kUserUnavailable) {
          // The method is not available: the evaluation fails.
          status = us;
          next = kExit;
        } else {
          if (us == 0) {
            wilson();
          } else {
            user_results();
          }
          next = kFreeWater;
        }
      } else {
        wilson();
        next = kFreeWater;
      }
      if (next == kFreeWater)
        for (int32_t i = 0; i < ncv; ++i) k[i] = clampk(k[i]);
    } else if (sub == 3) {
      fugacity = true;
    } else if (const int32_t pk = propmethods::METHPACKAGE(kc); pk == 2 || pk == 4) {
      // The add-on package's K-values; without the package the evaluation
      // fails (status 11) and K keeps its start values.
      int32_t pst = 0;
      addons::PKGKROUTE(nc, u, t, k, dkdt, pst);
      if (pst != 0) status = pst;
      next = pst != 0 ? kExit : kFreeWater;
    } else if (kc == 1 && !propmethods::XPREADY(propmethods::kXpVapourPressure)) {
      // Ideal K-values in a database without vapour pressures: the
      // evaluation fails.
      status = propmethods::kXpNoData;
      next = kExit;
    } else if (kc == 1) {
      ideal(ncv);
      if (ke.henry != 0)
        KHENRY(ncv, nc, t, p, x, k, dkdt, d, a.lnphil, a.lnphiv, 0, 0, 0.0);
      next = kCorrel;
    } else if (kc == 105) {
      propmethods::KMDLOAD(ke.datapos);
      K10PSI(nc, t, p, k, dkdt);
      for (int32_t i = 0; i < ncv; ++i) k[i] = clampk(k[i]);
      next = kFreeWater;
    } else if (chao_code(kc)) {
      // The rigorous K-values also when the flash driver forces this route
      // with the units digit 0, which alone would give the estimate (the
      // pure-liquid term only).
      propmethods::KMDLOAD(ke.datapos);
      propmethods::DRYCELLS.drypres = p * fv;
      if (propmethods::DRYCELLS.drypres > 1e-12 && fl > 0.0) {
        chaoseader(kc, nc, ncv, nc, t, propmethods::DRYCELLS.drypres, p, dc, std::max(u, 1), x, y, k, dkdt, dkdp,
                   zv, a.lnphil, a.lnphiv);
        if (c == 1) {
          const RealVec kx = kwork(kDlnKX), ky = kwork(kDlnKY), kxd = kwork(kDlnKXD), kyd = kwork(kDlnKYD);
          const RealVec gx = kwork(kDlnGamX), vy = kwork(kDlnPhiVY);
          const auto v = static_cast<std::size_t>(ncv);
          for (std::size_t e = 0; e < v * v; ++e) {
            kx.set(e, gx.get(e));
            ky.set(e, -vy.get(e));
          }
          for (std::size_t j = 0; j < v; ++j) {
            kxd.set(j, kx.get(j * v + j));
            kyd.set(j, ky.get(j * v + j));
          }
        }
      }
      for (int32_t i = 0; i < ncv; ++i) k[i] = clampk(k[i]);
      next = kFreeWater;
    } else if (kc >= 901 && kc <= 915) {
      propmethods::KMDLOAD(ke.datapos);
      propmethods::DRYCELLS.drypres = p * fv;
      if (const int32_t us = useradded(kc, u, nc, y, x, t, p, d, zl, zv); us == addons::kUserUnavailable) {
        // The method is not available: the evaluation fails.
        status = us;
        next = kExit;
      } else {
        user_results();
        next = kCorrel;
      }
    } else {
      fugacity = true;
    }

    if (fugacity) {
      // 7. Fugacity route.
      const bool pkg = propmethods::METHPACKAGE(kc) != 0;
      if (!pkg) propmethods::KMDLOAD(ke.datapos);
      const int32_t fug = !pkg && sub == 4 ? 1 : 0;
      if (kc == 510 || kc == 503) {
        const bool s510 = kc == 510;
        const int32_t check = mdint(ncv + (s510 ? 1 : 11));
        const int32_t ref = mdint(ncv + (s510 ? 2 : 4)), ia = mdint(ncv + (s510 ? 3 : 1));
        const int32_t s1 = mdint(ncv + (s510 ? 4 : 2)), s2 = mdint(ncv + (s510 ? 5 : 3));
        auto xf = [&](int32_t i) { return i > 0 && i <= nc ? x[i - 1] : 0.0; };
        if (check == ncv && xf(ref) > (s510 ? 0.5 : 0.7))
          shortcut = s510 ? xf(ia) > 1e-9 && (xf(s1) > 1e-9 || xf(s2) > 1e-9)
                          : xf(ia) > 1e-9 || xf(s1) > 1e-9 || xf(s2) > 1e-9;
      } else if (kc == 511) {
        shortcut = mdint(ncv + 1) == ncv;
      }
      if (!shortcut) {
        int32_t vstatus = 0;
        bool noroute = false;  // a fugacity routine found no route for the code (status 100)
        if (lle || (h == 0 && kdigit(phasesel, 4) == 0)) {
          propmethods::DRYCELLS.drypres = p * fv;
          if (fwp > 0 && fwm != 3) flags[fwp - 1] = 0;
          if (fv > 0.0) {
            int32_t num = 0;
            FVCALC(ncv, y, a.lnphiv, t, propmethods::DRYCELLS.drypres, zv, dc, flags, fug, status, num);
            vstatus = status;
            noroute = status == 100;
            if (num == 1 || (c == 1 && by_differences(kc, true)))
              differences(true, ncv, y, a.lnphiv, t, propmethods::DRYCELLS.drypres, fug, flags);
          }
          const RealVec sav = kwork(kLnPhiVSav);
          for (std::size_t i = 0; i < n && i < sav.size(); ++i) sav.set(i, a.lnphiv[i]);
        }
        if (kdigit(phasesel, 3) == 0) {
          propmethods::DRYCELLS.drypres = p * fl;
          if (fwp > 0 && fwm != 3) flags[fwp - 1] = 0;
          if (fl > 0.0) {
            int32_t num = 0;
            FLCALC(nc, x, a.lnphil, t, p, zl, dc, flags, fug, status, num);
            noroute = noroute || status == 100;
            if (num == 1 || (c == 1 && by_differences(kc, false))) differences(false, nc, x, a.lnphil, t, p, fug, flags);
            if (status == 0) status = vstatus;  // the liquid's success does not clear a failed vapour
          }
        }
        if (noroute || (!lle && t4 == 1)) {
          // Without a fugacity route no K-values are formed and nothing is
          // set: K keeps its start values.
          next = kExit;
        } else {
          const double lp = fug == 1 ? std::log(p) : 0.0;
          vllectl(kVllFugacity) = 1;
          const RealVec dvt = kwork(kDlnPhiVT), dlt = kwork(kDlnPhiLT);
          for (int32_t i = 0; i < ncv; ++i) {
            const double dd = std::clamp(a.lnphil[i] - a.lnphiv[i], -kLnKClip, kLnKClip);
            k[i] = t7 == 1 ? dd : std::exp(dd);
            if (d > 0) dkdt[i] = (dlt.get(i) - dvt.get(i)) * k[i];
          }
          for (int32_t i = ncv; i < nc; ++i) {
            if (flags[i] > 0) {
              k[i] = 0.0;
              if (d > 0) dkdt[i] = 0.0;
            } else {
              a.lnphil[i] = lp;
            }
          }
          if (c == 1) {
            const RealVec kx = kwork(kDlnKX), ky = kwork(kDlnKY), kxd = kwork(kDlnKXD), kyd = kwork(kDlnKYD);
            const RealVec gx = kwork(kDlnGamX), lx = kwork(kDlnPhiLX), vy = kwork(kDlnPhiVY);
            const bool idealv = propmethods::methlist(propmethods::kPosVapFug) == 107;
            for (int32_t j = 0; j < ncv; ++j) {
              for (int32_t i = 0; i < ncv; ++i) {
                const std::size_t e = static_cast<std::size_t>(j) * ncv + i;
                kx.set(e, sub == 4 ? gx.get(e) : lx.get(static_cast<std::size_t>(j) * nc + i));
                ky.set(e, idealv ? 0.0 : -vy.get(static_cast<std::size_t>(j) * ncv + i));
              }
              kxd.set(j, kx.get(static_cast<std::size_t>(j) * ncv + j));
              kyd.set(j, ky.get(static_cast<std::size_t>(j) * ncv + j));
            }
          }
        }
      }
      if (next != kExit) {
        // 8. Special liquid methods and Henry's law.
        propmethods::MethodData& md = propmethods::METHODDATA;
        // A block without sour-water data leaves the fugacity K-values as they are.
        const bool sour = swdatapresent(kc, ncv, nc);
        if (sour || spliqdatapresent(kc, ncv)) {
          const int32_t ib = md.idatabase, rb = md.rdatabase;
          md.idatabase += swintshift(ncv);
          md.rdatabase += swrealshift(ncv);
          if (kc == 511) {
            double hex = 0.0;
            SPLIQCALL(nc, t, p, x, k, dkdt, d, d == 1 ? 2 : 1, hex);
          } else if (KSOURW(nc, t, p, 0.0, x, y, k, kc, dkdt, d) != 0) {
            // A sour-water speciation that did not settle fails the
            // evaluation, as a failed fugacity routine does.
            status = 2;
            next = kExit;
          }
          md.idatabase = ib;
          md.rdatabase = rb;
        }
      }
      if (next != kExit) {
        if (lle && !shortcut) {
          const RealVec dvt = kwork(kDlnPhiVT), dlt = kwork(kDlnPhiLT);
          for (int32_t i = 0; i < ncv; ++i) {
            if (k[i] > 0.0 && a.lnphiv[i] > -1e35) {
              a.lnphil[i] = std::log(k[i]) + a.lnphiv[i];
              if (d > 0) dlt.set(i, dkdt[i] / k[i] + dvt.get(i));
            }
          }
        }
        if (ke.henry != 0) KHENRY(ncv, nc, t, p, x, k, dkdt, d, a.lnphil, a.lnphiv, 1, fug, std::log(p));
        next = kFreeWater;
      }
    }

    if (next == kFreeWater && fwp != 0) {
      // 9. Free water.
      if (fwm == 3 && u > 0) {
        double pw = 0.0, dpw = 0.0;
        propmethods::WPROP(4, THSETHEAD.setopt[2], t, p, pw, dpw, 2, THSETHEAD.setopt[1], 0, 0, propmethods::DRYCELLS.drypres);
        // The Chao-Seader route leaves the vapour ln phi in the liquid
        // vector (the vapour one holds its temperature derivative) and has
        // set dK/dP itself.
        const bool cs = chao_code(kc);
        const double lw = std::clamp(cs ? a.lnphil[fwp - 1] : a.lnphiv[fwp - 1], -80.0, 80.0);
        THSETHEAD.kwpure = (pw / p) / std::exp(lw);
        THSETHEAD.xwsol = THSETHEAD.kwpure / k[fwp - 1];
        if (!cs) dkdp[fwp - 1] = (kwork(kDlnPhiLP).get(fwp - 1) - kwork(kDlnPhiVP).get(fwp - 1)) * k[fwp - 1];
      } else {
        double kw = 0.0, dkw = 0.0, dpw = 0.0, dps = 0.0, ps = 0.0;
        KFWATER(nc, x, kw, dkw, dpw, dps, u, t, p, 0, 0, ps, t5);
        k[fwp - 1] = kw;
        dkdp[fwp - 1] = dpw;
        if (d > 0) dkdt[fwp - 1] = dkw;
      }
      k[fwp - 1] = clampk(k[fwp - 1]);
    }
    if (next != kExit) {
      next = kCorrel;
    }
  }

  if (next == kCorrel) {
    // 10. Per-component K correlation. A set that asks for it in a database
    // without its data fails the evaluation (the method's K-values are not
    // passed off as the correlation's).
    if (propmethods::setoption(20) > 0 && !propmethods::XPREADY(propmethods::kXpKCorrelation)) {
      status = propmethods::kXpNoData;
    } else if (propmethods::setoption(20) > 0) {
      const int32_t set = propmethods::XPSETNUMBER(propmethods::kXpKCorrelation);
      double v = 0.0, dv = 0.0;
      for (int32_t i = 1; i <= nc; ++i) {
        propmethods::XPCALC(propmethods::kXpKCorrelation, set, 1, i, 1, 0, t, p, std::span<double, 1>(&v, 1),
                            std::span<double, 1>(&dv, 1));
        if (v > 0.0) {
          const double f = propmethods::XPAUXVAL;
          k[i - 1] = f * v / p;
          dkdt[i - 1] = f * dv / p;
          if (i <= ncv && c == 1) {
            for (int m : {kDlnKX, kDlnKY}) {
              const RealVec mm = kwork(m);
              for (int32_t r = 0; r < ncv; ++r) mm.set(static_cast<std::size_t>(i - 1) * ncv + r, 0.0);
            }
            kwork(kDlnKXD).set(i - 1, 0.0);
            kwork(kDlnKYD).set(i - 1, 0.0);
          }
        }
      }
    }
    // 11. dK/dP.
    if (!chao_code(kc)) {
      const RealVec lp = kwork(kDlnPhiLP), vp = kwork(kDlnPhiVP);
      const bool act = propmethods::ISACTMETH(kc), eos = propmethods::ISMETHXCOMP(kc);
      for (int32_t i = 1; i <= nc; ++i) {
        if (!act && i == fwp) continue;
        const bool analytic = eos && d != 0 && !estimate && i <= ncv;
        dkdp[i - 1] = analytic ? (lp.get(i - 1) - vp.get(i - 1)) * k[i - 1] : -k[i - 1] / p;
      }
    }
  }

  if (kc == 764) {
    // The ammonia-purification method: the K-value of one component follows another's.
    int32_t first = 0, second = 0;
    double factor = 1.0;
    addons::ALTPROPSETUP(p, nc, x, y, first, second, factor);
    if (first >= 1 && second >= 1 && first <= nc && second <= nc) {
      k[second - 1] = factor * k[first - 1];
      if (d > 0) dkdt[second - 1] = factor * dkdt[first - 1];
    }
  }

  // 12. Exit.
  if (fwp > 0) flags[fwp - 1] = 1;
  pkgstat = vllectl(3);
  const RealVec wt = kwork(kDkDtVec), wp = kwork(kDkDpVec);
  for (std::size_t i = 0; i < n; ++i) {
    if (i < wlv.size()) wlv.set(i, a.lnphiv[i]);
    if (i < wll.size()) wll.set(i, a.lnphil[i]);
    if (i < wt.size()) wt.set(i, dkdt[i]);
    if (i < wp.size()) wp.set(i, dkdp[i]);
  }
}

}  // namespace kvalfug
