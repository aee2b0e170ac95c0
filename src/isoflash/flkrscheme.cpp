// FLKRSCHEME: the K/R iteration of the general flash: K-value passes
// around the liquid-fraction loop, with relaxation, acceleration,
// oscillation control and the convergence tests on K and on the split.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "flashdrv/cflashctl.h"
#include "numerics/vecnormchk.h"
#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flpairsplit.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "isoflash/fl3phase.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "numerics/fuzzycmp.h"
#include "numerics/flaccel.h"
#include "platform/units.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

constexpr int kFlashTraceWord = 40, kMsgLimitWord = 47;
constexpr int32_t kPassLimit = 100, kWarnMessage = 1000000213, kFailLimit = 200;
// The corresponding-states K-value method and its status of a liquid with
// no root on its branch (the method names the phase whose search failed).
constexpr int32_t kCorrStates = 204, kNoLiquidRoot = 2;
// The K/R iterations after which the last K change is no measure of the
// split's remaining error: relaxed, accelerated and averaged compositions
// (from the sixth iteration) move the K-values off the steps between them.
constexpr int32_t kMeasuredPasses = 8;

std::string num(int64_t v) { return std::to_string(v); }
double tol(int k) { return simdb::flashtol(k); }

// The settings of one call that do not change with the passes.
struct Limits {
  int32_t watch, damp;  // pass of the oscillation watch and of the damping
  int32_t stall = 10;   // pass from which a stalled FVAPOR damps DKPCT
};

// The relaxation and oscillation bookkeeping.
struct Relax {
  double w = 0.5, amin = -3.0;
  int32_t lastsign = 0, since = 0, total = 0;
  bool averaging = false;
};

// One line naming a failed K-value evaluation: to the debug unit above
// print level 0, and as a flash warning within the limit of failure lines.
void failure(const TpFlashArgs& a, const std::string& text) {
  if (a.print > 0) flkrout(a, " ** " + text);
  if (simdb::runswitch(kMsgLimitWord) > 0 || flmsgcnt(1) < kFailLimit) {
    datamgr::MSGARGS.line = text;
    datamgr::ISSUEMSG(kWarnMessage);
    ++flmsgcnt(1);
  }
}

// The line after a K-value call (or a pass that reuses saved K-values).
void aftercall(const TpFlashArgs& a, const KrState& s) {
  if (simdb::runswitch(kFlashTraceWord) > 0 && a.print >= 2)
    flkrout(a, "NFLASW" + num(s.nflasw) + " AFTER KCALC" + num(s.nmkcal) + " FL" + flnum(a.fliqhc) + " FV" +
                   flnum(a.fvapor));
}

// The trace of the fractions and the liquids' shares of the
// vapour-liquid-liquid pass, marked with its place.
void liquids(const TpFlashArgs& a, const char* mark) {
  flkrout(a, std::string(mark) + " FV L1 L2=" + flnum(a.fvapor) + " " + flnum(mpfrc1()) + " " + flnum(mpfrc2()) +
                 " IHVLLE=" + num(kvalfug::vllectl(kvalfug::kVllIhvlle)));
}

// KCALC on the present compositions; false (IFFAIL 1 and the line) when
// its status says it failed or a K-value is not a finite number. Under the
// corresponding-states method, an all-vapour split of an earlier pass whose
// incipient liquid has no root on the liquid branch is the answer instead
// (false, IFFAIL 0, the K-values of that pass kept): no liquid of that
// composition exists at T and P.
bool kvalues(TpFlashArgs& a, KrState& s, int32_t code) {
  int32_t status = 0;
  FLALGOS.kcalc(a.ncomp, a.nflash, a.y, a.x, a.k, a.t, a.p, a.vaprec[0], a.liqrec[0], s.kphase, a.kvopt, code,
                s.kflag, a.kpass, status);
  ++s.nmkcal;
  if (status == kNoLiquidRoot && flmethcode(1) == kCorrStates && s.nmkcal >= 2 && a.fvapor >= tol(9)) {
    std::copy_n(a.xkstor.begin(), a.nflash, a.k.begin());
    a.iffail = 0;
    return false;
  }
  bool finite = true;
  for (int32_t i = 0; i < a.nflash; ++i) finite = finite && std::isfinite(a.k[static_cast<std::size_t>(i)]);
  if (status > 0 || !finite) {
    a.iffail = 1;
    const std::string name = s.vlle ? "FLAS3B" : "FLASHT";
    failure(a, status > 0 ? name + " - K-VALUE EVALUATION FAILED, STATUS " + num(status) + ", AT T=" + flnum(a.t) +
                                " P=" + flnum(a.p)
                          : name + " - K-VALUE EVALUATION GAVE A VALUE THAT IS NOT A NUMBER AT T=" + flnum(a.t) +
                                " P=" + flnum(a.p));
    return false;
  }
  aftercall(a, s);
  return true;
}

