// FLASHP: the ideal-restart flash of the general flash: K-values from the
// phase compositions, the split by FLRRSOLV, one fresh start after a stall
// at a bound, and the pseudo-critical decision when every K-value is 1.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "datamgr/coremem.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flalgos.h"
#include "isoflash/flclose.h"
#include "isoflash/flhist.h"
#include "isoflash/flmixprs.h"
#include "isoflash/flset.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "isoflash/rrsolve.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "simdb/runswitches.h"
#include "streamprops/mixgravity.h"

namespace isoflash {

namespace {

constexpr int kFlashTimingWord = 28;
// Passes allowed to one start. A restart builds a new Pass, so it counts from zero again.
constexpr int32_t kPassLimit = 100;
// Largest change of a K-value between two passes, relative to the newer value, that counts as
// settled.
constexpr double kConverged = 1e-4;

void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }
std::string num(int64_t v) { return std::to_string(v); }

// The phase of a mixture whose K-values are all 1: -0.5 (liquid) when its
// reduced pressure exceeds the reduced vapour pressure of the
// pseudo-critical mixture, else 1.5 (vapour).
double pseudocritical(const TpFlashArgs& a) {
  double v[3] = {0.0, 0.0, 0.0};
  const int32_t mode[3] = {streamprops::kMgTc, streamprops::kMgPc, streamprops::kMgOmega};
  for (int i = 0; i < 3; ++i) {
    double va = 0.0, ax = 0.0, aa = 0.0;
    streamprops::MIXGRAVITY(mode[i], 1, a.ncomp, fldecnt(), a.z, v[i], va, ax, aa);
  }
  if (a.print >= 1) out(a, "ALL KVALUES=1  IERR=1  TCT=" + flnum(v[0]) + "  PCT=" + flnum(v[1]));
  return a.p / v[1] > FLREDPVAP(a.t / v[0], v[2]) ? -0.5 : 1.5;
}

// The state of one call.
struct Pass {
  int32_t iter = 0;    // KXITER
  int32_t code = 0;    // the K option code of the next evaluation
  // The last four vapour fractions, oldest first. Starting at 0.5, inside both bounds, they hold
  // off the stall test until four recorded splits have replaced them.
  std::array<double, 4> last{0.5, 0.5, 0.5, 0.5};
};

}  // namespace

