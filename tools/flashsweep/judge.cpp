// The judge of a flash answer on the independent model: finite values, the
// component balance, the held quantity, equal fugacity between the phases
// and the stability of the answer's tangent plane; and the comparison of
// two right answers.
#include "flashsweep/judge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace flashsweep {

namespace {

// The absolute precision of an answer's mole fractions and amounts: both
// flash exports carry them in single precision. UFLSH answers in its stream
// vectors; VFLASH flashes through the same vectors (src/flashdrv/vflash.cpp
// divides each vector's float component flows by its float amount, and the
// amount by the feed's) and only widens the floats to double. A fraction is
// so rounded to about 6e-8 of the phase's unit sum: an absolute 1e-7.
constexpr double kFracPrecision = 1e-7;

// The balance tolerance of single-precision amounts and fractions: each
// term amount x carries the rounding of both and of the flows they come
// from, summed over up to three phases of float flows that were themselves
// balanced in float arithmetic; 1e-5 bounds it with room (the answers seen
// lie near 1e-6).
constexpr double kBalanceTol = 1e-5;

bool saturation(const Request& q) { return q.exp != Export::Vprops && q.type >= 4 && q.type <= 7; }

// Whether phase k is a fluid phase of the model (free water is not).
bool fluid(const Phase& ph) { return ph.kind != 3; }

// VFLASH answers under a set without entropy data in full but for the
// phase entropies, with the vapour entropy's method status (-203); such an
// answer is judged as any other. The same status from an entropy that
// failed to evaluate leaves the answer zero: failed.
bool withoutentropies(const Request& q, const Answer& a) {
  return q.exp == Export::Vflash && a.status == -203 && a.t > 0.0;
}

// The model's kind of a phase: 0 vapour, 1 either liquid.
int modelkind(const Phase& ph) { return ph.kind == 0 ? 0 : 1; }

void fail(Judged& j, const std::string& why) {
  j.verdict = Verdict::Wrong;
  j.why += (j.why.empty() ? "" : "; ") + why;
}
void note(Judged& j, const std::string& what) { j.why += (j.why.empty() ? "" : "; ") + what; }

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3g", v);
  return b;
}

Vec normalised(const Vec& z) {
  double s = 0.0;
  for (double v : z) s += v;
  Vec out(z);
  for (double& v : out) v /= s;
  return out;
}

// Equal fugacity of every pair of fluid phases. The gap of component i
// between phases a and b is 1e-4 |f_a - f_b| / (1e-4 max(f_a, f_b) + eps
// (phi_a + phi_b)), f = x phi: |ln f_a - ln f_b| where the fractions are
// well above their precision eps, and shrunk where a fraction's rounding
// alone moves its ln f by more (a trace of a single-precision answer); a
// component missing from one phase and present in the other by more than
// its precision has a large gap. A set with free water: the hydrocarbon
// phases as the library forms them, without their water (lnphidry; the
// K-value entry scales each phase's other fractions to sum 1 and takes the
// vapour at their partial pressure, src/kvalfug/kcalc.cpp), and the water
// left out: its amount in them comes from its solubility and the steam
// tables, not from the equation (src/isoflash/flfreew.h).
double fugacitygap(const Model& m, const Request& q, const Answer& a, const std::vector<const Phase*>& ph) {
  const double eps = kFracPrecision;
  std::vector<Vec> phi;
  for (const Phase* p : ph) {
    Vec l = m.freewater >= 0 ? lnphidry(m, p->x, a.t, a.p, modelkind(*p)) : lnphi(m, p->x, a.t, a.p, modelkind(*p));
    for (double& v : l) v = std::exp(v);
    phi.push_back(l);
  }
  double gap = 0.0;
  for (std::size_t u = 0; u < ph.size(); ++u)
    for (std::size_t v = u + 1; v < ph.size(); ++v)
      for (std::size_t i = 0; i < q.z.size(); ++i) {
        if (static_cast<int>(i) == m.freewater) continue;
        const double fa = ph[u]->x[i] * phi[u][i], fb = ph[v]->x[i] * phi[v][i];
        if (fa == 0.0 && fb == 0.0) continue;
        const double g = 1e-4 * std::fabs(fa - fb) / (1e-4 * std::max(fa, fb) + eps * (phi[u][i] + phi[v][i]));
        gap = std::max(gap, std::isnan(g) ? INFINITY : g);
      }
  return gap;
}

