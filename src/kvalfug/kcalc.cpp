// KCALC, the K-value entry of the flash algorithms, and its router KCROUTE:
// the call counted, the compositions normalised into the K work area and
// the call handed to the two-liquid route or the method dispatcher.
#include "kvalfug/kcalc.h"

#include <cmath>

#include "datamgr/timing.h"
#include "isoflash/flwork.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/kwork.h"
#include "propmethods/compnorm.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/thsethead.h"

namespace kvalfug {

void KCALC(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
           double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
           int32_t& pkgstat, int32_t arg14, int32_t& status) {
  // No K-value can be formed at a temperature or pressure that is not a
  // positive number, nor from a composition holding a value that is not a
  // number; an empty (all-zero) composition is not an error: its phase is
  // skipped.
  if (nc < 1 || ncv < 0 || ncv > nc) KVFATAL("KCALC", "the component counts are not valid");
  KVCHECKPOS("KCALC", "temperature", t);
  KVCHECKPOS("KCALC", "pressure", p);
  for (int32_t i = 0; i < nc; ++i)
    if (!std::isfinite(y[i]) || !std::isfinite(x[i])) KVFATAL("KCALC", "a mole fraction is not a number");
  // The local K-value model is never switched on (its switches are cleared
  // at every open and set nowhere), so the call always goes to the router.
  KCROUTE(ncv, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, arg14, status);
}

void KCROUTE(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
             double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
             int32_t& pkgstat, int32_t arg14, int32_t& status) {
  KCallArea& a = KCALLAREA;
  if (++a.calls >= 1000000000) {
    a.calls = 0;
    ++isoflash::flmsgcnt(11);
  }
  const double stamp = datamgr::TIMERENTER(kTimeKCROUTE);
  propmethods::METHODCODES.kvalue.actdatapos = kdigit(koption, 3) == 0 ? 1 : 2;
  const int32_t fw = propmethods::THSETHEAD.setopt[0] == 3 ? 0 : propmethods::THSETHEAD.fwpos;
  const auto n = static_cast<std::size_t>(nc);
  a.flags.resize(n);
  a.ycomp.assign(y.begin(), y.begin() + nc);
  a.xcomp.assign(x.begin(), x.begin() + nc);
  for (std::size_t i = 0; i < n; ++i) a.flags[i] = presflag(static_cast<int32_t>(i) + 1);
  double fv = 0.0, fl = 0.0;
  if (!kopt_as_given(koption)) {
    double s = 0.0;
    propmethods::COMPNORM(nc, y, a.ycomp, a.flags, 1, fw, 1e-16, fv, s);
    propmethods::COMPNORM(nc, x, a.xcomp, a.flags, 11, fw, 1e-16, fl, s);
  }
  if (kopt_all_present(koption)) {
    for (std::size_t i = 0; i < n; ++i) a.flags[i] = 2;
    if (fw > 0) a.flags[fw - 1] = 0;
  }
  const propmethods::RealVec wy = kwork(kKvCompY), wx = kwork(kKvCompX);
  for (std::size_t i = 0; i < n; ++i) {
    if (i < wy.size()) wy.set(i, a.ycomp[i]);
    if (i < wx.size()) wx.set(i, a.xcomp[i]);
  }
  const std::span<const double> yn(a.ycomp), xn(a.xcomp);
  if (!kopt_no_two_liquid(koption) && kopt_route(koption) != 0 && propmethods::methlist(2) != -2111111111) {
    // Compositions taken as given count as present phases.
    const bool given = kopt_as_given(koption);
    KCVLLE(ncv, nc, yn, xn, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, given ? 1.0 : fv, given ? 1.0 : fl,
           a.flags, arg14, status);
  } else {
    KCALC1(ncv, nc, yn, xn, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, fv, fl, a.flags, arg14, status);
  }
  for (std::size_t i = 0; i < n; ++i) presflag(static_cast<int32_t>(i) + 1) = a.flags[i];
  datamgr::TIMERLEAVE(kTimeKCROUTE, stamp);
}

}  // namespace kvalfug
