// FLEXITUNSTABLE: the pure-component trials of the exit test of a T-P
// flash answer on the stability branch's cubic.
#include "isoflash/flexitstable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "isoflash/flset.h"
#include "isoflash/fltrial.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/purelnphi.h"
#include "isoflash/stabl.h"
#include "kvalfug/kcorrel.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The work of the test, kept between calls (no allocation once sized).
struct ExitWork {
  std::vector<double> plane, other, d, w, big, trial, found, distance;
  double t = 0.0, p = 0.0, zplane = 0.0, zother = 0.0, ztrial = 0.0, foundt = 0.0, foundp = 0.0;
  // A one phase the last test found stable: its composition's Gibbs
  // energy on the other root less that on its own (otherroot), and that
  // root's Z; 0 and 0 where the test had no such answer.
  double rootgap = 0.0, rootz = 0.0;
  bool denser = false;  // the trial found lies on a denser root than the plane
  int32_t nc = 0, root = kStabVapourRoot;
  bool split = false, vapour = false, onanswer = false, onother = false;
};
ExitWork g_work;

// Whether the normalised composition of the amounts w is within kExitSame
// of the phase c in every fraction.
bool samephase(std::span<const double> w, std::span<const double> c) {
  double sum = 0.0;
  for (double v : w) sum += v;
  if (!(sum > 0.0)) return false;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (std::fabs(w[i] / sum - c[i]) > kExitSame) return false;
  return true;
}

// The composition v (n values) normalised into out.
void normalised(std::span<const double> v, std::vector<double>& out) {
  out.assign(v.begin(), v.end());
  double sum = 0.0;
  for (double e : out) sum += e;
  if (sum > 0.0)
    for (double& e : out) e /= sum;
}

// Whether the trial's Z is within kExitSameZ of z.
bool sameroot(double z) { return std::fabs(g_work.ztrial - z) <= kExitSameZ * z; }

// Whether the trial w, of Z ztrial, is a phase of the answer. A trial of
// the vapour's composition is that vapour only on its root: the same
// composition on the liquid root, lower in Gibbs energy, is a liquid
// beside it (a "vapour" of nearly pure nitrogen above its vapour
// pressure).
bool answerphase(std::span<const double> w) {
  const ExitWork& k = g_work;
  return (samephase(w, k.plane) && (!k.vapour || sameroot(k.zplane))) || (k.split && samephase(w, k.other));
}

// TRIALSUBST's aids: the trial's g_i = ln phi_i(w) - d_i on its root of
// lower Gibbs energy (on its liquid root for the dense trial), and whether it has fallen onto a phase of the answer
// or the route's phase of no amount. They read the work above and capture
// nothing, so that the check allocates nothing.
bool gap(std::span<const double> w, std::vector<double>& g) {
  ExitWork& k = g_work;
  int32_t status = 0;
  double z = 0.0;
  g.resize(k.d.size());
  EOSPHASE(k.nc, 1, k.root, status, k.t, k.p, z, w, g, {});
  if (status != 0) return false;
  k.ztrial = z;
  for (std::size_t i = 0; i < k.d.size(); ++i) g[i] -= k.d[i];
  return true;
}
bool onphase(std::span<const double> w) {
  ExitWork& k = g_work;
  k.onanswer = answerphase(w);
  k.onother = !k.split && samephase(w, k.other) && !(k.zother > 0.0 && !sameroot(k.zother));
  return k.onanswer || k.onother;
}
const TrialGap trialgap = gap;
const std::function<bool(std::span<const double>)> trialdone = onphase;

