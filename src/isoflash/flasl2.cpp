// FLASL2: the fixed-vapour-fraction flash of near-pure and narrow-boiling
// feeds, its inner solver THETA2 and its entry for the T-P flash.
#include "isoflash/flasl2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/flvfoneside.h"
#include "numerics/xextrp.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr double kPureLimit = 0.999999999999;
// A mixture with a component above this fraction is nearly pure: its split
// converged on the K-value routes' pseudo roots is solved again on real
// roots before it stands, its K-values settled. The step test alone leaves
// the traces' K-values up to 1e-4 off in ln K (n-pentane with 1.5 % of
// n-butane and n-hexane near 3,000 kPa), which inside a band of a few
// tenths of a kelvin moves the vapour fraction by 2e-4.
constexpr double kNearlyPure = 0.98, kNearlyPureSum = 2e-7;
constexpr double kLowK = 3.975449e-31;
constexpr double kTLo = 1.00001, kTHi = 2999.97, kPLo = 1.00001e-4, kPHi = 9.9999e9;

double clampt(double t) { return t < kTLo ? 1.0 : t > kTHi ? 3000.0 : t; }
double clampp(double p) { return p <= kPLo ? 1e-4 : p > kPHi ? 1e10 : p; }

// The position of a component above the purity limit, 0 for none.
int32_t purecomponent(const FixedVfArgs& a) {
  for (int32_t i = 1; i <= a.nc2; ++i)
    if (a.z[static_cast<std::size_t>(i - 1)] > kPureLimit) return i;
  return 0;
}

// Tc and Pc of component i: the method set's, else the component data's.
void criticals(int32_t i, double& tc, double& pc) {
  std::array<int32_t, 43> rec{};
  rec[7] = propmethods::THSETHEAD.loadedset;
  rec[8] = i * 10000;
  rec[29] = 1;
  FLALGOS.spethparm(rec, 43, tc);
  rec[29] = 2;
  FLALGOS.spethpc(rec, 43, pc);
  if (tc <= 1.0) tc = propmethods::compconst(propmethods::kCompTc, i);
  if (pc <= 1e-4) pc = propmethods::compconst(propmethods::kCompPc, i);
}

// One K-value of the model of THETA2 at T (temp) or P, its logarithm held
// within the K-value bounds of the K-value routes (+-70).
double modelkvalue(bool temp, double a, double b, double v) {
  return std::exp(std::clamp(temp ? a + b / v : b + a * std::log(v), -70.0, 70.0));
}

// The vapour-fraction equation at a's K-values: the sum over the present
// components of z (K - 1) / D, D = K V + 1 - V (V below 1), else K.
double vfsum(const FixedVfArgs& a, double v) {
  double sum = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
    if (!(a.z[j] > 0.0)) continue;
    const double d = v >= 1.0 ? std::max(a.k[j], 5e-8) : std::max(1e-10, a.k[j] * v + 1.0 - v);
    sum += a.z[j] * (a.k[j] - 1.0) / d;
  }
  return sum;
}

// K from the model of THETA2 at T (itpfix 1) or P.
void modelk(const FixedVfArgs& a, std::span<const double> ca, std::span<const double> cb, double v) {
  for (int32_t i = 0; i < a.nc2; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (a.z[j] <= 0.0) continue;
    a.k[j] = modelkvalue(a.itpfix == 1, ca[j], cb[j], v);
  }
}

// The secant of a pure component: its position, critical constants, last
// step, the history of XEXTRP and the points it holds, the nearest values
// of the solved variable known below and above the saturation and the last
// one of two real roots (0: none yet).
struct PureState {
  int32_t m = 0;
  double tc = 0.0, pc = 0.0, laststep = 0.0;
  std::array<double, 3> eh{}, vh{};
  int32_t points = 0;
  double below = 0.0, above = 0.0, two = 0.0;
};

