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
// |ln sum K1 x1| at which they stop (liquids near their critical solution
// point, as ethyl acetate/water's at 200 kPa, settle slowly: their passes
// go on at each step, which 8 steps left short of the tolerance).
constexpr int kLiquidPasses = 60, kPointSteps = 30;
// The regula-falsi steps on the variable of a two-phase answer beside the
// point.
constexpr int kBesideSteps = 30;
constexpr double kLiquidTol = 1e-9, kPointTol = 1e-10;
// A second liquid found from one starts nearly free of a component: this
// share of the first liquid's fraction of it; the two liquids settled must
// lie further apart than kDistinct in some mole fraction.
constexpr double kLeanStart = 1e-2, kDistinct = 1e-3;
// The second composition of a liquid's secant beside a vapour: this far
// in its first component's fraction from the first.
constexpr double kSecantStart = 1e-4;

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

// The phases a flash left: its vapour, when it has one, and its liquid or
// its two liquids (the record's), when it has any.
struct Seen {
  bool vapour = false;
  Vec y;
  std::vector<Vec> liquids;
};

// The flash at v and the phases it left; false where it failed or found
// free water.
bool seenat(FlashGArgs& a, double v, const std::function<void()>& flash, Seen& s) {
  if (!flashat(a, v, flash) || a.fwater > 0.0) return false;
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const auto n = static_cast<std::ptrdiff_t>(a.ncl);
  s = Seen{};
  s.vapour = a.fvapor > 0.0;
  if (s.vapour) s.y.assign(a.y.begin(), a.y.begin() + n);
  if (a.fvapor >= 1.0) return true;
  if (r.fracl1 > 0.0 && r.fracl2 > 0.0) {
    s.liquids.emplace_back(r.x1.begin(), r.x1.begin() + n);
    s.liquids.emplace_back(r.x2.begin(), r.x2.begin() + n);
  } else {
    s.liquids.emplace_back(a.x.begin(), a.x.begin() + n);
  }
  return true;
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

// The two phases p and q (0 the vapour, 1 and 2 the liquids) of l settled
// at a's T and P from l: two liquids as settleliquids settles them; the
// vapour and a liquid by the secant on ln sum K x over the liquid's first
// component (the K-values of the vapour K x normalised against that
// liquid), from the liquid's composition and one kSecantStart beside it,
// until the step is below kLiquidTol and ln sum K x below kPointTol (at
// most kLiquidPasses steps): where the bubble temperature hardly changes
// with the liquid's composition, the liquid moves fast with T and
// substitution on its K-values does not settle it. False where the
// K-values fail, the liquid leaves (0, 1) or it does not settle.
bool settlepair(const FlashGArgs& a, const Pair& c, int p, int q, Liquids& l) {
  if (p != 0 && q != 0) return settleliquids(a, c, l);
  const bool first = p == 1 || q == 1;
  Vec &x = first ? l.x1 : l.x2, &kx = first ? l.k1 : l.k2;
  const auto lnsum = [&](double w, double& g) {
    if (!split(w)) return false;
    x[c[0]] = w, x[c[1]] = 1.0 - w;
    if (!kvalues(a, l.y, x, kx)) return false;
    const double s = kx[c[0]] * w + kx[c[1]] * (1.0 - w);
    if (!(s > 0.0)) return false;
    l.y[c[0]] = kx[c[0]] * w / s, l.y[c[1]] = 1.0 - l.y[c[0]];
    g = std::log(s);
    return true;
  };
  double w0 = x[c[0]], g0 = 0.0, w1 = w0 + (w0 < 0.5 ? kSecantStart : -kSecantStart), g1 = 0.0;
  if (!lnsum(w0, g0) || !lnsum(w1, g1)) return false;
  for (int step = 0; step < kLiquidPasses && g1 != g0; ++step) {
    const double w = w1 - g1 * (w1 - w0) / (g1 - g0);
    w0 = w1, g0 = g1, w1 = w;
    if (!lnsum(w1, g1)) return false;
    if (std::fabs(w1 - w0) <= kLiquidTol && std::fabs(g1) <= kPointTol) return true;
  }
  return false;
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

// Two liquids near the three-phase point from the phases s of the flash at
// a's variable: the flash's two liquids and g by the record's K-values;
// else, from its one liquid (alone, or beside its vapour: where the vapour
// lies beyond both liquids, the middle liquid shares the vapour on one
// side of the point and lies alone a little further), that liquid and a
// second one, both settled there with the vapour (the flash's, else y).
// The second starts nearly free of the component that the first holds less
// of than the vapour, else (a liquid alone, whose composition the vapour
// near the feed may match) of the other one.
bool liquidsfrom(const FlashGArgs& a, const Seen& s, const Vec& y, const Pair& c, Liquids& l) {
  if (s.liquids.size() == 2) {
    const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
    l.x1 = s.liquids[0];
    l.x2 = s.liquids[1];
    const double sum = r.k1[c[0]] * l.x1[c[0]] + r.k1[c[1]] * l.x1[c[1]];
    l.g = std::log(sum);
    return sum > 0.0;
  }
  if (s.liquids.size() != 1) return false;
  const Vec& v = s.vapour ? s.y : y;
  const std::size_t first = s.liquids[0][c[0]] < v[c[0]] ? 0 : 1;
  for (const std::size_t m : {first, 1 - first}) {
    const std::size_t lean = c[m], other = c[1 - m];
    l.y = v;
    l.x1 = s.liquids[0];
    l.x2.assign(l.x1.size(), 0.0);
    l.x2[lean] = kLeanStart * l.x1[lean];
    l.x2[other] = 1.0 - l.x2[lean];
    if (settleliquids(a, c, l) && apart(l.x1, l.x2) > kDistinct) return true;
  }
  return false;
}

// The phases of the three-phase state by position: the vapour (0) and the
// two liquids (1, 2); a state of the feed on two of them at the point, by
// the balance of the first component.
using Three = std::array<Vec, 3>;
struct Split {
  std::array<double, 3> b{};
  bool vapour = false;
};

Split splitof(const Three& ph, const Pair& c, double zc, int p, int q) {
  Split s;
  const auto up = static_cast<std::size_t>(p), uq = static_cast<std::size_t>(q);
  s.b[up] = (zc - ph[uq][c[0]]) / (ph[up][c[0]] - ph[uq][c[0]]);
  s.b[uq] = 1.0 - s.b[up];
  s.vapour = p == 0 || q == 0;
  return s;
}

// The flash s beyond an end shows the phases of the state there: its
// vapour within kSamePhase of the point's or, where the state holds the
// vapour, nearer it than the liquid the state lacks (where the vapour and
// a liquid of the point lie within some 0.02 of each other, both move up to
// 0.2 per K, and a feed between them passes its dew point within the
// flash's distance from the point), and beside at most one liquid only
// where the state holds the vapour (a vapour alone lies past the feed's dew
// point, close beyond the point for a feed near the vapour); two liquids
// without a vapour only where the state holds no vapour (a liquid alone
// lies short of the feed's bubble point, close before the point for a feed
// near that liquid); each of its liquids nearer a liquid of the state than
// the other liquid (where the bubble temperature hardly changes with the
// liquid's composition, the liquid moves fast with T).
bool shows(const Seen& s, const Split& st, const Three& ph) {
  if (s.vapour) {
    const double off = apart(s.y, ph[0]);
    if (off > kSamePhase && !(st.vapour && off < apart(s.y, ph[st.b[1] > 0.0 ? 2 : 1]))) return false;
    if (s.liquids.size() < 2 && !st.vapour) return false;
  }
  if (!s.vapour && s.liquids.size() == 2 && st.vapour) return false;
  for (const Vec& x : s.liquids) {
    const int near = apart(x, ph[1]) < apart(x, ph[2]) ? 1 : 2;
    if (!(st.b[static_cast<std::size_t>(near)] > 0.0)) return false;
  }
  return true;
}

// The state with the phases ph in amounts b (vapour, liquid 1, liquid 2):
// a's fractions and compositions (x the liquids together, K = y/x, k where
// x is 0) and the two-liquid record's liquids and shares.
void state(FlashGArgs& a, const Three& ph, const std::array<double, 3>& b, const Vec& k) {
  const double l = b[1] + b[2];
  a.fvapor = b[0];
  a.fliqhc = a.ftotlq = l;
  a.fwater = 0.0;
  for (int32_t i = 1; i <= a.ncl; ++i) {
    const std::size_t j = at(i);
    a.x[j] = (b[1] * ph[1][j] + b[2] * ph[2][j]) / l;
    a.y[j] = ph[0][j];
    a.k[j] = a.x[j] > 0.0 ? a.y[j] / a.x[j] : k[j];
  }
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::copy(ph[1].begin(), ph[1].end(), r.x1.begin());
  std::copy(ph[2].begin(), ph[2].end(), r.x2.begin());
  r.fracl1 = b[1] / l;
  r.fracl2 = b[2] / l;
}

// The state of the phases p and q off the three-phase point, at the
// target: the two phases settled (settlepair, from the point's phases
// at3) at values of the variable between the point (where the state's
// error is es) and the bracket's end whose error has the other sign (or,
// past the feed's dew or bubble point, the two phases' own far end), the
// feed's amounts on them by the balance, the variable moved by regula
// falsi (Illinois) in u on the specification's error until met, at most
// kBesideSteps steps. True with a's state and the two-liquid record's
// K-values that state's.
bool besidepoint(FlashGArgs& a, const FlgBand& band, const Pair& c, const Liquids& at3, int p, int q, double es,
                 const Vec& k, const std::function<double(int32_t&)>& error) {
  const double zc = a.z[c[0]];
  int32_t jerr = 0;
  // The error of the state at v; false where the phases do not settle or
  // the feed does not lie between them.
  const auto at = [&](double v, Liquids& l, double& e) {
    variable(a) = v;
    l = at3;
    if (!settlepair(a, c, p, q, l)) return false;
    const Three ph{l.y, l.x1, l.x2};
    const Split st = splitof(ph, c, zc, p, q);
    if (!split(st.b[static_cast<std::size_t>(p)])) return false;
    state(a, ph, st.b, k);
    e = error(jerr);
    return true;
  };
  Liquids l;
  double u0 = uof(a, variable(a)), e0 = es, e1 = 0.0;
  double u1 = uof(a, (band.eloraw > 0.0) != (es > 0.0) ? band.lo : band.hi);
  bool inside = at(vof(a, u1), l, e1);
  // Where that end lies past the feed's dew or bubble point of the state
  // (the feed outside its two phases there), bisection in u between the
  // point and the end finds a value inside whose error has the other sign:
  // one inside with the state's sign moves the near end, one outside the
  // far end.
  for (int step = 0; !inside && step < kBesideSteps; ++step) {
    const double u = 0.5 * (u0 + u1);
    double e = 0.0;
    if (!at(vof(a, u), l, e)) {
      u1 = u;
    } else if (jerr != 0 && (e > 0.0) == (e0 > 0.0)) {
      u0 = u, e0 = e;
    } else {
      u1 = u, e1 = e, inside = true;
    }
  }
  // The end's own flash can miss its state's error by the flashes' scatter
  // of the vapour fraction, which beside the point (a vapour forming from
  // a liquid near its bubble point) exceeds the error left at a target
  // just beyond the jump: where the state settled there shares the
  // point's sign, the end moves away from the point, its distance doubled.
  const double upoint = u0;
  for (int step = 0; inside && jerr != 0 && (e1 > 0.0) == (e0 > 0.0) && step < kBesideSteps; ++step) {
    const double u = upoint + 2.0 * (u1 - upoint);
    u0 = u1, e0 = e1, u1 = u;
    inside = at(vof(a, u1), l, e1);
  }
  if (!inside || (jerr != 0 && (e1 > 0.0) == (e0 > 0.0))) return false;
  for (int step = 0, kept = 0; jerr != 0 && step < kBesideSteps; ++step) {
    const double u = u1 - e1 * (u1 - u0) / (e1 - e0);
    double e = 0.0;
    if (!at(vof(a, u), l, e)) return false;
    if ((e > 0.0) == (e1 > 0.0)) {
      if (++kept >= 2) e0 *= 0.5;  // the end kept twice: its weight halved
    } else {
      u0 = u1, e0 = e1, kept = 0;
    }
    u1 = u, e1 = e;
  }
  if (jerr != 0) return false;
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::copy(l.k1.begin(), l.k1.end(), r.k1.begin());
  std::copy(l.k2.begin(), l.k2.end(), r.k2.begin());
  return true;
}

}  // namespace

bool FLG3T(FlashGArgs& a, const FlgBand& band, const std::function<void()>& flash,
           const std::function<double(int32_t&)>& error) {
  Pair c{};
  int present = 0;
  for (int32_t i = 1; i <= a.ncl; ++i)
    if (a.z[at(i)] > 0.0 && present++ < 2) c[static_cast<std::size_t>(present - 1)] = at(i);
  if (present != 2 || isoflash::flmethcode(2) == isoflash::kNoMethod) return false;
  // The end of the lower value (whose enthalpy and entropy lie below the
  // other's) and the other.
  const bool lowfirst = band.eloraw < band.ehiraw;
  const double el = lowfirst ? band.lo : band.hi, ev = lowfirst ? band.hi : band.lo;
  // The flashes beyond the ends, each off its end by the bracket's width,
  // at least kFar of the variable, well above the flashes' own scatter of
  // g: an end can lie within that scatter of the point, where the
  // isothermal flash answers either phase set. The two liquids near the
  // lower end (its flash's and that beyond it) give g there, extrapolated
  // linearly in u to 0; that starts the three-phase point, which must lie
  // between the two flashes beyond the ends.
  const double beyondends = std::copysign(std::max(std::fabs(ev - el), kFar * el), ev - el);
  const double ef = el - beyondends, evf = ev + beyondends;
  Seen high, low, near;
  if (!seenat(a, evf, flash, high) || !high.vapour) return false;
  const auto n = static_cast<std::ptrdiff_t>(a.ncl);
  const Vec k(a.k.begin(), a.k.begin() + n);
  Liquids far, l;
  if (!seenat(a, ef, flash, low) || !liquidsfrom(a, low, high.y, c, far)) return false;
  if (!seenat(a, el, flash, near)) return false;
  // The point from liquids l at the lower end, between the flashes beyond
  // the ends.
  const auto point = [&]() {
    if (!(l.g != far.g)) return false;
    const double slope = (l.g - far.g) / (uof(a, el) - uof(a, ef)), reach = l.g / (far.g - l.g);
    variable(a) = vof(a, uof(a, el) - l.g / slope);
    l.x1 = beyond(l.x1, far.x1, reach);
    l.x2 = beyond(l.x2, far.x2, reach);
    l.y = high.y;
    return settlepoint(a, c, l, slope) && apart(l.x1, l.x2) > kDistinct &&
           (variable(a) - ef) * (variable(a) - evf) <= 0.0;
  };
  // Where the lower end lies on the vapour's side of the point too (a
  // target just above the jump, both ends beside the vapour, within the
  // flashes' scatter of the point), the second liquid settled from its
  // one liquid can merge with it: the liquids of the flash beyond that end,
  // settled at the end, start the point instead.
  const auto fromfar = [&]() {
    l = far;
    l.y = high.y;
    variable(a) = el;
    return settleliquids(a, c, l) && apart(l.x1, l.x2) > kDistinct && point();
  };
  if (!((liquidsfrom(a, near, high.y, c, l) && point()) || (near.vapour && low.liquids.size() == 2 && fromfar())))
    return false;
  // There the vapour, its fugacities equal with each liquid's on K-values
  // evaluated at that vapour itself.
  const Three ph{l.y, l.x1, l.x2};
  if (!kvalues(a, ph[0], l.x1, l.k1) || !kvalues(a, ph[0], l.x2, l.k2)) return false;
  for (const std::size_t j : c)
    if (!(std::fabs(std::log(l.k1[j] * l.x1[j] / ph[0][j])) <= kEqualLnF &&
          std::fabs(std::log(l.k2[j] * l.x2[j] / ph[0][j])) <= kEqualLnF))
      return false;
  // The phases in the order of their first component's fractions: the
  // feed between the outer two, the middle one beside the outer one on the
  // feed's side. At the point the specification moves only with the
  // amounts, linearly, between the feed on the outer two (theta 0) and on
  // the middle one with that one (theta 1): their errors place the answer.
  std::array<int, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(), [&](int p, int q) {
    return ph[static_cast<std::size_t>(p)][c[0]] < ph[static_cast<std::size_t>(q)][c[0]];
  });
  const double zc = a.z[c[0]];
  const auto frac = [&](int p) { return ph[static_cast<std::size_t>(p)][c[0]]; };
  if (!(zc > frac(order[0]) && zc < frac(order[2]) && zc != frac(order[1]))) return false;
  const int side = zc < frac(order[1]) ? order[0] : order[2];
  const Split outer = splitof(ph, c, zc, order[0], order[2]), inner = splitof(ph, c, zc, order[1], side);
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  // The states written to evaluate the specification; where they give no
  // answer, a goes back to the last flash.
  const kvalfug::TwoLiqRec flashed = r;
  const double fractions[4] = {a.fvapor, a.fliqhc, a.ftotlq, a.fwater};
  const Vec x(a.x.begin(), a.x.begin() + n), y(a.y.begin(), a.y.begin() + n), kflashed(a.k.begin(), a.k.begin() + n);
  const auto back = [&]() {
    r = flashed;
    a.fvapor = fractions[0], a.fliqhc = fractions[1], a.ftotlq = fractions[2], a.fwater = fractions[3];
    std::copy(x.begin(), x.end(), a.x.begin());
    std::copy(y.begin(), y.end(), a.y.begin());
    std::copy(kflashed.begin(), kflashed.end(), a.k.begin());
    return false;
  };
  int32_t jerr = 0;
  state(a, ph, outer.b, k);
  const double e0 = error(jerr);
  state(a, ph, inner.b, k);
  const double e1 = error(jerr);
  // The flashes beyond the ends show the states there.
  if (!(e0 != e1) || !shows(low, e0 < e1 ? outer : inner, ph) || !shows(high, e0 < e1 ? inner : outer, ph))
    return back();
  const double theta = e0 / (e0 - e1);
  if (!(theta >= 0.0 && theta <= 1.0)) {
    // The target lies beyond the state nearer it (theta above 1: the
    // inner one), in the two phases of that state just off the point.
    const bool in = theta > 1.0;
    if (!besidepoint(a, band, c, l, in ? order[1] : order[0], in ? side : order[2], in ? e1 : e0, k, error))
      return back();
    FGTRACETEXT(a, " FLASHG TWO PHASES BESIDE THE THREE-PHASE POINT");
    a.iffail = 0;
    return true;
  }
  std::copy(l.k1.begin(), l.k1.end(), r.k1.begin());
  std::copy(l.k2.begin(), l.k2.end(), r.k2.begin());
  std::array<double, 3> b{};
  for (std::size_t m = 0; m < 3; ++m) b[m] = (1.0 - theta) * outer.b[m] + theta * inner.b[m];
  state(a, ph, b, k);
  error(jerr);
  if (jerr != 0) return back();
  FGTRACETEXT(a, " FLASHG THREE PHASES AT THE BRACKET");
  a.iffail = 0;
  return true;
}

}  // namespace flashdrv
