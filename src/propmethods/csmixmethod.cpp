// CSMIXMETHOD: Z, departures and (code 204) ln phi of the corresponding-states
// mixture method, with the pair rule CSMIXVTPAIR and CSMIXLNPHI.
#include "propmethods/csmixmethod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "numerics/bracketstep.h"
#include "platform/units.h"
#include "propmethods/csdep.h"
#include "propmethods/pmbadinput.h"

namespace propmethods {

namespace {

// Solves the reduced equation of state for two fluids at the mixture's Tr and Pr and interpolates
// their results linearly in the acentric factor. CSMIXMETHOD checks the input, forms the
// pseudo-critical constants and calls run_pass, which sets each fluid's state, brackets its volume
// and derives the properties the request needs. Temperature derivatives come from formulas or from
// a second pass 1 K away. Fluid keeps the last Tr and Pr given to it, so its state must be set
// before it is evaluated. A failed volume search does not stop the calculation: it sets the status
// and leaves an approximate volume to work with.
constexpr const char* kName = "CSMIXMETHOD";
constexpr double kR = 8.314471, kWref = 0.3978;

// One fluid's equation at Tr and Pr.
struct Fluid {
  double b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, beta, gamma;
  double tr = 1.0, pr = 0.0, bb = 0.0, cc = 0.0, dd = 0.0;

