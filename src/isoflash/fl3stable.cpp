// FL3PLANE, FL3DISTANCE and FL3UNSTABLE: the tangent plane of an answer of
// the three-phase stages on their own K-value entry, the distance of a
// phase from it and the search for a trial phase below it; FL3SCHEMEUNSTABLE
// the same search below a one-phase or two-liquid answer of the general flash.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "isoflash/fl3phase.h"
#include "isoflash/fltrial.h"
#include "isoflash/flanswer.h"
#include "isoflash/flset.h"
#include "kvalfug/kcorrel.h"
#include "kvalfug/twoliq.h"
#include "numerics/vecnormchk.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr double kSettled = 1e-7;     // largest change of ln W of a settled trial
constexpr double kSame = 1e-4;        // largest fraction difference of a trial that is a phase of the answer

std::size_t size(const Fl3Plane& pl) { return static_cast<std::size_t>(pl.nc); }

// A trial within kSame of a phase of the answer on that phase's route is that phase.
bool answerphase(const Fl3Plane& pl, std::span<const double> w, bool liquid) {
  for (const Fl3Phase& ph : pl.phases) {
    if (ph.liquid != liquid) continue;
    bool same = true;
    for (std::size_t i = 0; i < size(pl) && same; ++i) same = std::fabs(w[i] - ph.w[i]) <= kSame;
    if (same) return true;
  }
  return false;
}

// The trial from the amounts W on its route (TRIALSUBST), ending also on a
// phase of the answer, whose distance is that of the answer's own
// convergence (0, no instability). Returns the modified distance (a large
// value when an evaluation failed); w the normalised trial.
double minimise(const Fl3Plane& pl, bool liquid, std::vector<double>& big, std::vector<double>& w) {
  bool onanswer = false;
  const double tm = TRIALSUBST(
      big, w, kSettled, [&](std::span<const double> t, std::vector<double>& g) { return FL3GAP(pl, t, liquid, g); },
      [&](std::span<const double> t) { return onanswer = answerphase(pl, t, liquid); });
  return onanswer ? 0.0 : tm;
}

}  // namespace

bool FL3PLANE(Fl3Plane& pl) {
  const std::size_t n = size(pl);
  pl.kref.assign(n, 1.0);
  pl.c.assign(n, 0.0);
  if (FL3K.kcalc1(pl.nc, pl.y, pl.x, pl.kref, pl.t, pl.p, 12, pl.flags, pl.kpass) > 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(pl.feed[i] > 0.0)) continue;
    if (!(pl.kref[i] > 0.0) || !std::isfinite(pl.kref[i])) return false;
    const double w = pl.vapour ? pl.y[i] : pl.x[i];
    if (!(w > 0.0)) return false;
    pl.c[i] = pl.vapour ? std::log(w) : std::log(w) + std::log(pl.kref[i]);
  }
  return true;
}

bool FL3GAP(const Fl3Plane& pl, std::span<const double> w, bool liquid, std::vector<double>& g) {
  const std::size_t n = size(pl);
  std::vector<double> k(n, 1.0);
  const int32_t status = liquid ? FL3K.kcalc1(pl.nc, pl.y, w, k, pl.t, pl.p, 12, pl.flags, pl.kpass)
                                : FL3K.kcalc1(pl.nc, w, pl.x, k, pl.t, pl.p, 12, pl.flags, pl.kpass);
  if (status > 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    g[i] = 0.0;
    if (!(pl.feed[i] > 0.0)) continue;
    if (!(k[i] > 0.0) || !std::isfinite(k[i])) return false;
    g[i] = (liquid ? std::log(k[i]) : std::log(pl.kref[i]) - std::log(k[i])) - pl.c[i];
  }
  return true;
}

bool FL3DISTANCE(const Fl3Plane& pl, std::span<const double> w, bool liquid, double& tpd) {
  const std::size_t n = size(pl);
  std::vector<double> g(n, 0.0);
  if (!FL3GAP(pl, w, liquid, g)) return false;
  tpd = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (pl.feed[i] > 0.0 && w[i] > 0.0) tpd += w[i] * (std::log(w[i]) + g[i]);
  return true;
}