// Where a pure component's evaluation at a's T and P lies against its
// saturation: -1 below it, +1 above it (in the solved variable), 0 unknown.
// Its K-value was taken on real roots: where only one root is real both
// phases take it and are one (onephase, FLVFONEROOT). Then the side comes from the critical value (above it), else
// from the root's kind, which the pseudo-root rule tells on a second
// evaluation: a liquid-like root (the vapour's root is replaced) lies above
// the saturation pressure and below the saturation temperature, a
// vapour-like one the other way round; where the rule does not tell, from
// the last point of two roots. Otherwise K above 1 (the liquid's
// fugacity the larger) lies below the saturation pressure and above the
// saturation temperature.
int32_t pureside(FixedVfArgs& a, const PureState& ps, bool& onephase) {
  const bool temp = a.itpfix == 1;
  const double var = temp ? a.t : a.p, crit = temp ? ps.tc : ps.pc;
  const double k = a.k[static_cast<std::size_t>(ps.m - 1)];
  onephase = FLVFONEROOT(a.zv, a.zl, k);
  if (!onephase) return (k > 1.0) == temp ? 1 : -1;
  if (crit > (temp ? 1.0 : 1e-4) && var >= crit) return 1;
  propmethods::MethodData& md = propmethods::METHODDATA;
  const int32_t iseudi = md.iseudi, iseudp = md.iseudp;
  md.iseudi = md.iseudp = 0;
  md.iseudl = md.iseudv = 1;
  const bool evaluated = FLVFKCALC(a, {});
  md.iseudi = iseudi;
  md.iseudp = iseudp;
  if (!evaluated) return 0;
  const bool liquidlike = md.iseudv == 0, vapourlike = md.iseudl == 0;
  if (liquidlike != vapourlike) return liquidlike == temp ? -1 : 1;
  // Both replaced (close to the critical point the rule also replaces a
  // root of low slope) or neither: the roots are three between the values
  // of one, so that a point of one root lies on the side of a point of two
  // it lies on.
  return ps.two > 0.0 ? (var > ps.two ? 1 : -1) : 0;
}

// The next value of a pure component's search from a point on side
// (pureside) with the secant's proposal nv: inside the bracket the
// proposal, else the bracket's middle (geometric for a pressure); with one
// end known, from a one-phase point halfway to the critical value upwards
// or half the value downwards.
double purenext(const PureState& ps, bool temp, double var, int32_t side, bool onephase, double nv) {
  if (ps.below > 0.0 && ps.above > 0.0) {
    if (!onephase && nv > ps.below && nv < ps.above) return nv;
    return temp ? 0.5 * (ps.below + ps.above) : std::sqrt(ps.below * ps.above);
  }
  if (!onephase) return nv;
  const double crit = temp ? ps.tc : ps.pc;
  return side < 0 && crit > var ? 0.5 * (var + crit) : 0.5 * var;
}

// When only the phase compositions still move the K-values, each call
// changes ln K by d = ln K - ln K used, a vector that shrinks by a steady
// ratio r from call to call. With two such changes nearly parallel and r
// below 0.9, the rest of the series, d r / (1 - r), is added at once, the
// slopes w of the K-values kept in ln K. prev holds the last d (cleared
// after a jump, so that the next one rests on two fresh changes); d
// receives this call's change.
void accelerate(const FixedVfArgs& a, std::span<const double> kused, std::span<double> w, std::vector<double>& prev,
                std::vector<double>& d) {
  const auto n = static_cast<std::size_t>(a.nc2);
  d.assign(n, 0.0);
  double dd = 0.0, pp = 0.0, dp = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    if (a.z[j] <= 0.0 || !(a.k[j] > 0.0) || !(kused[j] > 0.0)) continue;
    d[j] = std::log(a.k[j] / kused[j]);
    dd += d[j] * d[j];
    pp += prev[j] * prev[j];
    dp += d[j] * prev[j];
  }
  const bool steady = pp > 0.0 && dd < 0.81 * pp && dp > 0.99 * std::sqrt(dd * pp);
  if (!steady) {
    prev = d;
    return;
  }
  const double r = std::sqrt(dd / pp), g = r / (1.0 - r);
  for (std::size_t j = 0; j < n; ++j) {
    if (d[j] == 0.0) continue;
    const double m = std::exp(std::clamp(d[j] * g, -1.0, 1.0));
    a.k[j] *= m;
    w[j] *= m;
  }
  std::fill(prev.begin(), prev.end(), 0.0);
}