  // Must run before z, f or fp: they read the temperature-dependent sums stored here, and a stale
  // state would mix two temperatures.
  void at(double t, double p) {
    tr = t;
    pr = p;
    bb = b1 - b2 / tr - b3 / (tr * tr) - b4 / (tr * tr * tr);
    cc = c1 - c2 / tr + c3 / (tr * tr * tr);
    dd = d1 + d2 / tr;
  }
  double e(double v) const { return std::exp(-gamma / (v * v)); }
  double z(double v) const {
    const double v2 = v * v;
    return 1.0 + bb / v + cc / v2 + dd / (v2 * v2 * v) + c4 / (tr * tr * tr * v2) * (beta + gamma / v2) * e(v);
  }
  // Pressure of the equation at v minus the wanted Pr, so a root is a volume solution. Positive
  // means v is too small on a stable branch, where pressure falls with volume.
  double f(double v) const { return tr * z(v) / v - pr; }
  // Analytic slope of f with respect to v. Its zeros are the turning points of the isotherm that
  // bound the vapour and liquid branches.
  double fp(double v) const {
    const double v2 = v * v, g = gamma / v2;
    return -(tr / v2) * (1.0 + 2.0 * bb / v + 3.0 * cc / v2 + 6.0 * dd / (v2 * v2 * v) +
                         c4 / (tr * tr * tr * v2) * (3.0 * beta + (5.0 - 2.0 * (beta + g)) * g) * e(v));
  }
};

// Results of one fluid in one pass.
struct FluidResult {
  double z = 0.0, h = 0.0, s = 0.0, lnfp = 0.0, cp = 0.0;
  double hpr = 0.0;  // d h/d Pr at fixed Tr: v - Tr (dv/dTr) at fixed Pr
  bool bracketed = false;  // the search reached the bracketed root
  bool failed = false;
};

// Iterates the bracket step on g over [a, b] from x until the iterate lies
// within 1e-5 (relative) of the end across the sign change or |g| < ftol; with
// extra, one more step that keeps the better of the last two iterates.
// Returns the final x.
template <class G>
double bracket_iterate(const G& g, double a, double x, double b, bool extra, double ftol, double& vlast) {
  double fa = g(a), fb = g(b), fx = g(x);
  vlast = x;
  const auto done = [&]() {
    // The sign product tells which end lies across the root, and only closeness to that end
    // counts; being near the end with the same sign proves nothing. The division by x relies on
    // volumes being positive.
    return (fx * fa < 0.0 && std::fabs(a - x) / x < 1e-5) || (fx * fb < 0.0 && std::fabs(b - x) / x < 1e-5) ||
           std::fabs(fx) < ftol;
  };
  for (int k = 0; k < 51 && !done(); ++k) {
    numerics::BRACKETSTEP(a, x, b, fa, fx, fb);
    fx = g(x);
    vlast = x;
  }
  if (!extra) return x;
  const double xprev = x, fprev = fx;
  numerics::BRACKETSTEP(a, x, b, fa, fx, fb);
  fx = g(x);
  // vlast is the last point evaluated, which can differ from the value returned when the extra
  // step made the residual larger.
  vlast = x;
  return std::fabs(fprev) < std::fabs(fx) ? xprev : x;
}

enum class Side { vapour, liquid, supercritical };

// The volume search of one fluid (index 0 simple, 1 reference); start is the
// preferred starting volume of the bracketed search (0 = the midpoint).
double volume_search(const Fluid& fl, int idx, Side side, double v1, double v2, double start, FluidResult& r,
                     double& vlast) {
  const auto f = [&](double v) { return fl.f(v); };
  const auto fp = [&](double v) { return fl.fp(v); };
  const double tr = fl.tr, pr = fl.pr;
  double low = 0.0, high = 0.0;
  bool have_low = false, have_high = false;
  vlast = v1;
  // Finds the turning point between the two start volumes by searching for a zero of the slope,
  // whichever of them is larger.
  const auto extremum = [&]() {
    const double a = std::min(v1, v2), b = std::max(v1, v2);
    return bracket_iterate(fp, a, 0.5 * (v1 + v2), b, false, 1e-6, vlast);
  };
  if (side == Side::vapour) {
    // A vapour root needs a lower bound where the pressure is still above Pr. If v1 does not give
    // one, the local pressure maximum is the best candidate.
    if (f(v1) > 0.0) {
      low = v1;
    } else {
      const double ve = extremum();
      // If even the maximum lies below Pr, the vapour branch has no root. The negated test also
      // sends a NaN to the failure path.
      if (!(f(ve) >= 0.0)) return (r.failed = true, vlast);
      low = ve;
    }
    have_low = true;
  } else if (side == Side::liquid) {
    double cand = 0.0;
    // Well below the critical temperature the first table volume is taken directly as the upper
    // bound; the limit differs by fluid. Nearer to it the second volume is tried, then the local
    // pressure minimum.
    if ((idx == 0 && tr < 0.91) || (idx == 1 && tr < 0.935)) {
      cand = v1;
    } else if (f(v2) <= 0.0) {
      cand = v2;
    } else {
      cand = extremum();
    }
    vlast = cand;
    // A liquid root needs a point at or below Pr to its right. When the candidate, at best the
    // minimum, is still above Pr, there is none.
    if (f(cand) > 0.0) return (r.failed = true, vlast);
    high = cand;
    have_high = true;
  }
  if (!have_high) {
    // At the ideal-gas volume f equals Pr (Z - 1), so with Z below 1 the first try already bounds
    // the root. Otherwise it grows by half: Tr = 0.8 and Pr = 0.1 try 8, 12, 18.
    double v = tr / pr;
    int k = 1;
    for (; k <= 51 && f(v) >= 0.0; ++k) v *= 1.5;
    vlast = v;
    if (k > 51) return (r.failed = true, vlast);
    high = v;
  }
  if (!have_low) {
    // The lower bound is found by shrinking from 0.08 until the pressure exceeds Pr. As above, k
    // reaches 52 only when all 51 tries fail.
    double v = 0.08;
    int k = 1;
    for (; k <= 51 && f(v) <= 0.0; ++k) v /= 1.5;
    vlast = v;
    if (k > 51) return (r.failed = true, vlast);
    low = v;
  }
  if (!(low < high)) return (r.failed = true, vlast);
  r.bracketed = true;
  // A start on or outside the bounds is dropped for the midpoint, so a poor guess, or the 0 of a
  // first subcritical pass, cannot break the bracket.
  const double x = (start > low && start < high) ? start : 0.5 * (low + high);
  // The residual test is relative below Pr = 1: an absolute 1e-6 would stop a low-pressure search
  // anywhere in its bracket.
  return bracket_iterate(f, low, x, high, true, 1e-6 * std::min(1.0, pr), vlast);
}

struct Pass {
  FluidResult fl[2];
  int firstfluid = 0;  // the fluid solved first
};

// One pass at the working temperature tw.
Pass run_pass(std::array<Fluid, 2>& fluids, const CsMixData& d, int32_t request, int32_t deriv, int32_t phase,
              double tr, double pr, const double* zfirst, int32_t unit, int32_t print) {
  if (print >= 1) {
    char line[96];
    std::snprintf(line, sizeof line, " TRM= %14.6E PRM= %14.6E IPHASE= %d", tr, pr, phase);
    platform::write_record(unit, "");
    platform::write_record(unit, line);
  }
  const double slot[2] = {0.2901, 0.256};
  Side side = Side::supercritical;
  if (tr < 0.99999) {
    // Just below 1 and above, phase no longer matters and both bounds are searched for. Below
    // that, a vapour request 2 to 4 at Pr of 1 or more is solved as liquid, while request 1 keeps
    // the vapour side.
    side = (phase == 1 && !(request >= 2 && request <= 4 && pr >= 1.0)) ? Side::vapour : Side::liquid;
  }
  const bool vap = side != Side::liquid;
  const std::span<const double> table = vap ? d.vstart : d.lstart;
  const int rows = vap ? 4 : 5;
  const double* row = nullptr;
  for (int k = 0; k < rows; ++k) {
    const double* r = &table[static_cast<std::size_t>(10 * k)];
    if (r[0] <= tr && tr < r[1]) {
      row = r;
      break;
    }
  }
  Pass out;
  // The vapour side solves fluid 1 first and the liquid side fluid 0. CSMIXMETHOD later reads
  // firstfluid to choose how Cp is formed, so the order affects results.
  const int order[2] = {vap ? 1 : 0, vap ? 0 : 1};
  out.firstfluid = order[0];
  for (int n = 0; n < 2; ++n) {
    const int s = order[n];
    Fluid& fl = fluids[static_cast<std::size_t>(s)];
    fl.at(tr, pr);
    double v1 = vap ? tr / pr : 0.3, v2 = vap ? 0.5 * tr / pr : 0.1;
    if (row != nullptr) {
      // Fluid s owns four columns from 2 + 4 s: columns 2 to 5 for fluid 0 and 6 to 9 for fluid 1,
      // as slope and intercept pairs.
      v1 = row[2 + 4 * s] * tr + row[3 + 4 * s];
      v2 = row[4 + 4 * s] * tr + row[5 + 4 * s];
    }
    double start = 0.0;
    if (side == Side::supercritical) {
      start = slot[s];
    } else if (zfirst != nullptr) {
      // Turns the compressibility factor of the earlier pass back into a volume, V = Z Tr/Pr, as a
      // close start for a temperature 1 K away.
      start = zfirst[s] * tr / pr;
    }
    FluidResult& r = out.fl[s];
    double vlast = 0.0;
    double v = volume_search(fl, s, side, v1, v2, start, r, vlast);
    double y = pr;
    if (r.failed) {
      v = vlast;
      // After a failure the equation's own pressure at the last volume replaces Pr. The floor of
      // 0.1 Pr keeps Z positive, which the logarithms below need.
      y = std::max(tr * fl.z(v) / v, 0.1 * pr);
    }
    r.z = y * v / tr;
    if (request == 4) continue;
    // From v = 1e7 the fifth-power terms are dropped; with v^5 at 1e35 they no longer count.
    const double v2s = v * v, ev = fl.e(v), big = v < 1e7 ? 1.0 : 0.0, v5 = v2s * v2s * v;
    const double t3 = tr * tr * tr;
    // Contribution of the exponential term, shared by entropy, fugacity, enthalpy and heat
    // capacity with different multipliers. It tends to 0 at large v, as ev tends to 1.
    const double ee = fl.c4 / (2.0 * fl.gamma * t3) * (fl.beta + 1.0 - (fl.beta + 1.0 + fl.gamma / v2s) * ev);
    if (request == 3) {
      // This is the entropy departure without its pressure term; the caller subtracts
      // ln(P/101.325).
      r.s = std::log(r.z) - (fl.b1 + fl.b3 / (tr * tr) + 2.0 * fl.b4 / t3) / v -
            (fl.c1 - 2.0 * fl.c3 / t3) / (2.0 * v2s) - big * fl.d1 / (5.0 * v5) + 2.0 * ee;
      continue;
    }
    if (request == 1) {
      r.lnfp = r.z - 1.0 - std::log(r.z) + fl.bb / v + fl.cc / (2.0 * v2s) + big * fl.dd / (5.0 * v5) + ee;
    }
    // Enthalpy is scaled by R Tcm, not R T, so that its slope in Tr is directly the heat capacity
    // departure. The caller divides by Tr for hr.
    r.h = tr * (r.z - 1.0 - (fl.b2 + 2.0 * fl.b3 / tr + 3.0 * fl.b4 / (tr * tr)) / (tr * v) -
                (fl.c2 - 3.0 * fl.c3 / (tr * tr)) / (2.0 * tr * v2s) + 3.0 * ee) +
          big * fl.d2 / (5.0 * v5);
    if (request == 2 && deriv != 0) {
      const double cvr = 2.0 * (fl.b3 + 3.0 * fl.b4 / tr) / (tr * tr * v) - 3.0 * fl.c3 / (t3 * v2s) - 6.0 * ee;
      const double dpdt = (1.0 + (fl.b1 + fl.b3 / (tr * tr) + 2.0 * fl.b4 / t3) / v + (fl.c1 - 2.0 * fl.c3 / t3) / v2s +
                           big * fl.d1 / v5 - (2.0 * fl.c4 / (t3 * v2s)) * (fl.beta + fl.gamma / v2s) * ev) /
                          v;
      const double g = fl.gamma / v2s;
      // Same expression as Fluid::fp, written out with the terms already at hand; a change to the
      // equation must reach both.
      const double dpdv = -(tr / v2s) * (1.0 + 2.0 * fl.bb / v + 3.0 * fl.cc / v2s + 6.0 * fl.dd / v5 +
                                         (fl.c4 / (t3 * v2s)) * (3.0 * fl.beta + (5.0 - 2.0 * (fl.beta + g)) * g) * ev);
      r.cp = cvr - 1.0 - tr * dpdt * dpdt / dpdv;
      // Uses (dv/dTr) at fixed Pr = -dpdt/dpdv, hence the plus sign.
      r.hpr = v + tr * dpdt / dpdv;
    }
  }
  return out;
}

// Linear interpolation with r = w/0.3978: r = 0 gives fluid 0 and r = 1 fluid 1. An r outside that
// range extrapolates.
double pick(const double* v, double r) { return v[0] + r * (v[1] - v[0]); }

void check_input(int32_t nc, int32_t request, int32_t phase, double p, double t, std::span<const double> x,
                 const CsMixData& d, int32_t code, int32_t deriv) {
  if (nc < 1) PMFATAL(kName, "COMPONENT COUNT BELOW 1");
  PMCHECKPOS(kName, "TEMPERATURE", t);
  PMCHECKPOS(kName, "PRESSURE", p);
  if (phase != 1 && phase != 2) PMFATAL(kName, "PHASE WORD IS NOT 1 OR 2");
  if (code != 203 && code != 204 && (code < 211 || code > 214)) PMFATAL(kName, "METHOD CODE HAS NO MIXING RULE");
  if (request == 1 && code != 204) PMFATAL(kName, "FUGACITY COEFFICIENTS ARE SERVED FOR CODE 204 ONLY");
  if (deriv != 0 && deriv != 1) PMFATAL(kName, "DERIVATIVE SWITCH IS NOT 0 OR 1");
  // At least one pair slot is reserved even for a single component. Code 204 therefore needs 3 + 2
  // + 1 = 6 values for one component and 9 + 6 + 1 = 16 for three.
  const auto n = static_cast<std::size_t>(nc), nb = std::max<std::size_t>(1, n * (n - 1) / 2);
  std::size_t need = 3 * n;
  if (code == 212) need = 6 * n;
  if (code == 203 || code == 214) need = 5 * n;
  if (code == 204) need = 3 * n + 2 * nb + 1;
  if (x.size() < n || d.fluids.size() < 24 || d.vstart.size() < 40 || d.lstart.size() < 50 || d.comp.size() < need) {
    PMFATAL(kName, "COMPOSITION OR METHOD DATA SHORTER THAN THE CODE NEEDS");
  }
  PMCHECKCOMP(kName, x.first(n));
  PMCHECKFINITE(kName, "FLUID CONSTANTS", d.fluids.first(24));
  PMCHECKFINITE(kName, "START TABLES", d.vstart.first(40));
  PMCHECKFINITE(kName, "START TABLES", d.lstart.first(50));
  PMCHECKFINITE(kName, "COMPONENT DATA", d.comp.first(need));
}

}  // namespace

void CSMIXVTPAIR(int32_t nc, std::span<const double> v, std::span<const double> tt, std::span<const double> vp,
                 std::span<const double> tp, double eta, std::span<const double> x, double& tcm, double& pcm,
                 double omega, double& vm) {
  double sv = 0.0, st = 0.0;
  for (int m = 0; m < nc; ++m) {
    sv += x[m] * x[m] * v[m];
    st += x[m] * x[m] * tt[m];
    for (int n = 0; n < m; ++n) {
      // Packed lower triangle with zero-based m > n: (1,0) is at 0, (2,0) at 1 and (2,1) at 2.
      const auto k = static_cast<std::size_t>(m * (m - 1) / 2 + n);
      sv += 2.0 * x[m] * x[n] * vp[k];
      st += 2.0 * x[m] * x[n] * tp[k];
    }
  }
  vm = sv;
  tcm = st / std::pow(vm, eta);
  pcm = (0.2905 - 0.085 * omega) * kR * tcm / vm;
}

void CSMIXLNPHI(int32_t nc, std::span<const double> v, std::span<const double> tt, std::span<const double> vp,
                std::span<const double> tp, double eta, std::span<const double> x, double tcm, double omega, double vm,
                std::span<double> lnphi, double z, double hrt, double lnfp1, double lnfp2,
                std::span<const double> omegai) {
  const auto pair = [&](std::span<const double> diag, std::span<const double> off, int i, int j) {
    if (i == j) return diag[i];
    const int m = std::max(i, j), n = std::min(i, j);
    return off[static_cast<std::size_t>(m * (m - 1) / 2 + n)];
  };
  // Full double sums, equal to the volume and temperature sums of CSMIXVTPAIR; tcm and vm must
  // come from that rule with the same x.
  double tn = 0.0, vn = 0.0;
  for (int j = 0; j < nc; ++j) {
    for (int k = 0; k < nc; ++k) {
      tn += x[j] * x[k] * pair(tt, tp, j, k);
      vn += x[j] * x[k] * pair(v, vp, j, k);
    }
  }
  const double zcm = 0.2905 - 0.085 * omega, g = (lnfp2 - lnfp1) / kWref, vme = std::pow(vm, eta);
  for (int i = 0; i < nc; ++i) {
    double sti = 0.0, svi = 0.0;
    for (int j = 0; j < nc; ++j) {
      sti += x[j] * pair(tt, tp, i, j);
      svi += x[j] * pair(v, vp, i, j);
    }
    // Change of Vm per mole of component i added, at fixed amounts of the others. It is 0 for a
    // pure component, as is dt below.
    const double dv = 2.0 * (svi - vn);
    // Differentiates Tcm = tn/Vm^eta: the first part follows the temperature sum, the second the
    // volume in the denominator.
    const double dt = (2.0 * (sti - tn) - eta * tcm * vme * dv / vm) / vme;
    const double dw = omegai[i] - omega;
    // The mixture's ln phi plus the effect of component i on Tcm, Pcm and w. The enthalpy weights
    // the relative change of Tcm and Z - 1 that of Pcm, whose own change combines Tcm, Vm and the
    // critical compressibility zcm. For a pure component just lnfp1 + omega * g is left.
    lnphi[i] = lnfp1 + omega * g + hrt * dt / tcm - (z - 1.0) * (dt / tcm - dv / vm - 0.085 * dw / zcm) + g * dw;
  }
}

void CSMIXMETHOD(int32_t nc, int32_t unit, int32_t print, int32_t deriv, int32_t request, int32_t phase,
                 int32_t& status, double p, double t, std::span<const double> x, const CsMixData& d, int32_t code,
                 CsMixOut& out) {
  check_input(nc, request, phase, p, t, x, d, code, deriv);
  const auto n = static_cast<std::size_t>(nc), nb = std::max<std::size_t>(1, n * (n - 1) / 2);
  // Blocks are counted from 1 and hold NC values each, as in the header's list of component data.
  const auto blk = [&](int k) { return d.comp.subspan(static_cast<std::size_t>(k - 1) * n, n); };
  double dt = 0.0;
  // A liquid steps down in temperature, away from the critical point; at 2 K or less it steps up
  // so that T stays positive.
  if (deriv >= 1) dt = phase == 1 ? 1.0 : (t > 2.0 ? -1.0 : 1.0);
  status = 0;
  // With fugacity derivatives the shifted temperature is solved first, so that the later pass at T
  // leaves lnphi and hr at the requested temperature.
  const double tw = (request == 1 && deriv == 1) ? t + dt : t;
  const std::span<const double> wi = code == 204 ? blk(2) : blk(3);
  double w = 0.0;
  for (std::size_t i = 0; i < n; ++i) w += x[i] * wi[i];
  double tcm = 0.0, pcm = 0.0, vm = 0.0, eta = 0.0;
  std::span<const double> vp, tp;
  switch (code) {
    case 211:
      CSMIXDOT(nc, blk(2), pcm, blk(1), tcm, x);
      break;
    case 212:
      CSMIXSQRT(nc, blk(2), pcm, p, blk(1), tcm, t, blk(4), blk(6), vm, x, blk(5));
      break;
    case 213:
      CSMIXSQRT2(nc, blk(2), pcm, blk(1), tcm, x);
      break;
    case 214:
      CSMIXVCTC(nc, blk(2), pcm, blk(4), blk(1), tcm, vm, blk(5), x);
      break;
    case 203:
      CSMIXZCPC(nc, w, pcm, blk(1), tcm, blk(4), blk(5), vm, x);
      break;
    default:
      vp = d.comp.subspan(3 * n, nb);
      tp = d.comp.subspan(3 * n + nb, nb);
      eta = d.comp[3 * n + 2 * nb];
      CSMIXVTPAIR(nc, blk(1), blk(3), vp, tp, eta, x, tcm, pcm, w, vm);
      break;
  }
  // Written as negated comparisons so that NaN is refused too; Tr and Pr below divide by these
  // values.
  if (!(tcm > 0.0) || !(pcm > 0.0) || !std::isfinite(tcm) || !std::isfinite(pcm)) {
    PMFATAL(kName, "PSEUDO-CRITICAL CONSTANTS ARE NOT POSITIVE NUMBERS");
  }
  const double pr = p / pcm, r = w / kWref;
  std::array<Fluid, 2> fluids{};
  for (int s = 0; s < 2; ++s) {
    const double* c = &d.fluids[static_cast<std::size_t>(12 * s)];
    fluids[static_cast<std::size_t>(s)] =
        Fluid{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
  }
  const auto values = [](const Pass& ps, double FluidResult::*m) {
    return std::array<double, 2>{ps.fl[0].*m, ps.fl[1].*m};
  };
  const Pass first = run_pass(fluids, d, request, deriv, phase, tw / tcm, pr, nullptr, unit, print);
  for (const FluidResult& fr : first.fl) {
    if (fr.failed) status = phase;
  }
  const auto zs = values(first, &FluidResult::z);
  out.z[static_cast<std::size_t>(phase - 1)] = pick(zs.data(), r);
  if (request == 3) {
    const auto s = values(first, &FluidResult::s);
    // Completes the entropy with the pressure term left out by run_pass. At P = 101.325 kPa it is
    // 0.
    out.sr = pick(s.data(), r) - std::log(p / 101.325);
    return;
  }
  if (request == 4) return;
  const auto h = values(first, &FluidResult::h);
  out.hr = pick(h.data(), r) / (tw / tcm);
  if (request == 2) {
    if (deriv != 0) {
      std::array<double, 2> cp = values(first, &FluidResult::cp);
      // The analytic Cp holds only at a true root. If the first fluid solved was not bracketed,
      // both fluids take a difference quotient instead.
      if (!first.fl[first.firstfluid].bracketed) {
        const Pass up = run_pass(fluids, d, request, deriv, phase, (t + dt) / tcm, pr, nullptr, unit, print);
        // h is in units of R Tcm and the step in Tr is dt/tcm, so multiplying by tcm/dt gives
        // Cp/R. The signed dt keeps this right for a downward step.
        for (int s = 0; s < 2; ++s) cp[static_cast<std::size_t>(s)] = (up.fl[s].h - first.fl[s].h) * tcm / dt;
      }
      out.cpr = pick(cp.data(), r);
      if (code == 212) {
        // (H - H0)/R = Tcm h(Tr, Pr) with Tcm and Pcm following T (g = d ln Tcm/dT = d ln Pcm/dT):
        // dTr/dT = (1 - T g)/Tcm and dPr/dT = -Pr g add their terms to dh/dTr.
        const double g = csmixsqrtdlnt(nc, blk(2), p, blk(1), t, blk(4), blk(6), x, blk(5));
        const auto hpr = values(first, &FluidResult::hpr);
        out.cpr += g * (tcm * pick(h.data(), r) - t * out.cpr - tcm * pr * pick(hpr.data(), r));
      }
    }
    return;
  }
  // Request 1 (code 204).
  const auto lnfp = values(first, &FluidResult::lnfp);
  CSMIXLNPHI(nc, blk(1), blk(3), vp, tp, eta, x, tcm, w, vm, out.lnphi, out.z[static_cast<std::size_t>(phase - 1)],
             out.hr, lnfp[0], lnfp[1], wi);
  if (deriv != 1) return;
  // Parks the values at T + dt in the caller's vector before the second pass overwrites lnphi.
  for (std::size_t i = 0; i < n; ++i) out.dlnphidt[i] = out.lnphi[i];
  const double zf[2] = {zs[0], zs[1]};
  const Pass second = run_pass(fluids, d, request, deriv, phase, t / tcm, pr, zf, unit, print);
  for (const FluidResult& fr : second.fl) {
    if (fr.failed) status = phase;
  }
  const auto z2 = values(second, &FluidResult::z), h2 = values(second, &FluidResult::h),
             l2 = values(second, &FluidResult::lnfp);
  out.hr = pick(h2.data(), r) / (t / tcm);
  CSMIXLNPHI(nc, blk(1), blk(3), vp, tp, eta, x, tcm, w, vm, out.lnphi, pick(z2.data(), r), out.hr, l2[0], l2[1], wi);
  // Shifted minus base value over the signed step. For a liquid with -0.512 at 299 K and -0.500 at
  // 300 K this is -0.012 / -1 = 0.012 per K.
  for (std::size_t i = 0; i < n; ++i) out.dlnphidt[i] = (out.dlnphidt[i] - out.lnphi[i]) / dt;
}

}  // namespace propmethods
