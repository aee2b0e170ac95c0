// FLASHC: the two-phase flash with Newton steps on ln K: the single-phase
// pre-check, the split and Newton passes, their end tests and the
// single-phase results.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datamgr/coremem.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flalgos.h"
#include "isoflash/flclose.h"
#include "isoflash/flhist.h"
#include "isoflash/flmixprs.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "isoflash/rrsolve.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

// Solves the two-phase split by alternating a phase-fraction solution at fixed K-values with an
// update of ln K. FLASHC prepares the feed and the first K-values, twophases tests whether they
// allow a split and fills the working K vector, and passes iterates on it until ended or the split
// solver stops it. The work vectors in g_s are shared by these steps, so sized must run first and
// twophases before passes. Outcomes other than a failed evaluation or a failed update finish in
// single, including a pass limit that has already set iffail.
constexpr int kFlashTimingWord = 28;
constexpr int32_t kPassLimit = 100, kSinglePasses = 3;
constexpr double kConverged = 1e-10;
// The corresponding-states answers: 1 - 1.15 in double precision (not -0.15) and 1.15.
constexpr double kCritLiquid = 1.0 - 1.15, kCritVapour = 1.15;

// The vectors of the call, kept allocated between calls: z', x', y', K'
// and the scratch of the Newton step.
struct Scratch {
  // The vectors may be longer than the present call needs and still hold old values, so users take
  // the first n entries and write before reading. One flash at a time can use them.
  std::vector<double> zp, xp, yp, kp, x, l, r, c, m14, lnphi, m16, dlnf, w;
  std::vector<int32_t> iperm;
};
Scratch g_s;

void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }
std::string num(int64_t v) { return std::to_string(v); }

// Grows but does not shrink the vectors. Growth can move their storage, so it must come before any
// span is taken. m16 has n + 1 columns: the Newton matrix and its right-hand side, which becomes
// the step.
void sized(std::size_t n) {
  for (auto* v : {&g_s.zp, &g_s.xp, &g_s.yp, &g_s.kp, &g_s.x, &g_s.l, &g_s.r, &g_s.c, &g_s.lnphi, &g_s.dlnf, &g_s.w})
    if (v->size() < n) v->resize(n);
  if (g_s.m14.size() < n * n) g_s.m14.resize(n * n);
  if (g_s.m16.size() < n * (n + 1)) g_s.m16.resize(n * (n + 1));
  if (g_s.iperm.size() < n) g_s.iperm.resize(n);
}

void critical(TpFlashArgs& a) {
  double pr = 0.0, pvr = 0.0;
  FLMIXPRS(2, a.print, a.unit, a.ncomp, a.nflash, a.z, a.t, a.p, kCritLiquid, kCritVapour, a.fvapor, pr, pvr);
}

// The single-phase pre-check: true when the K-values allow two phases;
// false when the phase was decided (or the evaluation failed, IFFAIL 1).
bool twophases(TpFlashArgs& a, std::span<double> kp) {
  // Each round looks for K-values on both sides of 1 among the components present. If there are
  // none, the feed is taken as one phase, the other is estimated from K, and K is evaluated again
  // at that pair. The third round without a change goes to corresponding states instead.
  const auto n = static_cast<std::size_t>(a.nflash);
  for (int32_t pass = 1;; ++pass) {
    if (a.print >= 2) out(a, " AFTER KCALC - ICHECK=" + num(pass) + "   KVFLAG=0");
    double kmin = 1.0, kmax = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
      // passes starts from this floored copy, which is why it relies on this check having returned
      // true.
      kp[i] = std::max(a.k[i], 1e-30);
      if (a.flags[i] == 0) continue;
      kmin = std::min(kmin, a.k[i]);
      kmax = std::max(kmax, a.k[i]);
    }
    if ((kmin < 0.99 && kmax >= 1.01) || (kmax > 1.0 && kmin < 1.0)) return true;
    // One phase at the feed composition, the other incipient.
    const bool vapour = kmin >= 1.0 && kmax > 1.0;
    std::span<double> feed = vapour ? a.y : a.x, other = vapour ? a.x : a.y;
    for (std::size_t i = 0; i < n; ++i) {
      feed[i] = g_s.zp[i];
      other[i] = vapour ? g_s.zp[i] / kp[i] : g_s.zp[i] * kp[i];
    }
    numerics::VECNORMCHK(a.nflash, other);
    if (pass == kSinglePasses) {
      if (a.print > 0) out(a, " ALL KVALUES ON ONE SIDE OF 1.0 FOR 3 EVALUATIONS - PHASE BY CORRESPONDING STATES");
      critical(a);
      return false;
    }
    int32_t kflag = 0;
    if (!FLKVALUES(a, a.y, a.x, a.k, 1, kflag)) {
      a.iffail = 1;
      return false;
    }
  }
}

// The end tests after a pass; true when the passes end.
struct Ends {
  // The fractions start at 0.5, inside the two-phase range, so the tests on repeated outside
  // values cannot fire before enough real passes have been made.
  double prev = 0.5;
  std::array<double, 3> last{0.5, 0.5, 0.5};
  int32_t flag = 0, detections = 0;
  std::array<double, 6> hist{};
};