// The vectors of FLASL2, kept between calls and set afresh by each: the
// slopes of the K-values, the K-values the compositions were formed from,
// and the last two changes of ln K.
struct Flasl2Work {
  std::vector<double> w, kused, dprev, d;
};
Flasl2Work FLASL2WORK;

}  // namespace

void THETA2(Theta2Args& c) {
  const bool temp = c.itpfix == 1;
  if (c.print >= 2)
    platform::write_record(c.unit,
                           " ENTERING THETA2 - VFRAC=" + flnum(c.vfrac) + " ITPFIX=" + std::to_string(c.itpfix));
  c.ierr = 0;
  const double v = c.vfrac;
  for (int32_t i = 0; i < c.nc; ++i) {
    const auto j = static_cast<std::size_t>(i);
    const double k = c.k[j], w = c.w[j];
    if (!(k > 0.0)) {
      c.a[j] = c.b[j] = 0.0;
      continue;
    }
    if (temp) {
      c.a[j] = std::log(k) + c.t * w / k;
      c.b[j] = -c.t * c.t * w / k;
    } else {
      c.a[j] = c.p * w / k;
      c.b[j] = std::log(k) - c.a[j] * std::log(c.p);
    }
  }
  double var = temp ? c.t : c.p;
  c.iters = 0;
  for (;;) {
    if (++c.iters > c.limit) {
      c.ierr = 1;
      break;
    }
    double f = 0.0, g = 0.0;
    for (int32_t i = 0; i < c.nc; ++i) {
      const auto j = static_cast<std::size_t>(i);
      if (c.z[j] <= 0.0) continue;
      const double k = modelkvalue(temp, c.a[j], c.b[j], var);
      c.k[j] = k;
      const double d = v < 1.0 ? k * v + 1.0 - v : std::max(k, 5e-8);
      f += c.z[j] * (k - 1.0) / d;
      g += c.z[j] * k * (temp ? c.b[j] : c.a[j]) / (d * d);
    }
    double s = g == 0.0 ? f : f / g;
    if (temp) {
      const double lim = 0.5 / var;
      s = std::clamp(s, -lim, lim);
      const double tn = std::clamp(1.0 / (1.0 / var - s), 20.0, 3000.0);
      const double dt = tn - var;
      var = tn;
      if (std::fabs(dt) < c.ttol) break;
    } else {
      s = std::clamp(s, -0.6931472, 0.6931472);
      const double pn = std::clamp(var * std::exp(-s), 1e-4, 1e10);
      const double dp = pn - var;
      var = pn;
      if (std::fabs(dp / var) < c.ptol) break;
    }
  }
  c.value = var;
  // The model's K-values at the value returned.
  for (int32_t i = 0; i < c.nc; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (c.z[j] > 0.0) c.k[j] = modelkvalue(temp, c.a[j], c.b[j], var);
  }
  if (c.print >= 2) platform::write_record(c.unit, " LEAVING THETA2 - IERR=" + std::to_string(c.ierr));
}

