// FLRCONFIRM: a bubble or dew point of K-values close to 1 needs a second
// phase next to it, one of wider K-values an incipient phase of its own
// kind and a feed phase that does not split; and the K-value tests of the
// fixed-fraction flash that it shares with the general search.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flashdrv/flashg.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "flashdrv/flrlnphi.h"
#include "flashdrv/flrstable.h"
#include "isoflash/flhist.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "isoflash/tpflash.h"
#include "numerics/flashtol.h"
#include "platform/units.h"
#include "propmethods/methcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodcodes.h"
#include "propmethods/xpcomp.h"

namespace flashdrv {

namespace {

// Two phases on both sides of a point whose vapour fraction differs from
// the held one by more than this put the point inside the two-phase region:
// next to a true bubble or dew point the two-phase side's fraction tends to
// the held one (within 0.002 at the nearest flashes of near-critical ones).
constexpr double kFarFraction = 0.02;

// The share of the feed's density (molar: of its Z) by which a saturation
// point's incipient phase's must lie on the wrong side of it to be of the
// other kind, or on the right side to be plainly a phase of its own.
constexpr double kOtherKind = 0.01;

// The share of a nearly pure feed's components other than its largest.
constexpr double kNearPure = 1e-4;

// The K-values flrtwophases does not hand on, their storage held from call
// to call.
std::vector<double> TWOPHASESK;

// The isothermal flash of the feed at T and P from fresh K-values, no
// fraction held, on copies of every vector the caller's flash arguments
// name; true when it found two distinct phases (a vapour fraction strictly
// inside the phase-fraction limits, K-values that are not all one) that
// are an equilibrium, with their vapour fraction v and its K-values kout.
bool twophases(const FlashRArgs& a, double t, double p, double& v, std::vector<double>& kout) {
  using Args = isoflash::TpFlashArgs;
  static constexpr std::array<std::span<double> Args::*, 12> kVectors = {
      &Args::x,     &Args::y,  &Args::k,     &Args::xstor,  &Args::ystor,  &Args::dx,
      &Args::dxold, &Args::dy, &Args::dyold, &Args::xkstor, &Args::vaprec, &Args::liqrec};
  Args f = *a.flash;
  f.x = a.x;
  f.y = a.y;
  f.k = a.k;
  std::array<std::vector<double>, kVectors.size()> copies;
  for (std::size_t i = 0; i < kVectors.size(); ++i) {
    copies[i].assign((f.*kVectors[i]).begin(), (f.*kVectors[i]).end());
    f.*kVectors[i] = copies[i];
  }
  std::vector<int32_t> flags(f.flags.begin(), f.flags.end());
  f.flags = flags;
  f.t = t;
  f.p = p;
  f.itpfix = 0;
  f.ifixlw = 0;
  f.kxopt = 1;
  f.single = 1;  // no single-phase shortcut: the phases may be close
  f.z = a.z;
  f.gtol = a.gtol;
  f.steps = a.steptp;
  f.zwater = a.zw;
  isoflash::FLASTP(f);
  v = f.fvapor;
  kout.assign(f.k.begin(), f.k.begin() + a.ncv);
  if (f.iffail > 0 || !(f.fvapor > numerics::flashtol(8) && f.fvapor < numerics::flashtol(9)) || flrtrivial(a, f.k))
    return false;
  // Close to a critical point the flash can also end on two phases that
  // have not settled, with free water beside them or not: they count only
  // when they are an equilibrium.
  FlashRArgs b = a;
  b.t = t;
  b.p = p;
  b.x = f.x;
  b.y = f.y;
  b.k = f.k;
  b.ifixlw = 0;
  b.ftotlq = f.ftotlq;
  b.fliqhc = f.fliqhc;
  b.fwater = f.fwater;
  b.fvapor = f.fvapor;
  double distance = 0.0;
  return flrsettled(b, distance);
}

// The phases found next to a point continue its incipient phase: the
// largest |ln K - ln K0| over the feed's present components (free water
// left out), K0 the point's K-values taken as they stand or inverted
// (close to a critical point the flash can name the phases the other way
// round), is at most the point's own largest |ln K0|. Next to a true point
// the phases found grow out of its incipient phase (ln K within 1e-3 of
// the point's at the nearest flashes of near-critical ones); a near-trivial
// point that is no saturation point, an incipient phase all but the feed
// itself, can have the two-phase region of another point within the
// flashes' reach, whose phases are far from it (K-values 1.01 and 0.998
// against 1.42 and 0.90 there).
bool continues(const FlashRArgs& a, const std::vector<double>& k) {
  const int32_t w = isoflash::fldecnt();
  double own = 0.0, same = 0.0, swapped = 0.0;
  for (int32_t i = 1; i <= a.ncv; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    if (i == w || a.z[j] <= 0.0) continue;
    if (!(k[j] > 0.0)) return false;
    const double k0 = std::log(a.k[j]), k1 = std::log(k[j]);
    own = std::max(own, std::fabs(k0));
    same = std::max(same, std::fabs(k1 - k0));
    swapped = std::max(swapped, std::fabs(k1 + k0));
  }
  return std::min(same, swapped) <= own;
}

// The feed flashed beside the point, at its solved variable times 1 - d
// and 1 + d (two: two phases found on that side, v their vapour fraction,
// k their K-values): whether a boundary of the point's own lies between,
// one phase on one side and two phases that continue its incipient phase
// on the other.
struct Aside {
  std::array<bool, 2> two{};
  std::array<double, 2> v{};
  std::array<std::vector<double>, 2> k;
};
bool ownboundary(FlashRArgs& a, double d, Aside& s) {
  for (std::size_t side = 0; side < 2; ++side) {
    const double f = side == 0 ? 1.0 - d : 1.0 + d;
    ++a.inner;
    s.two[side] = a.itpfix == 1 ? twophases(a, a.t * f, a.p, s.v[side], s.k[side])
                                : twophases(a, a.t, a.p * f, s.v[side], s.k[side]);
  }
  return s.two[0] != s.two[1] && continues(a, s.k[s.two[0] ? 0 : 1]);
}

// The two phases of a boundary that ownboundary found hold a vapour
// fraction within kFarFraction of vheld, where the point lies beside free
// water (FLRPOLISH tests its fugacities without the water, a dew point's
// not at all): where the
// flash's two phases end abruptly (the sample gas plant's NGL at 5,424.1
// kPa, flashed to a vapour fraction of 0.216 at 471.408 K and to one liquid
// 1e-6 above, where the published equation finds the feed stable and no
// bubble point at all) the boundary is none of a bubble or dew point. A
// point without free water, whose fugacities are tested whole, needs no
// such rule, and a narrow band
// could not meet it (ethane/carbon dioxide 0.3/0.7 near its azeotrope,
// whose vapour fraction moves by more than 0.1 within 5e-6 of a pressure).
bool nearheld(const FlashRArgs& a, const Aside& s, double vheld) {
  const bool wet = isoflash::fldecnt() > 0 && a.zw > 0.0;
  return !wet || std::fabs(s.v[s.two[0] ? 0 : 1] - vheld) <= kFarFraction;
}

// The incipient phase's density over the feed's at the point, in moles
// (the feed's Z over the incipient phase's, each on its own real root: the
// feed on the vapour root at a dew point, the liquid root at a bubble
// point, the incipient phase on the other) and by mass (times the ratio of
// their mean molecular weights; the molar ratio again without a molecular
// weight of every component present), with both Z. Only under a set whose
// phase records hold the Z of its own fugacity routes
// (isoflash::FLOWNZSET); false there or where an evaluation fails.
struct Densities {
  double molar = 1.0, mass = 1.0, zfeed = 0.0, zinc = 0.0;
};
bool densities(const FlashRArgs& a, bool dew, Densities& d) {
  if (!isoflash::FLOWNZSET()) return false;
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  for (std::size_t i = 0; i < nv; ++i)
    if (a.z[i] > 0.0 && !(a.k[i] > 0.0)) return false;
  std::vector<double> feed(n, 0.0), inc(n, 0.0);
  flrpointphases(a, dew, feed, inc);
  double mfeed = 0.0, minc = 0.0;
  const bool weighed = propmethods::meanweights(a.z.first(nv), feed, inc, mfeed, minc);
  const propmethods::RealRootsOnly realroots;
  if (!flrphasez(a, !dew, feed, d.zfeed) || !flrphasez(a, dew, inc, d.zinc)) return false;
  d.molar = d.zfeed / d.zinc;
  d.mass = weighed ? d.molar * minc / mfeed : d.molar;
  return true;
}

// The incipient phase plainly denser (denser true) or lighter than the
// feed, by more than kOtherKind of the feed's density, in moles and by mass
// alike.
bool plainly(const Densities& d, bool denser) {
  const auto beyond = [denser](double ratio) {
    return denser ? ratio > 1.0 / (1.0 - kOtherKind) : ratio < 1.0 / (1.0 + kOtherKind);
  };
  return beyond(d.molar) && beyond(d.mass);
}

// The point's incipient phase is plainly of the other kind than a bubble
// or dew point gives it: lighter than the feed at a dew point, or denser at
// a bubble point. The feed is then the denser phase of a dew point (the
// upper boundary of the two-phase region at a temperature, where the first
// phase to form is the lighter one), or the lighter one of a bubble point:
// the point is the other saturation point. Molar density alone does not
// tell: a gas of a light component above a liquid of a heavy one holds
// more moles in a volume at high pressure while it is far the lighter by
// mass (methane over a methane/n-decane liquid at 20 MPa). Near a critical
// point the two phases' densities come together but keep their order.
// False where the densities cannot be evaluated.
bool otherkind(const FlashRArgs& a, bool dew, Densities& d) { return densities(a, dew, d) && plainly(d, !dew); }

// A feed whose components other than its largest make up at most
// kNearPure: its two-phase band around a bubble or dew point can be far
// narrower than the flashes beside the point can see.
bool nearpure(const FlashRArgs& a) {
  double most = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncv); ++i) {
    if (!(a.z[i] > 0.0)) continue;
    most = std::max(most, a.z[i]);
    sum += a.z[i];
  }
  return sum > 0.0 && sum - most <= kNearPure * sum;
}

}  // namespace