bool ended(TpFlashArgs& a, Ends& e, int32_t pass, double dkpct, double v, int32_t threshold) {
  // Convergence is tested first, so a flash that converges on pass 100 does not count as a
  // failure.
  if (dkpct < kConverged) return true;
  const bool outside = (e.prev < 0.0 && v < 0.0) || (e.prev > 1.0 && v > 1.0);
  // Both fractions lie on the same outer side here, so v is not zero and the division is defined.
  // A move from -0.0500000 to -0.05000001 is a relative change of 2e-7 and ends the passes.
  if (outside && std::fabs((e.prev - v) / v) < 1e-6) {
    if (a.print > 0) out(a, " FVAPOR SETTLED OUTSIDE 0 TO 1 - SINGLE PHASE");
    return true;
  }
  e.prev = v;
  e.last = {e.last[1], e.last[2], v};
  // Three successive fractions must all lie beyond the same bound; one value inside it, such as
  // 0.9 after two of 1.3, keeps the passes going.
  if (std::all_of(e.last.begin(), e.last.end(), [](double f) { return f <= kCritLiquid; }) ||
      std::all_of(e.last.begin(), e.last.end(), [](double f) { return f >= kCritVapour; }))
    return true;
  if (pass >= kPassLimit) {
    a.iffail = 1;
    return true;
  }
  const int32_t before = e.flag;
  FLSOSC(1, "FLASHC", e.flag, pass, 10, e.detections, v, e.hist, a.unit, a.print, threshold);
  // Acts just on the pass where the flag turns to 1; while it stays 1 the repeat tests are not
  // applied again.
  if (before == 1 || e.flag != 1) return false;
  // A repeat: inside 0..1 a failure; at a bound where it stayed, one phase;
  // any other goes on without further checks.
  if (v > 0.0 && v < 1.0) {
    a.iffail = 1;
    return true;
  }
  return (v <= 0.0 && std::all_of(e.hist.begin(), e.hist.end(), [](double f) { return f <= 0.0; })) ||
         (v >= 1.0 && std::all_of(e.hist.begin(), e.hist.end(), [](double f) { return f >= 1.0; }));
}

// The passes: split, Newton step, end tests. False when the Newton system
// was singular (no single-phase results then).
bool passes(TpFlashArgs& a, int32_t threshold, int32_t present) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const std::span<double> zp(g_s.zp.data(), n), xp(g_s.xp.data(), n), yp(g_s.yp.data(), n), kp(g_s.kp.data(), n);
  // Kept from entry because kxopt is set to 2 after the first pass; it decides whether the heading
  // is printed again on pass 1.
  const bool kx2 = a.kxopt == 2;
  Ends e;
  FLSOSC(0, "FLASHC", e.flag, 0, 10, e.detections, 0.0, e.hist, a.unit, a.print, threshold);
  // mode lives outside the loop and FLASC1 writes 1 to it when it falls back to substitution, so
  // the later steps of this flash are substitutions too.
  int32_t mode = 2, pass = 0;
  for (;;) {
    double v = 0.0;
    int32_t it = 0, ierr = 0;
    FLASHK(a.nflash, zp, kp, 1e-12, xp, yp, v, it, ierr);
    a.fvapor = v;
    a.fliqhc = a.ftotlq = 1.0 - v;
    std::copy(xp.begin(), xp.end(), a.x.begin());
    std::copy(yp.begin(), yp.end(), a.y.begin());
    if (a.print > 3) {
      for (std::size_t i = 0; i < n; ++i) out(a, "  " + num(static_cast<int64_t>(i + 1)) + " " + flnum(a.z[i]) + " " + flnum(a.xkstor[i]));
      out(a, "TRATE=" + flnum(a.trate) + "   FVAPOR=" + flnum(a.fvapor) + "   FTOTLQ=" + flnum(a.ftotlq));
    }
    if (ierr == 2 || ierr == 3) return true;
    if (ierr == 4) {
      a.iffail = 1;
      return true;
    }
    // On pass 0 this code is let through, so the K-values get one update before corresponding
    // states decide the phase.
    if (ierr == 1 && pass > 0) {
      critical(a);
      return true;
    }
    // Saved before the update, as the change of K is measured against it.
    std::copy(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n), a.xkstor.begin());
    // With a single component present K is not updated, so the change below is 0 and ended stops
    // after the first pass.
    if (present > 1) {
      int32_t err = 0;
      FLALGOS.flasc1({.nc = a.nflash, .flags = a.flags, .t = a.t, .p = a.p, .k = kp, .z = zp, .y = yp, .teta = v,
              .kxiter = pass, .x = std::span<double>(g_s.x).first(n), .l = std::span<double>(g_s.l).first(n),
              .r = std::span<double>(g_s.r).first(n), .c = std::span<double>(g_s.c).first(n),
              .m14 = std::span<double>(g_s.m14).first(n * n), .lnphi = std::span<double>(g_s.lnphi).first(n),
              .m16 = std::span<double>(g_s.m16).first(n * (n + 1)), .dlnf = std::span<double>(g_s.dlnf).first(n),
              .iperm = std::span<int32_t>(g_s.iperm).first(n), .w = std::span<double>(g_s.w).first(n),
              .mode = mode, .ierr = err, .print = a.print, .unit = a.unit});
      // The copy into a.k comes after this test, so a failed update leaves the caller's K-values
      // as they were.
      if (err != 0) {
        a.iffail = 1;
        return false;
      }
      std::copy(kp.begin(), kp.end(), a.k.begin());
    }
    double dkpct = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      kp[i] = std::max(kp[i], 1e-30);
      const double d = std::fabs(a.k[i] - a.xkstor[i]);
      // The change is relative to the new K: from 2.0 to 2.5 it is 0.5/2.5 = 0.2. A K that is not
      // positive contributes its absolute change.
      dkpct = std::max(dkpct, a.k[i] > 0.0 ? d / a.k[i] : d);
    }
    if (a.print >= 2 && pass > 0)
      for (std::size_t i = 0; i < n; ++i) {
        const double d = std::fabs(a.k[i] - a.xkstor[i]);
        if ((a.k[i] > 0.0 ? d / a.k[i] : d) == dkpct)
          out(a, "COMP(" + num(static_cast<int64_t>(i + 1)) + ")  KVALUE=" + flnum(a.k[i]) + "   DKPCT=" + flnum(dkpct));
      }
    if (a.print > 0) {
      if (a.print >= 2 || pass == 0 || (pass == 1 && kx2))
        out(a, "K/R ITER         DKPCT            ZV            ZL        FLIQHC        FVAPOR");
      char row[160];
      std::snprintf(row, sizeof row, "TP %4d %13.6E %13.6E %13.6E %13.6E %13.6E", pass, dkpct, a.vaprec[0],
                    a.liqrec[0], a.fliqhc, a.fvapor);
      out(a, row);
    }
    // Counted before the end tests, so ended sees the number of passes made, and the limit of 100
    // means 100 splits.
    ++pass;
    a.kxopt = 2;
    if (ended(a, e, pass, dkpct, v, threshold)) return true;
  }
}

