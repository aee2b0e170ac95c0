// FLASHN: the two-phase flash by K-value and vapour-fraction iteration:
// its start, its passes, the critical region, the real-root restart after
// pseudo roots and its endings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/msgargs.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flalgos.h"
#include "isoflash/flashn.h"
#include "isoflash/flclose.h"
#include "isoflash/flhist.h"
#include "isoflash/flmixprs.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "isoflash/rrsolve.h"
#include "numerics/vecnormchk.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

using propmethods::METHODDATA;

constexpr int kFlashTimingWord = 28, kRealRootWord = 69;
constexpr int32_t kBoundCount = 10;  // all-vapour or all-liquid passes taken as such
constexpr int32_t kRunLength = 10;   // passes in a row at a bound that end the flash
// A feed fraction above this takes the one-component route in FLASHN: FLSNPC answers for the
// flash, and the passes and their endings are not run.
constexpr double kPure = 0.999999999999;
// The corresponding-states answers: 1 - 1.15 in double precision (not -0.15) and 1.15.
constexpr double kCritLiquid = 1.0 - 1.15, kCritVapour = 1.15;

// z', x', y', K' of the call, kept allocated between calls.
std::vector<double> g_zp, g_xp, g_yp, g_kp;

std::string num(int64_t v) { return std::to_string(v); }
std::string head() { return " FLASHN (" + num(nnflst()) + " ) - "; }

// A line through FLLINE at the threshold.
void line(FlnState& s, const std::string& text) {
  // FLLINE reads the shared message buffer, not the string, so the text has to be stored first;
  // the length passed is that of the text itself.
  datamgr::MSGARGS.line = text;
  FLLINE(s.threshold, s.a.print, s.a.unit, datamgr::MSGARGS.line.sp(), static_cast<int32_t>(text.size()));
}

// The run of one start: what the passes keep besides FlnState.
struct Run {
  int32_t realroot = 0;  // real roots only (ISEUDI)
  // Zero for the first K-value call of a start and 1 for each call after a successful one; a fresh
  // Run at the restart brings the zero back.
  int32_t code = 0;      // the composition code of the next K-value call
  bool callk = true;     // the next pass begins with a K-value call
  // Totals over one start, not passes in a row: passes in between do not reset them.
  int32_t nvap = 0, nliq = 0;   // all-vapour and all-liquid passes
  // The state is 1 at or below 0, 2 at or above 1 and 0 between. The run counts repeats, so the
  // first pass in a state leaves it at 0.
  int32_t state = -1, run = 0;  // phase state of the last pass and its run
  double fv1 = 0.5, fv2 = 0.5;
  bool header = true;
};

// An ending, not a correction: FLMIXPRS gets the fixed answers above and the present vapour
// fraction, and iffail is left as it was. The two pressures it returns are dropped.
void critical(FlnState& s) {
  TpFlashArgs& a = s.a;
  if (a.print > 0) flnout(s, " CRITICAL REGION - ALL KVALUES ARE NEAR 1.0");
  double pr = 0.0, pvr = 0.0;
  FLMIXPRS(2, a.print, a.unit, a.ncomp, a.nflash, a.z, a.t, a.p, kCritLiquid, kCritVapour, a.fvapor, pr, pvr);
}

// FLSKVC on 0.9..1.1: true when every present K-value lies in the range.
bool nearone(FlnState& s) {
  int32_t icrit = 0;
  FLSKVC(s.a.print, s.a.unit, s.a.nflash, s.a.ncomp, 0.9, 1.1, s.a.z, s.a.k, icrit);
  return icrit != 0;
}

// The failure is recorded before the print test, so a quiet run still returns iffail 1. Setting
// lines makes FLASHN write the feed record once at its end.
void failedline(FlnState& s, const char* what) {
  s.a.iffail = 1;
  if (s.a.print < s.threshold) return;
  s.lines = true;
  line(s, " ............. FLASHN (" + num(nnflst()) + " ) - " + what + " AFTER 100 ITER");
}

void ktable(const FlnState& s, const std::string& title) {
  const TpFlashArgs& a = s.a;
  flnout(s, title);
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    char row[128];
    std::snprintf(row, sizeof row, "%5d %15.8G %15.8G %15.8G %15.8G", i + 1, a.z[j], a.y[j], a.x[j], a.k[j]);
    flnout(s, row);
  }
}

