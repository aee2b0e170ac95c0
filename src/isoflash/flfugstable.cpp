// FLFUGSTABLE: the tangent-plane check of a one-phase answer on the set's own
// fugacities, for the pair-parameter, corresponding-states and
// hard-sphere-chain methods, and the split it starts.
#include "isoflash/flfugstable.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "isoflash/flmixprs.h"
#include "isoflash/flset.h"
#include "isoflash/fltrial.h"
#include "isoflash/rrsolve.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/kcorrel.h"
#include "kvalfug/fvcalc.h"
#include "platform/units.h"
#include "propmethods/methodcodes.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr double kBelow = 1e-7;        // a distance below -kBelow is below the plane
constexpr double kSettled = 1e-9;      // largest change of ln W of a settled trial
constexpr double kEqualFug = 1e-5;     // |ln f^L - ln f^V| of an accepted split
constexpr double kTrivial = 1e-4;      // largest fraction difference of a trial that is the feed
constexpr int32_t kSplitPasses = 200;  // successive substitutions of the split
constexpr double kOneRoot = 1e-6;      // relative Z difference of one root on both routes

// A set whose liquid is the activity driver's (K-value option digit 4).
bool activityset() { return propmethods::METHODCODES.kvalue.option == 4; }

// One phase on the liquid (FLCALC) or the vapour (FVCALC) route.
struct Phase {
  bool liquid;
  std::vector<double> w, lnphi;
  double z = 0.0;
};

// ln phi and Z of p.w on its route; false when the route reports a failure
// or a value of a present component is not a number. Under an activity set
// both routes add ln P (ln f/w), so that the activity driver's liquid (ln
// gamma + ln f0, f0 in kPa) is measured on the vapour's scale.
bool evaluate(const TpFlashArgs& a, Phase& p) {
  int32_t status = 0, numder = 0;
  const int32_t lnf = activityset() ? 1 : 0;
  p.lnphi.assign(p.w.size(), 0.0);
  if (p.liquid)
    kvalfug::FLCALC(a.nflash, p.w, p.lnphi, a.t, a.p, p.z, 0, a.flags, lnf, status, numder);
  else
    kvalfug::FVCALC(a.nflash, p.w, p.lnphi, a.t, a.p, p.z, 0, a.flags, lnf, status, numder);
  if (status != 0) return false;
  for (std::size_t i = 0; i < p.w.size(); ++i)
    if (p.w[i] > 0.0 && !std::isfinite(p.lnphi[i])) return false;
  return true;
}

// Reduced Gibbs energy sum w (ln w + ln phi) of an evaluated phase (+ ln P).
double gibbs(const Phase& p) {
  double g = 0.0;
  for (std::size_t i = 0; i < p.w.size(); ++i)
    if (p.w[i] > 0.0) g += p.w[i] * (std::log(p.w[i]) + p.lnphi[i]);
  return g;
}

// The Gibbs energy of the feed as the one phase p per mole of the feed's
// fractions made to sum to 1, the scale of a split's normalised phases: the
// fractions come from single-precision words and sum to 1 only within some
// 1e-8, and ln phi here carries ln P, so sum z (ln z + ln phi) taken as it
// stands lies 1e-7 off the split's (ethanol/water at 46 kPa), the size of
// the margins it is weighed with. ln phi is taken as that of the fractions
// summing to 1.
double feedgibbs(const Phase& p) {
  double s = 0.0;
  for (double v : p.w)
    if (v > 0.0) s += v;
  return gibbs(p) / s - std::log(s);
}

// A trial within kTrivial of the feed in every fraction: on the feed's own
// route it is the feed.
bool near(const TpFlashArgs& a, const std::vector<double>& w) {
  for (std::size_t i = 0; i < w.size(); ++i)
    if (std::fabs(w[i] - a.z[i]) > kTrivial) return false;
  return true;
}

// The trial t from its amounts on its route (TRIALSUBST), ending also on
// the feed itself. Returns the modified tangent-plane distance of the last
// amounts (a large value when an evaluation failed), t.w normalised with
// its ln phi.
double minimise(const TpFlashArgs& a, const std::vector<double>& d, bool onfeed, Phase& t) {
  std::vector<double> big = t.w;
  // TRIALSUBST writes the normalised trial into t.w, which evaluate reads.
  const TrialGap gap = [&](std::span<const double>, std::vector<double>& g) {
    if (!evaluate(a, t)) return false;
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = t.lnphi[i] - d[i];
    return true;
  };
  return TRIALSUBST(big, t.w, kSettled, gap,
                    [&](std::span<const double>) { return t.liquid == onfeed && near(a, t.w); });
}

// The answer as one phase of the feed on the given root.
void onephase(TpFlashArgs& a, const Phase& p) {
  const auto n = static_cast<std::size_t>(a.nflash);
  a.fwater = 0.0;
  a.gflsh = a.gabs = 0.0;
  if (p.liquid) {
    a.fvapor = 0.0;
    a.fliqhc = a.ftotlq = 1.0;
    std::copy_n(a.z.begin(), n, a.x.begin());
    if (!a.liqrec.empty()) a.liqrec[0] = p.z;
  } else {
    a.fvapor = 1.0;
    a.fliqhc = a.ftotlq = 0.0;
    std::copy_n(a.z.begin(), n, a.y.begin());
    if (!a.vaprec.empty()) a.vaprec[0] = p.z;
  }
}