// The flash sets iffail to 1 on failure and does not clear it itself, so a caller that tests it
// afterwards must enter with it at zero.
void FLASHP(TpFlashArgs& a, std::span<double> scratch) {
  const FlTiming timing = fltimingenter();
  const auto n = static_cast<std::size_t>(a.nflash);
  // scratch must hold at least 4 * nflash values, cut here into the normalised feed, the liquid
  // and vapour of the split and the floored K-values.
  const std::span<double> zn = scratch.subspan(0, n), xs = scratch.subspan(n, n), ys = scratch.subspan(2 * n, n),
                          ks = scratch.subspan(3 * n, n);
  if (a.print >= 1)
    out(a, "ENTERING FLASHP T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
               num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
               " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl));
  a.fvapor = a.fwater = a.gflsh = a.gabs = 0.0;
  int32_t kflag = 0;
  const bool kx2 = a.kxopt == 2;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += a.z[i];
  // A feed summing to zero is copied as it stands, which avoids a division by zero.
  for (std::size_t i = 0; i < n; ++i) zn[i] = sum != 0.0 ? a.z[i] / sum : a.z[i];
  // From the saved state when asked for and usable: a two-phase state with
  // K-values that are not all near 1.
  bool fresh = true;
  const int32_t save = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  if (flashdrv::cflashctl(flashdrv::kCflSaveSwitch) == 2 && a.kxopt == 1 && save > 0 &&
      save != datamgr::kCmFreedHandle) {
    FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.nflash, a.k);
    // The split below knows one liquid only, so a water fraction restored with the saved state is
    // dropped.
    a.fwater = 0.0;
    const double kmax = *std::max_element(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n));
    fresh = a.fvapor > 0.9999995 || a.fvapor < 5e-7 || (kmax > 0.99 && kmax < 1.01);
  }
  const auto kvalues = [&](Pass& s) {
    if (FLKVALUES(a, a.y, a.x, a.k, s.code, kflag)) return true;
    a.iffail = 1;
    if (a.print >= 1) out(a, "FLASHP - K-VALUE EVALUATION FAILED");
    return false;
  };
  // At most two rounds: only a stall from a saved state clears started again, and it sets fresh,
  // which rules out a third.
  for (bool started = false; !started;) {
    started = true;
    Pass s;
    // With zeros stored, each positive K-value shows a relative change of 1 on the first pass, so
    // stale values cannot make it look converged.
    std::fill(a.xkstor.begin(), a.xkstor.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    // Saved K-values go straight into the first split; only a fresh start evaluates them
    // beforehand, with option code 0.
    if (fresh && !kvalues(s)) break;
    for (;;) {
      s.code = 1;
      // The floor is applied to a copy, so the convergence test still compares the K-values as
      // evaluated.
      for (std::size_t i = 0; i < n; ++i) ks[i] = std::max(a.k[i], 1e-12);
      double v = 0.0;
      int32_t it = 0, status = 0;
      FLRRSOLV(a.nflash, zn, ks, 1e-12, xs, ys, v, it, status);
      std::copy(xs.begin(), xs.end(), a.x.begin());
      std::copy(ys.begin(), ys.end(), a.y.begin());
      numerics::VECNORMCHK(a.nflash, a.x);
      numerics::VECNORMCHK(a.nflash, a.y);
      a.fvapor = v;
      a.fliqhc = a.ftotlq = 1.0 - v;
      if (a.print >= 4) {
        for (std::size_t i = 0; i < n; ++i) {
          char row[128];
          std::snprintf(row, sizeof row, "%5zu %15.8G %15.8G %15.8G %15.8G %15.8G", i + 1, a.z[i], a.y[i], a.x[i],
                        a.k[i], a.xkstor[i]);
          out(a, row);
        }
        out(a, "TRATE=" + flnum(a.trate) + "  FVAPOR=" + flnum(a.fvapor) + "  FTOTLQ=" + flnum(a.ftotlq));
      }
      if (status != 0 && a.print >= 1) out(a, "KXITER=" + num(s.iter) + "  IERR=" + num(status));
      if (status == 4) {
        a.iffail = 1;
        break;
      }
      // On the first pass this status is let through, and the K-values are evaluated once more
      // from the split's compositions before the phase is decided.
      if (status == 1 && s.iter > 0) {
        a.fvapor = pseudocritical(a);
        break;
      }
      double dxpct = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        // Traces below 1e-4 of the feed have no say in convergence.
        if (!(a.z[i] >= 1e-4)) continue;
        const double d = std::fabs(a.k[i] - a.xkstor[i]);
        // A K-value going from 2.0 to 2.5 gives 0.5 / 2.5 = 0.2; one that is not positive counts
        // by its absolute change.
        dxpct = std::max(dxpct, a.k[i] > 0.0 ? d / a.k[i] : d);
      }
      if (s.iter > 1 && a.print >= 2)
        for (std::size_t i = 0; i < n; ++i) {
          const double d = std::fabs(a.k[i] - a.xkstor[i]);
          if (a.z[i] >= 1e-4 && (a.k[i] > 0.0 ? d / a.k[i] : d) >= dxpct)
            out(a, "COMP(" + num(static_cast<int64_t>(i + 1)) + ")  KVALUE=" + flnum(a.k[i]) + "  DXPCT=" + flnum(dxpct));
        }
      if (a.print >= 1) {
        if (a.print >= 2 || s.iter == 0 || (s.iter == 1 && kx2))
          out(a, "K/R ITER  ITER         DXPCT            ZV            ZL        FLIQHC        FVAPOR");
        char row[160];
        std::snprintf(row, sizeof row, "%8d %5d %13.6E %13.6E %13.6E %13.6E %13.6E", s.iter, it, dxpct, a.vaprec[0],
                      a.liqrec[0], a.fliqhc, a.fvapor);
        out(a, row);
      }
      // This must follow the change test and precede the next evaluation, which overwrites a.k.
      std::copy(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n), a.xkstor.begin());
      ++s.iter;
      // The first pass under another option skips the convergence and stall tests and leaves the
      // caller's kxopt at 2, so after a restart the tests apply from the first pass.
      if (a.kxopt != 2) {
        a.kxopt = 2;
      } else {
        // Tested before the stall, so that K-values settled with the split at a bound end the
        // flash without a restart.
        if (dxpct < kConverged) break;
        // A stall takes five splits in a row at the same bound: this one and the four recorded.
        const bool low = v <= 0.0 && std::all_of(s.last.begin(), s.last.end(), [](double f) { return f <= 0.0; });
        const bool high = v >= 1.0 && std::all_of(s.last.begin(), s.last.end(), [](double f) { return f >= 1.0; });
        if (low || high) {
          // Stuck at a bound: once more from fresh estimate K-values, then the bound is the answer.
          if (fresh) break;
          fresh = true;
          started = false;
          if (a.print >= 1) out(a, "***** STARTING OVER WITH IDEAL KVALUES *****");
          break;
        }
        s.last = {s.last[1], s.last[2], s.last[3], v};
        if (s.iter >= kPassLimit) {
          a.iffail = 1;
          break;
        }
      }
      if (!kvalues(s)) break;
    }
  }
  // Failed and converged flashes alike pass through here, as does the -0.5 or 1.5 of the
  // pseudo-critical decision.
  FLONEPHASE(a, 1e-10);
  if (a.print >= 1)
    out(a, "LEAVING FLASHP - IFFAIL=" + num(a.iffail) + "  FLIQHC=" + flnum(a.fliqhc) + "  FVAPOR=" + flnum(a.fvapor));
  if (simdb::runswitch(kFlashTimingWord) > 2)
    out(a, "LEAVE FLASHP- KCALCS" + num(flkcalls(timing)) + " T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" +
               flnum(a.fliqhc));
}

}  // namespace isoflash
