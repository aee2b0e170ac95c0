// FLEXITSPLIT: an answer the exit test found no equilibrium, split again
// from the trial phase the test found below its tangent plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flanswer.h"
#include "isoflash/flexitstable.h"
#include "isoflash/flkr.h"
#include "isoflash/flmixprs.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "numerics/vecnormchk.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The smallest fraction of a component in either phase of the new split.
constexpr double kLeast = 1e-10;

// c (n values) with every fraction at least kLeast, normalised, into out.
void raised(std::span<const double> c, std::span<double> out) {
  double sum = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) sum += out[i] = std::max(c[i], kLeast);
  for (double& v : out) v /= sum;
}

// Whether the normalised trial w is the composition c (normalised) within
// 1e-9 in every fraction.
bool ownphase(std::span<const double> w, std::span<const double> c) {
  double sum = 0.0;
  for (double v : c) sum += v;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (!(std::fabs(w[i] - c[i] / sum) <= 1e-9)) return false;
  return true;
}

// A one-phase answer whose own composition the exit test found lower on
// its other root: the same phase on that root, a liquid's as a vapour (the
// liquid of no amount beside it z / K, as the route's one phase has it), a
// vapour's as a liquid (the vapour of no amount z K). True when the exit
// test finds it stable, else false with the answer left as it was.
bool onotherroot(TpFlashArgs& a, bool tovapour) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const FlAnswer before = flkeep(a);
  const std::span<double> own = tovapour ? a.y.first(n) : a.x.first(n);
  const std::span<double> beside = tovapour ? a.x.first(n) : a.y.first(n);
  std::copy_n((tovapour ? before.x : before.y).begin(), n, own.begin());
  for (std::size_t i = 0; i < n; ++i) beside[i] = tovapour ? own[i] / std::max(a.k[i], 1e-10) : own[i] * a.k[i];
  numerics::VECNORMCHK(a.nflash, beside);
  a.fvapor = tovapour ? 1.0 : 0.0;
  a.fliqhc = a.ftotlq = tovapour ? 0.0 : 1.0;
  std::vector<double> lnphi(n);
  int32_t st1 = 0, st2 = 0;
  double zv = 0.0, zl = 0.0;
  EOSPHASE(a.nflash, 1, -1, st1, a.t, a.p, zv, a.y.first(n), lnphi, {});
  EOSPHASE(a.nflash, 1, 1, st2, a.t, a.p, zl, a.x.first(n), lnphi, {});
  if (!a.vaprec.empty()) a.vaprec[0] = zv;
  if (!a.liqrec.empty()) a.liqrec[0] = zl;
  if (st1 == 0 && st2 == 0 && !FLALGOS.exitcheck(a)) return true;
  flputback(a, before);
  return false;
}

}  // namespace

bool FLEXITSPLIT(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  bool denser = false;
  const std::span<const double> w = FLEXITFOUND(a, denser);
  if (w.empty() || a.iffail != 0 || a.fwater > absent) return false;
  const auto n = static_cast<std::size_t>(a.nflash);
  const bool vapour = a.fvapor > absent, split = vapour && a.fliqhc > absent;
  if (!split && denser == vapour && ownphase(w, (vapour ? a.y : a.x).first(n))) return onotherroot(a, !vapour);
  const FlAnswer before = flkeep(a);
  const double g = FLSPLITG(a);
  const std::vector<double> plane((vapour ? a.y : a.x).begin(), (vapour ? a.y : a.x).begin() + a.nflash);
  const std::vector<double> other(a.x.begin(), a.x.begin() + a.nflash);
  const std::vector<double> trial(w.begin(), w.end());
  // The trial beside the plane's phase, then, as the vapour, beside a
  // split's liquid: a phase between the two phases of a split settles
  // beside the plane's phase back on that split, beside the liquid on the
  // equilibrium.
  for (int32_t partner = 0; partner < (split ? 2 : 1); ++partner) {
    const std::vector<double>& beside = partner == 0 ? plane : other;
    const bool liquid = partner == 0 && denser;
    if (partner > 0) flputback(a, before);
    raised(liquid ? trial : beside, a.x.first(n));
    raised(liquid ? beside : trial, a.y.first(n));
    for (std::size_t i = 0; i < n; ++i) a.k[i] = a.y[i] / a.x[i];
    a.fliqhc = a.ftotlq = a.fvapor = 0.5;
    bool settled = false;
    {
      const propmethods::ProblemRoots roots;
      settled = FLKRSPLITSETTLE(a, 1e-9, 200);
    }
    // Its lighter phase a vapour by corresponding states: two liquids are
    // no answer of a set without a liquid-liquid method.
    double label = 0.0, pr = 0.0, pvr = 0.0;
    if (settled) FLMIXPRS(2, 0, a.unit, a.nflash, a.nflash, a.y, a.t, a.p, 1.0, 0.0, label, pr, pvr);
    if (settled && label == 0.0 && FLSPLITG(a) < g - kGibbsMargin && !FLALGOS.exitcheck(a)) return true;
  }
  flputback(a, before);
  // A one phase whose trial settles on no split can lie on its cubic's
  // root of higher Gibbs energy, where the plane of that root puts a phase
  // close to its own below it (a vapour of nearly pure carbon dioxide just
  // above its bubble point, a liquid near it 1e-4 below): its composition
  // on the other root, where the exit test finds that stable.
  return !split && onotherroot(a, !vapour);
}

}  // namespace isoflash
