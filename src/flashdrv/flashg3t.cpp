// FLG3T: a binary's vapour and two liquids at its three-phase temperature,
// their amounts settled on FLASHG's held enthalpy or entropy.
#include "flashdrv/flashg3t.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "flashdrv/flashgtrace.h"
#include "isoflash/flalgos.h"
#include "isoflash/flset.h"
#include "kvalfug/twoliq.h"

namespace flashdrv {
namespace {

// The largest difference in mole fraction between the vapour of the
// vapour-liquid flash and the three-phase state's (that flash's vapour
// moves some 0.03 per K from it; its liquid, where the bubble temperature
// hardly changes with the liquid's composition, as on water/1-butanol's
// organic side, up to 0.2 per K, so that liquid need only lie nearer the
// one liquid than the other), and between ln f of a component in the
// vapour and in either liquid there.
constexpr double kSamePhase = 1e-2, kEqualLnF = 1e-4;
// The K-value option of a vapour against one liquid as given: the
// rigorous route, never the two-liquid one.
constexpr int32_t kSingleLiquid = 1001;
// The least distance of the flashes beyond the bracket's ends from them, a
// fraction of the variable.
constexpr double kFar = 2e-4;
// The three-phase point's iterations: passes on the two liquids and the
// largest |ln f1 - ln f2| at which they stop; steps on the variable and the
// |ln sum K1 x1| at which they stop.
constexpr int kLiquidPasses = 60, kPointSteps = 8;
constexpr double kLiquidTol = 1e-9, kPointTol = 1e-10;

using Vec = std::vector<double>;
// The positions of the two components present.
using Pair = std::array<std::size_t, 2>;

bool split(double f) { return f > 0.0 && f < 1.0; }

std::size_t at(int32_t i) { return static_cast<std::size_t>(i - 1); }

double& variable(FlashGArgs& a) { return a.itpfix == 1 ? a.t : a.p; }

// u of the variable v: 1/T, or ln P, in which ln sum K1 x1 of two liquids
// is nearly linear; and back.
double uof(const FlashGArgs& a, double v) { return a.itpfix == 1 ? 1.0 / v : std::log(v); }
double vof(const FlashGArgs& a, double u) { return a.itpfix == 1 ? 1.0 / u : std::exp(u); }

// Two liquids: their compositions, the K-values of the vapour y against
// each, and g, ln sum K1 x1 (0 where a vapour forms beside them).
struct Liquids {
  Vec x1, x2, y, k1, k2;
  double g = 0.0;
};

// The flash at v of the solved variable; true when it answered.
bool flashat(FlashGArgs& a, double v, const std::function<void()>& flash) {
  variable(a) = v;
  flash();
  return a.iffail == 0 || a.iffail == 3;
}

// The flash at v that finds two liquids (beside a vapour or not): the
// record's liquids and g by its K-values.
bool liquidsat(FlashGArgs& a, double v, const std::function<void()>& flash, const Pair& c, Liquids& l) {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  if (!flashat(a, v, flash) || a.fwater > 0.0 || !(r.fracl1 > 0.0 && r.fracl2 > 0.0)) return false;
  const auto n = static_cast<std::ptrdiff_t>(a.ncl);
  l.x1.assign(r.x1.begin(), r.x1.begin() + n);
  l.x2.assign(r.x2.begin(), r.x2.begin() + n);
  const double sum = r.k1[c[0]] * r.x1[c[0]] + r.k1[c[1]] * r.x1[c[1]];
  l.g = std::log(sum);
  return sum > 0.0;
}

// The K-values k of a vapour y against liquid x at a's T and P; false
// when the K-value routes fail.
bool kvalues(const FlashGArgs& a, const Vec& y, const Vec& x, Vec& k) {
  double zv = 0.0, zl = 0.0;
  int32_t phase = 0, pkg = 0, status = 0;
  k.assign(x.size(), 0.0);
  isoflash::FLALGOS.kcalc(a.ncl, a.ncl, y, x, k, a.t, a.p, zv, zl, phase, 0, kSingleLiquid, pkg, 0, status);
  return status <= 0;
}

// The vapour K1 x1 / sum K1 x1 of liquid 1 into y; the largest change of
// its fractions.
double vapourof(const Pair& c, Liquids& l) {
  const double sum = l.k1[c[0]] * l.x1[c[0]] + l.k1[c[1]] * l.x1[c[1]];
  double moved = 0.0;
  for (const std::size_t j : c) {
    const double yj = l.k1[j] * l.x1[j] / sum;
    moved = std::max(moved, std::fabs(yj - l.y[j]));
    l.y[j] = yj;
  }
  return moved;
}

// The two liquids and their vapour settled at a's T and P by successive
// substitution: the liquids on the binary's distribution ratios d = K2/K1
// (the two liquids whose ratios those are, in closed form), the vapour as
// K1 x1 normalised, the K-values evaluated with that vapour; their
// K-values and g fresh at the vapour y they leave; false where the
// K-values fail or the liquids merge.
bool settleliquids(const FlashGArgs& a, const Pair& c, Liquids& l) {
  for (int pass = 0;; ++pass) {
    if (!kvalues(a, l.y, l.x1, l.k1) || !kvalues(a, l.y, l.x2, l.k2)) return false;
    double worst = 0.0, d[2];
    for (int m = 0; m < 2; ++m) {
      const std::size_t j = c[static_cast<std::size_t>(m)];
      const double f1 = l.k1[j] * l.x1[j], f2 = l.k2[j] * l.x2[j];
      if (!(f1 > 0.0 && f2 > 0.0)) return false;
      worst = std::max(worst, std::fabs(std::log(f1 / f2)));
      d[m] = l.k2[j] / l.k1[j];
    }
    l.g = std::log(l.k1[c[0]] * l.x1[c[0]] + l.k1[c[1]] * l.x1[c[1]]);
    const double moved = vapourof(c, l);
    if ((worst <= kLiquidTol && moved <= kLiquidTol) || pass == kLiquidPasses) return true;
    const double w = (1.0 - d[1]) / (d[0] - d[1]);  // liquid 2's first component
    if (!split(w) || !split(d[0] * w)) return false;
    l.x2[c[0]] = w, l.x2[c[1]] = 1.0 - w;
    l.x1[c[0]] = d[0] * w, l.x1[c[1]] = d[1] * (1.0 - w);
  }
}

// The three-phase point from liquids l near it at a's variable: the
// liquids settled at each step, the variable moved by the secant on g over
// u (from the slope given) until g is 0.
bool settlepoint(FlashGArgs& a, const Pair& c, Liquids& l, double slope) {
  double u = uof(a, variable(a)), ulast = 0.0, glast = 0.0;
  for (int step = 0;; ++step) {
    if (!settleliquids(a, c, l)) return false;
    if (std::fabs(l.g) <= kPointTol) return true;
    if (step == kPointSteps) return false;
    if (step > 0 && l.g != glast) slope = (l.g - glast) / (u - ulast);
    ulast = u, glast = l.g;
    u -= l.g / slope;
    variable(a) = vof(a, u);
  }
}

// u + s (u - w), its entries not below 0, scaled to sum 1.
Vec beyond(const Vec& u, const Vec& w, double s) {
  Vec c(u.size());
  double sum = 0.0;
  for (std::size_t j = 0; j < u.size(); ++j) sum += c[j] = std::max(0.0, u[j] + s * (u[j] - w[j]));
  for (double& cj : c) cj /= sum;
  return c;
}

// The largest difference between two compositions.
double apart(const Vec& u, const Vec& w) {
  double d = 0.0;
  for (std::size_t j = 0; j < u.size(); ++j) d = std::max(d, std::fabs(u[j] - w[j]));
  return d;
}

// The three phases: the vapour y, the liquid s that the vapour-liquid
// flash shares with the two-liquid end, the other liquid o (the record's
// liquid n, 1 or 2); the vapour-liquid flash's K-values.
struct Phases {
  Vec y, xs, xo, k;
  int o = 1;
};

// The state at theta between the two liquids (0) and the vapour with the
// shared liquid (1), bo and bv the other liquid's and the vapour's amounts
// there.
void state(FlashGArgs& a, const Phases& ph, double theta, double bo, double bv) {
  const double v = theta * bv, o = (1.0 - theta) * bo, l = 1.0 - v, s = l - o;
  a.fvapor = v;
  a.fliqhc = a.ftotlq = l;
  a.fwater = 0.0;
  for (int32_t i = 1; i <= a.ncl; ++i) {
    const std::size_t j = at(i);
    a.x[j] = (o * ph.xo[j] + s * ph.xs[j]) / l;
    a.y[j] = ph.y[j];
    a.k[j] = a.x[j] > 0.0 ? a.y[j] / a.x[j] : ph.k[j];
  }
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::copy(ph.xo.begin(), ph.xo.end(), (ph.o == 1 ? r.x1 : r.x2).begin());
  std::copy(ph.xs.begin(), ph.xs.end(), (ph.o == 1 ? r.x2 : r.x1).begin());
  (ph.o == 1 ? r.fracl1 : r.fracl2) = o / l;
  (ph.o == 1 ? r.fracl2 : r.fracl1) = s / l;
}

}  // namespace

bool FLG3T(FlashGArgs& a, const FlgBand& band, const std::function<void()>& flash,
           const std::function<double(int32_t&)>& error) {
  Pair c{};
  int present = 0;
  for (int32_t i = 1; i <= a.ncl; ++i)
    if (a.z[at(i)] > 0.0 && present++ < 2) c[static_cast<std::size_t>(present - 1)] = at(i);
  if (present != 2 || isoflash::flmethcode(2) == isoflash::kNoMethod) return false;
  // The end of the lower value (the two liquids, whose enthalpy and entropy
  // lie below the vapour's) and that of the vapour.
  const bool lowfirst = band.eloraw < band.ehiraw;
  const double el = lowfirst ? band.lo : band.hi, ev = lowfirst ? band.hi : band.lo;
  // The vapour and its liquid beyond the one end; the two liquids at the
  // other and beyond it. Each flash beyond an end lies off it by the
  // bracket's width, at least kFar of the variable, well above the flashes'
  // own scatter of g: an end can lie within that scatter of the point,
  // where the isothermal flash answers either phase set. The two liquids'
  // g, extrapolated linearly in u to 0, starts the three-phase point, which
  // must lie between the two flashes beyond the ends.
  const double beyondends = std::copysign(std::max(std::fabs(ev - el), kFar * el), ev - el);
  const double ef = el - beyondends, evf = ev + beyondends;
  Phases ph;
  if (!flashat(a, evf, flash) || !(a.fvapor > 0.0) || a.fwater > 0.0) return false;
  const bool vapouronly = !split(a.fvapor);
  const auto n = static_cast<std::ptrdiff_t>(a.ncl);
  const Vec yv(a.y.begin(), a.y.begin() + n), xv(a.x.begin(), a.x.begin() + n);
  ph.k.assign(a.k.begin(), a.k.begin() + n);
  Liquids far, l;
  if (!liquidsat(a, ef, flash, c, far) || !liquidsat(a, el, flash, c, l) || !(l.g != far.g)) return false;
  const double slope = (l.g - far.g) / (uof(a, el) - uof(a, ef)), reach = l.g / (far.g - l.g);
  variable(a) = vof(a, uof(a, el) - l.g / slope);
  l.x1 = beyond(l.x1, far.x1, reach);
  l.x2 = beyond(l.x2, far.x2, reach);
  l.y = yv;
  if (!settlepoint(a, c, l, slope) || (variable(a) - ef) * (variable(a) - evf) > 0.0) return false;
  // There the vapour, its fugacities equal with each liquid's on K-values
  // evaluated at that vapour itself.
  ph.y = l.y;
  if (!kvalues(a, ph.y, l.x1, l.k1) || !kvalues(a, ph.y, l.x2, l.k2)) return false;
  for (const std::size_t j : c)
    if (!(std::fabs(std::log(l.k1[j] * l.x1[j] / ph.y[j])) <= kEqualLnF &&
          std::fabs(std::log(l.k2[j] * l.x2[j] / ph.y[j])) <= kEqualLnF))
      return false;
  // The shared liquid: the one on the feed's side of the vapour.
  const double zc = a.z[c[0]];
  ph.o = (zc - ph.y[c[0]]) * (l.x1[c[0]] - ph.y[c[0]]) > 0.0 ? 2 : 1;
  ph.xo = ph.o == 1 ? l.x1 : l.x2;
  ph.xs = ph.o == 1 ? l.x2 : l.x1;
  if (apart(ph.y, yv) > kSamePhase || (!vapouronly && apart(ph.xs, xv) >= apart(ph.xo, xv))) return false;
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::copy(l.k1.begin(), l.k1.end(), r.k1.begin());
  std::copy(l.k2.begin(), l.k2.end(), r.k2.begin());
  // The balance of the first component: the other liquid's amount between
  // the liquids, the vapour's between the vapour and the shared liquid.
  const double xs = ph.xs[c[0]];
  const double bo = (zc - xs) / (ph.xo[c[0]] - xs), bv = (zc - xs) / (ph.y[c[0]] - xs);
  if (!split(bo) || !split(bv)) return false;
  // The specification is linear in the amounts: its errors at the two
  // liquids and at the vapour with the shared liquid place the answer.
  int32_t jerr = 0;
  state(a, ph, 0.0, bo, bv);
  const double e0 = error(jerr);
  state(a, ph, 1.0, bo, bv);
  const double e1 = error(jerr);
  if (!(e0 != e1)) return false;
  const double theta = e0 / (e0 - e1);
  if (!(theta >= 0.0 && theta <= 1.0)) return false;
  state(a, ph, theta, bo, bv);
  error(jerr);
  if (jerr != 0) return false;
  FGTRACETEXT(a, " FLASHG THREE PHASES AT THE BRACKET");
  a.iffail = 0;
  return true;
}

}  // namespace flashdrv