// The held quantity of the request's type against the answer; the miss in
// its own units, false where it exceeds the tolerance. Enthalpies: the
// library accepts an enthalpy flash when the miss is below its tolerance
// 1e-5 (2e-5 with two phases) of max(|H|, 50 Cp), or, on the check of a
// converged split, 20 times that (src/flashdrv/flashgtests.cpp,
// flashg.cpp): 4e-4 of max(|H|, 5000 kJ/kmol) covers it with Cp up to 100
// kJ/(kmol K). Entropies alike with the floor 50 Cp / T. The vapour
// fraction of type 12 within 1e-4, the tolerance the sweep passes, and the
// 1e-6 its single-precision amounts may add.
bool heldmet(const Request& q, const Answer& a, double& miss) {
  miss = 0.0;
  const auto sum = [&](double Phase::*f) {
    double s = 0.0;
    for (const Phase& p : a.phases)
      if (p.amount > 0.0) s += p.amount * p.*f;
    return s;
  };
  switch (q.type) {
    case 2:
    case 3:
      miss = std::fabs(sum(&Phase::h) - q.h);
      return miss <= 4e-4 * std::max(std::fabs(q.h), 5000.0);
    case 8:
    case 9:
      miss = std::fabs(sum(&Phase::s) - q.s);
      return miss <= 4e-4 * std::max(std::fabs(q.s), 5000.0 / a.t);
    case 12: {
      double v = 0.0;
      for (const Phase& p : a.phases)
        if (p.kind == 0) v += p.amount;
      miss = std::fabs(v - q.v);
      return miss <= 1e-4 + 1e-6;
    }
    default:
      return true;
  }
}

// The held temperature and pressure: type 1 both, even types T, odd types
// from 3 and type 12 P, to 1e-6 relative (a float's rounding is 6e-8).
std::string heldtp(const Request& q, const Answer& a) {
  const bool holdt = q.type == 1 || (q.type % 2 == 0 && q.type != 12), holdp = q.type == 1 || q.type % 2 == 1 || q.type == 12;
  if (holdt && std::fabs(a.t - q.t) > 1e-6 * q.t) return "T moved from " + num(q.t) + " to " + num(a.t);
  if (holdp && std::fabs(a.p - q.p) > 1e-6 * q.p) return "P moved from " + num(q.p) + " to " + num(a.p);
  return "";
}

// The vapour pressure (kPa) of water at t (K): above 273.16 K the
// saturation-pressure equation of the IAPWS industrial formulation 1997
// (region 4, to 647.096 K), below it the sublimation pressure of ice Ih
// (IAPWS R14-08, Wagner, Riethmann, Feistel and Harvey 2011, from 50 K).
double waterpressure(double t) {
  if (t < 273.16) {
    const double th = t / 273.16;
    const double e = (-21.2144006 * std::pow(th, 0.00333333333) + 27.3203819 * std::pow(th, 1.20666667) -
                      6.10598130 * std::pow(th, 1.70333333)) /
                     th;
    return 0.611657 * std::exp(e);
  }
  const double n[10] = {0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
                        -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
                        -0.23855557567849,   0.65017534844798e3};
  const double v = t + n[8] / (t - n[9]);
  const double A = v * v + n[0] * v + n[1], B = n[2] * v * v + n[3] * v + n[4], C = n[5] * v * v + n[6] * v + n[7];
  const double x = 2.0 * C / (-B + std::sqrt(B * B - 4.0 * A * C));
  return 1000.0 * x * x * x * x;
}

