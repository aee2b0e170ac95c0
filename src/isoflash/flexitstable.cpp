// FLEXITUNSTABLE: the pure-component trials of the exit test of a T-P
// flash answer on the stability branch's cubic.
#include "isoflash/flexitstable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flset.h"
#include "isoflash/fltrial.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/stabl.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The work of the test, kept between calls (no allocation once sized).
struct ExitWork {
  std::vector<double> plane, other, d, w, big, trial;
  double t = 0.0, p = 0.0;
  int32_t nc = 0;
  bool split = false, onanswer = false, onother = false;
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

// ln phi of component key (0-based) as a pure liquid (the smallest root of
// its cubic), from the parameters of method index 1 that the last
// evaluation formed at t: the mixture rule and the cubic for one component.
bool purelnphi(std::size_t key, double t, double p, double& lnphi) {
  const EosParams& s = EOSWORK.set[0];
  if (key >= s.sqrta.size() || key >= s.b.size() || s.t != t) return false;
  const double one = 1.0;
  std::array<double, 1> abar{}, dabar{}, amat{}, bbar{}, dbbar{}, bmat{}, phi{}, dphidt{}, dphidp{}, dphidn{},
      dhrdn{}, dzdn{}, zero{};
  kvalfug::EosMix mix{.abar = abar, .dabardt = dabar, .amat = amat, .bbar = bbar, .dbbardt = dbbar, .bmat = bmat};
  EOSMIX({.sqrta = {&s.sqrta[key], 1}, .dadt = zero, .d2adt2 = zero, .b = {&s.b[key], 1}}, {.k1 = {&one, 1}}, 1, 1,
         {&one, 1}, mix);
  kvalfug::CubicOut out{.lnphi = phi, .dlnphidt = dphidt, .dlnphidp = dphidp, .dlnphidn = dphidn, .dhrdn = dhrdn,
                        .dzdn = dzdn};
  int32_t status = 0;
  EOSCUBIC(mix, {.phase = 2, .level = 1, .nc = 1, .p = p, .pref = 101.325, .d1 = s.m1, .d2 = s.m2, .t = t}, out,
           status);
  lnphi = phi[0];
  return status == 0 && std::isfinite(lnphi);
}

// Whether the trial w is a phase of the answer.
bool answerphase(std::span<const double> w) {
  const ExitWork& k = g_work;
  return samephase(w, k.plane) || (k.split && samephase(w, k.other));
}

// TRIALSUBST's aids: the trial's g_i = ln phi_i(w) - d_i on its root of
// lower Gibbs energy, and whether it has fallen onto a phase of the answer
// or the route's phase of no amount. They read the work above and capture
// nothing, so that the check allocates nothing.
bool gap(std::span<const double> w, std::vector<double>& g) {
  const ExitWork& k = g_work;
  int32_t status = 0;
  double z = 0.0;
  g.resize(k.d.size());
  EOSPHASE(k.nc, 1, kStabVapourRoot, status, k.t, k.p, z, w, g, {});
  if (status != 0) return false;
  for (std::size_t i = 0; i < k.d.size(); ++i) g[i] -= k.d[i];
  return true;
}
bool onphase(std::span<const double> w) {
  ExitWork& k = g_work;
  k.onanswer = answerphase(w);
  k.onother = !k.split && samephase(w, k.other);
  return k.onanswer || k.onother;
}
const TrialGap trialgap = gap;
const std::function<bool(std::span<const double>)> trialdone = onphase;

bool unstable(const TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const double absent = simdb::flashtol(8);
  const bool vapour = a.fvapor > absent, split = vapour && a.fliqhc > absent;
  ExitWork& k = g_work;
  k.t = a.t;
  k.p = a.p;
  k.nc = a.nflash;
  k.split = split;
  // other: the liquid of a split, else the phase of no amount the route
  // left beside the answer's one (its incipient phase at a bubble or dew
  // point).
  normalised((vapour ? a.y : a.x).first(n), k.plane);
  normalised((vapour ? a.x : a.y).first(n), k.other);
  // A component that makes up most of a phase of the answer: a trial
  // nearly pure in it is that phase.
  const auto major = [&](std::size_t key) {
    return k.plane[key] >= kExitMajor || (split && k.other[key] >= kExitMajor);
  };
  // d: ln x_i + ln phi_i of the plane phase, ln phi_i written first.
  k.d.assign(n, 0.0);
  int32_t st = 0;
  double zf = 0.0;
  EOSPHASE(a.nflash, 1, vapour ? -1 : 1, st, a.t, a.p, zf, k.plane, k.d, {});
  if (st != 0) return false;
  for (std::size_t i = 0; i < n; ++i) k.d[i] += k.plane[i] > 0.0 ? std::log(k.plane[i]) : -30.0;
  for (std::size_t key = 0; key < n; ++key) {
    // Above its critical temperature a component forms no liquid of its own.
    const bool supercritical = key < a.tc.size() && a.tc[key] > 0.0 && a.t >= a.tc[key];
    if (!(a.z[key] > 0.0 && k.plane[key] > 0.0) || major(key) || supercritical) continue;
    // Without the pure component's parameters at this temperature (a
    // liquid plane of a set whose liquid takes another method) every trial
    // is minimised.
    double pure = 0.0;
    if (purelnphi(key, a.t, a.p, pure) && !(pure - k.d[key] < kExitScreen)) continue;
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
    if (tpd < -kExitBelow && !answerphase(k.w)) return true;
  }
  return false;
}

}  // namespace

bool FLEXITUNSTABLE(const TpFlashArgs& a) {
  if (!flgibbsopen(a) || a.nflash < 2 || flwaterfed(a)) return false;
  if (a.fliqhc > simdb::flashtol(8) && fltwoliquids()) return false;
  std::string why;
  if (GBKVALCHECK(a.ncomp, a.nflash, why) != 0) return false;
  // The trials need the cubic's parameters formed from the method data now
  // in core at exactly this temperature (the pure liquids read them), so
  // its own cache is made stale. The K-value route keeps its values: it
  // shares none of this work and the next K-values at this temperature
  // need not form them again.
  for (EosParams& s : EOSWORK.set) s.t = -1.0;
  return unstable(a);
}

}  // namespace isoflash