// Indexed by the ierr of FLASHK, so the order must follow its codes 0 to 4.
const char* kFlashkText[] = {"TWO PHASE", "ALL KVALUES = 1.0", "ALL KVALUES GT 1.0, ALL VAPOR",
                             "ALL KVALUES LT 1.0, ALL LIQUID", "EXCEEDED MAXIMUM ITERATIONS"};

// The largest relative K change over the components of z at least tol_k.
double kchange(FlnState& s, double tolk) {
  // The change is relative to the new K: 2.0 after 1.9 gives 0.05. A K of zero falls back to the
  // absolute change. While xkstor still holds the zeros set by FLASHN, every positive K counts as
  // a change of 1, so the first measured pass cannot look converged.
  const TpFlashArgs& a = s.a;
  double d = 0.0;
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (!(a.z[j] >= tolk)) continue;
    const double c = std::fabs(a.k[j] - a.xkstor[j]);
    d = std::max(d, a.k[j] > 0.0 ? c / a.k[j] : c);
  }
  if (a.print >= 2)
    for (int32_t i = 0; i < a.nflash; ++i) {
      const auto j = static_cast<std::size_t>(i);
      if (!(a.z[j] >= tolk)) continue;
      const double c = std::fabs(a.k[j] - a.xkstor[j]);
      // The same expression on the same values finds the component that set the maximum;
      // components that tie are all printed.
      if ((a.k[j] > 0.0 ? c / a.k[j] : c) == d)
        flnout(s, "  COMP(" + num(i + 1) + ")  KVALUE=" + flnum(a.k[j]) + "  DKPCT=" + flnum(d));
    }
  return d;
}

// The phase-state run: true when the flash ends here (10 passes in a row at a bound).
bool stuck(FlnState& s, Run& r) {
  // Has to see the passes in sequence, because the run lives in r. The first pass at a bound gives
  // run 0 and the eleventh gives 10, which ends the flash with iffail unchanged. A pass on the
  // other side, or between 0 and 1, starts the count again.
  TpFlashArgs& a = s.a;
  const int32_t state = a.fvapor <= 0.0 ? 1 : a.fvapor >= 1.0 ? 2 : 0;
  r.run = state == r.state ? r.run + 1 : 0;
  r.state = state;
  if (s.iter < 5 || state == 0 || r.run < kRunLength) return false;
  const std::string solved = " FV2=" + flnum(r.fv2) + " FV1=" + flnum(r.fv1) + " FVAPOR=" + flnum(a.fvapor) + "   SOLVED";
  if (flmsgcnt(7) < s.lim7) {
    ++flmsgcnt(7);
    s.lines = true;
    line(s, head() + "10 IN A ROW");
    line(s, solved);
  }
  if (a.print > 0) flnout(s, solved);
  if (nearone(s)) critical(s);
  return true;
}

