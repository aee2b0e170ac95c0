// FLWPH1: the phase decision of the flash with free water: outer K-value
// passes around the liquid-fraction search FLWPH2, the stuck and
// single-phase tests, and the tightening of a single-phase result.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "isoflash/flaids.h"
#include "isoflash/flfreew.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

// The limit is tested before the pass counter rises, so passes 1 to 61 can run and the attempt at
// a 62nd fails.
constexpr int32_t kOuterLimit = 60, kFailLimit = 200, kHistory = 5;
constexpr int kDetailWord = 40, kFailCount = 5;
constexpr double kRestart = 0.5001, kFar = 1e30;

double tol(int k) { return simdb::flashtol(k); }

void out(const TpFlashArgs& a, std::string_view text) {
  if (a.print > 0) platform::write_record(a.unit, text);
}

// The largest relative K change over the components of the feed copy above tolk.
double kchange(const TpFlashArgs& a, const FwState& s) {
  // A component whose K is zero or negative is passed over, which keeps the division defined. If
  // no component qualifies the change is 0, which the callers read as converged.
  double d = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i)
    if (s.zc[i] > s.tolk && a.k[i] > 0.0) d = std::max(d, std::fabs(a.k[i] - a.xkstor[i]) / a.k[i]);
  return d;
}

// The composition table of the traces (print level 3): the vapour, the
// liquid and the K-value of each component of the feed copy above 0, then
// the sums of y and x under their columns.
void table(const TpFlashArgs& a, const FwState& s) {
  if (a.print < 3) return;
  out(a, " COMP       VAPOR            XLIQ          XKVALU");
  FLXYKROWS(a.unit, a.nflash, s.zc, a.y, a.x, a.k);
  char row[80];
  double sx = 0.0, sy = 0.0, d = 0.0;
  FLSUMDIFF(a.nflash, a.x, a.y, sx, sy, d);
  std::snprintf(row, sizeof row, " SUMS %15.8G %15.8G", sy, sx);
  out(a, row);
}

// The phase fractions and the residual, as the traces show them.
std::string fractions(const TpFlashArgs& a, double gf) {
  return " FL=" + flnum(a.fliqhc) + " FW=" + flnum(a.fwater) + " FV=" + flnum(a.fvapor) + " GF=" + flnum(gf);
}

// The single-phase compositions: all liquid (x = z, y = K z) or all vapour
// (y = z, x = z/K), the other normalised.
void singlephase(TpFlashArgs& a, bool liquid) {
  const auto n = static_cast<std::size_t>(a.nflash);
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid) {
      a.x[i] = a.z[i];
      a.y[i] = a.k[i] * a.z[i];
    } else {
      a.y[i] = a.z[i];
      // A zero K with material in the feed gives 1e30, so after normalising that component takes
      // practically the whole liquid; one absent from the feed stays 0.
      a.x[i] = a.k[i] > 0.0 ? a.z[i] / a.k[i] : (a.z[i] > 0.0 ? kFar : 0.0);
    }
  }
  numerics::VECNORMCHK(a.nflash, liquid ? a.y : a.x);
}

// One phase rebuilt from the other once, for a near-critical or failed
// equation-of-state evaluation: the liquid from the vapour's components
// above their critical temperature, or the vapour from the liquid's below it.
void rebuild(TpFlashArgs& a, FwSearch& q, std::size_t w) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const bool liquid = a.fliqhc < tol(8);
  // Marks the rebuild as done even when the sum test below turns it down. FLWPH1 calls here only
  // while kxnew is 1, so it happens at most once per phase decision.
  q.kxnew = liquid ? 2 : 3;
  const auto kk = [&](std::size_t i) { return std::clamp(a.k[i], 1e-10, 1e10); };
  const auto takes = [&](std::size_t i) { return i != w && (liquid ? a.tc[i] > a.t : a.tc[i] < a.t); };
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (takes(i)) sum += liquid ? a.y[i] / kk(i) : kk(i) * a.x[i];
  // The negated test makes a NaN sum leave both phases as they were too. With accepted shares 0.3
  // and 0.1 the sum is 0.4 and the new phase gets 0.75 and 0.25, with zero for water and the
  // components not taken.
  if (!(sum > 0.01)) return;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = takes(i) ? (liquid ? a.y[i] / kk(i) : kk(i) * a.x[i]) / sum : 0.0;
    (liquid ? a.x : a.y)[i] = v;
  }
}

}  // namespace

