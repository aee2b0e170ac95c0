// What the fixed-vapour-fraction flashes share: their K-value call with the
// T or P derivatives, the starting K-values, the save area and the
// two-value oscillation test.
#include <algorithm>
#include <cmath>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flalgos.h"
#include "isoflash/flasl2.h"
#include "isoflash/flclose.h"
#include "kvalfug/kwork.h"

namespace isoflash {

// The derivatives are asked for by handing in a non-empty w, which receives those to T when itpfix
// is 1 and those to P otherwise. False comes back for a refused state, before any evaluation and
// with kcalls unchanged, for a status above 0, or for a K-value that is not finite.
bool FLVFKCALC(FixedVfArgs& a, std::span<double> w) {
  const auto n = static_cast<std::size_t>(a.nc);
  // A state that is not a number is not handed on (the K-value entry would end the run).
  const auto finite = [n](std::span<const double> v) {
    return std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n),
                       [](double d) { return std::isfinite(d); });
  };
  if (!(a.t > 0.0) || !(a.p > 0.0) || !std::isfinite(a.t) || !std::isfinite(a.p) || !finite(a.x) || !finite(a.y))
    return false;
  int32_t phase = 12, pkg = 0, status = 0;
  FLALGOS.kcalc(a.nc, a.nc, a.y, a.x, a.k, a.t, a.p, a.zv, a.zl, phase, w.empty() ? 0 : 1, 1, pkg, a.kvopt,
                status);
  ++a.kcalls;
  if (!w.empty()) {
    const propmethods::RealVec d = kvalfug::kwork(a.itpfix == 1 ? kvalfug::kDkDtVec : kvalfug::kDkDpVec);
    // A derivative vector shorter than nc leaves zeros for the remaining components.
    for (std::size_t i = 0; i < n; ++i) w[i] = i < d.size() ? d.get(i) : 0.0;
  }
  return status <= 0 && std::all_of(a.k.begin(), a.k.begin() + a.nc, [](double v) { return std::isfinite(v); });
}

bool FLVFSTART(FixedVfArgs& a, bool closeall) {
  const int32_t save = flashdrv::cflashctl(flashdrv::kCflSaveSwitch);
  const int32_t h = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  if (save == 2 && h > 0 && h != datamgr::kCmFreedHandle) {
    double kmin = 1e300, kmax = -1e300;
    // The saved K-values go straight into a.k, so a rejected save area has already overwritten
    // what a.k held.
    for (int32_t i = 1; i <= a.nc; ++i) {
      const double v = datamgr::dw(int64_t{h} + 10 + i);
      a.k[static_cast<std::size_t>(i - 1)] = v;
      kmin = std::min(kmin, v);
      kmax = std::max(kmax, v);
    }
    const double vs = datamgr::dw(int64_t{h} + 10);
    // With closeall, only K-values all between 0.99 and 1.01 are rejected. Otherwise the saved
    // split must be truly two-phase and its largest K outside that band: K-values 0.5 and 1.005
    // pass the first test and fail the second.
    const bool keep = closeall ? !(kmin > 0.99 && kmax < 1.01)
                               : vs >= 5e-7 && vs <= 0.9999995 && (kmax <= 0.99 || kmax >= 1.01);
    if (keep) return true;
  }
  for (int32_t i = 0; i < a.nc; ++i) {
    const auto j = static_cast<std::size_t>(i);
    a.x[j] = a.y[j] = a.z[j];
  }
  return FLVFKCALC(a, {});
}

void FLVFSAVE(const FixedVfArgs& a) {
  TpFlashArgs s;
  s.t = a.t;
  s.p = a.p;
  s.fliqhc = a.fliqhc;
  s.ftotlq = a.ftotlq;
  s.fvapor = a.fvapor;
  s.ncomp = a.nc;
  s.k = a.k;
  FLSAVESTATE(s);
}

bool FLVFSETTLED(const FixedVfArgs& a, std::span<const double> kused) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
    if (a.z[j] <= 0.0 || !(a.k[j] > 0.0) || !(kused[j] > 0.0)) continue;
    if (std::fabs(std::log(a.k[j] / kused[j])) > 1e-6) return false;
  }
  return true;
}

// Tests the K-values against each other, not against 1: 1.5 and 1.501 give a ratio of 0.9993 and
// count as the same. One component alone would pass trivially, hence the minimum of two.
bool FLVFSAME(const FixedVfArgs& a) {
  double kmin = 1e300, kmax = 0.0;
  int32_t present = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
    if (a.z[j] <= 0.0) continue;
    ++present;
    kmin = std::min(kmin, a.k[j]);
    kmax = std::max(kmax, a.k[j]);
  }
  return present >= 2 && kmax > 0.0 && kmin / kmax >= 0.999;
}

bool FLVFOSC(std::span<double, 5> hist, double value, int32_t iter, double tol) {
  // The history shifts on every call, also below iteration 10, so it is filled by the time the
  // test counts.
  std::rotate(hist.begin(), hist.begin() + 1, hist.end());
  hist[4] = value;
  if (iter < 10) return false;
  // The floor of 1e-300 keeps the tolerance above zero when u is 0.
  const auto same = [tol](double u, double v) { return std::fabs(u - v) <= tol * std::fmax(std::fabs(u), 1e-300); };
  // Two distinct values: a variable that has come to rest does not oscillate.
  return same(hist[4], hist[2]) && same(hist[4], hist[0]) && same(hist[3], hist[1]) && !same(hist[4], hist[3]);
}

}  // namespace isoflash
