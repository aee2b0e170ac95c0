// The liquid-fraction ("R") loop of the general flash: the split of one K
// pass solved on FLIQHC, with its single-phase decisions.
#include <cmath>
#include <cstdio>
#include <string>

#include "flashdrv/cflashctl.h"
#include "isoflash/flaids.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flmixprs.h"
#include "isoflash/flsplit.h"
#include "numerics/fuzzycmp.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

constexpr int kFlashTraceWord = 40;
constexpr int32_t kRootSteps = 60;

std::string num(int64_t v) { return std::to_string(v); }

void stepline(const TpFlashArgs& a, const KrState& s) {
  if (s.iriter == 0 || a.print >= 4) flkrout(a, " IRITER      FLIQHC      FWATER      FTOTLQ      FVAPOR       GFLSH");
  char line[160];
  std::snprintf(line, sizeof line, "%7d %11.4E %11.4E %11.4E %11.4E %11.4E", s.iriter, a.fliqhc, a.fwater, a.ftotlq,
                a.fvapor, a.gflsh);
  flkrout(a, line);
}

// The split at the present FLIQHC.
void evaluate(TpFlashArgs& a, KrState& s) {
  FLWATSPLIT(a.ncomp, a.nflash, a.ifixlw, a.zwater, a.ftotlq, a.fliqhc, a.fwater, a.fvapor, a.gflsh, a.z, a.x, a.y,
             a.k);
  ++s.nflasw;
  flashdrv::cflashctl(flashdrv::kCflBalance) = 0;
  if (simdb::runswitch(kFlashTraceWord) > 0 && a.print >= 2)
    flkrout(a, "NFLASW" + num(s.nflasw) + " KRITIC=" + num(s.kritic) + " KXNEW=" + num(a.kxnew) + " FL" +
                   flnum(a.fliqhc) + " FV" + flnum(a.fvapor) + " GF" + flnum(a.gflsh));
  if (a.print >= 4) flkrtable(a);
}

// The pseudo-critical test of the feed: true when it is a liquid.
bool liquidlike(const TpFlashArgs& a, bool vlle) {
  double unused = 0.0, pr = 0.0, ps = 0.0;
  // The vapour-liquid-liquid pass passes its print level on.
  FLMIXPRS(1, vlle ? a.print : 0, a.unit, a.ncomp, a.ncomp, a.z, a.t, a.p, 1.0, 0.0, unused, pr, ps);
  return pr > ps;
}

// Both phases on one root of the equation with K-values of 1: the split
// is trivial (a near-critical fluid whose equation has a single real root,
// where every liquid fraction balances) and the fluid is one phase.
bool trivialsplit(const TpFlashArgs& a) {
  if (a.vaprec.empty() || a.liqrec.empty() || !(std::fabs(a.vaprec[0] - a.liqrec[0]) <= 1e-6 * a.vaprec[0]))
    return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i)
    if (a.z[i] > 0.0 && !(std::fabs(a.k[i] - 1.0) <= 1e-6)) return false;
  return true;
}

// A one-phase end whose residual, though within GTOL, says that the
// other phase forms (sum K z above 1 for the liquid, sum z / K below 1 for
// the vapour), by more than a trace: the vapour fraction of a Newton step
// from that end exceeds kHiddenPhase. Where the K-values lie close to 1 (a
// mixture next to its azeotrope, whose two-phase band is some kPa wide)
// the residual stays within GTOL across much of the band, and the split
// there is no one phase. Where the caller expects phases close to each
// other (no single-phase shortcut: the fixed-fraction search's flashes
// next to a phase boundary, which tell its side) a step of kHiddenClose
// already counts; elsewhere a phase state rounded to single precision next
// to its own boundary keeps its one phase.
constexpr double kHiddenPhase = 1e-2, kHiddenClose = 1e-4;
bool hiddenphase(const TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  const bool liquid = a.fvapor <= absent, vapour = a.fliqhc <= absent;
  if (a.zwater > 0.0 || a.fwater > 0.0 || !((liquid && a.gflsh > 0.0) || (vapour && a.gflsh < 0.0))) return false;
  double slope = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i) {
    if (!(a.z[i] > 0.0) || !(a.k[i] > 0.0)) continue;
    const double d = 1.0 + a.fvapor * (a.k[i] - 1.0);
    slope += a.z[i] * (a.k[i] - 1.0) * (a.k[i] - 1.0) / (d * d);
  }
  return std::fabs(a.gflsh) > (a.single != 0 ? kHiddenClose : kHiddenPhase) * slope;
}

}  // namespace