void FLASL2(FixedVfArgs& a, std::span<double> w1, std::span<double> w2) {
  const bool temp = a.itpfix == 1;
  const double v = a.fvapor;
  FLVFTRACE(a, 1, " ENTERING FLASL2 T=", a.t, " P=", a.p, " FVAPOR=", v);
  a.fwater = 0.0;
  a.kcalls = 0;
  const double start = temp ? a.t : a.p;
  // The caller's K-values and compressibility factors, which a failure
  // leaves as they came.
  const std::vector<double> kentry(a.k.begin(), a.k.begin() + a.nc);
  const double zventry = a.zv, zlentry = a.zl;
  const auto putback = [&] {
    std::copy(kentry.begin(), kentry.end(), a.k.begin());
    a.zv = zventry;
    a.zl = zlentry;
  };
  const double pstep = a.p > 100000.0 ? a.p / 200.0 : 500.0;
  const double ttol = simdb::FLASLSTEP.firstcopy;
  const double pstepr = simdb::FLASLSTEP.second, ptol = simdb::FLASLSTEP.secondcopy;
  const auto n = static_cast<std::size_t>(a.nc);
  Flasl2Work& work = FLASL2WORK;
  work.w.assign(n, 0.0);
  work.kused.assign(n, 0.0);
  work.dprev.assign(static_cast<std::size_t>(a.nc2), 0.0);
  std::vector<double>& w = work.w;
  std::vector<double>& kused = work.kused;
  std::vector<double>& dprev = work.dprev;
  std::array<double, 5> hist{};
  PureState ps;
  ps.m = purecomponent(a);
  // A nearly pure mixture's pseudo root can meet the other root's fugacity
  // where the equation has no such split (near the critical point, a
  // quarter of a kelvin off the saturation temperature with 1e-9 of a
  // trace): once converged on them its K-values are taken on real roots,
  // and the iterations go on until those K-values settle and meet the
  // vapour-fraction equation to kNearlyPureSum (a step below the step
  // tolerance is no end there: near the critical point the saturation
  // moves by far more than the fugacities' change tells).
  const bool nearlypure =
      ps.m == 0 && std::any_of(a.z.begin(), a.z.begin() + a.nc2, [](double zi) { return zi > kNearlyPure; });
  bool onreal = false;
  FLVFTRACE(a, 1, " IMPURE=", ps.m);
  double osctol = 1e-6;
  bool firstk = false;
  if (ps.m == 0) {
    firstk = true;
  } else {
    std::fill(a.x.begin(), a.x.begin() + a.nc, 0.0);
    std::fill(a.y.begin(), a.y.begin() + a.nc, 0.0);
    std::fill(a.k.begin(), a.k.begin() + a.nc, kLowK);
    osctol = 1e-7;
    criticals(ps.m, ps.tc, ps.pc);
    FLVFTRACE(a, 3, " PURETC=", ps.tc, "   PUREPC=", ps.pc);
    if (temp) {
      if (ps.pc > 1e-4 && a.p >= ps.pc) {
        FLVFTRACE(a, 1, "*** PURE COMPONENT PRESSURE IS ABOVE CRITICAL ***");
        a.iffail = 10;
        return putback();
      }
      if (ps.tc > 1.0 && ps.tc <= a.t) a.t = 0.9 * ps.tc;
    } else {
      if (ps.tc > 1.0 && a.t >= ps.tc) {
        FLVFTRACE(a, 1, "*** PURE COMPONENT TEMPERATURE IS ABOVE CRITICAL ***");
        a.iffail = 10;
        return putback();
      }
      if (ps.pc > 1e-4 && ps.pc <= a.p) a.p = 0.9 * ps.pc;
    }
  }
  // The pressure restarts: starting and failing pressures of each try.
  int32_t kprtry = 1;
  std::array<double, 6> prstar{}, prfail{};
  prstar[1] = a.p;
  bool lowfail = false;  // a temperature adjustment with sums out of range happened
  bool thetawarn = false;
  int32_t iffail = 0;
  const auto leave = [&] {
    if (iffail != 0) {
      (temp ? a.t : a.p) = start;
      putback();
    }
    a.iffail = iffail;
    FLVFSAVE(a);
    FLVFTRACE(a, 1, " LEAVING FLASL2 - IFFAIL=", a.iffail, " T=", a.t, " P=", a.p);
    if (thetawarn && a.print >= 1) {
      FLSINK("** WARNING - LEAVING FLASL2 - FVAPOR=" + flnum(v));
      FLSINK(std::string("** WARNING - FLASL2 ") + (iffail == 0 ? "SOLVED" : "FAILED") + " - T=" + flnum(a.t) +
             " P=" + flnum(a.p));
    }
  };
  // Final test: inside the range and two phases that differ.
  const auto finish = [&] {
    const double x = temp ? a.t : a.p;
    const bool inside = temp ? (x > kTLo && x < kTHi) : (x > kPLo && x < kPHi);
    if (!inside) {
      iffail = 1;
    } else if (FLVFSAME(a)) {
      FLVFTRACE(a, 1, "ALL KVALUES ARE THE \"SAME\"");
      iffail = 1;
    }
    return leave();
  };
  // Within a relative 1e-6 below its critical value the held variable has
  // the critical point for its saturation: the two roots merge within that
  // of it, where the search on real roots finds none apart.
  if (ps.m > 0) {
    const double held = temp ? a.p : a.t, crit = temp ? ps.pc : ps.tc;
    if (crit > (temp ? 1e-4 : 1.0) && held > (1.0 - 1e-6) * crit) {
      FLVFTRACE(a, 1, " PURE COMPONENT AT ITS CRITICAL POINT");
      (temp ? a.t : a.p) = temp ? ps.tc : ps.pc;
      const auto j = static_cast<std::size_t>(ps.m - 1);
      a.x[j] = a.y[j] = 1.0;
      // The phases take the compressibility factor of the state itself.
      const propmethods::RealRootsOnly realroots;
      if (!FLVFKCALC(a, {})) iffail = 1;
      a.k[j] = 1.0;
      return leave();
    }
  }
restart:
  onreal = false;
  hist.fill(0.0);
  std::fill(dprev.begin(), dprev.end(), 0.0);
  if (firstk && !FLVFSTART(a, true)) {
    iffail = 1;
    return leave();
  }
  for (int32_t iter = 1; iter <= 100; ++iter) {
    const double l = 1.0 - v;
    a.fliqhc = a.ftotlq = l;
    FLVFTRACE(a, 3, " ITER=", iter, " TEMP=", a.t, " PRES=", a.p);
    double sumx = 0.0, sumy = 0.0;
    if (ps.m == 0) {
      for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
        if (a.z[j] > 0.0) {
          const double d = v >= 1.0 ? std::max(a.k[j], 5e-8) : std::max(1e-10, a.k[j] * v + l);
          a.x[j] = a.z[j] / d;
          a.y[j] = a.k[j] * a.x[j];
        } else {
          a.x[j] = a.y[j] = 0.0;
        }
        sumx += a.x[j];
        sumy += a.y[j];
      }
    } else {
      const auto j = static_cast<std::size_t>(ps.m - 1);
      a.x[j] = a.y[j] = 1.0;
      sumx = sumy = 1.0;
    }
    std::copy(a.k.begin(), a.k.begin() + a.nc, kused.begin());
    bool evaluated = false;
    if (ps.m > 0 || onreal) {
      // A pure component's saturation lies where its two real roots have
      // equal fugacities: a pseudo root can meet the other root's fugacity
      // elsewhere (near the critical point 0.3 to 2 % in the pressure).
      const propmethods::RealRootsOnly realroots;
      evaluated = FLVFKCALC(a, w);
    } else {
      evaluated = FLVFKCALC(a, w);
    }
    if (!evaluated) {
      iffail = 1;
      return leave();
    }
    // The compositions are those of the K-values: they must have settled too.
    const bool settled = FLVFSETTLED(a, kused);
    double& var = temp ? a.t : a.p;
    if (ps.m > 0) {
      const double kp = a.k[static_cast<std::size_t>(ps.m - 1)];
      bool onephase = false;
      const int32_t side = pureside(a, ps, onephase);
      if (side == 0) {
        FLVFTRACE(a, 1, " ONE ROOT OF UNKNOWN KIND AT T=", a.t, " P=", a.p);
        iffail = 1;
        return leave();
      }
      if (!onephase && std::fabs(kp - 1.0) <= 2e-7 &&
          (!temp || (iter > 1 && std::fabs(ps.laststep) <= 2e-5 * a.t))) {
        FLVFONESIDE(a.itpfix, v, var);
        return leave();
      }
      if (!onephase) ps.two = var;
      if (side < 0) {
        ps.below = std::max(ps.below, var);
      } else {
        ps.above = ps.above > 0.0 ? std::min(ps.above, var) : var;
      }
      const double u = 1.0 / (temp ? std::min(var, kTHi) : std::min(var, kPHi));
      const double g = kp <= 0.0 ? -70.0 : std::log(kp);
      FLVFTRACE(a, 3, " ITER=", iter, (temp ? " TEMP=" : " PRES="), var, "  K=", kp, "  LN(K)=", g,
                onephase ? "  ONE ROOT" : "");
      // The secant runs on the points of two phases only.
      double nv = var;
      if (!onephase && ++ps.points == 1) {
        const double r = std::fabs(kp - 1.0) / kp;
        const double f = temp ? (r <= 2e-7 ? 1.98e-5 : r < 1e-5 ? 2e-4 : r < 1e-3 ? 0.002 : r < 0.1 ? 0.02 : 0.2)
                              : (r < 1e-5 ? 0.01 : r < 1e-3 ? 0.05 : r < 0.1 ? 0.2 : 0.5);
        numerics::XEXTRP(1, g, u, ps.eh, ps.vh, 10000.0, nv);
        nv = kp > 1.0 ? var * (1.0 - f) : var * (1.0 + f);
      } else if (!onephase) {
        double step = 0.0;
        numerics::XEXTRP(ps.points, g, u, ps.eh, ps.vh, 10000.0, step);
        const double s = u + step;
        nv = s > 0.0 ? 1.0 / s : 0.9 * (temp ? ps.tc : ps.pc);
      }
      nv = purenext(ps, temp, var, side, onephase, nv);
      nv = temp ? std::clamp(nv, 1.0, 3000.0) : std::clamp(nv, 1e-4, 1e10);
      ps.laststep = nv - var;
      var = nv;
      if (FLVFOSC(hist, var, iter, osctol)) {
        FLVFTRACE(a, 1, "\"EXACT\" OSCILLATION");
        break;
      }
      continue;
    }
    // A mixture.
    if (onreal && settled && std::fabs(vfsum(a, v)) <= kNearlyPureSum) return finish();
    if (!settled) accelerate(a, kused, w, dprev, work.d);
    bool anyw = false, alllow = true;
    for (std::size_t j = 0; j < static_cast<std::size_t>(a.nc2); ++j) {
      if (a.z[j] <= 0.0) continue;
      anyw = anyw || w[j] != 0.0;
      alllow = alllow && !(a.k[j] > 3.979424449e-31);
    }
    if (!anyw) {
      iffail = 10;
      return leave();
    }
    Theta2Args th{a.print, a.unit, ttol, ptol, a.itpfix, a.nc2, a.z, v, a.t, a.p, a.k, w, w1, w2, 100, 0, 0, 0.0};
    THETA2(th);
    const bool ok = th.ierr == 0;
    if (!ok) {
      thetawarn = thetawarn || a.print >= 1;
      if (a.print >= 1) {
        std::string line = "** WARNING - FLASL2 AT ITER" + std::to_string(iter) + " THETA2 FAILED -" +
                           " ITER2 =" + std::to_string(th.iters) + " " + flnum(var);
        line.resize(130, ' ');
        FLSINK(line);
      }
      FLVFTRACE(a, 1, " THETA2 FAILED, SUMX=", sumx, "  SUMY=", sumy);
    }
    bool converge = false;
    if (temp) {
      double tnew = th.value;
      if (!ok) {
        const bool outside = sumx >= 100.0 || sumx <= 0.1 || sumy >= 100.0 || sumy <= 0.1;
        double step = 0.0;
        if (!lowfail) {
          if (outside) {
            a.t = start;
            lowfail = true;
            step = v > 0.5 ? -50.0 : 50.0;
          } else {
            step = v > 0.5 ? 50.0 : -50.0;
          }
        } else if (outside) {
          FLVFTRACE(a, 1, " THETA2 FAILED SEARCHING ABOVE AND BELOW STARTING TEMP");
          iffail = 1;
          return leave();
        } else {
          step = v > 0.5 ? -50.0 : 50.0;
        }
        FLVFTRACE(a, 1, " THETA2 FAILED, ADJUSTED TSTEP=", step);
        tnew = a.t + step;
      }
      const double tstep = std::clamp(tnew - a.t, -100.0, 100.0);
      const bool limited = tstep != tnew - a.t;
      FLVFTRACE(a, 3, " ITER,2=", iter, " ", th.iters, " TEMP=", a.t, " TNEW=", tnew, " TSTEP=", tstep);
      if (!limited && std::fabs(tstep) < simdb::FLASLSTEP.first && iter > 1 && settled) {
        if (!ok) break;
        // The last step is taken: its K-values are the model's there.
        a.t = tnew;
        converge = true;
      } else {
        a.t = clampt(a.t + tstep);
        if (a.t != tnew) modelk(a, w1, w2, a.t);
      }
    } else {
      double pnew = th.value;
      if (!ok) {
        const double step = v > 0.5 ? -pstep / 2.0 : pstep / 2.0;
        FLVFTRACE(a, 1, " THETA2 FAILED, ADJUSTED PSTEP=", step);
        pnew = a.p + step;
      }
      const double ratio = std::clamp(pnew / a.p, 0.623, 1.5797788309636651);
      bool limited = ratio != pnew / a.p;
      pnew = a.p * ratio;
      if (alllow && pnew == a.p) {
        FLVFTRACE(a, 1, "** ALL KVALUES ARE \"LOW\" ; PSTEP=0.0 .. RESET PSTEP **");
        pnew = 1.00001e-4;
        limited = true;
      }
      const double step = pnew - a.p;
      FLVFTRACE(a, 3, " ITER,2=", iter, " PRES=", a.p, " PNEW=", pnew, " PSTEP=", step);
      if (limited || iter < 2 || std::fabs(step / a.p) >= pstepr || !settled) {
        a.p = clampp(a.p + step);
        if (a.p != pnew) modelk(a, w1, w2, a.p);
      } else {
        if (!ok) break;
        a.p = pnew;  // the last step is taken: its K-values are the model's there
        converge = true;
      }
    }
    if (converge && nearlypure) {
      onreal = true;
      converge = false;
    }
    if (converge) return finish();
    if (FLVFOSC(hist, var, iter, osctol)) {
      FLVFTRACE(a, 1, "\"EXACT\" OSCILLATION");
      break;
    }
  }
  // No solution: a mixture solving the pressure tries other starts.
  if (ps.m == 0 && !temp && kprtry <= 5) {
    prfail[static_cast<std::size_t>(kprtry)] = a.p;
    bool below = false, above = false;
    for (int32_t t = 1; t <= kprtry; ++t) {
      const auto u = static_cast<std::size_t>(t);
      (prfail[u] <= prstar[u] ? below : above) = true;
    }
    FLVFTRACE(a, 1, "*** FAILED VARYING PRESSURE");
    FLVFTRACE(a, 1, "*** RESETTING STARTING PRESSURE ... KPRTRY=", kprtry);
    if (!(below && above)) {
      const auto u = static_cast<std::size_t>(kprtry);
      double next = prfail[u] <= prstar[u] ? 100.0 * prstar[u] : prstar[u] / (prstar[1] > 1e10 ? 1000.0 : 100.0);
      next = std::clamp(next, 1e-4, 1e10);
      if (++kprtry < 6) {
        prstar[static_cast<std::size_t>(kprtry)] = next;
        a.p = next;
        FLVFTRACE(a, 1, "         NEXT PRSTAR=", next);
        firstk = true;
        goto restart;
      }
    }
  }
  iffail = 1;
  leave();
}

void FLASL2TP(TpFlashArgs& f, int32_t mode, double& t, double& p, int32_t& iffail) {
  const auto n = static_cast<std::size_t>(f.nflash);
  std::vector<double> w1(n), w2(n);
  FixedVfArgs a;
  a.unit = f.unit;
  a.nc = a.nc2 = f.nflash;
  a.print = f.print;
  a.itpfix = mode;
  a.kvopt = f.kpass;
  a.z = f.z;
  a.x = f.x;
  a.y = f.y;
  a.k = f.k;
  a.t = t;
  a.p = p;
  a.fvapor = 1.0;
  a.zv = f.vaprec.empty() ? 1.0 : f.vaprec[0];
  a.zl = f.liqrec.empty() ? 0.0 : f.liqrec[0];
  FLASL2(a, w1, w2);
  t = a.t;
  p = a.p;
  iffail = a.iffail;
}

}  // namespace isoflash