// The passes of one start, to the End of the flash.
void passes(FlnState& s, Run& r) {
  // Each round evaluates K at the current x and y, splits the feed with FLASHK, and puts the new x
  // and y back for the next round. It returns on convergence, at a bound, in the critical region
  // or on failure; iffail tells failure from the rest.
  TpFlashArgs& a = s.a;
  const auto n = static_cast<std::ptrdiff_t>(a.nflash);
  const double tolk = simdb::flashtol(5) / 10.0;
  for (;;) {
    if (r.callk) {
      ++s.kk100;
      METHODDATA.iseudi = r.realroot;
      int32_t kflag = 0;
      if (!FLKVALUES(a, a.y, a.x, a.k, r.code, kflag)) {
        // K-values that are not to be used end the flash; its caller falls back.
        if (a.print > 0) flnout(s, " K-VALUE EVALUATION FAILED - KK100 =" + num(s.kk100));
        a.iffail = 1;
        return;
      }
      r.code = 1;
    }
    r.callk = true;
    if (a.print > 0 && (METHODDATA.iseudl == 0 || METHODDATA.iseudv == 0))
      flnout(s, " KK100 =" + num(s.kk100) + " ISEUDL=" + num(METHODDATA.iseudl) + " ISEUDV=" +
                    num(METHODDATA.iseudv) + " ISEUDI=" + num(METHODDATA.iseudi) + "  -   0=PSEUDO ROOT");
    if (a.print >= 3) ktable(s, " AFTER KCALC - KK100 =" + num(s.kk100));
    // Keeps the compositions this pass started from before FLASHK's results replace them; the
    // averaging in FLNOSC mixes these old values with the new ones.
    std::copy(a.x.begin(), a.x.begin() + n, a.xstor.begin());
    std::copy(a.y.begin(), a.y.begin() + n, a.ystor.begin());
    // The floor applies to the working copy only. flnsplit uses the same K', so it must be filled
    // before any new split of this pass.
    for (std::ptrdiff_t i = 0; i < n; ++i) s.kp[i] = std::max(a.k[i], 1e-30);
    int32_t it = 0, ierr = 0;
    double teta = 0.0;
    FLASHK(a.nflash, s.zp, s.kp, simdb::FLSMALL, s.xp, s.yp, teta, it, ierr);
    if (a.print >= 3 || (a.print > 0 && ierr > 0))
      flnout(s, " AFTER FLASHK - TETA=" + flnum(teta) + " IERR=" + num(ierr) + " " + kFlashkText[std::clamp(ierr, 0, 4)]);
    std::copy(s.xp.begin(), s.xp.begin() + n, a.x.begin());
    std::copy(s.yp.begin(), s.yp.begin() + n, a.y.begin());
    a.fvapor = teta;
    // FLASHK allows negative flashes, so a fraction of 1.2 gives a liquid fraction of -0.2 here.
    // The passes carry on with such values, and negative() brings them to 0 or 1 at the end.
    a.fliqhc = a.ftotlq = 1.0 - teta;
    // A fraction this far out is cut to 1e10 in size, and the compositions are split again so that
    // they belong to the fraction now stored.
    if (ierr == 0 && (teta < -9999999999.0 || teta > 1e10)) {
      if (a.print > 0) flnout(s, teta < 0.0 ? "FVAPOR IS TOO LOW" : "FVAPOR IS TOO HIGH");
      teta = teta < 0.0 ? -1e10 : 1e10;
      if (a.print > 0) flnout(s, "USE CURRENT KVALUES AND NEW FVAPOR TO CALC NEW COMPOSITIONS");
      a.fvapor = teta;
      a.fliqhc = a.ftotlq = 1.0 - teta;
      flnsplit(s, teta);
    }
    // Also true with no K-value call yet, when a saved state started the flash. Such a pass counts
    // neither in iter nor towards the all-vapour and all-liquid totals.
    if (s.kk100 <= 1) {
      // The first pass: a degenerate split asks for K-values at the new compositions.
      if (ierr >= 1 && ierr <= 4) {
        std::copy(a.k.begin(), a.k.begin() + n, a.xkstor.begin());
        continue;
      }
    } else if (ierr == 4) {
      // FLASHK used up its Newton steps. With the K-values all near 1 this ends as the critical
      // region, otherwise as a failure.
      if (!nearone(s)) {
        failedline(s, "FLASHK FAILED");
        return;
      }
      if (a.print > 0) flnout(s, "FLASHK FAILED AFTER 100 ITERATIONS");
      critical(s);
      return;
    } else if (ierr == 2 || ierr == 3) {
      // Ten such passes are let through; the eleventh of the same kind ends the flash, with the
      // fraction FLASHK set to exactly 1 or 0 and no failure flag.
      const int32_t count = ierr == 2 ? ++r.nvap : ++r.nliq;
      if (count > kBoundCount) {
        if (nearone(s)) critical(s);
        return;
      }
      a.fvapor = ierr == 2 ? 1.0 : 0.0;
      a.fliqhc = a.ftotlq = 1.0 - a.fvapor;
    } else if (ierr == 1) {
      // FLASHK gives this code when the K-values of all present components lie within 0.01 of 1: a
      // K of 1.005 has its pole at -200, beyond the limit of -100.
      if (a.print > 0) flnout(s, "ALL KVALUES=1.0 IN FLASHK");
      critical(s);
      return;
    }
    // Must come before xkstor is overwritten below, or the change would be zero on every pass.
    const double dkpct = kchange(s, tolk);
    a.kchange = dkpct;
    if (a.print > 0) {
      if (r.header) flnout(s, " K/R ITER         DKPCT            ZV            ZL        FLIQHC        FVAPOR");
      r.header = a.print >= 2;
      char row[160];
      std::snprintf(row, sizeof row, "  TP %4d/%4d %13.6E %13.6E %13.6E %13.6E %13.6E", s.iter, s.kk100, dkpct,
                    a.vaprec[0], a.liqrec[0], a.fliqhc, a.fvapor);
      flnout(s, row);
    }
    std::copy(a.k.begin(), a.k.begin() + n, a.xkstor.begin());
    ++s.iter;
    // The first full pass of a start that did not come in with option 2 only switches the option,
    // so at least one more pass is made before convergence is tested.
    if (a.kxopt != 2) {
      a.kxopt = 2;
      continue;
    }
    // The test loosens as evaluations add up. With tolk at 1e-4 it is 1e-6 up to 20 evaluations,
    // 1e-5 up to 40 and 1e-4 after that.
    const double tol = s.kk100 <= 20 ? tolk / 100.0 : s.kk100 <= 40 ? tolk / 10.0 : tolk;
    // A fraction outside 0 to 1 must meet a limit ten times tighter before it is accepted.
    if (dkpct < tol && ((a.fvapor >= 0.0 && a.fvapor <= 1.0) || dkpct < tol / 10.0)) return;
    if (stuck(s, r)) return;
    r.fv2 = r.fv1;
    r.fv1 = a.fvapor;
    // May change x, y and the fraction, so it runs after the convergence tests and just before the
    // next K-value call that reads them.
    const FlnOsc o = FLNOSC(s);
    if (o == FlnOsc::Next) continue;
    // Only the pass limit leaves iffail at 1. The oscillation failure has its own code, which
    // failedline would overwrite.
    if (o == FlnOsc::Failed && a.iffail == 1) failedline(s, "FLASHN FAILED");
    return;
  }
}