// One phase from a fraction outside 0..1: the feed and the incipient other phase.
void single(TpFlashArgs& a) {
  FLONEPHASE(a, 1e-30);
}

}  // namespace

void FLASHC(TpFlashArgs& a, int32_t threshold) {
  const FlTiming timing = fltimingenter();
  const auto n = static_cast<std::size_t>(a.nflash);
  sized(n);
  if (a.print > 0)
    out(a, "ENTERING FLASHC T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
               num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
               " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl));
  a.iffail = 0;
  a.fvapor = a.fwater = a.gflsh = a.gabs = 0.0;
  int32_t present = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A trace of 1e-15 is worked with as 1e-12, while zero stays zero and gets flag 0, which keeps
    // it out of the check in twophases. a.z is not changed.
    g_s.zp[i] = a.z[i] > 0.0 && a.z[i] < 1e-12 ? 1e-12 : a.z[i];
    g_s.xp[i] = a.x[i];
    g_s.yp[i] = a.y[i];
    a.flags[i] = g_s.zp[i] > 0.0 ? 1 : 0;
    present += a.flags[i];
  }
  // The first K-values: those saved by the last flash when asked for and
  // usable (none missing, not all near 1), else an evaluation.
  bool evaluate = true;
  const int32_t save = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  // A saved state is used when the caller asks for it with kxopt 1, the switch is 2 and the save
  // area holds a live handle; otherwise K is evaluated.
  if (a.kxopt == 1 && flashdrv::cflashctl(flashdrv::kCflSaveSwitch) == 2 && save > 0 &&
      save != datamgr::kCmFreedHandle) {
    FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.nflash, a.k);
    const auto kend = a.k.begin() + static_cast<std::ptrdiff_t>(n);
    const double kmax = *std::max_element(a.k.begin(), kend);
    evaluate = std::any_of(a.k.begin(), kend, [](double k) { return k < -1e35; }) || (kmax >= 0.99 && kmax <= 1.01);
  }
  int32_t kflag = 0;
  bool results = true;
  // The order matters: twophases is reached just when K-values are at hand, from the saved state
  // or from an evaluation that succeeded.
  if (evaluate && !FLKVALUES(a, a.y, a.x, a.k, 0, kflag)) {
    a.iffail = 1;
    results = false;
  } else if (twophases(a, std::span<double>(g_s.kp).first(n))) {
    results = passes(a, threshold, present);
  } else {
    // false from twophases means either a decided phase, which still needs its results, or a
    // failed evaluation, which iffail tells apart.
    results = a.iffail == 0;
  }
  if (results) single(a);
  if (a.print > 0)
    out(a, " LEAVING FLASHC - IFFAIL=" + num(a.iffail) + "   FLIQHC=" + flnum(a.fliqhc) + "   FVAPOR=" +
               flnum(a.fvapor));
  if (simdb::runswitch(kFlashTimingWord) > 2)
    out(a, "   LEAVE FLASHC- KCALCS" + num(flkcalls(timing)) + "    T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" +
               flnum(a.fliqhc));
}

}  // namespace isoflash