double clipk(double k) { return std::clamp(k, 1e-10, 1e10); }

// The incipient-phase estimate: the missing phase's composition from the
// present one, over the components that can form it (critical temperature
// above T for a liquid, below for a vapour), the free water left out.
void incipient(TpFlashArgs& a) {
  const int32_t w = propmethods::THSETHEAD.fwpos;
  const bool liquid = a.fliqhc < tol(8);
  a.kxnew = liquid ? 2 : 3;
  const auto takes = [&](int32_t i) {
    const double tc = a.tc[static_cast<std::size_t>(i)];
    return i + 1 != w && (liquid ? tc > a.t : tc < a.t);
  };
  const std::span<double> from = liquid ? a.y : a.x, to = liquid ? a.x : a.y;
  const auto value = [&](int32_t i) {
    const auto j = static_cast<std::size_t>(i);
    return liquid ? from[j] / clipk(a.k[j]) : clipk(a.k[j]) * from[j];
  };
  double sum = 0.0;
  for (int32_t i = 0; i < a.ncomp; ++i)
    if (takes(i)) sum += value(i);
  if (sum <= 0.01) return;
  for (int32_t i = 0; i < a.ncomp; ++i) to[static_cast<std::size_t>(i)] = takes(i) ? value(i) / sum : 0.0;
}

// The same decision in the vapour-liquid-liquid flash's pass: a saved
// two-phase state is not evaluated again; a single-phase one is when all
// its K-values lie within 0.9..1.1 or their smallest over their largest is
// at least 0.999 (2 when the largest is not above 0), over all components.
bool savedcall3(const TpFlashArgs& a) {
  if (a.fvapor >= tol(8) && a.fvapor <= tol(9)) return false;
  double kmin = 1e38, kmax = 0.0;
  bool neutral = true;
  for (int32_t i = 0; i < a.ncomp; ++i) {
    const double k = a.k[static_cast<std::size_t>(i)];
    neutral = neutral && k >= 0.9 && k <= 1.1;
    kmin = std::min(kmin, k);
    kmax = std::max(kmax, k);
  }
  return neutral || (kmax > 0.0 ? kmin / kmax : 2.0) >= 0.999;
}

// Whether a pass that starts from a saved state calls KCALC: not for a
// saved two-phase state, nor for a single phase whose K-values are
// distinct enough to be trusted.
bool savedcall(const TpFlashArgs& a, bool vlle) {
  const double absent = tol(8);
  if (vlle) return savedcall3(a);
  if (a.ftotlq >= absent && std::fabs(a.ftotlq - a.fwater) <= absent) return true;
  if (a.fvapor >= absent && a.fvapor <= tol(9)) return false;
  const auto n = static_cast<std::size_t>(a.nflash);
  for (std::size_t i = 0; i < n; ++i)
    if (a.z[i] >= 0.01 && a.tc[i] <= 50.0) return true;
  bool neutral = true;
  for (std::size_t i = 0; i < n; ++i)
    if (a.z[i] > 1e-4 && (a.k[i] < 0.9 || a.k[i] > 1.1)) neutral = false;
  if (neutral) return true;
  double kmin = 1e300, kmax = -1e300;
  for (std::size_t i = 1; i < n; ++i) {
    if (!(a.z[i] > 1e-4)) continue;
    kmin = std::min(kmin, a.k[i]);
    kmax = std::max(kmax, a.k[i]);
  }
  return kmax <= 0.0 || kmin / kmax >= 0.999;
}