// The first trial below the tangent plane of the feed phase f, or none:
// Wilson vapour-like and liquid-like trials, then nearly pure ones; only
// the liquid ones when liquidonly.
bool firstbelow(const TpFlashArgs& a, const Phase& f, bool liquidonly, Phase& found) {
  const std::size_t n = f.w.size();
  std::vector<double> d(n, 0.0), wilson(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    if (f.w[i] > 0.0) d[i] = std::log(f.w[i]) + f.lnphi[i];
  const std::span<const double> z(a.z.data(), n);
  std::vector<Phase> starts;
  if (kvalfug::KWILSONSET(a.nflash, a.t, a.p, z, wilson)) {
    Phase v{false, std::vector<double>(n, 0.0), {}}, l{true, std::vector<double>(n, 0.0), {}};
    for (std::size_t i = 0; i < n; ++i)
      if (a.z[i] > 0.0) {
        v.w[i] = a.z[i] * wilson[i];
        l.w[i] = a.z[i] / wilson[i];
      }
    starts.push_back(v);
    starts.push_back(l);
  }
  for (std::size_t key = 0; key < n; ++key)
    for (bool liquid : {true, false}) {
      Phase p{liquid, {}, {}};
      if (TRIALPURE(z, key, p.w)) starts.push_back(p);
    }
  for (Phase& t : starts)
    if ((t.liquid || !liquidonly) && minimise(a, d, f.liquid, t) < -kBelow) {
      found = t;
      return true;
    }
  return false;
}

// The split of the feed between the trial t and the feed phase f by
// successive substitution, the liquid on the liquid route and the vapour on
// the vapour route (as the answer's properties are taken), at most
// kSplitPasses passes from the trial's K-values (of two phases on one route
// the denser starts the liquid); into a when it settles with equal fugacities to kEqualFug, two
// phases and a Gibbs energy below g0. False leaves a unchanged.
bool split(TpFlashArgs& a, const Phase& f, const Phase& t, double g0) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const bool trialliquid = t.liquid == f.liquid ? t.z < f.z : t.liquid;
  Phase l{true, std::vector<double>(n, 0.0), {}}, v{false, std::vector<double>(n, 0.0), {}};
  std::vector<double> k(n, 1.0);
  for (std::size_t i = 0; i < n; ++i)
    if (a.z[i] > 0.0) k[i] = std::exp(trialliquid ? t.lnphi[i] - f.lnphi[i] : f.lnphi[i] - t.lnphi[i]);
  double beta = 0.5, error = 1e30;
  for (int32_t pass = 0; pass < kSplitPasses && !(error <= kSettled); ++pass) {
    int32_t iter = 0, status = 0;
    FLRRSOLV(a.nflash, a.z, k, 1e-12, l.w, v.w, beta, iter, status);
    if (status != kRrSplit) return false;
    double sl = 0.0, sv = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      sl += l.w[i];
      sv += v.w[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
      l.w[i] /= sl;
      v.w[i] /= sv;
    }
    if (!evaluate(a, l) || !evaluate(a, v)) return false;
    error = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(a.z[i] > 0.0)) continue;
      if (!(l.w[i] > 0.0 && v.w[i] > 0.0)) return false;
      error = std::max(error, std::fabs(std::log(l.w[i]) + l.lnphi[i] - std::log(v.w[i]) - v.lnphi[i]));
      k[i] = std::exp(l.lnphi[i] - v.lnphi[i]);
    }
  }
  // An activity set's liquid and vapour lie on different routes, so a split
  // that settles is no trivial one: it stands on any lowering. Next to a dew
  // point it lowers the vapour's Gibbs energy by only some 1e-10 (ethanol and
  // water a liquid of 1e-5 at 1e-6 of the dew pressure), below the margin
  // that keeps an equation's two phases on one root from standing.
  const double margin = activityset() ? 0.0 : kBelow;
  if (!(error <= kEqualFug) || !((1.0 - beta) * gibbs(l) + beta * gibbs(v) < g0 - margin)) return false;
  a.fvapor = beta;
  a.fliqhc = a.ftotlq = 1.0 - beta;
  a.fwater = 0.0;
  a.gflsh = a.gabs = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    a.x[i] = l.w[i];
    a.y[i] = v.w[i];
    a.k[i] = a.z[i] > 0.0 ? v.w[i] / l.w[i] : k[i];
  }
  if (!a.liqrec.empty()) a.liqrec[0] = l.z;
  if (!a.vaprec.empty()) a.vaprec[0] = v.z;
  return true;
}

}  // namespace