// A water dew point of a set with free water: the free water first forms
// from the vapour, so the vapour's water partial pressure is water's vapour
// pressure at the point. The library's free-water formulation differs from
// an ideal vapour over pure water by the water's fugacity coefficient and
// its liquid's Poynting factor (within a factor of about 1.3 to 10 MPa), and
// it places water dew points within about 0.6 K of the steam tables' (3 %
// in pressure): a point whose partial pressure lies beyond a factor e^0.5
// of the vapour pressure is not a water dew point. No vapour: none either.
void waterdewpoint(const Model& m, const Answer& a, const std::vector<const Phase*>& ph, Judged& j) {
  const Phase* vap = nullptr;
  for (const Phase* p : ph)
    if (p->kind == 0 && p->amount > kBalanceTol) vap = p;
  if (vap == nullptr) {
    fail(j, "water dew point without a vapour");
    return;
  }
  const double off = std::log(vap->x[static_cast<std::size_t>(m.freewater)] * a.p / waterpressure(a.t));
  if (!(std::fabs(off) <= 0.5)) fail(j, "water dew point whose water partial pressure is e^" + num(off) +
                                          " of water's vapour pressure");
}

Judged judgeprops(const Model& m, const Request& q, const Answer& a) {
  Judged j;
  j.verdict = Verdict::Right;
  if (a.props.size() < 9 || a.phases.empty()) {
    fail(j, "no properties");
    return j;
  }
  const double zans = a.props[6];
  const Vec& x = a.phases[0].x;
  // The liquid of water alone in a set with free water is the free water:
  // its properties come from the steam tables, not from the equation.
  if (q.type == 2 && m.freewater >= 0 && x[static_cast<std::size_t>(m.freewater)] >= 1.0) {
    note(j, "water alone with free water: Z of the steam tables not judged");
    return j;
  }
  if (m.activity) {
    if (q.type == 1) j.miss = std::fabs(zans - 1.0);
    else note(j, "activity liquid: Z not judged");
  } else {
    double zl = NAN, zv = NAN;
    lnphiroot(m, x, a.t, a.p, -1, &zl);
    lnphiroot(m, x, a.t, a.p, 1, &zv);
    const double zm = q.type == 1 ? zv : zl;
    j.miss = std::fabs(zans - zm);
    // With one real root the library may answer a pseudo root of the
    // phase asked for, which the model does not form.
    if (zl == zv && j.miss > 1e-6) {
      note(j, "one real root: Z not judged");
      return j;
    }
  }
  if (!(j.miss <= 1e-6)) fail(j, "Z off by " + num(j.miss));
  note(j, "H and Cp judged by the runner");
  return j;
}

}  // namespace