// A pseudo-root ending: its lines; true when the flash restarts with real roots.
bool pseudoroots(FlnState& s, Run& r) {
  // Only a flash that solved without real roots can restart, and the restarted run has realroot
  // set, so this returns true at most once in a call of FLASHN.
  TpFlashArgs& a = s.a;
  const int32_t l = METHODDATA.iseudl, v = METHODDATA.iseudv;
  if (a.iffail != 0 || r.realroot != 0 || (l != 0 && v != 0)) return false;
  if (a.print > 0 && a.fvapor > 1.0) flnout(s, "SOLVED WITH NEGATIVE LIQUID FRACTION - ALL VAPOR");
  if (a.print > 0 && a.fvapor < 0.0) flnout(s, "SOLVED WITH NEGATIVE VAPOR FRACTION - ALL LIQUID");
  if (flmsgcnt(8) < s.lim8) {
    ++flmsgcnt(8);
    if (simdb::runswitch(kFlashTimingWord) > 0) s.lines = true;
    if (a.print > 0) flnout(s, "---- -");
    line(s, head() + (l == 0 && v == 0 ? "SOLVED AT VAPOR AND LIQUID PSEUDO ROOTS"
                      : v == 0        ? "SOLVED AT VAPOR PSEUDO ROOT"
                                      : "SOLVED AT LIQUID PSEUDO ROOT"));
    if (a.print > 0) flnout(s, "---- -");
    line(s, " FLIQHC=" + flnum(a.fliqhc) + "  FVAPOR=" + flnum(a.fvapor) + "  KK100=" + num(s.kk100));
    if (flmsgcnt(8) == s.lim8) line(s, head() + "TOO MANY PSEUDO ROOT MESSAGES");
  }
  // A pseudo root of a phase that is absent needs no restart.
  if ((a.fvapor <= 0.0 && v == 0) || (a.fvapor >= 1.0 && l == 0)) return false;
  // Any pseudo root at a fraction of 0.4 gets here. At 1.1 a liquid pseudo root has already
  // returned false, while a vapour one still restarts.
  return true;
}

// One phase from a fraction outside 0..1: the feed, and the incipient other phase.
void negative(FlnState& s) {
  TpFlashArgs& a = s.a;
  const auto n = static_cast<std::ptrdiff_t>(a.nflash);
  if (!(a.fvapor > 1.0 || a.fvapor < 0.0)) return;
  const bool vapour = a.fvapor > 1.0;
  if (a.print > 0)
    flnout(s, vapour ? "STOPPED WITH NEGATIVE LIQUID FRACTION, SET TO ALL VAPOR"
                     : "STOPPED WITH NEGATIVE VAPOR FRACTION, SET TO ALL LIQUID");
  a.fvapor = vapour ? 1.0 : 0.0;
  a.fliqhc = 1.0 - a.fvapor;
  // The phase that remains takes the feed. The other is built from K, as z/K for a liquid and zK
  // for a vapour, and then normalised: equal feeds with K of 2 and 4 give a liquid of 0.25 and
  // 0.125, scaled to 2/3 and 1/3.
  std::span<double> feed = vapour ? a.y : a.x, other = vapour ? a.x : a.y;
  std::copy(a.z.begin(), a.z.begin() + n, feed.begin());
  for (std::ptrdiff_t i = 0; i < n; ++i) other[i] = vapour ? a.z[i] / std::max(a.k[i], 1e-30) : a.z[i] * a.k[i];
  numerics::VECNORMCHK(a.nflash, other);
}