bool savearea() {
  const int32_t h = flashdrv::cflashctl(flashdrv::kCflSaveArea);
  return h > 0 && h != datamgr::kCmFreedHandle;
}

void ktable(const TpFlashArgs& a, const KrState& s) {
  flkrout(a, "KXITER =" + num(s.kriter) + "  COMP           Y           X           K      XKSTOR   PCT CHANGE");
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    const double pct = a.k[j] != 0.0 ? 100.0 * (a.k[j] - a.xkstor[j]) / a.k[j] : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "%14d %11.4E %11.4E %11.4E %11.4E %11.4E", i + 1, a.y[j], a.x[j], a.k[j],
                  a.xkstor[j], pct);
    flkrout(a, line);
  }
}

// The K phase option of the next call: 112 (the liquid side of the last
// call reused) when the flash stayed all liquid with an unchanged x, 1012
// (the vapour side) when it stayed all vapour with an unchanged y; only
// from the second K/R iteration and for sets whose K option digit is 3 or
// 4. Otherwise 12. Every pass traces the option (print level 2).
void nextkphase(const TpFlashArgs& a, KrState& s, double fliq0, double fvap0) {
  s.kphase = 12;
  const int32_t digit = propmethods::METHODCODES.kvalue.option;
  const bool reuse = s.kriter >= 2 && (digit == 3 || digit == 4);
  const double one = tol(9);
  const auto same = [&](std::span<const double> v, std::span<const double> stored, const char* what) {
    bool all = true;
    for (int32_t i = 0; i < a.nflash; ++i) {
      const auto j = static_cast<std::size_t>(i);
      const bool eq = std::fabs(v[j] - stored[j]) <= 1e-6;
      all = all && eq;
      if (a.print >= 2)
        flkrout(a, std::string(" ") + what + num(i + 1) + " " + flnum(v[j]) + " " + flnum(stored[j]) +
                       (eq ? " SAME" : " CHANGING"));
    }
    return all;
  };
  if (reuse && fliq0 >= one && a.fliqhc >= one) {
    if (same(a.x, a.xstor, "X")) s.kphase = 112;
  } else if (reuse && fvap0 >= one && a.fvapor >= one) {
    if (same(a.y, a.ystor, "Y")) s.kphase = 1012;
  }
  if (a.print >= 2) flkrout(a, "FLASHT - KPHASE =" + num(s.kphase));
}

// The relative K change of component j over the pass (both values held
// within 1e-15..1e15), or -1 for a component of z below 1e-4 or a K-value
// not above 0, which are not compared.
double kdelta(const TpFlashArgs& a, std::size_t j) {
  if (!(a.z[j] >= 1e-4) || !(a.k[j] > 0.0)) return -1.0;
  const double k = std::clamp(a.k[j], 1e-15, 1e15), k0 = std::clamp(a.xkstor[j], 1e-15, 1e15);
  return std::fabs(k - k0) / k;
}

// DKPCT: the largest relative K change, times the stall factor.
double kchange(const TpFlashArgs& a, double factor) {
  double d = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.nflash); ++j) d = std::max(d, kdelta(a, j));
  return factor * d;
}

// The sum of |x - x0| and |y - y0| over the components (x0 and y0 taken
// as 0 when empty).
double stepsize(std::span<const double> x, std::span<const double> x0, std::span<const double> y,
                std::span<const double> y0, std::size_t n) {
  double d = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    d += std::fabs(x[i] - (x0.empty() ? 0.0 : x0[i])) + std::fabs(y[i] - (y0.empty() ? 0.0 : y0[i]));
  return d;
}

void listchanges(const TpFlashArgs& a, double dkpct, double factor) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(a.nflash); ++j) {
    const double d = kdelta(a, j);
    if (d >= 0.0 && factor * d >= dkpct)
      flkrout(a, " COMP" + num(static_cast<int64_t>(j) + 1) + " K=" + flnum(a.k[j]) + " DK=" + flnum(factor * d));
  }
}

