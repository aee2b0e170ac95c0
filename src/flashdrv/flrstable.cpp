// FLRFEEDSTABLE: the tangent-plane test of a bubble or dew point's feed
// phase, trial phases by successive substitution on the set's K-values.
#include "flashdrv/flrstable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "flashdrv/flrkstate.h"
#include "flashdrv/flrlnphi.h"
#include "isoflash/flasl2.h"
#include "isoflash/flexitstable.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "isoflash/gbeos.h"
#include "isoflash/fltrial.h"
#include "isoflash/purelnphi.h"
#include "kvalfug/kcorrel.h"
#include "propmethods/methoddata.h"

namespace flashdrv {

namespace {

// Largest change of ln W of a settled trial.
constexpr double kSettled = 1e-6;
// Largest |ln w_i - ln w0_i| of a trial that has reached the point's
// incipient phase w0, and of one that is collapsing onto the feed (which
// draws a trial in once it is near: its distance grows from 0 as the
// square of the trial's departure).
constexpr double kReached = 1e-2, kNearFeed = 5e-2;
// The same as largest ratios of the fractions.
const double kReachedRatio = std::exp(kReached), kNearFeedRatio = std::exp(kNearFeed);

// The test's vectors (ncl values each), held from call to call: every one
// is written before it is read in a call. On the phase route d is the
// feed's tangent plane ln z_i + ln phi_i(z) and lnphi a trial's
// coefficients.
struct StableWork {
  std::vector<double> z, inc, start, kpoint, big, w, k, d, lnphi, distance;
  bool phaseroute = false;  // each trial alone on its own phase's fugacity route
  // Where the pure liquids' ln phi come from: not known yet, the route, or
  // the cubic's parameters (pureliquid).
  enum class Cubic { Unknown, Route, Direct } cubic = Cubic::Unknown;
  // Z of the last pure liquid evaluated, on the route or the cubic's
  // parameters, and its component (none: ncl).
  double purez = 0.0;
  std::size_t purezkey = 0;
  KState kept;
};
StableWork STABLEWORK;

// One trial: the point, the K-value arguments, the trial's kind, and what
// its passes found.
struct Trial {
  const FlashRArgs* a = nullptr;
  isoflash::FixedVfArgs v;
  bool liquid = false;    // the trial is evaluated as a liquid, the feed as the vapour
  bool ownkind = false;   // of the feed's kind, both evaluated beside the point's incipient phase
  double tm = 0.0;        // the modified distance of the last pass
  bool known = false;     // it reached the point's incipient phase or the feed
};

// A component of the trials: present in the feed, and not the free water,
// whose K-value comes from a route of its own and whose phase is no trial's.
bool counted(const FlashRArgs& a, std::size_t i) {
  return a.z[i] > 0.0 && static_cast<int32_t>(i) + 1 != isoflash::fldecnt();
}

// Every counted component of w within a factor ratio of w0 (w0 > 0 there).
bool reached(const FlashRArgs& a, std::span<const double> w, std::span<const double> w0, double ratio) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncv); ++i)
    if (counted(a, i) && !(w[i] * ratio >= w0[i] && w[i] <= ratio * w0[i])) return false;
  return true;
}

// g_i = ln phi_i(w) - d_i of the trial w, from one evaluation of the trial
// phase alone (phase route) or one K-value evaluation of the trial beside
// the feed or the point's incipient phase.
bool gap(Trial& t, std::vector<double>& g) {
  StableWork& s = STABLEWORK;
  if (s.phaseroute) {
    if (!flrlnphi(*t.a, t.liquid, s.w, s.lnphi)) return false;
  } else {
    const std::span<double> other(t.ownkind ? s.inc : s.z);
    t.v.x = t.liquid ? std::span<double>(s.w) : other;
    t.v.y = t.liquid ? other : std::span<double>(s.w);
    if (!isoflash::FLVFKCALC(t.v, {})) return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(t.a->ncv); ++i) {
    if (!counted(*t.a, i)) continue;
    if (s.phaseroute) {
      g[i] = s.lnphi[i] - s.d[i];
    } else {
      if (!(s.k[i] > 0.0)) return false;
      const double lnk = std::log(t.ownkind ? s.k[i] / s.kpoint[i] : s.k[i]);
      g[i] = (t.liquid ? lnk : -lnk) - std::log(s.z[i]);
    }
  }
  return true;
}