Judged judge(const Model& m, const Request& q, const Answer& a) {
  Judged j;
  if (a.status != 0 && !withoutentropies(q, a)) {
    j.why = "status " + std::to_string(a.status);
    return j;
  }
  if (q.exp == Export::Vprops) return judgeprops(m, q, a);
  j.verdict = Verdict::Right;
  if (a.status != 0) note(j, "no entropies (status " + std::to_string(a.status) + ")");
  const std::size_t n = q.z.size();
  const Vec z = normalised(q.z);
  // Finite values and phase compositions of the problem's length.
  bool finite = std::isfinite(a.t) && a.t > 0.0 && std::isfinite(a.p) && a.p > 0.0 && !a.phases.empty();
  for (const Phase& p : a.phases) {
    finite = finite && p.x.size() == n && std::isfinite(p.amount);
    for (double v : p.x) finite = finite && std::isfinite(v) && v >= 0.0;
  }
  if (!finite) {
    fail(j, "values not finite or out of range");
    j.balance = INFINITY;
    return j;
  }
  // Component balance, and each phase's fractions summing to 1.
  for (std::size_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (const Phase& p : a.phases) s += p.amount * p.x[i];
    j.balance = std::max(j.balance, std::fabs(s - z[i]));
  }
  for (const Phase& p : a.phases) {
    double s = 0.0;
    for (double v : p.x) s += v;
    if (p.amount > 0.0 || saturation(q)) j.balance = std::max(j.balance, std::fabs(s - 1.0));
    if (p.amount < -kBalanceTol) j.balance = std::max(j.balance, -p.amount);
  }
  if (j.balance > kBalanceTol) fail(j, "balance off by " + num(j.balance));
  if (const std::string moved = heldtp(q, a); !moved.empty()) fail(j, moved);
  if (!heldmet(q, a, j.miss)) fail(j, "specification missed by " + num(j.miss));

  // The phases in equilibrium: those with an amount and a saturation
  // point's incipient phase (UFLSH's, formed from its K-values; VFLASH
  // gives none: a phase without amount comes back all zeros). At a dew
  // point of a set with free water the first liquid may be the water (the
  // point is then the water's dew point, where the hydrocarbons' own liquid
  // lies further off): the incipient liquid from the K-values is not
  // judged there.
  const bool waterdew = m.freewater >= 0 && (q.type == 4 || q.type == 5);
  if (waterdew) note(j, "free water: the dew point's first liquid may be the water, not judged");
  std::vector<const Phase*> ph;
  const Phase* largest = nullptr;
  for (const Phase& p : a.phases) {
    if (!fluid(p) || (p.amount <= 0.0 && (!saturation(q) || waterdew))) continue;
    ph.push_back(&p);
    if (largest == nullptr || p.amount > largest->amount) largest = &p;
  }
  // A saturation point: no phase of the incipient kind (a liquid at a dew
  // point, the vapour at a bubble point) holds an amount. The feed lies in
  // the other phases: one, or two liquids at the bubble point of a
  // mixture that splits in two liquids, and the free water of a set with
  // free water, which leaves as its own phase at the hydrocarbons' dew or
  // bubble point (all of a feed of water alone at its bubble point); the
  // balance holds them to the feed.
  const int incipientkind = q.type == 4 || q.type == 5 ? 1 : 0;
  const Phase* incipient = nullptr;
  if (saturation(q)) {
    bool held = false;
    for (const Phase* p : ph) {
      if (modelkind(*p) != incipientkind) continue;
      if (p->amount > kBalanceTol) held = true;
      else incipient = p;
    }
    if (held) fail(j, "saturation point whose incipient phase holds an amount");
  }
  if ((q.type == 10 || q.type == 11) && m.freewater >= 0) waterdewpoint(m, a, ph, j);
  if (m.freewater >= 0) note(j, "free water: the water's equality and stability not judged");
  if (largest == nullptr) {
    if (m.freewater < 0) fail(j, "no fluid phase");
    return j;
  }
  j.lnfgap = fugacitygap(m, q, a, ph);
  if (!(j.lnfgap <= 1e-4)) fail(j, "ln f gap " + num(j.lnfgap));
  // A set with free water: neither the boundary nor the stability is
  // judged; the trials here do not form the hydrocarbon phases as the
  // library does (the water set apart).
  if (m.freewater >= 0) return j;

  // A saturation point without its incipient phase is judged from the
  // feed's plane: the non-trivial trial of the incipient kind that ends
  // nearest it must lie on it. At its stationary point W_i = exp(d_i -
  // ln phi_i(w)), so tm = 1 - sum W_i; a phase y whose ln f stands g_i
  // off the plane converges to W_i = y_i exp(-g_i) and tm = sum y_i g_i to
  // first order: the point search's fugacity test, ln f within 1e-4, keeps
  // |tm| within 1e-4, and 1e-5 covers the float rounding of the answer's T
  // and P (relative 6e-8 times ln f derivatives up to about 100). Its |tm|
  // stands for the ln f gap the answer does not show.
  if (saturation(q) && incipient == nullptr) {
    const double tm = incipientdistance(m, largest->x, modelkind(*largest), a.t, a.p, incipientkind);
    j.lnfgap = std::max(j.lnfgap, std::isnan(tm) ? INFINITY : std::fabs(tm));
    if (!(std::fabs(tm) <= 1e-4 + 1e-5))
      fail(j, std::isnan(tm) ? "saturation point without an incipient phase: every trial is the feed"
                             : "saturation point off its boundary: incipient tm " + num(tm));
  }

  // Stability. Phases at equal fugacity share one tangent plane, so the
  // largest phase's plane serves for all. A trial that converges to
  // another answered phase lies off the plane by about that phase's ln f
  // gap; beyond it 1e-5 covers the single-precision rounding of T and of
  // the compositions (tm moves by about their relative 6e-8 times the
  // largest ln f derivative).
  const int kind = modelkind(*largest);
  j.tpd = leastdistance(m, largest->x, kind, a.t, a.p, 1);
  if (m.activity) j.tpd = std::min(j.tpd, leastdistance(m, largest->x, kind, a.t, a.p, 0));
  if (j.tpd < -(1e-5 + j.lnfgap)) {
    const bool oneliquid = m.activity && ph.size() == 1 && kind == 1 &&
                           leastdistance(m, largest->x, kind, a.t, a.p, 1) < -(1e-5 + j.lnfgap);
    fail(j, (oneliquid && !m.llmethod ? "a second liquid below the plane (no liquid-liquid method): tm "
                                      : "unstable: tm ") +
                num(j.tpd));
  }
  return j;
}