bool FL3UNSTABLE(const Fl3Plane& pl, Fl3Phase& trial, double least) {
  const std::size_t n = size(pl);
  std::vector<double> wilson(n, 1.0);
  const bool haswilson = kvalfug::KWILSONSET(pl.nc, pl.t, pl.p, pl.feed, wilson);
  // The starts, each its amounts, route and floor: the liquids first (a
  // Wilson liquid-like trial, the feed, then a nearly pure liquid of each
  // component), then the vapours likewise, so that a phase that is liquid
  // takes a liquid's place in the split that follows. The feed finds a
  // phase between a split's two near the top of a condensate's envelope,
  // where both Wilson trials and the nearly pure ones end on the split's
  // own phases (a third phase beside them). There the substitution gains
  // little in a pass, and a trial from the feed can also end just below a
  // phase of the answer that the stages settled to their K test only: it
  // counts below kFl3FeedBelow, the answer's own fugacity tolerance.
  struct Start {
    std::vector<double> big;
    bool liquid;
    double floor;
  };
  std::vector<Start> starts;
  for (bool liquid : {true, false}) {
    if (haswilson) {
      std::vector<double> w(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (pl.feed[i] > 0.0) w[i] = liquid ? pl.feed[i] / wilson[i] : pl.feed[i] * wilson[i];
      starts.push_back({w, liquid, kFl3Below});
    }
    starts.push_back({std::vector<double>(pl.feed.begin(), pl.feed.begin() + static_cast<std::ptrdiff_t>(n)), liquid,
                      kFl3FeedBelow});
    for (std::size_t key = 0; key < n; ++key) {
      std::vector<double> w;
      if (TRIALPURE(pl.feed.first(n), key, w)) starts.push_back({w, liquid, kFl3Below});
    }
  }
  std::vector<double> w(n, 0.0);
  for (auto& [big, liquid, floor] : starts) {
    const double tm = minimise(pl, liquid, big, w);
    if (tm < -std::max(floor, least)) {
      trial = {.w = w, .liquid = liquid, .fraction = 0.0};
      return true;
    }
  }
  return false;
}

bool FL3SCHEMEUNSTABLE(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  const bool vapour = a.fvapor > absent, liquids = fltwoliquids();
  if (a.iffail != 0 || (vapour && (a.fliqhc > absent || liquids)) || a.fwater > absent) return false;
  const auto n = static_cast<std::size_t>(a.ncomp);
  const auto normal = [&](std::span<const double> v) {
    std::vector<double> c(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += c[i] = std::max(v[i], 0.0);
    if (sum > 0.0) numerics::VECNORMCHK(a.ncomp, c);
    return c;
  };
  const std::vector<double> feed = normal(a.z);
  Fl3Plane pl{.nc = a.ncomp, .feed = feed, .t = a.t, .p = a.p, .flags = a.flags, .kpass = a.kpass};
  // The phase of no amount beside it as the route left it: beside two
  // liquids, the vapour, their plane that of the first liquid.
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const std::vector<double> other = normal(vapour ? a.x : a.y);
  if (!(std::accumulate(other.begin(), other.end(), 0.0) > 0.0)) return false;  // no such phase to form the plane with
  if (liquids) {
    pl.phases = {{normal(r.x1), true, mpfrc1()}, {normal(r.x2), true, mpfrc2()}};
    pl.x = pl.phases[0].w;
  } else {
    pl.phases = {{feed, !vapour, 1.0}};
    pl.x = vapour ? other : feed;
  }
  pl.y = vapour ? feed : other;
  pl.vapour = vapour;
  // The evaluations overwrite the route's phase records: the answer, with
  // the two liquids' record, is put back as it was.
  const FlAnswer answer = flkeep(a);
  const kvalfug::TwoLiqRec record = liquids ? r : kvalfug::TwoLiqRec{};
  Fl3Phase trial;
  const bool below = FL3PLANE(pl) && FL3UNSTABLE(pl, trial, liquids ? kFl3Fugacity : kFl3Below);
  flputback(a, answer);
  if (liquids) kvalfug::TWOLIQREC = record;
  return below;
}

}  // namespace isoflash