// The trial from STABLEWORK.start; false when an evaluation failed.
bool trial(Trial& t) {
  StableWork& s = STABLEWORK;
  s.big = s.start;
  t.known = false;
  Trial* const p = &t;  // one pointer: the callbacks need no storage of their own
  const double tm = isoflash::TRIALSUBST(
      s.big, s.w, kSettled,
      [p](std::span<const double>, std::vector<double>& g) { return gap(*p, g); },
      [p](std::span<const double> w) {
        const StableWork& s = STABLEWORK;
        return p->known = reached(*p->a, w, s.inc, kReachedRatio) || reached(*p->a, w, s.z, kNearFeedRatio);
      },
      -kPointTpd);
  if (tm >= 1e30) return false;
  t.tm = tm;
  return true;
}

// Whether a pure liquid's ln phi agrees on the route and on the cubic's
// cached parameters: the same equations give the same value to rounding.
constexpr double kSameCubic = 1e-9;

// ln phi of pure component key as a liquid on the phase route, its Z in
// s.purez. Once the first one, evaluated on the route (FLCALC on that
// component alone), agrees within kSameCubic with purelnphi on the
// parameters of the set's cubic at a's T (formed by one evaluation of that
// liquid where no flash formed them at this T), the rest are read from
// those parameters, at a small part of the route's cost: the same cubic
// gives the same root.
bool pureliquid(const FlashRArgs& a, std::size_t key, double& lnphi) {
  using Cubic = StableWork::Cubic;
  StableWork& s = STABLEWORK;
  if (s.cubic == Cubic::Direct) {
    if (!isoflash::pureparams(key + 1, a.t) || !isoflash::purelnphi(key, a.t, a.p, lnphi, s.purez)) return false;
    s.purezkey = key;
    return true;
  }
  if (!flrpurephase(a, key, true, lnphi, s.purez)) return false;
  s.purezkey = key;
  if (s.cubic == Cubic::Route) return true;
  s.cubic = Cubic::Route;
  double direct = 0.0;
  if (!isoflash::pureparams(key + 1, a.t) || !isoflash::purelnphi(key, a.t, a.p, direct)) {
    s.w.assign(static_cast<std::size_t>(a.ncl), 0.0);
    s.w[key] = 1.0;
    int32_t st = 0;
    double z = 0.0;
    isoflash::EOSPHASE(a.ncl, 1, isoflash::kExitLiquidRoot, st, a.t, a.p, z, s.w, s.lnphi, {});
    if (st != 0 || !isoflash::pureparams(key + 1, a.t) || !isoflash::purelnphi(key, a.t, a.p, direct)) return true;
  }
  if (std::fabs(direct - lnphi) <= kSameCubic * std::max(1.0, std::fabs(lnphi))) s.cubic = Cubic::Direct;
  return true;
}

// On the phase route, the distance of the liquid of pure component key
// from the feed's tangent plane: ln phi_key of the pure liquid less d_key
// (the pure liquid is a trial phase of its own, ln w_key = 0). False where
// it is not so read (another route, or a liquid that cannot be evaluated).
bool puredistance(const FlashRArgs& a, std::size_t key, double& distance) {
  const StableWork& s = STABLEWORK;
  double pure = 0.0;
  if (!s.phaseroute || !pureliquid(a, key, pure)) return false;
  distance = pure - s.d[key];
  return true;
}