double fltarget(const TpFlashArgs& a) {
  const double xwd = propmethods::THSETHEAD.xwsol;
  if (propmethods::THSETHEAD.fwpos > 0 && a.zwater < simdb::flashtol(10) && a.zwater > xwd)
    return (1.0 - a.zwater) / (1.0 - xwd);
  return 1.0;
}

RLoop FLRLOOP(TpFlashArgs& a, KrState& s) {
  const double absent = simdb::flashtol(8);
  s.iriter = 0;
  s.kritic = 1;
  s.target = fltarget(a);
  a.iffail = 0;
  double xlo = 0.0, xcur = 0.0, xhi = 0.0, flo = 0.0, fcur = 0.0, fhi = 0.0;
  if (a.zwater < simdb::flashtol(10) && a.ieos != 0 && a.kxopt != 1)
    FLKSPREAD(a.flags, a.k, a.vaprec[0], a.liqrec[0], a.fvapor, a.fliqhc, s.kritic, 0, s.zdiff, a.nflash);
  for (;;) {
    evaluate(a, s);
    if (a.ifixlw >= 1) return RLoop::Done;
    if (a.print >= 2) stepline(a, s);
    if (a.kxopt != 1) {
      if (s.kflag == 1) {
        if (std::fabs(s.target - a.fliqhc) <= absent) return RLoop::Done;
        a.fliqhc = s.target;
        continue;
      }
      if (s.kflag == 2) {
        if (a.fliqhc <= absent) return RLoop::Done;
        a.fliqhc = 0.0;
        continue;
      }
      if (trivialsplit(a)) {
        // The pseudo-critical test names the phase; no restart, since new
        // K-values on the one root are again all 1.
        const double one = liquidlike(a, s.vlle) ? s.target : 0.0;
        if (std::fabs(one - a.fliqhc) <= absent) return RLoop::Done;
        a.fliqhc = one;
        continue;
      }
      if (s.kritic != 1 && a.ieos != 2 && a.zwater <= (s.vlle ? 0.999995 : simdb::flashtol(11))) {
        if (liquidlike(a, s.vlle)) {
          if (std::fabs(s.target - a.fliqhc) > absent) {
            a.fliqhc = s.target;
            continue;
          }
        } else if (a.fliqhc > absent) {
          a.fliqhc = 0.0;
          continue;
        }
        return a.kxnew == 1 ? RLoop::Restart : RLoop::Done;
      }
    }
    // An exact root is accepted even before the first root step: from it
    // the search could form no bracket around a sign change.
    if (a.gflsh == 0.0) return RLoop::Done;
    if (s.rooted) {
      if (std::fabs(a.gflsh) <= a.gtol && !hiddenphase(a)) return RLoop::Done;
      if (a.gflsh > 0.0 && a.fliqhc <= absent) return RLoop::Done;
      if (a.gflsh < 0.0 && a.fvapor <= absent) return RLoop::Done;
    }
    s.rooted = true;
    int32_t status = 0;
    FLROOTSTEP(s.iriter, kRootSteps, a.fliqhc, xlo, xcur, xhi, flo, fcur, fhi, a.gflsh, s.target, a.iffail, status);
    if (status == 1) return RLoop::Done;
    if (status == 2) {
      // The vapour-liquid-liquid pass adjusts when FWATER equals 0 (FUZZYCMP).
      const bool nowater = s.vlle ? numerics::FUZZYCMP(a.fwater, 0.0) == 0 : a.fwater <= 0.0;
      if (std::fabs(a.gflsh) > a.gtol && nowater) {
        flashdrv::cflashctl(flashdrv::kCflBalance) = 1;
        DRICE(xcur, a.k, a.z, a.x, a.y, a.gtol, a.nflash, a.print, a.unit);
        a.fvapor = 1.0 - SLFRAC;
        a.fliqhc = a.ftotlq = SLFRAC;
      }
      a.gflsh = 0.0;
      return RLoop::Done;
    }
  }
}

}  // namespace isoflash