// Averaging of successive compositions, or acceleration of each present phase.
void relax(TpFlashArgs& a, const KrState& s, const Relax& r) {
  const auto n = static_cast<std::size_t>(a.nflash);
  if (r.averaging) {
    if (a.print >= 2) flkrout(a, "AVERAGING COMPOSITIONS");
    for (std::size_t i = 0; i < n; ++i) {
      a.x[i] = r.w * a.x[i] + (1.0 - r.w) * a.xstor[i];
      a.y[i] = r.w * a.y[i] + (1.0 - r.w) * a.ystor[i];
    }
    return;
  }
  double acc = 0.0;
  if (a.fliqhc < tol(9))
    for (std::size_t i = 0; i < n; ++i) numerics::FLACCEL(r.amin, 1.0 - r.w, s.dx[i], s.dxold[i], a.x[i], acc);
  if (a.fvapor < tol(9))
    for (std::size_t i = 0; i < n; ++i) numerics::FLACCEL(r.amin, 1.0 - r.w, s.dy[i], s.dyold[i], a.y[i], acc);
}

void passline(const TpFlashArgs& a, const KrState& s, const Relax& r, bool header, bool notconv, double dkpct) {
  if (header)
    flkrout(a, " K/R ITER IRITER SIGNS NOTCONV KRITIC KXNEW      DKPCT        AVG         ZV         ZL     FLIQHC"
               "     FWATER     FVAPOR      GFLSH");
  char line[260];
  std::snprintf(line, sizeof line, "%9d %6d %5d %7d %6d %5d %10.3E %10.3E %10.3E %10.3E %10.3E %10.3E %10.3E %10.3E",
                s.kriter, s.iriter, r.total, notconv ? 1 : 0, s.kritic, a.kxnew, dkpct, r.w, a.vaprec[0],
                a.liqrec[0], a.fliqhc, a.fwater, a.fvapor, a.gflsh);
  flkrout(a, line);
}