// Largest critical compressibility factor of the cubics (van der Waals'
// 3/8; Peng-Robinson's 0.307, Soave's 1/3).
constexpr double kCubicZc = 0.375;

// At a bubble point, whether pure component key (below its critical
// temperature) has no liquid of its own at a's T and P: its liquid root as
// pureliquid evaluated it, the smallest real root of its cubic, lies above
// its critical volume (above kCubicZc R Tc / Pc). Below the critical
// temperature a cubic's liquid roots lie below the liquid spinodal's
// volume and that below the critical volume, so that root is the vapour's
// and the cubic has no other. No liquid nearly pure in it forms then, and
// a trial nearly pure in it is a vapour, of the incipient phase's kind,
// which the trial from the Wilson K-values looks for.
bool purevapour(const FlashRArgs& a, std::size_t key) {
  const StableWork& s = STABLEWORK;
  if (key >= a.tc.size() || key >= a.pc.size() || !(a.tc[key] > a.t) || !(a.pc[key] > 0.0)) return false;
  double lnphi = 0.0, z = s.purez;
  if (s.purezkey != key && !flrpurephase(a, key, true, lnphi, z)) return false;
  return z * a.pc[key] * a.t > kCubicZc * a.p * a.tc[key];
}

// The test under real roots.
bool feedstable(const FlashRArgs& a, bool dew, double& tpd) {
  StableWork& s = STABLEWORK;
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  for (auto* v : {&s.z, &s.inc, &s.start, &s.kpoint, &s.big, &s.w, &s.k, &s.d, &s.lnphi}) v->assign(n, 0.0);
  s.distance.assign(nv, std::numeric_limits<double>::quiet_NaN());
  s.purezkey = n;
  for (std::size_t i = 0; i < nv; ++i)
    if (counted(a, i) && !(a.k[i] > 0.0)) return false;
  flrpointphases(a, dew, s.z, s.inc);
  // On the phase route the feed's tangent plane is formed once.
  if (s.phaseroute) {
    if (!flrlnphi(a, !dew, s.z, s.lnphi)) return false;
    for (std::size_t i = 0; i < nv; ++i)
      if (counted(a, i)) s.d[i] = std::log(s.z[i]) + s.lnphi[i];
  }
  Trial t;
  t.a = &a;
  t.v = fixedvfargs(a);
  t.v.k = s.k;
  tpd = 0.0;
  // The incipient phase's kind, from the Wilson K-values.
  t.liquid = dew;
  const std::span<const double> z(s.z.data(), nv);
  if (!kvalfug::KWILSONSET(a.ncv, a.t, a.p, z, std::span<double>(s.start).first(nv)))
    std::copy_n(a.k.begin(), nv, s.start.begin());
  // A component the estimate gives no usable K-value (free water can get
  // 0) takes the point's.
  for (std::size_t i = 0; i < nv; ++i) {
    const double k = s.start[i] > 0.0 && std::isfinite(s.start[i]) ? s.start[i] : a.k[i];
    s.start[i] = counted(a, i) ? (dew ? s.z[i] / k : s.z[i] * k) : 0.0;
  }
  if (!trial(t)) return false;
  tpd = std::min(tpd, t.known ? 0.0 : t.tm);
  if (tpd < -kPointTpd) return true;
  // The feed's own kind, from the point's opposite phase (K-values: the
  // point's, against which the trial's are taken).
  if (!s.phaseroute) {
    t.v.x = dew ? s.inc : s.z;
    t.v.y = dew ? s.z : s.inc;
    t.v.k = s.kpoint;
    if (!isoflash::FLVFKCALC(t.v, {})) return false;
    t.v.k = s.k;
  }
  t.liquid = !dew;
  t.ownkind = true;
  for (std::size_t i = 0; i < nv; ++i) s.start[i] = counted(a, i) ? s.z[i] * s.z[i] / s.inc[i] : 0.0;
  if (!trial(t)) return false;
  tpd = std::min(tpd, t.known ? 0.0 : t.tm);
  // Then liquid trials nearly pure in each component: a liquid feed can
  // split into two liquids, a vapour feed can hold a liquid other than its
  // incipient one (the two liquids of a cold binary), which neither trial
  // above reaches. Beside a vapour feed they are of the incipient kind.
  const std::span<const double> counts(s.z.data(), nv);
  t.liquid = true;
  t.ownkind = !dew;
  for (std::size_t key = 0; key < nv && !(tpd < -kPointTpd); ++key) {
    // Above its critical temperature a component forms no liquid of its
    // own.
    const bool supercritical = key < a.tc.size() && a.tc[key] > 0.0 && a.t >= a.tc[key];
    if (!counted(a, key) || supercritical) continue;
    // As the exit test of the T-P flash screens its pure liquids: one
    // isoflash::kExitScreen or more above the feed's plane gets no trial,
    // and at a dew point the main component of the incipient liquid
    // (isoflash::kExitMajor or more of it) is tried as the pure liquid
    // only: a trial nearly pure in it is that liquid.
    double distance = 0.0;
    if (puredistance(a, key, distance)) {
      s.distance[key] = distance;
      if (dew && s.inc[key] >= isoflash::kExitMajor) {
        tpd = std::min(tpd, distance);
        continue;
      }
      if (distance >= isoflash::kExitScreen) continue;
      // A pure component with no liquid of its own beside a liquid feed
      // is tried as its pure phase only.
      if (!dew && purevapour(a, key)) {
        tpd = std::min(tpd, distance);
        continue;
      }
    }
    if (!isoflash::TRIALPURE(counts, key, s.start)) continue;
    s.start.resize(n, 0.0);
    for (std::size_t i = 0; i < nv; ++i)
      if (!counted(a, i)) s.start[i] = 0.0;
    // Beside a vapour feed a liquid nearly pure in a component can have no
    // liquid root (a component near or above its critical point): no such
    // liquid forms.
    if (!trial(t)) {
      if (dew) continue;
      return false;
    }
    tpd = std::min(tpd, t.known ? 0.0 : t.tm);
  }
  // Then the liquid of the other components together beside the point's
  // liquid (the feed at a bubble point, the incipient phase at a dew
  // point, on the one plane of both), as the exit test of the T-P flash
  // forms it from the pure liquids' distances (isoflash::EXITMIXEDSTART):
  // ethane and propane out of a liquid of carbon dioxide, whose pure
  // liquids each lie far above the plane.
  if (!(tpd < -kPointTpd) && isoflash::EXITMIXEDSTART(std::span<const double>(dew ? s.inc : s.z).first(nv),
                                                        s.distance, s.start)) {
    s.start.resize(n, 0.0);
    for (std::size_t i = 0; i < nv; ++i)
      if (!counted(a, i)) s.start[i] = 0.0;
    // As the nearly pure trials: beside a vapour feed a liquid that
    // cannot be evaluated does not form.
    if (trial(t))
      tpd = std::min(tpd, t.known ? 0.0 : t.tm);
    else if (!dew)
      return false;
  }
  return true;
}

}  // namespace

bool flrfeedstable(const FlashRArgs& a, bool dew, double& tpd) {
  const propmethods::RealRootsOnly realroots;
  // A set whose K-values are the ratios of its phases' own fugacity
  // coefficients evaluates each trial phase alone, which leaves the K-value
  // storage as it is; any other set evaluates K-values, and its storage is
  // put back afterwards.
  StableWork& s = STABLEWORK;
  s.phaseroute = isoflash::FLOWNZSET();
  s.cubic = StableWork::Cubic::Unknown;
  if (!s.phaseroute) keepkstate(s.kept);
  const bool ok = feedstable(a, dew, tpd);
  if (!s.phaseroute) restorekstate(s.kept);
  return ok && !(tpd < -kPointTpd);
}

}  // namespace flashdrv
