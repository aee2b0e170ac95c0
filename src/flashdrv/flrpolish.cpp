// FLRPOLISH: the fugacity test of a bubble or dew point, and the Newton
// steps that bring a point that fails it onto the phase boundary.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flashdrv/flashg.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "flashdrv/flrlnphi.h"
#include "isoflash/flhist.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "isoflash/flvfoneside.h"
#include "numerics/linin.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"

namespace flashdrv {

namespace {

// The largest change of ln K and of the solved variable's logarithm in one
// Newton step.
constexpr double kMaxLnKStep = 0.5, kMaxTStep = 0.02, kMaxPStep = 0.1;
// Newton steps at most; the perturbation of ln K for the Jacobian (and of
// the logarithm of a pure point's solved variable for its slope).
constexpr int kMaxSteps = 12;
constexpr double kPerturb = 1e-6;
// The largest |ln K| of a pure component's point: 1e-7 of the pressure
// where its roots' Z differ by 0.01 (FLASL2's search stops at 2e-7, which
// makes 1e-6 where they differ by 0.2, at 0.995 of the critical
// temperature).
constexpr double kPureLnfTol = 1e-9;

// The feed phase of a point (ncl values) and, beside free water, the
// water's share of its incipient phase, held, and the water's position
// (from 0; negative without free water).
struct Feed {
  std::span<const double> f;
  double water = 0.0;
  std::ptrdiff_t w = -1;
};

// The point's phases from ln K (u, present components only): the feed
// phase f is the liquid (bubble) or the vapour (dew), the incipient phase
// f e^u or f e^-u with the water's share held, normalised; returns the
// unnormalised sum of the incipient phase.
double phases(const FlashRArgs& a, bool dew, const Feed& fd, std::span<const double> u, std::span<double> x,
              std::span<double> y) {
  const auto n = static_cast<std::size_t>(a.ncl);
  double s = 0.0;
  std::span<double> inc = dew ? x : y, feed = dew ? y : x;
  for (std::size_t i = 0; i < n; ++i) {
    const double f = fd.f[i];
    feed[i] = f;
    inc[i] = static_cast<std::ptrdiff_t>(i) == fd.w ? fd.water : f > 0.0 ? f * std::exp(dew ? -u[i] : u[i]) : 0.0;
    s += inc[i];
  }
  for (std::size_t i = 0; i < n; ++i) inc[i] /= s;
  return s;
}

// The largest |ln(k x / y)| of the present components; -1 when a K-value
// is not a positive finite number.
double lnfgap(std::span<const std::size_t> present, std::span<const double> k, std::span<const double> x,
              std::span<const double> y) {
  double gap = 0.0;
  for (std::size_t i : present) {
    if (!(k[i] > 0.0) || !std::isfinite(k[i])) return -1.0;
    gap = std::max(gap, std::fabs(std::log(k[i] * x[i] / y[i])));
  }
  return gap;
}

// The work of FLRPOLISH, held from call to call (every vector is written
// before it is read in a call): the present components, the vectors of
// polish, its Newton matrix, right-hand side and pivots, and the K-value
// state kept around it (haskept: kept in this call).
struct PolishWork {
  std::vector<std::size_t> present;
  std::vector<double> feed, work, kbase, jac, g;
  std::vector<int32_t> perm;
  KState kept;
  bool haskept = false;
};
PolishWork POLISHWORK;

// The test and the Newton steps of FLRPOLISH, under real roots.
bool polish(FlashRArgs& a, int32_t print, double vheld);

// The point of a pure component (at position i, from 0) under real roots:
// its own K-value, the ratio of its liquid's and its vapour's fugacity
// coefficients, within kPureLnfTol of 1 in the logarithm with the two
// phases on distinct roots (FLVFONEROOT); else Newton steps on the
// logarithm of the solved variable (the slope by a difference where the
// route gives no derivative), each at most the largest step and halved
// back while they land where only one root is real, bring it there. False
// where that fails, or where the point has one real root only and no other
// to step from (above the critical point).
bool purepoint(FlashRArgs& a, int32_t print, double vheld, std::size_t i);

}  // namespace

bool FLRPOLISH(FlashRArgs& a, int32_t print, double vheld) {
  // Each phase on a real root of its own: the pseudo roots that the
  // searches allow can make an incipient phase of equal fugacities where
  // the real phases are not at equilibrium.
  const propmethods::RealRootsOnly realroots;
  // A point that stands as it was found leaves the K-value storage as the
  // search left it; a polished one as its last evaluation, at the point.
  // The storage is kept before the first K-value evaluation.
  POLISHWORK.haskept = false;
  const double var = a.itpfix == 1 ? a.t : a.p;
  const bool ok = polish(a, print, vheld);
  if (POLISHWORK.haskept && (!ok || (a.itpfix == 1 ? a.t : a.p) == var)) restorekstate(POLISHWORK.kept);
  return ok;
}

namespace {

bool polish(FlashRArgs& a, int32_t print, double vheld) {
  const bool dew = vheld >= 1.0;
  const int32_t w = isoflash::fldecnt();
  const bool wet = w > 0 && w <= a.ncv && a.zw > 0.0;
  // Beside free water a dew point's first liquid may be the water, and a
  // pure component's point lies at its partial pressure, which its own
  // saturation does not give: neither is tested.
  const bool purefeed = flrlnkspread(a) < 0.0;
  if (a.specopt == kOptDeww || (wet && (dew || purefeed))) return true;
  if (purefeed) {
    const auto pure = std::find_if(a.z.begin(), a.z.begin() + a.ncv, [](double v) { return v > 0.0; });
    return pure == a.z.begin() + a.ncv || purepoint(a, print, vheld, static_cast<std::size_t>(pure - a.z.begin()));
  }
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  // Beside free water the feed phase is the bubble point's own hydrocarbon
  // liquid as found, and the water's share of its incipient vapour stays
  // as found: the K-value evaluation takes both phases without their water
  // (the vapour at its other components' partial pressure), and the
  // water's K-value comes from its own route. Without free water the feed
  // phase is the feed.
  Feed fd;
  if (wet) {
    fd.w = w - 1;
    fd.f = a.x;
    fd.water = a.y[static_cast<std::size_t>(fd.w)];
  } else {
    std::vector<double>& feed = POLISHWORK.feed;
    feed.assign(n, 0.0);
    std::copy(a.z.begin(), a.z.begin() + a.ncv, feed.begin());
    fd.f = feed;
  }
  std::vector<std::size_t>& present = POLISHWORK.present;
  present.clear();
  for (std::size_t i = 0; i < nv; ++i)
    if (a.z[i] > 0.0 && static_cast<std::ptrdiff_t>(i) != fd.w) present.push_back(i);
  // The work vectors in one allocation: ln K, the phases, K and dK, and
  // the same for the perturbed evaluations.
  std::vector<double>& work = POLISHWORK.work;
  work.assign(9 * n, 0.0);
  const auto part = [&](std::size_t i) { return std::span<double>(work).subspan(i * n, n); };
  const std::span<double> u = part(0), x = part(1), y = part(2), k = part(3), dk = part(4), u1 = part(5),
                          x1 = part(6), y1 = part(7), k1 = part(8);
  for (std::size_t i : present) {
    if (!(a.k[i] > 0.0)) return false;
    u[i] = std::log(a.k[i]);
  }
  isoflash::FixedVfArgs v = fixedvfargs(a);
  v.x = x;
  v.y = y;
  v.k = k;
  double& var = a.itpfix == 1 ? v.t : v.p;
  const double maxstep = a.itpfix == 1 ? kMaxTStep : kMaxPStep;
  const std::size_t m = present.size();
  std::vector<double>& jac = POLISHWORK.jac;
  std::vector<double>& g = POLISHWORK.g;
  std::vector<double>& kbase = POLISHWORK.kbase;
  std::vector<int32_t>& perm = POLISHWORK.perm;
  double gap = 0.0;
  for (int step = 0;; ++step) {
    // The fugacity test: one K-value evaluation at the point's two phases.
    // The point as it was found is first tested on each phase's own route
    // where the set's K-values are the ratios of those coefficients, which
    // leaves the K-value storage as it is (its phases as the checks after
    // it form them, flrpointphases, whose evaluations they then share);
    // not beside free water, whose feed those phases take with its water.
    const double s = phases(a, dew, fd, u, x, y);
    if (step == 0) {
      flrpointphases(a, dew, dew ? y1 : x1, dew ? x1 : y1);
      if (!wet && isoflash::FLOWNZSET() && flrlnphi(a, true, x1, k1) && flrlnphi(a, false, y1, u1)) {
        double own = 0.0;
        for (std::size_t i : present)
          if (const double e = std::fabs(k1[i] - u1[i] + std::log(x1[i] / y1[i])); !(e <= own)) own = e;
        if (own <= kPointLnfTol) return true;
      }
      keepkstate(POLISHWORK.kept);
      POLISHWORK.haskept = true;
    }
    if (!isoflash::FLVFKCALC(v, dk)) return false;
    gap = lnfgap(present, k, x, y);
    if (gap < 0.0) return false;
    // A point that passes as it was found is answered as it was found; a
    // polished one goes on to a tenth of the test's bound, so that its
    // K-values also put its incipient phase's sum at 1.
    if (step == 0 && gap <= kPointLnfTol) return true;
    if (gap <= 0.1 * kPointLnfTol && std::fabs(std::log(s)) <= 0.1 * kPointLnfTol) break;
    if (step == kMaxSteps) {
      if (gap <= kPointLnfTol) break;
      if (print >= 1)
        platform::write_record(a.unit, " FLASHR - NOT ON THE PHASE BOUNDARY - LN F APART" + isoflash::flnum(gap));
      return false;
    }
    // Newton on ln K of the present components and the logarithm of the
    // solved variable: ln K - ln K(x, y, var) = 0 and the incipient
    // phase's sum at 1; the K-values' composition derivatives by
    // perturbation, their T or P derivative from the evaluation.
    const auto at = [&](std::size_t r, std::size_t c) -> double& { return jac[c * (m + 1) + r]; };
    jac.assign((m + 1) * (m + 2), 0.0);
    g.assign(m + 1, 0.0);
    perm.resize(m + 1);
    for (std::size_t r = 0; r < m; ++r) {
      const std::size_t i = present[r];
      g[r] = u[i] - std::log(k[i]);
      at(r, r) = 1.0;
      at(r, m) = -var * dk[i] / k[i];
      at(m, r) = fd.f[i] * std::exp(dew ? -u[i] : u[i]) * (dew ? -1.0 : 1.0);
    }
    g[m] = s - 1.0;
    kbase.assign(k.begin(), k.end());
    for (std::size_t c = 0; c < m; ++c) {
      std::copy(u.begin(), u.end(), u1.begin());
      u1[present[c]] += kPerturb;
      v.x = x1;
      v.y = y1;
      v.k = k1;
      phases(a, dew, fd, u1, x1, y1);
      const bool ok = isoflash::FLVFKCALC(v, {});
      v.x = x;
      v.y = y;
      v.k = k;
      if (!ok) return false;
      for (std::size_t r = 0; r < m; ++r) {
        const std::size_t i = present[r];
        if (!(k1[i] > 0.0)) return false;
        at(r, c) -= (std::log(k1[i]) - std::log(kbase[i])) / kPerturb;
      }
    }
    for (std::size_t r = 0; r <= m; ++r) at(r, m + 1) = -g[r];
    double det = 0.0;
    int32_t ierr = 0;
    numerics::LININ(static_cast<int32_t>(m + 1), 1, static_cast<int32_t>(m + 1), jac, det, perm, 0, a.unit, ierr);
    if (ierr != 0) return false;
    // The step, shortened as a whole to its limits.
    double scale = 1.0;
    for (std::size_t r = 0; r < m; ++r) scale = std::min(scale, kMaxLnKStep / std::max(std::fabs(at(r, m + 1)), 1e-300));
    scale = std::min(scale, maxstep / std::max(std::fabs(at(m, m + 1)), 1e-300));
    for (std::size_t r = 0; r < m; ++r) u[present[r]] += scale * at(r, m + 1);
    var *= std::exp(scale * at(m, m + 1));
    if (print >= 1)
      platform::write_record(a.unit, " FLASHR - POLISHING - LN F APART" + isoflash::flnum(gap) + " T=" +
                                         isoflash::flnum(v.t) + " P=" + isoflash::flnum(v.p));
  }
  // The polished point: its T or P, K-values and phases.
  a.t = v.t;
  a.p = v.p;
  phases(a, dew, fd, u, x, y);
  for (std::size_t i = 0; i < n; ++i) {
    a.x[i] = x[i];
    a.y[i] = y[i];
  }
  for (std::size_t i : present) a.k[i] = std::exp(u[i]);
  a.var = a.itpfix == 1 ? a.t : a.p;
  return !flrtrivial(a, a.k);
}

bool purepoint(FlashRArgs& a, int32_t print, double vheld, std::size_t i) {
  const auto n = static_cast<std::size_t>(a.ncl);
  std::vector<double>& work = POLISHWORK.work;
  work.assign(4 * n, 0.0);
  const auto part = [&](std::size_t j) { return std::span<double>(work).subspan(j * n, n); };
  const std::span<double> x = part(0), y = part(1), k = part(2), dk = part(3);
  x[i] = y[i] = 1.0;
  isoflash::FixedVfArgs v = fixedvfargs(a);
  v.x = x;
  v.y = y;
  v.k = k;
  const bool temp = a.itpfix == 1;
  double& var = temp ? v.t : v.p;
  const double maxstep = temp ? kMaxTStep : kMaxPStep;
  keepkstate(POLISHWORK.kept);
  POLISHWORK.haskept = true;
  // The last point of two real roots and the step taken from it.
  double good = 0.0, step = 0.0;
  for (int it = 0;; ++it) {
    if (!isoflash::FLVFKCALC(v, dk) || !(k[i] > 0.0)) return false;
    const bool two = !isoflash::FLVFONEROOT(v.zv, v.zl, k[i]);
    const double g = std::log(k[i]);
    if (two && std::fabs(g) <= kPureLnfTol) break;
    double slope = var * dk[i] / k[i];
    if (two && !(slope != 0.0)) {
      var *= 1.0 + kPerturb;
      const bool ok = isoflash::FLVFKCALC(v, {}) && k[i] > 0.0;
      var /= 1.0 + kPerturb;
      if (!ok) return false;
      slope = (std::log(k[i]) - g) / kPerturb;
    }
    if (it == 2 * kMaxSteps || (!two && good == 0.0) || (two && !(slope != 0.0))) {
      if (print >= 1)
        platform::write_record(a.unit, std::string(" FLASHR - NO SATURATION OF THE PURE COMPONENT AT T=") +
                                           isoflash::flnum(v.t) + " P=" + isoflash::flnum(v.p) +
                                           (two ? " - LN F APART" + isoflash::flnum(std::fabs(g)) : " - ONE ROOT"));
      return false;
    }
    if (two) {
      good = var;
      step = std::clamp(-g / slope, -maxstep, maxstep);
    } else {
      step *= 0.5;
    }
    var = good * std::exp(step);
    if (print >= 1)
      platform::write_record(a.unit, " FLASHR - POLISHING THE PURE COMPONENT - LN F APART" +
                                         isoflash::flnum(std::fabs(g)) + " T=" + isoflash::flnum(v.t) +
                                         " P=" + isoflash::flnum(v.p));
  }
  if (var != (temp ? a.t : a.p)) {
    // A bubble or dew point lies a trace on the one-phase side, as FLASL2 leaves it.
    isoflash::FLVFONESIDE(a.itpfix, vheld, var);
    a.t = v.t;
    a.p = v.p;
    a.var = var;
  }
  for (std::size_t j = 0; j < n; ++j) {
    a.x[j] = x[j];
    a.y[j] = y[j];
  }
  a.k[i] = k[i];
  return true;
}

}  // namespace

}  // namespace flashdrv
