// FLROWNPOINT: the bubble or dew point of a feed's trial phase of its own
// kind or of the incipient phase's, found on the feed's tangent plane.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "flashdrv/flashg.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "flashdrv/flrlnphi.h"
#include "kvalfug/kcorrel.h"
#include "propmethods/methoddata.h"

namespace flashdrv {

namespace {

// The largest |ln K| of a trial phase that has ended on the feed itself.
constexpr double kSameTrial = 1e-3;
// The relative width to which FLROWNPOINT halves its bracket.
constexpr double kOwnPointTol = 1e-7;
// The probes of FLROWNPOINT move the solved variable by factors 1 + d and
// 1 / (1 + d), d = 0.01, 0.02, 0.04, ... below this.
constexpr double kOwnReach = 3.0;
// The relative distance from the point of the flash on its one-phase side.
constexpr double kOwnSide = 1e-3;
// The passes of one trial.
constexpr int32_t kOwnPasses = 5000;

// The feed's trial phase of its own kind at a's T and P (a liquid beside
// a bubble point's liquid feed, a vapour beside a dew point's vapour feed),
// or with incipient of the other kind, by successive substitution from w,
// each phase on its own root (flrlnphi, on real roots), its K-values
// against the feed left in a's k. Without
// settle: whether the feed splits, a trial found below the feed's tangent
// plane (false where the trial settles on or above it, ends on the feed
// itself, does not settle within kOwnPasses passes, or an evaluation
// fails). With settle: whether the trial settled (a stationary point
// apart from the feed), w then the settled trial.
bool owntrial(FlashRArgs& a, bool dew, bool incipient, std::vector<double>& w, bool settle) {
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  std::vector<double> z(n, 0.0), lnz(n, 0.0), lnw(n, 0.0);
  const propmethods::RealRootsOnly realroots;
  std::copy_n(a.z.begin(), nv, z.begin());
  if (!flrlnphi(a, !dew, z, lnz)) return false;
  double sum = 0.0;
  for (const double e : w) sum += e;
  for (int32_t pass = 0; pass < kOwnPasses && sum > 0.0 && std::isfinite(sum); ++pass) {
    for (double& e : w) e /= sum;
    if (!flrlnphi(a, dew == incipient, w, lnw)) return false;
    double tpd = 0.0;
    sum = 0.0;
    for (std::size_t i = 0; i < nv; ++i) {
      if (!(z[i] > 0.0)) continue;
      sum += z[i] * std::exp(lnz[i] - lnw[i]);
      tpd += w[i] * (std::log(w[i]) + lnw[i] - std::log(z[i]) - lnz[i]);
    }
    const double lnsum = std::log(sum);
    double change = 0.0, apart = 0.0;
    for (std::size_t i = 0; i < nv; ++i) {
      if (!(z[i] > 0.0)) continue;
      const double next = z[i] * std::exp(lnz[i] - lnw[i]);
      change = std::max(change, std::fabs(std::log(next / w[i]) - lnsum));
      w[i] = next;
      a.k[i] = std::exp(dew ? lnw[i] - lnz[i] : lnz[i] - lnw[i]);
      apart = std::max(apart, std::fabs(std::log(a.k[i])));
    }
    if (apart <= kSameTrial) return false;
    if (!settle && tpd < 0.0) return true;
    if (change < 1e-10) {
      for (double& e : w) e /= sum;
      return settle;
    }
  }
  return false;
}

}  // namespace

bool FLROWNPOINT(FlashRArgs& a, bool dew, bool incipient) {
  const auto nv = static_cast<std::size_t>(a.ncv);
  double& var = a.itpfix == 1 ? a.t : a.p;
  std::vector<double> kw(nv, 0.0), w(static_cast<std::size_t>(a.ncl), 0.0);
  if (!kvalfug::KWILSONSET(a.ncv, a.t, a.p, a.z.first(nv), kw)) return false;
  for (std::size_t i = 0; i < nv; ++i) {
    const double k = kw[i] > 0.0 && std::isfinite(kw[i]) ? kw[i] : 1.0;
    w[i] = a.z[i] > 0.0 ? (dew != incipient ? a.z[i] * k : a.z[i] / k) : 0.0;
  }
  if (!owntrial(a, dew, incipient, w, false)) return false;
  const std::vector<double> w0 = w;
  const double v0 = var;
  // Whether the feed splits on the trial at v, the trial from the last
  // value where it split.
  std::vector<double> wsplit = w0;
  const auto splits = [&](double v) {
    var = v;
    w = wsplit;
    if (!owntrial(a, dew, incipient, w, false)) return false;
    wsplit = w;
    return true;
  };
  double in = v0, out = 0.0;
  for (double d = 0.01; d < kOwnReach && out == 0.0; d *= 2.0)
    for (const double f : {1.0 / (1.0 + d), 1.0 + d}) {
      wsplit = w0;
      double v = v0 * f, other = 0.0;
      if (a.itpfix == 1)
        TPRANGE(1, v, other);
      else
        TPRANGE(2, other, v);
      if (!splits(v)) {
        out = v;
        break;
      }
    }
  wsplit = w0;
  while (out != 0.0 && std::fabs(in - out) > kOwnPointTol * std::fabs(in)) {
    const double mid = 0.5 * (in + out);
    (splits(mid) ? in : out) = mid;
  }
  if (out == 0.0) {
    var = v0;
    return false;
  }
  // The point gives the one-phase feed beside it its kind: the plain flash
  // there must name it a liquid beside a bubble point, a vapour beside a
  // dew point (where the feed splits as it cools, the boundary of a
  // methane/n-decane gas at 32 MPa, the flash names it a vapour: a dew
  // point only).
  double v = 0.0;
  bool two = true;
  {
    const AsideFlashes aside;
    var = in * (1.0 + std::copysign(kOwnSide, out - in));
    ++a.inner;
    two = flrtwophases(a, a.t, a.p, v);
  }
  var = in;
  w = wsplit;
  return !two && (dew ? v > 0.5 : v < 0.5) && owntrial(a, dew, incipient, w, true);
}

}  // namespace flashdrv