// The dense trial: the vapour's composition with kExitDense of it taken
// from the liquid beside it (the phase of no amount of a one-phase vapour),
// substituted on its liquid root. Where the vapour is nearly pure in a
// component near or above that component's vapour pressure, a dense phase
// rich in it can lie below the plane (methane beside a hydrogen sulfide
// liquid just above the three-phase pressure), between the vapour and the
// liquid in composition, which the nearly pure trial, ending on the
// vapour's own root, misses. On the liquid root the distance is never below
// the one on the root of lower Gibbs energy, so a trial that ends below the
// plane shows the answer unstable.
bool densebelow() {
  ExitWork& k = g_work;
  k.big = k.plane;
  for (std::size_t i = 0; i < k.big.size(); ++i) k.big[i] += kExitDense * (k.other[i] - k.plane[i]);
  k.root = kExitLiquidRoot;
  k.onanswer = k.onother = false;
  const double tm = TRIALSUBST(k.big, k.trial, kExitSettled, trialgap, trialdone, -kExitBelow);
  k.root = kStabVapourRoot;
  return tm < -kExitBelow && !k.onanswer;
}

// The trials of a split beside the nearly pure ones: the feed, and its
// vapour over and times Wilson's K-values (liquid-like and vapour-like),
// substituted on their root of lower Gibbs energy. Near the top of a
// condensate's envelope neither phase of a converged vapour-liquid split
// need be stable: a phase between the two (from the feed), a liquid richer
// than the split's own in every component heavier than methane, or a
// vapour leaner than the split's, lies below their common plane (methane,
// above its critical temperature, is tried as no pure phase, and the pure
// liquids of the others lie far above the plane). Only a dense vapour
// (kExitDenseVapour) is so tried: every such split met had a vapour of Z
// 0.24 to 0.41, and the trials would cost an ordinary split half again its
// flash. True when a trial ends below the plane and on no phase of the
// answer.
bool splitbelow(const TpFlashArgs& a) {
  ExitWork& k = g_work;
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double>& wilson = k.w;
  wilson.assign(n, 0.0);
  const bool haswilson = kvalfug::KWILSONSET(a.nflash, a.t, a.p, k.plane, wilson);
  for (int32_t start = 0; start < (haswilson ? 3 : 1); ++start) {
    k.big.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      if (k.plane[i] > 0.0)
        k.big[i] = start == 0 ? a.z[i] : start == 1 ? k.plane[i] / wilson[i] : k.plane[i] * wilson[i];
    k.onanswer = k.onother = false;
    const double tm = TRIALSUBST(k.big, k.trial, kExitSettled, trialgap, trialdone, -kExitBelow);
    if (tm < -kExitBelow && !k.onanswer) return true;
  }
  return false;
}

// The one-phase answer's own composition on the other root of its cubic
// (the vapour root of a liquid, the liquid root of a vapour), where the
// cubic has three real roots there (Z more than kExitSameZ apart): the
// difference in Gibbs energy (RT a mole) sum c_i (ln phi_i(other) - ln
// phi_i(own)), below 0 where the answer lies on the root of higher Gibbs
// energy; 0 where there is no other root. z: that root's Z.
double otherroot(const TpFlashArgs& a, double& z) {
  ExitWork& k = g_work;
  int32_t status = 0;
  z = 0.0;
  k.w.resize(k.d.size());
  EOSPHASE(k.nc, 1, k.vapour ? kExitLiquidRoot : -1, status, a.t, a.p, z, k.plane, k.w, {});
  if (status != 0 || !((k.vapour ? k.zplane / z : z / k.zplane) > 1.0 + kExitSameZ)) return 0.0;
  double tm = 0.0;
  for (std::size_t i = 0; i < k.d.size(); ++i)
    if (k.plane[i] > 0.0) tm += k.plane[i] * (std::log(k.plane[i]) + k.w[i] - k.d[i]);
  return tm;
}