// The passes; returns when one of the exits is reached.
void passes(TpFlashArgs& a, KrState& s) {
  const auto n = static_cast<std::size_t>(a.nflash);
  Limits lim{a.kxflag == 3 ? 20 : 30, a.kxflag == 3 ? 30 : 40};
  Relax r;
  if (a.kxflag == 3) r.amin = 0.0;
  double fvhist[4] = {1.1, 1.1, 1.1, 1.1};
  double rstor = 0.0, gstor = 0.0;
  const bool kx2 = a.kxopt == 2;
  // DKPCT of the last eight passes: an answer reached after the watch pass
  // with a K change of 0.1 % or more (and at least the tolerance) among them
  // came out of a slow contraction, whose last change says little of the
  // remaining error.
  double recent[8] = {};
  for (int32_t pass = 1;; ++pass) {
    // The incipient-phase estimate and the K-values, again from here when
    // the liquid-fraction loop asks a restart: once in a pass, since a
    // second request finds the same state.
    bool restarted = false;
    double fliq0 = 0.0, fvap0 = 0.0;  // the fractions the pass starts from
    for (;;) {
      const bool estimate = a.kxopt != 1 && a.ieos != 0 && a.kxnew == 1 &&
                            ((a.ieos == 2 && s.kflag != 0) || (a.ieos == 1 && s.kritic == 0));
      if (estimate) {
        if (!kvalues(a, s, 0)) return;
        if (s.vlle && a.print > 0) liquids(a, "101");
        incipient(a);
      }
      bool called = true;
      int32_t& save = flashdrv::cflashctl(flashdrv::kCflSaveSwitch);
      if (save == 2 && a.kxopt == 1 && savearea()) {
        save = 1;
        FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.ncomp, a.k);
        called = savedcall(a, s.vlle);
        lim.stall = called ? 10 : 20;
      }
      fliq0 = a.fliqhc;
      fvap0 = a.fvapor;
      if (called) {
        if (!kvalues(a, s, a.kxopt - 1)) return;
      } else {
        ++s.nmkcal;
        aftercall(a, s);
      }
      if (s.vlle) {
        // The K-value calculation found a second liquid: the three-phase
        // stages take over.
        if (a.print > 0) liquids(a, "1930");
        if (kvalfug::vllectl(kvalfug::kVllIhvlle) == 1) {
          s.iigo = 1;
          return;
        }
      }
      if (a.kxopt >= 2) ++s.kriter;
      if (a.print >= 3) ktable(a, s);
      a.iffail = 0;
      if (FLRLOOP(a, s) == RLoop::Done) break;
      if (restarted) {
        a.iffail = 1;
        failure(a, std::string(s.vlle ? "FLAS3B" : "FLASHT") +
                       " - THE PHASE OF A SINGLE-PHASE MIXTURE CANNOT BE SETTLED AT T=" + flnum(a.t) + " P=" +
                       flnum(a.p));
        return;
      }
      restarted = true;
      if (a.kxopt >= 2) --s.kriter;
    }
    if (a.kxflag == 1) return;
    nextkphase(a, s, fliq0, fvap0);

    // Composition changes and the K change of the pass.
    if (a.fvapor <= 0.0) numerics::VECNORMCHK(a.nflash, a.y);
    if (a.fvapor >= 1.0) numerics::VECNORMCHK(a.nflash, a.x);
    for (std::size_t i = 0; i < n; ++i) {
      s.dxold[i] = s.dx[i];
      s.dx[i] = a.x[i] - a.xstor[i];
      s.dyold[i] = s.dy[i];
      s.dy[i] = a.y[i] - a.ystor[i];
    }
    // The vapour-liquid-liquid pass compares within the relative 2.22e-16
    // of FUZZYCMP and also when the liquid fraction is held.
    const auto same = [&](double f) { return s.vlle ? numerics::FUZZYCMP(f, a.fvapor) == 0 : f == a.fvapor; };
    const bool stalled = (s.vlle || a.ifixlw < 1) && s.kriter >= lim.stall &&
                         std::all_of(std::begin(fvhist), std::end(fvhist), same);
    const double factor = stalled ? 0.001 : 1.0;
    std::copy_backward(std::begin(fvhist), std::end(fvhist) - 1, std::end(fvhist));
    fvhist[0] = a.fvapor;
    const double dkpct = kchange(a, factor);
    s.lastchange = dkpct / factor;
    if (a.print >= 2 && pass >= 2) listchanges(a, dkpct, factor);

    // K convergence, with the shortcut for a split that looks single-phase.
    bool notconv = true;
    // The vapour-liquid-liquid pass takes 0.001 itself, and counts a split
    // as single-phase when FLIQHC reaches 0 or the target.
    const double ktol = s.vlle ? 0.001 : tol(4);
    const bool onephase = s.vlle ? a.fliqhc <= 0.0 || a.fliqhc >= s.target
                                 : std::fabs(a.fliqhc - s.target) <= tol(8) || a.fliqhc <= 0.0 || a.fliqhc > s.target;
    if (dkpct < ktol) {
      notconv = false;
    } else if (a.single == 0 && a.ifixlw == 0 && a.ieos >= 1 && onephase) {
      if (s.kflag >= 1 && s.kriter > lim.watch) {
        notconv = false;
      } else if (pass >= 2 && s.kritic == 0) {
        notconv = a.kxnew < 1 ? !(dkpct < 0.05) : !(s.zdiff * dkpct < 0.005);
      }
    }
    if (a.print >= 1) {
      const bool header = a.print >= 2 || s.kriter == 0 || (s.kriter == 1 && kx2);
      passline(a, s, r, header, notconv, dkpct);
    }
    // The split's own compositions are what an exit returns; the relaxed
    // ones only start the next pass.
    const bool relaxed = notconv && s.kriter >= 6;
    if (relaxed) {
      std::copy_n(a.x.begin(), n, s.xsplit.begin());
      std::copy_n(a.y.begin(), n, s.ysplit.begin());
      relax(a, s, r);
    }
    // Whether the split ends a slow contraction (FLKRPOLISH finishes it).
    const auto slowend = [&] {
      const double most = *std::max_element(std::begin(recent), std::end(recent));
      return !s.vlle && s.kriter >= lim.watch && most >= std::max(ktol, 1e-3);
    };
    const auto leave = [&] {
      if (!relaxed) return;
      std::copy_n(s.xsplit.begin(), n, a.x.begin());
      std::copy_n(s.ysplit.begin(), n, a.y.begin());
    };
    // The first pass's stores are empty: its step is unknown (0), not the
    // distance from zero compositions, which made a second pass's K change
    // look settled.
    s.laststep = s.evalstep;
    s.evalstep = pass > 1 ? stepsize(a.x, a.xstor, a.y, a.ystor, n) : 0.0;
    std::copy_n(a.x.begin(), n, a.xstor.begin());
    std::copy_n(a.y.begin(), n, a.ystor.begin());
    std::copy_n(a.k.begin(), n, a.xkstor.begin());
    if (a.kxopt != 2) {
      // The first pass tests nothing; its fractions are what the second compares with.
      a.kxopt = 2;
      rstor = a.fliqhc;
      gstor = a.gflsh;
      continue;
    }

    const bool held = a.ifixlw >= 1;
    const double dr = held ? a.gflsh - gstor : rstor - a.fliqhc;
    if (a.print >= 2)
      flkrout(a, held ? "GFLSH,GSTOR" + flnum(a.gflsh) + " " + flnum(gstor)
                      : "RSTOR,FLIQHC" + flnum(rstor) + " " + flnum(a.fliqhc) + " RSIGN=" + num(r.lastsign));
    a.gabs = std::fabs(a.gflsh);

    // Oscillation: no extrapolation after a sign change, averaging after
    // ten, and a halved weight every ten passes that saw three.
    if (s.kriter >= lim.watch) {
      const int32_t sign = dr < 0.0 ? -1 : 1;
      if (sign * r.lastsign < 0) {
        r.amin = 0.0;
        ++r.since;
        ++r.total;
        if (r.total >= 10) r.averaging = true;
      }
      r.lastsign = sign;
      if (s.kriter >= lim.damp && s.kriter % 10 == 0) {
        if (r.since >= 3) r.w = std::max(0.5 * r.w, 0.1);
        r.since = 0;
      }
    }

    if (held) {
      const double g = std::fabs(a.gflsh);
      bool skip = false;
      if (a.kxflag == 3) {
        if (g > 0.1 && std::fabs(g - std::fabs(gstor)) < 2e-6) return leave();
        skip = s.kriter < kPassLimit && notconv;
      }
      if (!skip) {
        // A divergent residual ends the passes as a failure.
        if (g > 1e4) a.iffail = 1;
        if (g > 1e4 || std::fabs(dr) <= a.gtol || g <= a.gtol) return leave();
        if (s.kriter >= kPassLimit) {
          a.iffail = 1;
          return leave();
        }
      }
      gstor = a.gflsh;
      continue;
    }
    if (s.kriter >= kPassLimit || !notconv) {
      if (s.kflag > 0) return leave();
      const double rtol = tol(6) * (s.kriter >= kPassLimit ? 50.0 : s.kriter > 60 ? 5.0 : 1.0);
      if (std::fabs(dr) <= rtol) {
        if (a.print >= 1)
          flkrout(a, "FLASHT CONVERGED ON FLIQHC - RTOL=" + flnum(rtol) + " T1=" + flnum(dr) +
                         " ARSIGN=" + num(r.total));
        s.slow = slowend();
        return leave();
      }
      if (s.kriter >= kPassLimit) {
        // Out of passes: a slow contraction's last iterate is still handed
        // to the finish, which clears the failure only if it settles.
        a.iffail = 1;
        s.slow = slowend();
        return leave();
      }
      if (s.kriter >= 6 && dkpct < ktol) {
        for (std::size_t i = 0; i < n; ++i) {
          a.xstor[i] = a.x[i] - s.dx[i];
          a.ystor[i] = a.y[i] - s.dy[i];
        }
        relax(a, s, r);
      }
    }
    rstor = a.fliqhc;
    recent[s.kriter % 8] = dkpct;
  }
}

}  // namespace