void single(FlnState& s, const Run& r) {
  // Runs after negative(), which has turned fractions outside 0 to 1 into exactly 0 or 1. A failed
  // flash or a true two-phase result is left alone, and the ierr and dkmax of FLSNGL are not used
  // further.
  TpFlashArgs& a = s.a;
  const double one = simdb::flashtol(9), tolk = simdb::flashtol(5) / 10.0;
  const int32_t phase = a.fliqhc >= one ? 1 : a.fvapor >= one ? 2 : 0;
  if (a.iffail != 0 || phase == 0) return;
  int32_t ierr = 0;
  double dkmax = 0.0;
  FLSNGL({.phase = phase, .passes = 10, .a = a, .z = s.zp, .realroot = r.realroot, .threshold = s.threshold,
          .feedmin = tolk, .tol = tolk, .ierr = ierr, .dkmax = dkmax});
}

}  // namespace

void FLASHN(TpFlashArgs& a, int32_t threshold) {
  const FlTiming timing = fltimingenter();
  const auto n = static_cast<std::size_t>(a.nflash);
  // The vectors only grow, and they must do so before the spans below are taken, since a resize
  // can move the storage. All calls share them, so one FLASHN has to finish before another begins.
  for (auto* v : {&g_zp, &g_xp, &g_yp, &g_kp})
    if (v->size() < n) v->resize(n);
  const bool traced = a.print > 0;
  FlnState s{.a = a,
             .threshold = threshold,
             .lim5 = traced ? 50 : 10,
             .lim7 = traced ? 50 : -1,
             .lim8 = traced ? 100 : -1,
             .zp = std::span<double>(g_zp).first(n),
             .xp = std::span<double>(g_xp).first(n),
             .yp = std::span<double>(g_yp).first(n),
             .kp = std::span<double>(g_kp).first(n)};
  if (traced)
    flnout(s, " ENTERED FLASHN T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
                  num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
                  " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl));
  if (a.print > 3) flnout(s, "  TRATE=" + flnum(a.trate));
  // 1 means no pseudo root; pseudoroots() reads these after the passes, so values from an earlier
  // flash must not remain.
  METHODDATA.iseudl = METHODDATA.iseudv = 1;
  flmsgcnt(8) = 0;
  a.iffail = 0;
  Run r;
  if (simdb::runswitch(kRealRootWord) > 0) {
    METHODDATA.iseudi = METHODDATA.iseudp = 1;
    r.realroot = 1;
  }
  a.fliqhc = a.fwater = a.ftotlq = a.fvapor = a.gflsh = a.gabs = 0.0;
  // Stays infinite when the passes end before a K change has been measured, so that such an ending
  // does not look converged.
  a.kchange = std::numeric_limits<double>::infinity();
  a.vaprec[0] = a.liqrec[0] = 0.0;
  // The passes set the option to 2; the restart needs the value the caller gave.
  const int32_t kxopt = a.kxopt;
  flnoscinit(s);
  int32_t pure = 0;
  for (std::size_t i = 0; i < n; ++i) {
    a.x[i] = a.y[i] = a.xstor[i] = a.ystor[i] = a.xkstor[i] = 0.0;
    // A trace amount such as 1e-15 is raised to 1e-12 for the split, while an exact zero stays
    // zero and is skipped by the bracket search of FLASHK. The caller's z is not changed.
    s.zp[i] = a.z[i] > 0.0 && a.z[i] < 1e-12 ? 1e-12 : a.z[i];
    if (a.z[i] > kPure) pure = static_cast<int32_t>(i + 1);
  }
  if (pure > 0) {
    if (traced) flnout(s, " \"PURE\" COMPONENT =" + num(pure));
    FLSNPC(pure, a);
  } else {
    // A saved two-phase state whose K-values are not all near 1 starts the
    // first pass without a K-value call.
    const int32_t save = flashdrv::cflashctl(flashdrv::kCflSaveArea);
    if (simdb::runswitch(kRealRootWord) <= 0 && a.kxopt == 1 &&
        flashdrv::cflashctl(flashdrv::kCflSaveSwitch) == 2 && save > 0 && save != datamgr::kCmFreedHandle) {
      FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.nflash, a.k);
      const double kmax = *std::max_element(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n));
      // Only the largest K is looked at: 1.8 skips the first call, 1.005 keeps it.
      r.callk = kmax >= 0.99 && kmax <= 1.01;
    }
    bool restarted = false;
    for (;;) {
      passes(s, r);
      if (!pseudoroots(s, r)) break;
      // Again from the start with real roots.
      s.kk100 = s.iter = 0;
      // x and y are not cleared, so the real-root run begins from the pseudo-root compositions.
      // The fresh Run also asks for a K-value call at once.
      flnoscinit(s);
      r = Run{.realroot = 1};
      a.kxopt = kxopt;
      flmsgcnt(8) = 0;
      restarted = true;
    }
    if (restarted && flmsgcnt(8) < s.lim8) {
      if (simdb::runswitch(kFlashTimingWord) > 0) s.lines = true;
      line(s, head() + (a.iffail == 0 ? "SOLVED WITH REAL ROOTS" : "NOT SOLVED WITH REAL ROOTS"));
      line(s, " FLIQHC=" + flnum(a.fliqhc) + "  FVAPOR=" + flnum(a.fvapor) + "  KK100=" + num(s.kk100));
    }
    negative(s);
    single(s, r);
    if (s.handled && flmsgcnt(5) <= s.lim5 && a.print >= threshold) {
      ++flmsgcnt(5);
      if (a.iffail != 0) s.lines = true;
      line(s, " ............. FLASHN (" + num(nnflst()) + " ) - " + (a.iffail == 0 ? "SOLVED" : "NOT SOLVED") +
                  " AFTER" + num(s.kk100) + " ITER");
    }
    if (s.lines) FLHIST(1, 1, 1, a.t, a.p, a.nflash, a.z);
  }
  // negative() changes only fliqhc, so the total liquid is brought back into step here.
  a.ftotlq = a.fliqhc;
  a.fwater = 0.0;
  // The split residual is that of a solved flash whatever the trace level;
  // the trace shows the sums.
  a.gflsh = 0.0;
  if (a.print >= 3) {
    double sy = 0.0, sx = 0.0, d = 0.0;
    FLSUMDIFF(a.nflash, a.y, a.x, sy, sx, d);
    flnout(s, " SUM Y - SUM X =" + flnum(-d));
    flnout(s, " COMP      FEED             Y               X               K           XKSTOR          YSTOR"
              "           XSTOR");
    for (std::size_t i = 0; i < n; ++i) {
      char row[200];
      std::snprintf(row, sizeof row, "%5zu %15.8G %15.8G %15.8G %15.8G %15.8G %15.8G %15.8G", i + 1, a.z[i], a.y[i],
                    a.x[i], a.k[i], a.xkstor[i], a.ystor[i], a.xstor[i]);
      flnout(s, row);
    }
  }
  if (traced) {
    flnout(s, "FINAL  FLIQHC=" + flnum(a.fliqhc) + "  FVAPOR=" + flnum(a.fvapor));
    flnout(s, " LEAVING FLASHN - IFFAIL=" + num(a.iffail) + "  FLIQHC=" + flnum(a.fliqhc) + "  FVAPOR=" +
                  flnum(a.fvapor));
  }
  // These flags are shared beyond this call, so they go back to no pseudo root and no real-root
  // request whatever the ending was.
  METHODDATA.iseudl = METHODDATA.iseudv = 1;
  METHODDATA.iseudi = 0;
  const int32_t w28 = simdb::runswitch(kFlashTimingWord);
  const auto state = [&] { return "   T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" + flnum(a.fliqhc); };
  if (w28 >= 3 && w28 <= 6) flnout(s, "   LEAVE FLASH-- KCALCS" + num(flkcalls(timing)) + state());
  if (w28 >= 7) flnout(s, "   LEAVE FLASH-- T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" + flnum(a.fliqhc));
}

}  // namespace isoflash