bool unstable(const TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const double absent = simdb::flashtol(8);
  const bool vapour = a.fvapor > absent, split = vapour && a.fliqhc > absent;
  ExitWork& k = g_work;
  k.t = a.t;
  k.p = a.p;
  k.nc = a.nflash;
  k.split = split;
  k.vapour = vapour;
  // other: the liquid of a split, else the phase of no amount the route
  // left beside the answer's one (its incipient phase at a bubble or dew
  // point).
  normalised((vapour ? a.y : a.x).first(n), k.plane);
  normalised((vapour ? a.x : a.y).first(n), k.other);
  // The routes form a split's vapour as K x with K bounded (FLASHTOL
  // entries 12 and 13): of a component whose K lies beyond the bounds the
  // vapour holds up to ten orders too much (n-octane over a liquid at 110 K,
  // n-decane over a condensate's liquid at 160 K), and the plane takes the
  // K x the answer reports: else its pure liquid, or a liquid near the
  // split's own, would lie far below a plane raised in that component.
  if (split)
    for (std::size_t i = 0; i < n; ++i)
      if (a.k[i] > 0.0 && (a.k[i] < simdb::flashtol(12) || a.k[i] > simdb::flashtol(13)))
        k.plane[i] = a.k[i] * k.other[i];
  // Where the feed holds free water, the answer's vapour and hydrocarbon
  // liquid are tested with the water left out of them and of every trial
  // (the free-water phase is the route's own; the water dissolved in the
  // others follows the set's free-water rule, not the cubic). A split's
  // plane keeps the fractions of its vapour with the water (drywater: ln
  // of the share of the rest): the hydrocarbons' K-values hold between the
  // wet vapour and the dry liquid, and a vapour of 2 % water renormalised
  // without it would put the split's own liquid 0.015 below its plane.
  double drywater = 0.0;
  if (flwaterfed(a)) {
    const auto w = static_cast<std::size_t>(fldecnt() - 1);
    if (split && k.plane[w] > 0.0 && k.plane[w] < 1.0) drywater = std::log1p(-k.plane[w]);
    for (std::vector<double>* c : {&k.plane, &k.other}) {
      (*c)[w] = 0.0;
      double sum = 0.0;
      for (double e : *c) sum += e;
      if (sum > 0.0)
        for (double& e : *c) e /= sum;
    }
  }
  // The phase of no amount beside one phase: on its own root only (the
  // incipient vapour's composition on a liquid root is a second liquid).
  const std::span<const double> otherrec = vapour ? a.liqrec : a.vaprec;
  k.zother = !split && !otherrec.empty() ? otherrec[0] : 0.0;
  // A component that makes up most of the liquid of a split: a trial
  // nearly pure in it is that liquid, and only its pure liquid is tested
  // (below the plane where the liquid holds much of another component as
  // well: water beside a liquid of water and n-octane). One that makes up
  // most of the vapour is tried (its liquid can lie below the plane), and
  // so is the main component of a one-liquid answer: its trial can settle
  // on a second liquid beside the answer's own, or on the vapour root below
  // the plane (a liquid answered on its root of higher Gibbs energy near
  // the critical line, whose own vapour is the stable phase).
  const auto major = [&](std::size_t key) { return split && k.other[key] >= kExitMajor; };
  // The components tried: below their critical temperature (above it a
  // component forms no liquid of its own), in the feed and the plane.
  const auto tried = [&](std::size_t key) {
    const bool supercritical = key < a.tc.size() && a.tc[key] > 0.0 && a.t >= a.tc[key];
    return !supercritical && a.z[key] > 0.0 && k.plane[key] > 0.0;
  };
  std::size_t first = 0;
  while (first < n && !tried(first)) ++first;
  if (first == n) return false;
  // The pure liquids read the cubic's parameters that the plane's
  // evaluation forms, or finds in its cache where the checks before this
  // one formed them at this temperature (kept from a temperature not
  // exactly this one, they are not read and every trial is minimised).
  // d: ln x_i + ln phi_i of the plane phase, ln phi_i written first.
  k.d.assign(n, 0.0);
  int32_t st = 0;
  double zf = 0.0;
  EOSPHASE(a.nflash, 1, vapour ? -1 : 1, st, a.t, a.p, zf, k.plane, k.d, {});
  if (st != 0) return false;
  k.zplane = zf;
  for (std::size_t i = 0; i < n; ++i) k.d[i] += (k.plane[i] > 0.0 ? std::log(k.plane[i]) : -30.0) + drywater;
  // A liquid whose composition lies more than kExitBelow lower on its
  // vapour root is no equilibrium (a nearly pure feed at its dew point
  // labelled liquid by corresponding states): that root is the trial.
  double zother = 0.0;
  const double rootgap = vapour ? 0.0 : otherroot(a, zother);
  if (rootgap < -kExitBelow) {
    k.trial = k.plane;
    k.ztrial = zother;
    return true;
  }
  // The trials below evaluate at the same temperature: the parameters
  // stay.
  const bool params = pureparams(n, a.t);
  // The answer's liquid (a split's, or a one-liquid answer) whose main
  // component makes up kExitMajor or more of it: the ideal solution of the
  // pure liquids of its other components, each weighted by exp of minus its
  // distance (x_i gamma_i of that liquid), is the trial of a second liquid
  // of those components together (ethane and propane out of a liquid of
  // carbon dioxide, their activity coefficients some 5), which no nearly
  // pure trial of one of them reaches. It is tried where those weights
  // (0 where not screened) sum above exp(-kExitScreen), the screen of a
  // single one, and above kExitMixedGamma times those components' share of
  // the liquid (their mean activity coefficient: 5.6 to 14 in the liquids
  // of carbon dioxide met, 2.3 in a split of the flash benches that has no
  // second liquid). EXITMIXEDSTART forms it from the pure liquids'
  // distances (NaN where not tried, infinite where not screened); a
  // one-vapour answer has no such liquid.
  const std::vector<double>& liquid = split ? k.other : k.plane;
  std::vector<double>& distance = k.distance;
  distance.assign(n, std::numeric_limits<double>::quiet_NaN());
  for (std::size_t key = first; key < n; ++key) {
    if (!tried(key)) continue;
    // Without the pure component's parameters at this temperature (a
    // liquid plane of a set whose liquid takes another method) every trial
    // is minimised.
    double pure = 0.0;
    const bool screened = params && purelnphi(key, a.t, a.p, pure);
    if (split || !vapour) distance[key] = screened ? pure - k.d[key] : std::numeric_limits<double>::infinity();
    if (major(key) && screened && pure - k.d[key] < -kExitBelow) {
      // The trial found: the pure liquid.
      k.trial.assign(n, 0.0);
      k.trial[key] = 1.0;
      k.ztrial = 0.0;
      return true;
    }
    // A major component whose pure liquid lies within kExitScreen above
    // the plane is tried as the others: the liquid nearly pure in it can
    // be a second liquid beside the split's own (0.88 hydrogen sulfide
    // beside a liquid of 0.52 in a cold sour gas); its trial otherwise
    // falls back onto the split's liquid. Where that liquid is already
    // kTrialPure or more of it, it is a dilute solution in the component
    // and so is every phase the trial, starting no purer, can reach: two
    // dilute solutions in one solvent do not split, and the trial could
    // only fall back onto the liquid (near-pure propane).
    if (major(key) && (!screened || k.other[key] >= kTrialPure)) continue;
    if (screened && !(pure - k.d[key] < kExitScreen)) continue;
    if (vapour && k.plane[key] >= kExitMajor && densebelow()) return true;
    if (!TRIALPURE(k.plane, key, k.w)) continue;
    // Substitution first: a trial that falls onto a phase of the answer
    // finds nothing there, nor one that falls onto the route's phase of no
    // amount without going below the plane; one that goes below the plane
    // shows the answer unstable. The minimisation takes only the others
    // from the start.
    k.big = k.w;
    k.onanswer = k.onother = false;
    const double tm = TRIALSUBST(k.big, k.trial, kExitSettled, trialgap, trialdone, -kExitBelow);
    if (k.onanswer) continue;
    if (tm < -kExitBelow) return true;
    if (k.onother) continue;
    int32_t endcode = 0, flag = 0;
    double tpd = 0.0;
    TPDMIN(a.nflash, 1, endcode, flag, a.t, a.p, k.w, k.plane, k.d, tpd, 0);
    if (!(tpd < -kExitBelow)) continue;
    // The minimum's own root decides whether it is the answer's phase (the
    // plane's root when it cannot be evaluated).
    normalised(std::span<const double>(k.w), k.trial);
    if (!gap(k.trial, k.big)) k.ztrial = k.zplane;
    if (!answerphase(k.trial)) return true;
  }
  if (EXITMIXEDSTART(liquid, distance, k.big)) {
    k.onanswer = k.onother = false;
    const double tm = TRIALSUBST(k.big, k.trial, kExitSettled, trialgap, trialdone, -kExitBelow);
    if (tm < -kExitBelow && !k.onanswer) return true;
  }
  if (split) return k.zplane < kExitDenseVapour && splitbelow(a);
  // A one phase no trial found unstable: how much lower its composition
  // lies on the cubic's other root, for FLEXITROOT.
  k.rootz = zother;
  k.rootgap = vapour ? otherroot(a, k.rootz) : rootgap;
  return false;
}

}  // namespace