bool flrtrivial(const FlashRArgs& a, std::span<const double> k) {
  if (propmethods::ISACTMETH(propmethods::METHODCODES.kvalue.code)) return false;
  std::vector<double> z(a.z.begin(), a.z.begin() + a.ncv);
  const int32_t w = isoflash::fldecnt();
  if (w >= 1 && w <= a.ncv) z[static_cast<std::size_t>(w - 1)] = 0.0;
  std::vector<double> kv(k.begin(), k.end());
  isoflash::FixedVfArgs v;
  v.nc2 = a.ncv;
  v.z = z;
  v.k = kv;
  return isoflash::FLVFSAME(v);
}

double flrlnkspread(const FlashRArgs& a) {
  const int32_t w = isoflash::fldecnt();
  double lo = 1e300, hi = -1e300;
  int32_t present = 0;
  for (int32_t i = 1; i <= a.ncv; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    if (i == w || a.z[j] <= 0.0) continue;
    if (!(a.k[j] > 0.0)) return 1e300;
    ++present;
    lo = std::min(lo, std::log(a.k[j]));
    hi = std::max(hi, std::log(a.k[j]));
  }
  return present >= 2 ? hi - lo : -1.0;
}

bool FLRCONFIRM(FlashRArgs& a, int32_t print, double vheld, double tol, double& restart) {
  restart = 0.0;
  if (a.flash == nullptr || propmethods::ISACTMETH(propmethods::METHODCODES.kvalue.code)) return true;
  const double spread = flrlnkspread(a);
  const bool wide = spread >= kNearTrivialSpread;
  // A water dew point can have two hydrocarbon phases beside its
  // incipient water: it stands as it is.
  if (spread < 0.0 || (wide && a.specopt == kOptDeww)) return true;
  if (wide) {
    Densities d;
    if (otherkind(a, vheld >= 1.0, d)) {
      if (print >= 1)
        platform::write_record(a.unit, std::string(" FLASHR - THE INCIPIENT PHASE IS ") +
                                           (vheld >= 1.0 ? "LIGHTER" : "DENSER") + " THAN THE FEED AT T=" +
                                           isoflash::flnum(a.t) + " P=" + isoflash::flnum(a.p) + " - Z" +
                                           isoflash::flnum(d.zinc) + " AGAINST" + isoflash::flnum(d.zfeed) +
                                           ", DENSITY BY MASS" + isoflash::flnum(d.mass) + " OF THE FEED'S");
      return false;
    }
    // A point of wide K-values stands where its feed phase is stable: the
    // search can meet an incipient phase of equal fugacities where the
    // feed phase itself splits, under every set (a methane-rich liquid
    // under Peng-Robinson too). A test that cannot be evaluated leaves the
    // feed phase unconfirmed: the point does not stand either.
    double tpd = 0.0;
    const bool stable = flrfeedstable(a, vheld >= 1.0, tpd);
    if (!stable && print >= 1)
      platform::write_record(a.unit, " FLASHR - THE FEED SPLITS AT T=" + isoflash::flnum(a.t) + " P=" +
                                         isoflash::flnum(a.p) + " - TANGENT-PLANE DISTANCE" + isoflash::flnum(tpd));
    return stable;
  }
  const double var = a.itpfix == 1 ? a.t : a.p;
  bool found = false, inside = false, far = false, wasinside = false, own = false, across = false;
  Aside s;
  const std::array<double, 2>& v = s.v;
  const std::array<bool, 2>& two = s.two;
  double d = 0.0, nearer = 0.0;
  {
    const AsideFlashes aside;
    // The flashes at a tenth of the point's own tolerance and at the
    // tolerance itself confirm it: a boundary there lies within the
    // tolerance of the point. The farther ones only tell whether the point
    // lies inside the two-phase region, and where the search may start again.
    for (const double step : {0.1 * tol, tol, 1e-4, 1e-3, 1e-2}) {
      nearer = d;
      d = step;
      wasinside = inside;
      // A boundary is the point's only where its two phases continue the
      // point's incipient phase; another one within reach rejects it.
      own = ownboundary(a, d, s);
      const bool boundary = two[0] != two[1];
      found = own && d <= tol && nearheld(a, s, vheld);
      inside = two[0] && two[1];
      // One phase on either side of the flashes, the liquid at the lower
      // temperature or the higher pressure, at the nearest step where they
      // differ (close to a critical point the flashes answer the phase of
      // the other side up to 1e-4 away from a nearly pure feed's point,
      // where its two roots' Gibbs energies differ by less than the flash
      // tells apart).
      across = across ||
               (!two[0] && !two[1] && (a.itpfix == 1 ? v[0] < 0.5 && v[1] > 0.5 : v[0] > 0.5 && v[1] < 0.5));
      // Flashes farther away need not be asked: close to a critical point
      // they can end on phases that have not settled, which count as one
      // phase and would make a boundary of the region's inside.
      far = inside && std::fabs(v[0] - vheld) > kFarFraction && std::fabs(v[1] - vheld) > kFarFraction;
      if (boundary || far) break;
    }
  }
  if (found) return true;
  // A nearly pure feed whose nearest flashes lie on either side of its
  // two-phase band, too thin for them, and that meet no boundary farther
  // out either: the point stands where its incipient phase is plainly a
  // phase of its own kind, on its own root (denser than the feed at a dew
  // point, lighter at a bubble point: no trivial solution), and the feed
  // phase is stable (n-pentane with 1e-9 of n-hexane at 0.96 to 0.98 of its
  // critical temperature, whose ln K spread lies below kNearTrivialSpread).
  if (across && !two[0] && !two[1] && nearpure(a)) {
    const bool dew = vheld >= 1.0;
    Densities dd;
    double tpd = 0.0;
    if (densities(a, dew, dd) && plainly(dd, dew) && flrfeedstable(a, dew, tpd)) return true;
  }
  if (print >= 1)
    platform::write_record(a.unit, " FLASHR - NO PHASE BOUNDARY NEAR T=" + isoflash::flnum(a.t) + " P=" +
                                       isoflash::flnum(a.p) + " - LN K SPREAD" + isoflash::flnum(spread));
  if (own) {
    // The point's own boundary beyond its tolerance: it lies between the
    // last two steps on the side whose flash changed from the nearer step
    // (from two phases to one where the point lies inside the region),
    // where the search may start again.
    const std::size_t side = two[0] == wasinside ? 1 : 0;
    restart = var * (1.0 + (side == 0 ? -0.5 : 0.5) * (nearer + d));
    if (print >= 1)
      platform::write_record(a.unit, " FLASHR - PHASE BOUNDARY BEYOND THE TOLERANCE - NEW START" +
                                         isoflash::flnum(restart));
    return false;
  }
  // Two phases on both sides: the point lies inside the two-phase region.
  // The vapour fraction there, taken as linear in the solved variable,
  // reaches the held one where the search may start again (moved by 2 to
  // 50 %).
  const double slope = (v[1] - v[0]) / (2.0 * d), mid = 0.5 * (v[0] + v[1]);
  if (inside && slope != 0.0) {
    const double move = (vheld - mid) / slope;
    restart = var * (1.0 + std::copysign(std::clamp(std::fabs(move), 0.02, 0.5), move));
    if (print >= 1)
      platform::write_record(a.unit, " FLASHR - INSIDE THE TWO-PHASE REGION, V" + isoflash::flnum(mid) +
                                         " - NEW START" + isoflash::flnum(restart));
  }
  return false;
}

bool FLRBOUNDARY(FlashRArgs& a, double tol, double vheld) {
  if (a.flash == nullptr) return false;
  const AsideFlashes aside;
  Aside s;
  return ownboundary(a, tol, s) && nearheld(a, s, vheld);
}

bool flrtwophases(const FlashRArgs& a, double t, double p, double& v) {
  return twophases(a, t, p, v, TWOPHASESK);
}

}  // namespace flashdrv