bool samewithin(const Answer& a, const Answer& b, const Request& q) {
  if (a.status != b.status) return false;
  if (a.status != 0 && !withoutentropies(q, a)) return true;
  if (q.exp == Export::Vprops) {
    if (a.props.size() != b.props.size()) return false;
    for (std::size_t k = 0; k < a.props.size(); ++k)
      if (std::fabs(a.props[k] - b.props[k]) > 1e-6 * std::max(std::fabs(a.props[k]), 1.0)) return false;
    return true;
  }
  if (std::fabs(a.t - b.t) > 0.01 || std::fabs(a.p - b.p) > 1e-4 * std::max(a.p, b.p)) return false;
  // The phases with an amount, vapour first then the liquids by
  // composition: a first and a second liquid may come in either order.
  const auto present = [](const Answer& x) {
    std::vector<const Phase*> out;
    for (const Phase& p : x.phases)
      if (p.amount > 1e-4) out.push_back(&p);
    std::sort(out.begin(), out.end(), [](const Phase* u, const Phase* v) {
      if ((u->kind == 0) != (v->kind == 0)) return u->kind == 0;
      return u->x < v->x;
    });
    return out;
  };
  const auto pa = present(a), pb = present(b);
  if (pa.size() != pb.size()) return false;
  // Compositions to 1e-4. The amounts follow from the balance z = sum
  // beta x: where two phases lie close (near a critical point) a
  // composition error d moves beta by d / |x_a - x_b|, so the amounts are
  // held to 1e-4 over the largest composition difference between phases
  // (1e-4 where that is 1 or more).
  double spread = 0.0;
  for (std::size_t u = 0; u < pa.size(); ++u) {
    if ((pa[u]->kind == 0) != (pb[u]->kind == 0)) return false;
    for (std::size_t i = 0; i < pa[u]->x.size(); ++i)
      if (std::fabs(pa[u]->x[i] - pb[u]->x[i]) > 1e-4) return false;
    for (std::size_t v = u + 1; v < pa.size(); ++v)
      for (std::size_t i = 0; i < pa[u]->x.size(); ++i) spread = std::max(spread, std::fabs(pa[u]->x[i] - pa[v]->x[i]));
  }
  const double amounttol = 1e-4 / std::min(1.0, std::max(spread, 1e-4));
  for (std::size_t u = 0; u < pa.size(); ++u)
    if (std::fabs(pa[u]->amount - pb[u]->amount) > amounttol) return false;
  return true;
}

bool cpmatches(double cp, double hminus, double hplus, double dt) {
  // The central difference's truncation (dt^2/6 H''') and the rounding of
  // H both stay well below 1e-3 of Cp for the dt of 0.01 to 1 K the runner
  // takes away from a phase boundary.
  const double fd = (hplus - hminus) / (2.0 * dt);
  return std::isfinite(cp) && std::fabs(cp - fd) <= 1e-3 * std::max(std::fabs(cp), std::fabs(fd)) + 1.0;
}

}  // namespace flashsweep