std::span<const double> FLEXITFOUND(const TpFlashArgs& a, bool& denser) {
  const ExitWork& k = g_work;
  denser = k.denser;
  const bool same = k.found.size() == static_cast<std::size_t>(a.nflash) && k.foundt == a.t && k.foundp == a.p;
  return same ? std::span<const double>(k.found) : std::span<const double>();
}

bool FLEXITUNSTABLE(const TpFlashArgs& a) {
  g_work.rootgap = 0.0;
  if (!flgibbsopen(a) || a.nflash < 2) return false;
  const double absent = simdb::flashtol(8);
  // A free-water answer without a vapour or a hydrocarbon liquid has no
  // phase to test.
  if (flwaterfed(a) && !(a.fvapor > absent || a.fliqhc > absent)) return false;
  if (a.fliqhc > absent && fltwoliquids()) return false;
  std::string why;
  if (GBKVALCHECK(a.ncomp, a.nflash, why) != 0) return false;
  ExitWork& k = g_work;
  k.found.clear();
  if (!unstable(a)) return false;
  // The trial that went below the plane (the last one tried), kept for
  // FLEXITSPLIT.
  k.found = k.trial;
  k.denser = k.ztrial < k.zplane;
  k.foundt = a.t;
  k.foundp = a.p;
  return true;
}

void FLEXITROOT(TpFlashArgs& a) {
  ExitWork& k = g_work;
  // The verdict is read once: a later flash finds none unless its own exit
  // test leaves one.
  const double gap = k.rootgap;
  k.rootgap = 0.0;
  if (!(gap < -kExitRoot) || a.iffail != 0 || a.t != k.t || a.p != k.p) return;
  const double absent = simdb::flashtol(8);
  const bool vapour = a.fvapor > absent;
  if (vapour != k.vapour || (vapour && a.fliqhc > absent) || a.fwater > absent) return;
  // The verdict stands for this answer only: the same composition.
  normalised((vapour ? a.y : a.x).first(static_cast<std::size_t>(a.nflash)), k.big);
  if (k.big != k.plane) return;
  k.found = k.plane;
  k.denser = k.rootz < k.zplane;
  k.foundt = a.t;
  k.foundp = a.p;
  if (a.print > 0) platform::write_record(a.unit, " FLASTP - ONE PHASE ON ITS ROOT OF HIGHER GIBBS ENERGY");
  if (!FLEXITSPLIT(a)) a.iffail = 1;
}

}  // namespace isoflash