// Each pass first evaluates K at the compositions the last search left, stops if K has settled or
// the liquid fraction is stuck, and otherwise lets FLWPH2 find a new fraction on those fixed
// K-values. A single-phase answer then gets extra K passes, and the result is copied into s for
// the later stages. On failure s keeps its earlier compositions.
void FLWPH1(TpFlashArgs& a, FwState& s, int32_t& ierr) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const auto w = static_cast<std::size_t>(fldecnt() - 1);
  // XWD and YWD are read where used: each K-value evaluation leaves its own.
  const double zw = a.z[w];
  const double &xwd = propmethods::THSETHEAD.xwsol, &ywd = propmethods::THSETHEAD.kwpure;
  // The outer loop accepts twice the K tolerance; the single-phase passes at the end aim for
  // s.tolk itself.
  const double ktol = 2.0 * s.tolk;
  FwSearch q;
  q.gftol = tol(3) / 10.0;
  q.floor = std::max(tol(5) / 0.001 * 1e-8, 1e-12);
  q.restart = a.fliqhc == kRestart ? 1 : 0;
  q.detail = simdb::runswitch(kDetailWord) >= 1 ? a.print : 0;
  std::array<double, kHistory> hfl{a.fliqhc, tol(9), tol(9), tol(9), tol(9)};
  std::array<int32_t, kHistory> hnfw{};
  int32_t igo = 21;
  double dkmax = 0.0;
  ierr = 0;
  out(a, " ENTERED FLWPH1 --");
  out(a, " CHECK FOR ONE PHASE OR TWO PHASES OR THREE PHASES");
  if (a.print > 0) out(a, " KVALUE TOLERANCE=" + flnum(ktol) + " \"GFLSH\" TOL=" + flnum(q.gftol));
  const auto leave = [&] {
    if (a.print > 0)
      out(a, " LEAVING FLWPH1 - IERR=" + std::to_string(ierr) + " ITER=" + std::to_string(q.iter) + "  DKMAX = " +
                 flnum(dkmax));
  };
  const auto fail = [&](int32_t code, std::string_view text) {
    ierr = code;
    // The counter is global, so it runs on across flashes. The first 200 failures give ierr 90,
    // later ones the code itself, 40 or 50. An issued message returns early because fwissue
    // already writes the warning line.
    if (++flmsgcnt(kFailCount) <= kFailLimit) {
      ierr = 90;
      if (a.print >= s.threshold) {
        fwissue(a, std::string(text));
        return leave();
      }
    }
    if (a.print > 0) out(a, " ** WARNING ** " + std::string(text));
    leave();
  };
  const auto kvalues = [&](std::span<double> y, std::span<double> x) {
    // The old K-values must be saved before the call overwrites them, since kchange compares
    // against this copy. After a failed evaluation dkmax keeps its previous value.
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncomp); ++i) a.xkstor[i] = a.k[i];
    const bool ok = fwkvalues(a, s, y, x, false, q.kxfail);
    if (ok) dkmax = kchange(a, s);
    return ok;
  };
  for (;;) {
    if (q.iter > kOuterLimit) return fail(40, "FLWPH1 - MAXIMUM NUMBER OF OUTER LOOP ITERATIONS");
    ++q.iter;
    // FLWPH2 leaves nfw at 1 or more, so K is evaluated only after a search; with nfw at 0 the
    // pass goes straight to the search.
    if (q.nfw != 0) {
      q.restart = 0;
      if (q.iter >= 2) {
        // At a single-phase end the K-values are taken at the feed composition. Code 31 from
        // FLWPH2 skips this and keeps the compositions of the split.
        if (igo == 21 && a.fliqhc >= tol(9)) singlephase(a, true);
        else if (igo == 21 && a.fvapor >= tol(9)) singlephase(a, false);
        if (a.ieos != 0 && q.kxnew == 1 &&
            ((a.ieos == 2 && q.kxfail != 0) || (a.ieos == 1 && q.kritic == 0)))
          rebuild(a, q, w);
      }
      if (!kvalues(a.y, a.x)) return fail(50, "FLWPH1 - KVALUE CALCS FAILED");
      if (a.print > 0)
        out(a, " ITER=" + std::to_string(q.iter) + " NFW=" + std::to_string(q.nfw) + "  FL=" + flnum(a.fliqhc) +
                   " GF=" + flnum(q.gf) + " DKMAX=" + flnum(dkmax));
      if (dkmax <= ktol) break;
      // Pass 2 fills slot 1 and pass 5 slot 4; from pass 6 on the oldest entry drops out, so the
      // last slot is the current pass.
      if (q.iter <= kHistory) {
        hfl[static_cast<std::size_t>(q.iter - 1)] = a.fliqhc;
        hnfw[static_cast<std::size_t>(q.iter - 1)] = q.nfw;
      } else {
        std::rotate(hfl.begin(), hfl.begin() + 1, hfl.end());
        std::rotate(hnfw.begin(), hnfw.begin() + 1, hnfw.end());
        hfl.back() = a.fliqhc;
        hnfw.back() = q.nfw;
      }
      if (q.iter >= 6 && q.nfw <= 2) {
        bool stuck = true;
        // Stuck means five passes running with the identical fraction, compared exactly, and at
        // most two splits in each. The sign of the residual then has to agree with the phase that
        // is missing.
        for (std::size_t e = 0; e + 1 < kHistory; ++e) stuck = stuck && hnfw[e] <= 2 && hfl[e] == a.fliqhc;
        if (stuck && q.gf < 0.0 && a.fvapor <= tol(8)) {
          out(a, "\"FLIQHC\" IS STUCK, NO VAPOR, DECLARE SOLVED");
          break;
        }
        if (stuck && q.gf > 0.0 && a.fliqhc <= tol(8)) {
          out(a, "\"FLIQHC\" IS STUCK, NO HC LIQUID, DECLARE SOLVED");
          break;
        }
        if (stuck && q.kritic == 0 && a.ieos == 1) {
          out(a, "SUPERCRITICAL CONDITIONS, DECLARE SOLVED");
          break;
        }
      }
      q.nfw = 0;
    } else if (a.print >= 2) {
      if (a.print > 0) out(a, " ITER=" + std::to_string(q.iter));
    }
    q.best = q.second = q.newk = 0;
    // This is the most hydrocarbon liquid possible once the excess water has separated. With zw
    // 0.10 and xwd 0.01 it is 0.9 / 0.99, about 0.909; when the liquid can dissolve all the water
    // the limit is 1.
    q.flmax = xwd < zw && zw < tol(10) ? (1.0 - zw) / (1.0 - xwd) : 1.0;
    if (a.print >= 2) out(a, " XWD =" + flnum(xwd) + " FLMAX =" + flnum(q.flmax));
    if (a.print >= 3) {
      out(a, "XKVALU WAS CALCD FROM VAPOR AND XLIQ");
      table(a, s);
      out(a, fractions(a, q.gf));
    }
    if (q.iter >= 2 && zw < tol(10) && a.ieos > 0) {
      double scratch = 0.0;
      FLKSPREAD(a.flags, a.k, a.vaprec[0], a.liqrec[0], a.fvapor, a.fliqhc, q.kritic, q.kxfail, scratch, a.nflash);
      if (q.kritic == 0) out(a, "KRITIC=0  -  SUPERCRITICAL CONDITIONS");
    }
    igo = FLWPH2(a, q);
    q.gf = a.gflsh;
  }
  if (a.print > 0) out(a, fractions(a, q.gf));
  table(a, s);
  s.thetay = a.fvapor;
  s.thetax = a.fliqhc;
  s.thetaz = a.fwater;
  if (a.fwater <= 0.0 || a.fvapor <= 0.0 || a.fliqhc <= 0.0) {
    const int iph = a.fvapor >= tol(9) ? 1 : a.fliqhc >= tol(9) ? 5 : 0;
    if (iph != 0) {
      out(a, "");
      out(a, iph == 1 ? "IPHTYP=1 - SINGLE PHASE VAPOR - ITERATE TO TIGHTEN KVALUES"
                      : "IPHTYP=5 - SINGLE PHASE HC LIQUID - ITERATE TO TIGHTEN KVALUES");
      if (a.print > 0) out(a, " KVALUE TOLERANCE=" + flnum(s.tolk));
      // Each of the latest outer passes that already ended in this same single phase saves one
      // tightening pass. Two such passes leave nmax at 5, so up to 6 run. Running out of passes is
      // not a failure: the last K-values stand.
      int32_t nmax = 7;
      if (q.iter >= kHistory)
        for (std::size_t e = kHistory; e-- > 0;) {
          if (!(iph == 1 ? hfl[e] <= tol(8) : hfl[e] >= tol(9))) break;
          --nmax;
        }
      for (int32_t pass = 1; pass <= nmax + 1; ++pass) {
        singlephase(a, iph == 5);
        if (!kvalues(a.y, a.x)) return fail(50, "FLWPH1 - KVALUE CALCS FAILED");
        if (a.print > 0) out(a, " ITER1=" + std::to_string(pass) + "   DKMAX =" + flnum(dkmax));
        table(a, s);
        if (dkmax < s.tolk) break;
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    s.x[i] = a.x[i];
    s.y[i] = a.y[i];
    s.zw[i] = 0.0;
    s.kxy[i] = a.k[i];
    s.kzy[i] = 0.0;
  }
  s.zw[w] = 1.0;
  s.kzy[w] = ywd;
  // A ywd of 0.02 gives 49; zero or below gives 1e30 instead of a division by zero.
  s.deckzy = ywd > 0.0 ? 1.0 / ywd - 1.0 : kFar;
  if (a.print >= 2) out(a, " YWD, XWD =" + flnum(ywd) + " " + flnum(xwd));
  leave();
}

}  // namespace isoflash
