// FLRSEARCH: the general search of the fixed-fraction flash: isothermal
// flashes at the held fractions over T or P, a secant and bracketing step
// on the residual, the equation-of-state search past trivial points, the
// closing rules of a narrow bracket and a second pass.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "flashdrv/cflashctl.h"
#include "flashdrv/flashg.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flrkstate.h"
#include "flashdrv/fltpest.h"
#include "isoflash/flasl2.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/flsplit.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "numerics/flashtol.h"
#include "numerics/xextrp.h"
#include "platform/units.h"
#include "propmethods/drycells.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "simdb/runswitches.h"

namespace flashdrv {

namespace {

using isoflash::flnum;
using numerics::flashtol;

double sgn(double v) { return v < 0.0 ? -1.0 : 1.0; }

// One piece of a trace line: a number in the flash trace's format, a count
// in decimal, a text as it is.
template <class T>
std::string tracetext(const T& v) {
  if constexpr (std::is_floating_point_v<T>) {
    return flnum(v);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(v);
  } else {
    return std::string(v);
  }
}

// The state of one search (one FLASHR call).
struct Search {
  FlashRArgs& a;
  FlrSetup& s;
  bool temp;
  double dtolsp = 5e-5, stepmin = 1e-4, t0 = 0.0, p0 = 0.0;
  std::array<double, 4> given{};  // FTOTLQ, FLIQHC, FWATER, FVAPOR held
  int32_t pass = 1, itrial = 0, iserch = 0, iextrp = 0, clamps = 0, violations = 0;
  bool ibgood = false, kxopts = false, secondpass = false, twogoodonce = false;
  std::array<double, 3> vs{}, gs{};
  double dvar = 0.0, vnew = 0.0, dvtol = 0.0, vmax = 1e30, vmin = -1e30;
  double v1eos = 0.0, g1eos = 1e30, v2eos = 0.0, g2eos = 1e30, vbest = 0.0, gbest = 1e30;
  double vgood = 0.0, ggood = 0.0, dz = 1.0, stepfactor = 1.0;
  double lastsign = 0.0;  // SIGN of the last bad step (0: none yet)
  int32_t signchange = 0;  // ISERCH of the first change of SIGN (0: none)
  int32_t single = 0;      // the flash's single-phase word, 1 once the phases come close
  int32_t kxopt = 1;
  int32_t after = 0;  // the next flash ends the search: 1 after an interpolation (checked), 2 at a bracket end
  // The main search's previous point, for the closing secant steps of an
  // accepted point (haslast false until the main search has stepped).
  double vlast = 0.0, glast = 0.0;
  bool haslast = false;
  int32_t closings = 0;
  // The water solution: IWSOLN (0 none, 1 a water-saturated point found,
  // 2 retrying from it, 3 restarted from it), its value VWAT, whether a
  // water-saturation check ran, IWDIS and the flash's K-value state word.
  int32_t iwsoln = 0, kxnew = 0;
  // The bad-point limits (the reset step and the give-up step), moved up by
  // 5 once when the reset goes back to the value before the water estimate.
  int32_t resetstep = 6, giveup = 10;
  double beforeestimate = 0.0;
  bool estimated = false;
  double vwat = 0.0;
  bool checked = false, iwdis = false;
  // The sign change the main search holds: its latest point on each side
  // of the root (a side is empty until a point falls there), the last
  // residual and how many steps in a row, with both sides held, failed to
  // halve |GFLSH|.
  double bneg = 0.0, bpos = 0.0, blast = 0.0;
  bool hasneg = false, haspos = false;
  int32_t slow = 0;
  // Set once the main search has run out of its trials holding a sign
  // change: it goes on with its steps kept inside it. And the count of
  // failed isothermal flashes stepped back from.
  bool inside = false;
  int32_t rescues = 0;
  double& var() { return temp ? a.t : a.p; }
  // A trace line, joined from its pieces only when tracing.
  template <class... Piece>
  void out(const Piece&... pieces) const {
    if (a.print < 1) return;
    std::string line;
    ((line += tracetext(pieces)), ...);
    platform::write_record(a.unit, line);
  }
};

// A point within GTOL that the strict-convergence switch still refuses: at
// the first iteration one beyond GTOL / 10, later one reached by a step
// above TOL1 (temperature) or TOL2 (pressure), relative.
bool strictmiss(const Search& q) {
  if (simdb::runswitch(kStrictSearchWord) <= 0) return false;
  if (q.itrial == 0) return q.a.gabs > q.a.gtol / 10.0;
  return q.temp ? std::fabs(q.dvar / q.a.t) > q.s.tol1 : std::fabs(q.dvar / q.a.p) > q.s.tol2;
}

// The isothermal flash at the search's T and P, then the water split at
// the held fractions; false when the flash failed.
bool flash(Search& q) {
  FlashRArgs& a = q.a;
  isoflash::TpFlashArgs f = *a.flash;
  f.t = a.t;
  f.p = a.p;
  f.itpfix = a.itpfix;
  f.ifixlw = a.kxflag == 3 && a.ifixlw == 2 && q.given[3] <= 0.0 ? 2 : 0;
  f.kxopt = q.kxopt;
  f.single = q.single;
  f.z = a.z;
  f.x = a.x;
  f.y = a.y;
  f.k = a.k;
  f.gtol = a.gtol;
  f.ftotlq = q.given[0];
  f.fliqhc = q.given[1];
  f.fwater = q.given[2];
  f.fvapor = q.given[3];
  f.steps = a.steptp;
  f.zwater = a.zw;
  f.finalchecks = false;
  q.s.laststored = cflashctl(kCflSaveSwitch) == 2;
  isoflash::FLASTP(f);
  ++a.inner;
  a.t = f.t;
  a.p = f.p;
  a.steptp = f.steps;
  a.var = f.itval;
  a.dvarmx = f.itstep != 0.0 ? f.itstep : a.dvarmx;
  if (a.itpfix == 2 && a.pstepmax > 0.0) a.dvarmx = std::min(a.dvarmx, a.pstepmax);
  a.zv = f.vaprec.empty() ? a.zv : f.vaprec[0];
  a.zl = f.liqrec.empty() ? a.zl : f.liqrec[0];
  q.kxnew = f.kxnew;
  q.s.last = {f.ftotlq, f.fliqhc, f.fwater, f.fvapor};
  q.s.lastifixlw = f.ifixlw;
  a.ftotlq = q.given[0];
  a.fliqhc = a.ifixlw == 2 ? f.fliqhc : q.given[1];
  a.fwater = a.ifixlw == 2 ? f.fwater : q.given[2];
  a.fvapor = q.given[3];
  if (f.iffail > 0 && f.iffail != 3) return false;
  isoflash::FLWATSPLIT(a.ncl, a.ncv, a.ifixlw, a.zw, a.ftotlq, a.fliqhc, a.fwater, a.fvapor, a.gflsh, a.z, a.x, a.y,
                       a.k);
  a.gabs = std::fabs(a.gflsh);
  q.out(" FLASHR AT FLASTP ZW", a.zw, " FTOTLQ=", a.ftotlq, " FLIQHC=", a.fliqhc, " *GFLSH*", a.gflsh);
  return true;
}

// The held fraction missed by the last flash (relative, or the computed
// value when the held one is 0).
double fractionerror(const Search& q) {
  const double given = q.a.ifixlw == 1 ? q.given[1] : q.given[0];
  const double got = q.a.ifixlw == 1 ? q.s.last[1] : q.s.last[0];
  return given == 0.0 ? std::fabs(got) : std::fabs(given - got) / given;
}

// A fraction specification held to the driver's 1 % (GTOL at least 1 %)
// whose last isothermal flash lacks a phase the held fractions have (no
// vapour, or no hydrocarbon liquid) and misses the held fraction by more
// than that, relative. A residual so loose does not tell: where only free
// water condenses, or where the K-values come close to 1, it stays within
// GTOL far from the flash's own split. A feed of one component has every
// split at its saturation point, which no isothermal flash can pick.
constexpr double kFractionTol = 0.01;
bool fractionmissed(const Search& q) {
  const FlashRArgs& a = q.a;
  if (a.specopt != kOptFraction || a.gtol < kFractionTol) return false;
  const bool lacks = (q.given[3] > 0.0 && q.s.last[3] <= 0.0) || (q.given[1] > 0.0 && q.s.last[1] <= 0.0);
  const auto present = std::count_if(a.z.begin(), a.z.begin() + a.ncv, [](double v) { return v > 0.0; });
  return lacks && present >= 2 && fractionerror(q) > a.gtol;
}

// A search that ends away from its target is not a solution (status 3):
// the held fraction missed by more than DTOLSP (when it is checked), or a
// residual above 100 GTOL.
void endcheck(Search& q) {
  if ((q.s.chk == 1 && fractionerror(q) > q.dtolsp) || q.a.gabs > 100.0 * q.a.gtol) q.a.iffail = 3;
}

// A closing secant step from an accepted point: near a critical point the
// residual is so flat that GTOL still allows a visible error in T or P. The
// secant through the previous main-search point is taken (at most three
// times) while it moves the variable by more than 1e-8 relative and
// contracts (shorter than the step that led here); false when the point
// stands as it is.
bool closingstep(Search& q) {
  FlashRArgs& a = q.a;
  const double v = q.var();
  if (!q.haslast || q.closings >= 3 || a.gflsh == q.glast || a.gflsh == 0.0) return false;
  const double step = -a.gflsh * (v - q.vlast) / (a.gflsh - q.glast);
  if (!(std::fabs(step) > 1e-8 * std::fabs(v)) || !(std::fabs(step) < std::fabs(v - q.vlast))) return false;
  ++q.closings;
  q.vlast = v;
  q.glast = a.gflsh;
  q.vnew = v + step;
  q.out(" FLASHR - CLOSING STEP", step, " VAR", v, " VNEW", q.vnew);
  q.kxopt = 2;
  return true;
}

enum class Next { kHead, kIterate, kConverge, kWater, kLeave, kFail };

// A main search that has run out of its 30 trials while it holds a sign
// change has been stepping past its root: it goes on for 30 more with every
// step kept inside the sign change (once per pass); false when it fails.
bool safeguard(Search& q) {
  if (!q.inside) {
    if (!q.hasneg || !q.haspos) return false;
    q.inside = true;
    q.slow = 0;
    q.out(" FLASHR - 30 TRIALS - STEPS KEPT INSIDE THE SIGN CHANGE");
  }
  return q.itrial <= 60;
}

// An isothermal flash that fails at a trial of the main search inside a
// held sign change (close to a critical point its substitution can run out
// of passes): the next trial goes halfway back to the last point, from
// fresh K-values, at most three times in a search; false when the search
// fails.
bool rescue(Search& q) {
  if (!q.hasneg || !q.haspos || !q.haslast || q.after != 0 || q.rescues >= 3) return false;
  ++q.rescues;
  q.vnew = 0.5 * (q.var() + q.vlast);
  q.out(" FLASHR - FLASH FAILED AT VAR", q.var(), " - VNEW", q.vnew);
  return true;
}

// The main search starts a new sign change (a restart or fresh K-values).
void newbracket(Search& q) {
  q.hasneg = q.haspos = false;
  q.slow = 0;
}

// A point of the main search joins the sign change on its side.
void holdpoint(Search& q, double v, double g) {
  if (q.hasneg && q.haspos) q.slow = std::fabs(g) > 0.5 * std::fabs(q.blast) ? q.slow + 1 : 0;
  q.blast = g;
  if (g < 0.0) {
    q.bneg = v;
    q.hasneg = true;
  } else {
    q.bpos = v;
    q.haspos = true;
  }
}

// Inside a held sign change the secant and bracketing step may still step
// far past the root again and again where the residual is flat on one
// side. Once the search has run out of its first 30 trials, a step that
// leaves the sign change, or follows two steps that did not halve |GFLSH|,
// is replaced by its midpoint.
void keepinside(Search& q, double v) {
  if (!q.inside || !q.hasneg || !q.haspos) return;
  const double lo = std::min(q.bneg, q.bpos), hi = std::max(q.bneg, q.bpos), to = v + q.dvar;
  if (to > lo && to < hi && q.slow < 2) return;
  q.dvar = 0.5 * (lo + hi) - v;
  q.slow = 0;
  q.out(" FLASHR - BISECTING", lo, " TO", hi);
}

// The start of a search for the dew of a wet gas with free water (KXFLAG 2,
// FTOTLQ at most 0.2 and below the feed's water): the temperature or
// pressure at which the gas's water, w = (z_w - FTOTLQ)/(1 - FTOTLQ) of the
// vapour, is saturated: T = Ts(w P), or P = ps(T)/w repeated while the
// water's vapour pressure depends on P (the set's gas-water word).
void waterestimate(Search& q) {
  FlashRArgs& a = q.a;
  const double f = q.given[0];
  if (a.kxflag != 2 || isoflash::fldecnt() <= 0 || a.ifixlw < 2 || f > 0.2 || !(f < a.zw)) return;
  const auto& h = propmethods::THSETHEAD;
  const double wv = (a.zw - f) / (1.0 - f);
  const double before = q.var();
  double& pref = propmethods::DRYCELLS.drypres;  // the non-water partial pressure
  double v = 0.0, d = 0.0;
  if (q.temp) {
    pref = (1.0 - wv) * a.p;
    propmethods::WPROP(5, h.setopt[2], a.t, a.p, v, d, 2, h.setopt[1], 0, 0, pref);
    if (v > 166.6667) a.t = v;
  } else {
    for (int32_t step = 1;; ++step) {
      pref = (1.0 - wv) * a.p;
      propmethods::WPROP(4, h.setopt[2], a.t, a.p, v, d, 2, h.setopt[1], 0, 0, pref);
      const double pn = v / wv;
      if ((pn > 6894.73 && wv <= 0.001) || pn < 6.89473e-05) break;
      const double change = std::fabs(pn - a.p) / a.p;
      a.p = pn;
      if (change < 1e-4) break;
      if (h.setopt[1] == 0 || step >= 11) {
        a.p = std::min(a.p, 22083.82);
        break;
      }
    }
  }
  q.estimated = q.var() != before;
  q.beforeestimate = before;
  q.out(" INITIAL ESTIMATE BASED ON WATER SATURATION -");
  q.out("   WATERP=", v, "  TEMP=", a.t, "  PRESS=", a.p);
}

// The water-saturation check of a point whose hydrocarbon liquid is
// (nearly) absent: its water fraction x_w against XWD. A point saturated
// within a relative 2e-5 is remembered as the water solution; true when the
// search ends there.
bool watercheck(Search& q) {
  FlashRArgs& a = q.a;
  const int32_t w = isoflash::fldecnt();
  const double xwd = propmethods::THSETHEAD.xwsol;
  if (a.zw > 0.9999 || w <= 0 || a.ifixlw != 2 || !(a.ftotlq < a.zw) || xwd > 0.9999 || a.ftotlq > 0.9999 ||
      a.fliqhc > 1e-4)
    return false;
  const double xw = a.x[static_cast<std::size_t>(w - 1)];
  const double t1 = xw <= xwd ? (xw - xwd) / xwd : (xw - xwd) / xw;
  // Restarted from the water solution, the search drives the water's
  // departure from saturation to zero: it is the residual that the
  // convergence test and the steps look at.
  if (q.iwsoln == 3) {
    a.gflsh = -t1;
    a.gabs = std::fabs(t1);
  }
  q.out(" WATER SATURATION CHECK T1=", std::fabs(t1), " XWD=", xwd, " XLIQ(IDECNT)", xw);
  if (std::fabs(t1) < 1e30) {
    q.vwat = q.var();
    q.checked = true;
  }
  if (std::fabs(t1) >= 2e-5) return false;
  if (q.iwsoln == 3) return true;
  q.iwsoln = 1;
  if (q.kxnew == 2 || a.ieos == 0) return true;
  q.iwdis = std::fabs(a.ftotlq - q.s.last[0]) < 1e-6;
  q.out(" WATER SATURATION CHECK  IWPROP=", q.iwsoln, "  IWDIS=", q.iwdis);
  return false;
}

// The water-solution exit, also the exit of an accepted point: without
// free water, or with a hydrocarbon liquid not above water saturation, the
// search ends; otherwise it goes back to the water-saturated point once.
Next waterexit(Search& q) {
  FlashRArgs& a = q.a;
  const int32_t w = isoflash::fldecnt();
  if (w <= 0) return Next::kLeave;
  const double xwd = propmethods::THSETHEAD.xwsol, xw = a.x[static_cast<std::size_t>(w - 1)];
  q.out(" FLASHR - A WATER SOLUTION WAS FOUND WITH AN EOS");
  q.out("            XLIQ(IDECNT)=", xw, "  XWD=", xwd, " FLASHR - IWSOLN=", q.iwsoln);
  if (a.iffail != 2 && xw - xwd <= 1e-10 * xwd) return Next::kLeave;
  if (q.iwsoln == 1) {
    a.iffail = 0;
    if (q.itrial < 1 && q.iserch < 2) return Next::kLeave;
    q.vnew = q.vwat;
    q.iwsoln = 2;
    q.out(" FLASHR - IWSOLN=2 VNEW", q.vnew);
    return Next::kHead;
  }
  if (q.iwsoln == 0 && q.checked) {
    q.vnew = q.vwat;
    q.iwsoln = 3;
    q.itrial = q.iserch = 0;
    newbracket(q);
    q.lastsign = 0.0;
    q.signchange = 0;
    q.clamps = 0;
    a.iffail = 0;
    return Next::kHead;
  }
  return Next::kLeave;
}

// The equation-of-state search before the main search: trivial points
// (phases that coincide) are stepped past.
Next eossearch(Search& q) {
  FlashRArgs& a = q.a;
  q.dz = a.zv - a.zl;
  if (++q.iserch > 20) {
    if (q.ibgood && q.v1eos != q.v2eos) {
      q.out(" EOS SEARCH - ISERCH ", q.iserch, " USING V1EOS FOR VNEW");
      q.vs[0] = q.v2eos;
      q.gs[0] = q.g2eos;
      q.var() = q.v2eos;
      q.vnew = q.v1eos;
      q.itrial = 1;
      q.iserch = 0;
      newbracket(q);
      holdpoint(q, q.vs[0], q.gs[0]);
      return Next::kHead;
    }
    return Next::kFail;
  }
  const double dzgood = a.zl > 0.4 ? 0.04 : a.zl > 0.25 ? 0.06 : 0.08;
  bool bad = false;
  if (q.dz < dzgood) {
    double kmin = 1e30, kmax = 1e-30;
    const int32_t w = isoflash::fldecnt();
    for (int32_t i = 1; i <= a.ncl; ++i) {
      if (i == w) continue;
      const double k = a.k[static_cast<std::size_t>(i - 1)];
      kmin = std::min(kmin, k);
      kmax = std::max(kmax, k);
    }
    bad = kmax < 20.0 * kmin;
  }
  const double v = q.var();
  if (bad) {
    if (q.ibgood) {
      q.vnew = 0.5 * (q.vgood + v);
      a.dvarmx = std::fabs(q.vnew - v) / 3.0;
      (v > q.vgood ? q.vmax : q.vmin) = v;
      q.out(" EOS SEARCH - BAD POINT - NEW ", std::string(v > q.vgood ? "VMAX" : "VMIN"), "=", v);
    } else {
      double sign = q.lastsign == 0.0 ? 1.0 : q.lastsign;
      if (q.s.lastifixlw == 0) {
        // Which side of the held liquid fraction the flash's own split lies.
        double fl = q.s.last[1];
        const double fw = q.s.last[2];
        if (std::fabs(fw + fl - 1.0) < flashtol(8)) fl = 1.01 - fw;
        if (std::fabs(fl) < flashtol(8)) fl = -0.01;
        sign = a.fliqhc >= fl ? 1.0 : -1.0;
      }
      if (q.lastsign != 0.0 && sign != q.lastsign) {
        a.dvarmx *= 0.5;
        if (q.signchange == 0) q.signchange = q.iserch;
        q.out(" GSTOR AND VSTOR HAVE DIFFERENT SIGNS");
      } else if (q.signchange > 0) {
        a.dvarmx /= q.iserch - q.signchange + 2;
      }
      q.lastsign = sign;
      q.dvar = sign * a.direction * std::fabs(a.dvarmx);
      if (q.iserch > q.giveup) return Next::kFail;
      q.vnew = v + q.dvar;
      if (q.iserch == q.resetstep && q.estimated) {
        q.vnew = q.beforeestimate;
        q.estimated = false;
        q.resetstep += 5;
        q.giveup += 5;
      } else if (q.iserch == q.resetstep) {
        // The reset step: the missing one of T and P estimated from the
        // other and the feed's pseudo-critical constants, or five steps
        // back from the start when that estimate is the start itself.
        double t = q.temp ? -1.5e35 : a.t, p = q.temp ? a.p : -1.5e35;
        FLTPEST(t, p, a.z, a.ncv);
        const double start = q.temp ? q.t0 : q.p0, est = q.temp ? t : p;
        q.vnew = std::fabs(est - start) <= 1e-5 * std::fabs(start) ? start - 5.0 * q.dvar : est;
      }
    }
    q.out(" EOS SEARCH - BAD POINT - VAR", v, " VNEW", q.vnew);
    return Next::kHead;
  }
  q.out(" EOS SEARCH - GOOD POINT - VAR", v, " *GFLSH*", a.gflsh);
  if (q.iwdis) return Next::kLeave;
  if (a.gabs < a.gtol) return Next::kWater;
  const bool first = !q.ibgood;
  if (first) {
    q.v1eos = v;
    q.g1eos = a.gflsh;
  } else if (q.kxopt == 1) {
    if (std::fabs(a.gflsh) < std::fabs(q.g1eos) && sgn(a.gflsh) == sgn(q.g1eos)) {
      q.v2eos = q.v1eos;
      q.g2eos = q.g1eos;
      q.v1eos = v;
      q.g1eos = a.gflsh;
    } else if (std::fabs(a.gflsh) < std::fabs(q.g2eos) && sgn(a.gflsh) == sgn(q.g1eos) && v != q.v1eos) {
      q.v2eos = v;
      q.g2eos = a.gflsh;
    }
  }
  if (!first && sgn(a.gflsh) != sgn(q.ggood)) {
    // Two good points of opposite sign: the main search takes over.
    q.out(" EOS SEARCH - TWO GOOD POINTS - GSTOR=", q.ggood, " GFLSH=", a.gflsh);
    if (q.dz >= 0.1 || q.twogoodonce) {
      q.vs[0] = q.vgood;
      q.gs[0] = q.ggood;
      q.itrial = 1;
      q.iserch = 0;
      newbracket(q);
      holdpoint(q, q.vs[0], q.gs[0]);
      q.vgood = v;
      q.ggood = a.gflsh;
      return Next::kConverge;
    }
    q.twogoodonce = true;
    q.single = 1;
    if (q.iserch == 20) q.iserch = 19;
    q.vnew = v;
    q.vgood = v;
    q.ggood = a.gflsh;
    q.kxopt = 2;
    return Next::kIterate;
  }
  if (first) {
    q.ibgood = true;
    q.stepfactor = 1.0;
    if (q.signchange > 0) a.dvarmx /= q.iserch - q.signchange + 2;
  }
  q.vgood = v;
  q.ggood = a.gflsh;
  // Extrapolate towards the root.
  ++q.iextrp;
  if (std::fabs(q.gs[2]) > 1e15 && a.gabs > 1e15) return Next::kFail;
  a.dvarmx = sgn(a.gflsh) * std::fabs(a.dvarmx) * q.stepfactor * a.direction;
  numerics::XEXTRP(q.iextrp, a.gflsh, v, q.gs, q.vs, a.dvarmx, q.dvar);
  if (sgn(q.dvar) == sgn(a.dvarmx)) {
    q.dvar = sgn(q.dvar) * std::max(std::fabs(q.dvar), 0.05 * q.iextrp * std::fabs(a.dvarmx));
  } else if (q.pass == 1) {
    q.dvar = sgn(q.dvar) * std::fabs(a.dvarmx);
    q.secondpass = true;
    q.out(" EOS SEARCH - XEXTRP DIRECTION IS OPPOSITE - USE DVAR=", q.dvar);
  } else {
    q.dvar = a.dvarmx;
    q.out(" EOS SEARCH - XEXTRP DIRECTION IS OPPOSITE - OVERRIDE DVAR=", q.dvar);
  }
  if (q.pass == 2 && q.dvar == 0.0) return Next::kFail;
  if (q.clamps == 0) {
    if (q.iextrp > 2 && std::fabs(q.dvar) == std::fabs(a.dvarmx)) q.stepfactor *= 1.5;
    if (q.iextrp > 5) q.dvar *= 1.0 + 0.15 * q.iextrp;
  }
  q.vnew = v + q.dvar;
  if (q.vnew > q.vmax || q.vnew < q.vmin) {
    const double bound = q.vnew > q.vmax ? q.vmax : q.vmin;
    ++q.violations;
    q.vnew = 0.9 * bound + 0.1 * v;
    if (q.violations > 3 && a.gabs > 1e-4 && std::fabs(q.dvar / v) < 0.001) q.vnew = v - q.dvar;
  }
  a.dvarmx = sgn(a.dvarmx) * std::fabs(q.vnew - v);
  return Next::kHead;
}

// The closing rules of a bracket narrower than DVTOL.
Next closing(Search& q, int32_t end) {
  FlashRArgs& a = q.a;
  const int32_t w = isoflash::fldecnt();
  if (w > 0 && q.kxopts && a.specopt == 103 && a.fwater > 0.0 && a.fliqhc > 0.0 && a.gabs > 0.0 &&
      std::fabs(a.fliqhc - a.gabs) / a.gabs <= a.gtol) {
    q.out(" FLASHR - BBL POINT WITH FREE WATER + LIQUID HC");
    if (std::fabs(q.gs[static_cast<std::size_t>(end)]) < 0.001) {
      q.vnew = q.vs[static_cast<std::size_t>(end)];
      q.kxopt = 2;
      q.after = 2;
      return Next::kIterate;
    }
    a.iffail = 3;
    return Next::kLeave;
  }
  if (!q.kxopts || a.gabs <= 100.0 * a.gtol) {
    if (!q.kxopts) {
      q.out(" FLASHR - ---- RESETTING KXOPTS=1 AND ITRIAL=1");
      q.kxopts = true;
      q.itrial = 1;
      q.iserch = 0;
      newbracket(q);
      q.vs[1] = q.vs[2] = q.gs[1] = q.gs[2] = 0.0;
      q.vnew = q.vbest;
      return Next::kHead;
    }
    if (q.s.chk == 1) {
      const auto e = static_cast<std::size_t>(end);
      q.vnew = q.vs[2] - (q.vs[2] - q.vs[e]) * q.gs[2] / (q.gs[2] - q.gs[e]);
      q.out(" FLASHR - ISMALL=1");
      q.kxopt = 2;
      q.after = 1;
      return Next::kIterate;
    }
    return Next::kWater;  // the last point is accepted
  }
  if (w > 0 && a.specopt == 104 && a.zw > 0.9999) {
    q.out(" FLASHR - DEW POINT FOR HIGH PURITY WATER STREAM");
    const auto wi = static_cast<std::size_t>(w - 1);
    if (a.y[wi] >= 0.9999 && a.x[wi] >= 0.49995) {
      const auto e = static_cast<std::size_t>(end);
      q.vnew = q.vs[2] - (q.vs[2] - q.vs[e]) * q.gs[2] / (q.gs[2] - q.gs[e]);
      q.kxopt = 2;
      q.after = 1;
      return Next::kIterate;
    }
    if (q.dvar == 0.0) q.dvar = flashtol(8) * q.var();
    q.vnew = q.var() + q.dvar;
    return Next::kHead;
  }
  // A residual that jumps across the bracket while its other end lies
  // within the tolerance of an accepted point: that end is the point. The
  // bubble point of a feed inside a liquid-liquid gap is the three-phase
  // temperature, below which the two liquids' residual tends to 0 and above
  // which a vapour forms with a finite fraction (water/1-butanol 0.9/0.1
  // under NRTL at 27 kPa: -4e-5 at 0.0006 K below 335.058 K, 1.57 at
  // 0.0015 K above it).
  const auto e = static_cast<std::size_t>(end);
  if (q.kxopts && std::fabs(q.gs[e]) <= 100.0 * a.gtol && std::fabs(q.vs[e] - q.var()) <= q.dvtol) {
    q.out(" FLASHR - RESIDUAL JUMPS - BACK TO", q.vs[e]);
    q.vnew = q.vs[e];
    q.kxopt = 1;
    q.after = 1;
    return Next::kIterate;
  }
  // Fresh K-values and a residual far from 0: not a root, whatever JFLNEW says.
  a.iffail = 3;
  return Next::kLeave;
}

// The distance from the accepted K-values to those that substitution
// settles on: three substitution steps on the phase compositions of the
// held fractions (free water split off at water saturation), their changes
// (largest |d ln K| over the present components other than free water,
// whose K-value comes from its own route) and the rest of their geometric
// series, the ratio of the last two changes taken as at most 0.99; false
// when an evaluation fails.
bool settlingdistance(const FlashRArgs& a, std::vector<double> k, double& distance) {
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  const auto head = [n](std::span<const double> v) {
    return std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  };
  std::vector<double> kn = k, x = head(a.x), y = head(a.y);
  isoflash::FixedVfArgs v = fixedvfargs(a);
  v.x = x;
  v.y = y;
  v.k = kn;
  const int32_t w = isoflash::fldecnt();
  double moved = 0.0, last = 0.0, ratio = 0.0;
  for (int step = 0; step < 3; ++step) {
    if (!isoflash::FLVFKCALC(v, {})) return false;
    double change = 0.0;
    for (std::size_t i = 0; i < nv; ++i)
      if (a.z[i] > 0.0 && static_cast<int32_t>(i) + 1 != w)
        change = std::max(change, kn[i] > 0.0 ? std::fabs(std::log(kn[i] / k[i])) : 1e30);
    if (step == 2) ratio = last > 0.0 ? std::min(change / last, 0.99) : 0.0;
    moved += change;
    last = change;
    k = kn;
    double ftotlq = a.ftotlq, fliqhc = a.fliqhc, fwater = a.fwater, fvapor = a.fvapor, g = 0.0;
    isoflash::FLWATSPLIT(a.ncl, a.ncv, a.ifixlw, a.zw, ftotlq, fliqhc, fwater, fvapor, g, a.z, x, y, k);
  }
  distance = moved + last * ratio / (1.0 - ratio);
  return true;
}

// The K-value state flrsettled keeps, its storage held from call to call.
KState SETTLEDKEPT;

}  // namespace

bool flrsettled(const FlashRArgs& a, double& distance) {
  const std::vector<double> k(a.k.begin(), a.k.begin() + a.ncl);
  keepkstate(SETTLEDKEPT);
  distance = 0.0;
  const bool evaluated = settlingdistance(a, k, distance);
  restorekstate(SETTLEDKEPT);
  return evaluated && distance <= 0.2 * flrlnkspread(a);
}

namespace {

// An equation-of-state point the search accepts must be an equilibrium:
// close to a critical point the isothermal flash can end on phases that
// have not settled (a slow drift towards one phase) whose residual at the
// held fractions is still within GTOL, or a bracket can close on the jump
// between a two-phase and a one-phase answer (flrsettled). A feed of fewer
// than two components has no spread and is not checked; nor are searches
// with free water or a second liquid, which take their K-values from other
// routes.
bool atequilibrium(Search& q) {
  FlashRArgs& a = q.a;
  if (a.ieos <= 0 || a.zw > 0.0 || q.s.chk == 1) return true;
  const auto nv = static_cast<std::size_t>(a.ncv);
  if (std::count_if(a.z.begin(), a.z.begin() + static_cast<std::ptrdiff_t>(nv), [](double v) { return v > 0.0; }) <
      2)
    return true;
  double distance = 0.0;
  const bool ok = flrsettled(a, distance);
  if (!ok) q.out(" FLASHR - NOT AN EQUILIBRIUM - K-VALUES SETTLE", distance, " AWAY");
  return ok;
}

// The search proper, from the start values to its exit.
void run(Search& q) {
  FlashRArgs& a = q.a;
  FlrSetup& s = q.s;
  q.t0 = a.t;
  q.p0 = a.p;
  a.tstart = a.t;
  a.pstart = a.p;
  a.iffail = 0;
  q.stepmin = q.temp ? 1e-4 : 1e-3;
  q.dtolsp = a.gtol > 5e-5 && a.specopt != 103 && a.specopt != 104 && a.specopt != 106 ? a.gtol : 5e-5;
  q.given = {a.ftotlq, a.fliqhc, a.fwater, a.fvapor};
  for (;;) {
    // Pass start.
    if (q.pass == 2) {
      q.out("----- MAKING SECOND PASS");
      a.t = q.t0;
      a.p = q.p0;
    }
    q.resetstep = 6;
    q.giveup = 10;
    q.estimated = false;
    waterestimate(q);
    q.itrial = q.iserch = q.iextrp = q.clamps = q.violations = q.rescues = 0;
    q.inside = false;
    newbracket(q);
    q.ibgood = q.kxopts = q.twogoodonce = false;
    q.vs = q.gs = {};
    q.dvar = 0.0;
    q.vmax = 1e30;
    q.vmin = -1e30;
    q.v1eos = q.v2eos = q.vbest = q.var();
    q.g1eos = q.g2eos = q.gbest = 1e30;
    q.lastsign = 0.0;
    q.signchange = 0;
    q.stepfactor = 1.0;
    q.vnew = q.var();
    a.var = q.var();
    q.after = 0;
    q.haslast = false;
    q.closings = 0;
    Next next = Next::kHead;
    for (;;) {
      if (next == Next::kFail) {
        if (q.pass == 1 && q.secondpass) break;
        // A water-saturated point found on the way is the answer to try.
        a.iffail = 2;
        if (q.iwsoln == 0 || q.iwsoln == 3) {
          a.iffail = 1;
          return;
        }
        next = Next::kWater;
      }
      if (next == Next::kWater) next = waterexit(q);
      if (next == Next::kLeave) return;
      if (next == Next::kHead) q.kxopt = 1;
      // One flash at VNEW.
      q.var() = FLCLAMPTP(a.itpfix, q.vnew, q.var(), q.clamps);
      if (q.clamps > 5) {
        next = Next::kFail;
        continue;
      }
      if (q.kxopts || isoflash::flmethcode(1) == 760) q.kxopt = 1;
      if (q.kxopt == 2) {
        for (int32_t i = 0; i < a.ncl; ++i) {
          const double k = a.k[static_cast<std::size_t>(i)];
          if (a.z[static_cast<std::size_t>(i)] > 0.0 && (k >= kvalfug::kKMax || k <= kvalfug::kKMin)) {
            q.out(" FLASHR - XKVALU(", i + 1, ")=", k, " -AT LIMIT -USE KXOPT=1, VAR", a.var);
            q.kxopt = 1;
            q.kxopts = true;
            break;
          }
        }
      }
      if (!flash(q)) {
        next = rescue(q) ? Next::kHead : Next::kFail;
        continue;
      }
      if (q.kxopt == 1 && a.gabs < q.gbest) {
        q.vbest = q.var();
        q.gbest = a.gabs;
      }
      if (q.after != 0) {
        if (q.after == 1) endcheck(q);
        next = Next::kLeave;
        continue;
      }
      if (q.iwsoln == 2) {
        next = Next::kLeave;
        continue;
      }
      if (q.iwsoln == 1) q.iwsoln = 0;
      if (watercheck(q)) {
        next = Next::kLeave;
        continue;
      }
      next = Next::kConverge;
      if (q.itrial == 0 && a.ieos > 0 && isoflash::JFLNEW != 1 && cflashctl(kCflSaveSwitch) != 2 && a.zw <= 0.9999) {
        next = eossearch(q);
        if (next != Next::kConverge) continue;
      }
      // Convergence test.
      if (a.gabs <= a.gtol) {
        const bool missed = (q.s.chk == 1 && fractionerror(q) > q.dtolsp) || flrtrivial(a, a.k) || strictmiss(q);
        if (missed) q.out(" FLASHR - HAS NOT CONVERGED - JERR=1");
        if (!missed && (isoflash::JFLNEW != 1 || q.itrial > 30)) {
          next = closingstep(q) ? Next::kIterate : Next::kWater;
          continue;
        }
      }
      if (q.itrial > 30 && !safeguard(q)) {
        next = Next::kFail;
        continue;
      }
      // Main step.
      ++q.itrial;
      const double v = q.var();
      if (q.itrial == 1) newbracket(q);
      holdpoint(q, v, a.gflsh);
      if (q.itrial == 2) {
        q.vs[1] = v;
        q.gs[1] = a.gflsh;
        if (sgn(a.gflsh) == sgn(q.gs[0])) {
          if (++q.iserch >= 51) {
            next = Next::kFail;
            continue;
          }
          q.itrial = 1;
        }
      }
      if (q.itrial == 1) {
        q.vs[0] = v;
        q.gs[0] = a.gflsh;
        q.dvar = sgn(a.gflsh) * std::fabs(a.dvarmx) * a.direction;
        if (!q.ibgood && q.iserch <= 1) {
          if (a.gabs < 0.1) q.dvar *= 0.5;
          if (a.gabs < 0.04) q.dvar *= 0.5;
        }
      } else {
        q.dvtol = (q.temp ? a.t : a.p) * flrvartol(s, q.temp ? 1 : 2);
        const double g1before = q.gs[0], v1before = q.vs[0];
        numerics::XEXTRP(q.itrial + 1, a.gflsh, v, q.gs, q.vs, a.dvarmx, q.dvar);
        if (isoflash::JFLNEW == 1) {
          if (std::fabs(q.dvar) >= q.stepmin && std::fabs(q.dvar / v) >= 5e-6 && a.gabs >= 1e-5) {
            q.dvtol /= 10.0;
          } else {
            // The interpolation inside the sign change can stall beside a
            // root it does not reach (a dew pressure 0.04 % short with its
            // residual 40 times GTOL): such a point first takes the closing
            // secant through the point that led to it.
            if (a.gabs > a.gtol && closingstep(q)) {
              next = Next::kIterate;
              continue;
            }
            q.out(" FLASHR - DVAR LESS THAN DVTOL OR LESS THAN DVRREL");
            endcheck(q);
            next = Next::kLeave;
            continue;
          }
        }
        double width = -1.0;
        int32_t end = 0;
        if (sgn(q.gs[0]) != sgn(q.gs[2])) width = std::fabs(q.vs[2] - q.vs[0]);
        if (sgn(q.gs[1]) != sgn(q.gs[2])) {
          width = std::fabs(q.vs[2] - q.vs[1]);
          end = 1;
        }
        if (width >= 0.0) a.dvarmx = width;
        if (width >= 0.0 && width <= q.dvtol) {
          q.out(" FLASHR   SMALL DIFFERENCE BETWEEN VS(", end + 1, ") AND VS(3)");
          next = closing(q, end);
          continue;
        }
        if (sgn(q.gs[2]) != sgn(g1before)) {
          q.vs[0] = v1before;
          q.gs[0] = g1before;
        }
        keepinside(q, v);
      }
      if (a.ieos > 0 && q.dz < 0.1) q.single = 1;
      q.vlast = v;
      q.glast = a.gflsh;
      q.haslast = true;
      q.vnew = v + q.dvar;
      q.out(" FLASHR ITRIAL", q.itrial, " DVAR", q.dvar, " VAR", v, " VNEW", q.vnew);
      q.kxopt = 2;
      next = Next::kIterate;
    }
    q.out(" FLASHR IPASS2=1   TRY AGAIN");
    q.pass = 2;
  }
}

}  // namespace

void FLRSEARCH(FlashRArgs& a, FlrSetup& s) {
  if (a.flash == nullptr) {
    a.iffail = 1;  // no isothermal flash to search with
    return;
  }
  Search q{a, s, a.itpfix == 1};
  run(q);
  s.itrial = q.itrial;
  s.dvar = q.dvar;
  // A point that is not an equilibrium is a failed search, not one that
  // ended away from its target (status 3): no caller may take it. Nor is
  // a point of trivial K-values, whatever the K-values come from: above
  // the cricondenbar a search can close on the one phase it finds on both
  // sides of its bracket. Nor is a fraction specification's point whose
  // last isothermal flash lacks a phase and misses the held fraction.
  if (a.iffail == 0 && (flrtrivial(a, a.k) || !atequilibrium(q) || fractionmissed(q))) a.iffail = 1;
}

}  // namespace flashdrv