void flkrout(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }

void flkrtable(const TpFlashArgs& a) {
  flkrout(a, " COMP        FEED           Y           X           K       YSTOR       XSTOR      XKSTOR");
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (!(a.z[j] > 0.0)) continue;
    char line[200];
    std::snprintf(line, sizeof line, "%5d %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E", i + 1, a.z[j], a.y[j],
                  a.x[j], a.k[j], a.ystor[j], a.xstor[j], a.xkstor[j]);
    flkrout(a, line);
  }
  flkrout(a, "TRATE=" + flnum(a.trate) + " FVAPOR=" + flnum(a.fvapor) + " FTOTLQ=" + flnum(a.ftotlq));
}

namespace {

// The scheme from its set-up to its finish, for either caller.
void scheme(TpFlashArgs& a, KrState& s) {
  const auto n = static_cast<std::size_t>(a.nflash);
  a.kxnew = 1;
  a.iffail = 0;
  if (a.ifixlw == 0 && a.initfl == 0) a.fliqhc = 0.5001;
  for (std::span<double> v : {a.xstor, a.ystor, a.xkstor}) std::fill_n(v.begin(), n, 0.0);
  // The change vectors: the caller's, or own ones where it passes none;
  // the own ones are kept for the next call.
  static std::vector<double> own;
  if (own.size() < 6 * n) own.resize(6 * n);
  const std::span<double> mine(own);
  std::span<double>* vecs[] = {&s.dx, &s.dxold, &s.dy, &s.dyold, &s.xsplit, &s.ysplit};
  const std::span<double> theirs[] = {a.dx, a.dxold, a.dy, a.dyold, {}, {}};
  for (std::size_t v = 0; v < 6; ++v) *vecs[v] = theirs[v].size() >= n ? theirs[v] : mine.subspan(v * n, n);
  if (!(a.trate > 1e-30)) {
    a.ftotlq = a.fliqhc = a.fwater = a.fvapor = a.gflsh = 0.0;
    std::fill_n(a.x.begin(), n, 0.0);
    std::fill_n(a.y.begin(), n, 0.0);
  } else {
    passes(a, s);
  }
  if (s.iigo == 1) return;  // handed over: no finish
  // The Gibbs flash's finish does not evaluate the pair-parameter equation:
  // its slow splits get the check of every split of that equation.
  if (s.slow && a.finalchecks && flmethcode(1) != kPairMethod) {
    FLKRPOLISH(a);
  } else if (!s.vlle) {
    // The next pass's K change: the last one scaled by the step from the
    // compositions of the last K-values to the answer's over the step that
    // gave that change; unknown after kMeasuredPasses iterations.
    const double step = stepsize(s.dx, {}, s.dy, {}, n);
    const double next = s.laststep > 0.0 ? s.lastchange * step / s.laststep : s.lastchange;
    FLSPLITCHECK(a, s.kriter > kMeasuredPasses ? kUnknownChange : next);
  }
  s.iigo = 2;
  a.gabs = std::fabs(a.gflsh);
  // The vapour-liquid-liquid pass writes its table at print level 3 only.
  if (s.vlle ? a.print == 3 : a.print >= 3) flkrtable(a);
}

}  // namespace

bool FLTHREEAPART(const TpFlashArgs& a) {
  if (!(a.fvapor > tol(8) && a.fliqhc > tol(8) && fltwoliquids())) return false;
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> k1(n), k2(n);
  const double d = FL3APART(a.nflash, a.z, a.y, r.x1, r.x2, k1, k2, a.t, a.p, a.flags, a.kpass);
  if (a.print > 0) flkrout(a, " FLASHT - VAPOUR AND TWO LIQUIDS: LN F APART BY" + flnum(d));
  return !(d <= kFl3Fugacity);
}

void FLKRSCHEME(TpFlashArgs& a) {
  KrState s;
  scheme(a, s);
}

void FLAS3B(TpFlashArgs& a, int32_t& iigo) {
  if (a.print > 0)
    flkrout(a, "ENTERING FLAS3B T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
                   num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
                   " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl));
  int32_t& ihvlle = kvalfug::vllectl(kvalfug::kVllIhvlle);
  ihvlle = 2;
  KrState s;
  s.vlle = true;
  scheme(a, s);
  iigo = s.iigo;
  ihvlle = 0;
  if (a.print > 0) flkrout(a, "LEAVING FLAS3B - IIGO=" + num(iigo));
}

}  // namespace isoflash