bool FLFUGSTABLE(TpFlashArgs& a) {
  const bool wasvapour = a.fvapor >= simdb::flashtol(9);
  const bool wassplit = a.fvapor > simdb::flashtol(8) && !wasvapour;
  // An activity set's vapour is tested with liquid trials alone; its
  // liquids are left to the liquid-liquid routes (a second liquid is no
  // vapour-liquid split).
  const bool activity = activityset();
  if (activity ? !wasvapour : !flfugmethod(flmethcode(1))) return false;
  const auto n = static_cast<std::size_t>(a.nflash);
  const std::vector<double> z(a.z.begin(), a.z.begin() + static_cast<std::ptrdiff_t>(n));
  Phase liquid{true, z, {}}, vapour{false, z, {}};
  if (!evaluate(a, liquid) || !evaluate(a, vapour)) return false;
  const Phase* f = wasvapour ? &vapour : &liquid;
  const Phase* other = wasvapour ? &liquid : &vapour;
  // Where both routes give the feed one root, the equation tells no phase
  // apart: a vapour answer there is a liquid when the pseudo-critical test
  // says so, as the flash names a split on one root with K-values of 1 (a
  // compressed liquid of methane, propane and n-butane at 150 K and 5000
  // kPa is no vapour). A liquid answer on one root stays: above the
  // pseudo-critical temperature either name fits a dense fluid.
  const bool oneroot = !activity && std::fabs(vapour.z - liquid.z) <= kOneRoot * std::max(vapour.z, liquid.z);
  bool named = false;
  if (oneroot) {
    double unused = 0.0, pr = 0.0, pvr = 0.0;
    if (!f->liquid) FLMIXPRS(1, 0, a.unit, a.ncomp, a.nflash, a.z, a.t, a.p, 1.0, 0.0, unused, pr, pvr);
    named = !f->liquid && pr > pvr;
    if (named) std::swap(f, other);
  } else if (!activity && flmethcode(1) != 204 && gibbs(*other) < gibbs(*f) - kBelow) {
    // The corresponding-states liquid branch has a root where no liquid
    // exists (60 % methane at 270 K and 100 kPa: Z 0.14, below the vapour
    // in Gibbs energy), so its roots are not weighed against each other;
    // nor are an activity set's liquid and vapour, the liquid trials test
    // it.
    named = true;
    std::swap(f, other);
  }
  if (wassplit) {
    // A split of K-values close to 1 stands when its Gibbs energy, each
    // phase on its own route, lies below the feed's as one phase; else it
    // is no split (two liquids on one root, 0.01 apart in ln f) and the
    // feed is one phase, tested below. The corresponding-states set's
    // splits stand: its roots are not weighed.
    if (flmethcode(1) == 204) return false;
    Phase l{true, std::vector<double>(a.x.begin(), a.x.begin() + static_cast<std::ptrdiff_t>(n)), {}};
    Phase v{false, std::vector<double>(a.y.begin(), a.y.begin() + static_cast<std::ptrdiff_t>(n)), {}};
    if (!evaluate(a, l) || !evaluate(a, v)) return false;
    if ((1.0 - a.fvapor) * gibbs(l) + a.fvapor * gibbs(v) < feedgibbs(*f) - kBelow) return false;
    named = true;
  }
  if (named) {
    onephase(a, *f);
    if (a.print > 0)
      platform::write_record(a.unit, std::string(wassplit ? " FLASHT - SPLIT ABOVE THE FEED'S GIBBS ENERGY"
                                                          : " FLASHT - ONE PHASE ON THE OTHER ROOT") +
                                         ": THE FEED IS " + (f->liquid ? "LIQUID" : "VAPOUR"));
  }
  Phase trial{true, {}, {}};
  if (!firstbelow(a, *f, activity, trial)) return false;
  // A split that does not settle leaves an equation's answer as it was: near
  // the edge of the two-phase region a saturated phase flashed again alone
  // lies within the flash's tolerance just below the plane, and far from the
  // methods' ranges their routes give roots of trial phases (n-butane at
  // 120 K) that no split bears out. An activity set's split stands only
  // when its vapour is stable in turn (past the three-phase pressure of
  // water and benzene the split settles with a vapour that a second liquid
  // lies below), and its vapour that no split replaces fails: its liquid
  // trials are no stray roots.
  bool solved = split(a, *f, trial, feedgibbs(*f));
  if (solved && activity) {
    Phase v{false, std::vector<double>(a.y.begin(), a.y.begin() + static_cast<std::ptrdiff_t>(n)), {}};
    solved = evaluate(a, v) && !firstbelow(a, v, true, trial);
  }
  if (activity) a.iffail = solved ? 0 : 1;
  if (a.print > 0)
    platform::write_record(a.unit, solved     ? " FLASHT - ONE PHASE UNSTABLE: SPLIT ON THE SET'S FUGACITIES"
                                   : activity ? " FLASHT - ONE PHASE UNSTABLE: NO SPLIT FOUND"
                                              : " FLASHT - ONE PHASE UNSTABLE: NO SPLIT FOUND, ANSWER KEPT");
  return !solved && !activity;
}

}  // namespace isoflash
