// FLASHG: the specified-variable flash over the isothermal flash FLASTP.
#include "flashdrv/flashg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flashg3t.h"
#include "flashdrv/flashgband.h"
#include "flashdrv/flashgmarch.h"
#include "flashdrv/flashgtrace.h"
#include "flashdrv/flkept.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flgspec.h"
#include "flashdrv/flgsteptest.h"
#include "simdb/runswitches.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flwhole.h"
#include "flashdrv/flstream.h"
#include "isoflash/flasl2.h"
#include "isoflash/flexitstable.h"
#include "isoflash/flset.h"
#include "propmethods/drycells.h"
#include "propmethods/methoddata.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "isoflash/tpflash.h"
#include "numerics/flashtol.h"
#include "numerics/vecnormchk.h"
#include "numerics/xextrp.h"

namespace flashdrv {
namespace {

using numerics::flashtol;

constexpr int32_t kMsgEvalFailed = 1000001010, kMsgRange = 1000001020, kMsgSpecFailed = 1000001030,
                  kMsgFlashFailed = 1000001040;
constexpr int kMaxMarching = 50, kMaxExtrapolation = 30;
// Halvings of a step whose trial flash fails, back toward the state left.
constexpr int kMaxStepHalvings = 5;
// Trials of the search inside a bracket across a phase boundary, the feed
// fraction of one component above which a feed counts as nearly pure, and
// the widest two-phase band (K in T, a fraction of P) counted as narrow.
constexpr int kMaxBandTrials = 60;
// Extrapolation trials after which any bracket across a phase boundary is
// searched as a band (a target at a saturated phase's own enthalpy sits on
// the kink of the property, which the extrapolation nears only by steps
// that shrink with the two-phase side's slope).
constexpr int kBandAfter = 5;
// Steps into a phase's own side from a band's edge (fourfold each).
constexpr int kMaxEdgeSteps = 10;
// The tight search's factor on the specification's tolerance, and the
// secant steps of its check flash's polish.
constexpr double kSearchTighter = 100.0;
constexpr int kMaxPolishSteps = 6;
constexpr double kNearlyPure = 0.99, kNarrowBandT = 1.0, kNarrowBandP = 5e-2;
constexpr double kHotT = 811.1111111111111, kHotterT = 1088.888888888889;

// The work vectors of the isothermal flash, one set per call (kept
// storage, set afresh by start).
struct Work {
  std::vector<double> xs, ys, dx, dxo, dy, dyo, xk, vr, lr;
  std::vector<int32_t> flags;
  double pstep = 0.0;
  double tstep = 30.0;  // the temperature step of the fixed-fraction flash
  // The last inner flash was a plain isothermal flash with fresh K-values
  // at (fresht, freshp) on the call's feed that solved; the K-values and
  // compressibilities it left are current, and these are its fractions
  // FTOTLQ, FLIQHC, FWATER, FVAPOR.
  bool fresh = false;
  double fresht = 0.0, freshp = 0.0;
  std::array<double, 4> freshf{};
  // A step of the iterations on T or P and its halvings back toward the
  // state left found no state the isothermal flash answers; the state left
  // and the full step's end.
  bool stranded = false;
  double strandedfrom = 0.0, strandedto = 0.0;
  void start(std::size_t n) {
    for (auto* v : {&xs, &ys, &dx, &dxo, &dy, &dyo, &xk}) v->assign(n, 0.0);
    vr.assign(1, 0.0);
    lr.assign(1, 0.0);
    flags.assign(n, 1);
    pstep = 0.0;
    tstep = 30.0;
    fresh = false;
    fresht = freshp = 0.0;
    freshf = {};
    stranded = false;
    strandedfrom = strandedto = 0.0;
  }
};
FlKeptLevels<Work> FLGWORK;

double size(std::span<const double> v, int32_t i) { return v[static_cast<std::size_t>(i - 1)]; }
double& at(std::span<double> v, int32_t i) { return v[static_cast<std::size_t>(i - 1)]; }

// The state of the arguments into the current stream, where the phase
// properties read it.
void store(const FlashGArgs& a) {
  setrv(1, a.t);
  setrv(2, a.p);
  setrv(14, a.fwater);
  setrv(19, a.fvapor);
  setrv(25, a.fliqhc);
  for (int32_t i = 1; i <= a.ncv; ++i) {
    setcv(Comp::Y, i, size(a.y, i));
    setcv(Comp::X, i, i <= a.ncl ? size(a.x, i) : 0.0);
  }
}

// The isothermal flash's arguments at the arguments' state.
isoflash::TpFlashArgs flastpargs(FlashGArgs& a, Work& w, int32_t kxopt, int32_t itpfix) {
  isoflash::TpFlashArgs f;
  f.unit = a.unit;
  f.msgunit = a.unit;
  f.ncomp = a.ncv;
  f.nflash = a.ncl;
  f.initfl = a.initfl;
  f.print = a.print;
  f.ieos = a.ieos;
  f.kxflag = a.kxflag;
  f.itpfix = itpfix;
  f.flags = w.flags;
  f.kxopt = kxopt;
  f.trate = rv(11);
  f.z = a.z;
  f.x = a.x;
  f.y = a.y;
  f.k = a.k;
  f.xstor = w.xs;
  f.ystor = w.ys;
  f.dx = w.dx;
  f.dxold = w.dxo;
  f.dy = w.dy;
  f.dyold = w.dyo;
  f.xkstor = w.xk;
  f.t = a.t;
  f.p = a.p;
  f.gtol = a.gtol;
  f.ftotlq = a.ftotlq;
  f.fliqhc = a.fliqhc;
  f.fwater = a.fwater;
  f.fvapor = a.fvapor;
  f.steps = {30.0, w.pstep};
  const int32_t water = isoflash::fldecnt();
  f.zwater = water > 0 ? size(a.z, water) : 0.0;
  w.vr[0] = rv(3);
  w.lr[0] = rv(4);
  f.vaprec = w.vr;
  f.liqrec = w.lr;
  f.tc = a.tc;
  return f;
}

// One isothermal flash at the arguments' T and P with KXOPT kxopt; itpfix
// the variable iterated around it (0 for the check flash).
void tpflash(FlashGArgs& a, Work& w, int32_t kxopt, int32_t itpfix) {
  isoflash::TpFlashArgs f = flastpargs(a, w, kxopt, itpfix);
  // With the save switch at 2 the flash starts from the stored K-values
  // and fractions and may make no K-value call of its own: not fresh.
  const bool stored = cflashctl(kCflSaveSwitch) == 2;
  isoflash::FLASTP(f);
  ++a.inner;
  a.iffail = f.iffail < 0 ? 0 : f.iffail;
  a.t = f.t;
  a.p = f.p;
  a.gflsh = f.gflsh;
  a.ftotlq = f.ftotlq;
  a.fliqhc = f.fliqhc;
  a.fwater = f.fwater;
  a.fvapor = f.fvapor;
  w.pstep = f.steps[1];
  setrv(3, w.vr[0]);
  setrv(4, w.lr[0]);
  w.fresh = kxopt == 1 && a.iffail == 0 && !stored;
  w.fresht = a.t;
  w.freshp = a.p;
  w.freshf = {a.ftotlq, a.fliqhc, a.fwater, a.fvapor};
}

// One fixed-fraction flash (FLASHR) at the arguments' fractions with the
// fraction word ifixlw.
void frflash(FlashGArgs& a, Work& w, int32_t ifixlw, int32_t kxopt) {
  const isoflash::TpFlashArgs proto = flastpargs(a, w, kxopt, a.itpfix);
  FlashRArgs r;
  r.unit = a.unit;
  r.ncl = a.ncl;
  r.ncv = a.ncv;
  r.initfl = a.initfl;
  r.print = a.print;
  r.ieos = a.ieos;
  r.kxflag = a.kxflag;
  r.itpfix = a.itpfix;
  r.ifixlw = ifixlw;
  r.kxopt = kxopt;
  r.specopt = a.specopt;
  r.trate = rv(11);
  std::vector<double> z(a.z.begin(), a.z.end());
  r.z = z;
  r.x = a.x;
  r.y = a.y;
  r.k = a.k;
  r.t = a.t;
  r.p = a.p;
  r.gtol = a.gtol;
  r.ftotlq = a.ftotlq;
  r.fliqhc = a.fliqhc;
  r.fwater = a.fwater;
  r.fvapor = a.fvapor;
  r.steptp = {w.tstep, w.pstep};
  r.zw = proto.zwater;
  r.direction = 2.0 * a.itpfix - 3.0;
  r.zv = rv(3);
  r.zl = rv(4);
  r.tc = a.tc;
  r.pc = a.pc;
  r.omega = a.omega;
  r.tstart = a.tstart;
  r.pstart = a.pstart;
  r.flash = &proto;
  FLASHR(r);
  a.inner += r.inner;
  a.iffail = r.iffail;
  a.t = r.t;
  a.p = r.p;
  a.gflsh = r.gflsh;
  a.ftotlq = r.ftotlq;
  a.fliqhc = r.fliqhc;
  a.fwater = r.fwater;
  a.fvapor = r.fvapor;
  w.pstep = r.steptp[1];
  setrv(3, r.zv);
  setrv(4, r.zl);
  // A search that ended on its first flash (fresh K-values at its start)
  // leaves that flash's K-values and compressibilities; its feed is this
  // one's composition when the cleaning only scaled it to sum 1.
  w.fresh = r.iffail == 0 && r.firstflash && std::none_of(a.z.begin(), a.z.end(), [](double v) { return v < 0.0; });
  w.fresht = a.t;
  w.freshp = a.p;
  w.freshf = r.flashed;
}

// A check flash at the current T and P would repeat the last inner flash.
bool repeatsfresh(const FlashGArgs& a, const Work& w) { return w.fresh && a.t == w.fresht && a.p == w.freshp; }

// The check of a converged state: a plain isothermal flash with fresh
// K-values at its T and P (itpfix the variable the flash reports on).
// When the current K-values came from such a flash at this T and P, its
// fractions are taken back instead of flashing again.
void checkflash(FlashGArgs& a, Work& w, int32_t itpfix) {
  if (repeatsfresh(a, w) && !isoflash::flpolymerset()) {
    a.ftotlq = w.freshf[0];
    a.fliqhc = w.freshf[1];
    a.fwater = w.freshf[2];
    a.fvapor = w.freshf[3];
    a.iffail = 0;
    return;
  }
  tpflash(a, w, 1, itpfix);
}

// The fractions after a fixed-fraction flash with the vapour held.
void heldfractions(FlashGArgs& a) {
  if (a.fwater < flashtol(18)) a.fwater = 0.0;
  if (a.fliqhc < flashtol(18)) a.fliqhc = 0.0;
  a.ftotlq = 1.0 - a.fvapor;
  if (a.fwater == 0.0) a.fliqhc = a.ftotlq;
  if (a.fliqhc == 0.0) a.fwater = a.ftotlq;
}

// Usable result of an inner flash: 0 or 3.
bool usable(const FlashGArgs& a) { return a.iffail == 0 || a.iffail == 3; }

// A component makes more than bound of the feed.
bool feedabove(const FlashGArgs& a, double bound) {
  return std::any_of(a.z.begin(), a.z.begin() + a.ncv, [bound](double zi) { return zi > bound; });
}

// The components present in the feed.
std::ptrdiff_t present(const FlashGArgs& a) {
  return std::count_if(a.z.begin(), a.z.begin() + a.ncv, [](double zi) { return zi > 0.0; });
}

// The fractions cleaned after a flash (no fraction held).
void cleanfractions(FlashGArgs& a) {
  if (a.fwater < flashtol(18)) a.fwater = 0.0;
  if (a.fliqhc < flashtol(18)) a.fliqhc = 0.0;
  a.ftotlq = a.fliqhc + a.fwater;
  if (a.ftotlq > flashtol(9)) a.ftotlq = 1.0;
  a.fvapor = 1.0 - a.ftotlq;
}

// x and y rebuilt from K and the fractions.
void rebuild(FlashGArgs& a) {
  if (isoflash::flpolymerset()) return;
  const double l = a.fliqhc, v = a.fvapor, wf = a.fwater;
  const int32_t water = isoflash::fldecnt();
  if (l == 0.0 && v == 0.0) {
    for (int32_t i = 1; i <= a.ncl; ++i) {
      at(a.x, i) = i == water ? 1.0 : 0.0;
      at(a.y, i) = i == water ? size(a.k, i) : 0.0;
    }
    return;
  }
  for (int32_t i = 1; i <= a.ncl; ++i) {
    const double zi = size(a.z, i), ki = size(a.k, i);
    if (i == water && wf > 0.0) {
      at(a.x, i) = (zi - wf) / (l + ki * v);
      at(a.y, i) = ki * size(a.x, i);
    } else if (ki < 1e-30) {
      at(a.x, i) = l <= 0.0 ? zi / 5e-8 : zi / l;
      at(a.y, i) = l <= 0.0 ? zi / v : 1e-30 * zi;
    } else {
      at(a.x, i) = zi / (l + ki * v);
      at(a.y, i) = ki * size(a.x, i);
    }
  }
  if (v > 0.0) numerics::VECNORMCHK(a.ncv, a.y);
  if (l > 0.0) numerics::VECNORMCHK(a.ncl, a.x);
}

void rangefailure(FlashGArgs& a) {
  a.iffail = 1;
  if (a.quiet != 0) return;
  datamgr::MSGARGS.ival[0] = a.kftype;
  datamgr::MSGARGS.rval[2] = static_cast<float>(a.t);
  datamgr::MSGARGS.rval[3] = static_cast<float>(a.p);
  datamgr::ISSUEMSG(kMsgRange);
}

// The report of a failed flash: the specification's values (iopt 2 to 4)
// or the inner flash's residual (iopt 0 and 1).
void failurereport(const FlashGArgs& a, int32_t iopt, int32_t trials, double spcalc) {
  FGTRACEFAIL(a, iopt, trials, spcalc);
  if (a.quiet != 0) return;
  auto& m = datamgr::MSGARGS;
  m.ival[0] = a.kftype;
  m.ival[1] = trials;
  m.rval[2] = static_cast<float>(a.t);
  m.rval[3] = static_cast<float>(a.p);
  m.rval[4] = static_cast<float>(a.ftotlq);
  if (iopt >= 2) {
    m.rval[5] = static_cast<float>(a.spvalu);
    m.rval[6] = static_cast<float>(std::clamp(spcalc, -1.5e30, 1.5e30));
    m.rval[7] = static_cast<float>(a.sptol);
    datamgr::ISSUEMSG(kMsgSpecFailed);
  } else {
    m.rval[8] = static_cast<float>(a.gflsh);
    m.rval[9] = static_cast<float>(a.gtol);
    datamgr::ISSUEMSG(kMsgFlashFailed);
  }
}

// The mode of the call from KFTYPE and SPECOPT.
int32_t mode(const FlashGArgs& a) {
  if (a.specopt >= 100) {
    if (a.kftype == 11 || a.kftype == 8 || a.kftype == 10) return 1;
    return a.kftype == 9 ? 2 : 3;
  }
  if (a.specopt == kOptFraction && (a.kftype == 5 || a.kftype == 7)) return 1;
  return a.kftype == 1 ? 0 : 4;
}

// At the check of a converged state of a general or fraction
// specification: the fixed-fraction flashes take their general search for
// the rest of the call (FLASHG gives the caller's word back at its exit),
// so that iterations resumed after a rejected state cannot reach it again
// by the fast route and end there unchecked.
void forcesearch(const FlashGArgs& a) {
  if (mode(a) == 4) simdb::runswitch(kForceSearchWord) = 1;
}

// The single-phase temperature or pressure step.
double singlephasestep(int32_t itpfix, double t, double p) {
  if (itpfix == 1) return t > kHotterT ? 120.0 : t > kHotT ? 60.0 : 30.0;
  const double psi = p / 6.89478;
  const double f = psi > 2000.0   ? 0.05
                   : psi > 1000.0 ? 0.1 + 5e-5 * (1000.0 - psi)
                   : psi > 500.0  ? 0.2 + 2e-4 * (500.0 - psi)
                                  : 0.5 - 0.0006 * psi;
  return f * p;
}

double sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// The water dew-point function at the current state: with free water
// -2.5 FWATER, else (Pw(T) - yw P) 3.6e-5 divided by dPw/dT (when above
// 0), yw the vapour's water fraction (x K of water when liquid is present);
// the free water then counts as vapour.
void waterdew(FlashGArgs& a, int32_t& jerr, double& spcalc, double& sperr) {
  if (a.sptol == 0.0) a.sptol = a.gtol;
  const auto& h = propmethods::THSETHEAD;
  double pw = 0.0, dpw = 0.0;
  propmethods::WPROP(4, h.setopt[2], a.t, a.p, pw, dpw, 2, h.setopt[1], 0, 0, propmethods::DRYCELLS.drypres);
  const int32_t water = isoflash::fldecnt();
  if (a.fwater > 0.0) {
    spcalc = -2.5 * a.fwater;
  } else {
    const double yw = water <= 0 ? 0.0 : a.fliqhc > 0.0 ? size(a.x, water) * size(a.k, water) : size(a.y, water);
    spcalc = (pw - yw * a.p) * 3.6e-5;
    if (dpw > 0.0) spcalc /= dpw;
  }
  sperr = spcalc;
  jerr = std::fabs(spcalc) >= std::fabs(a.sptol) ? 1 : 0;
  a.fvapor += a.fwater;
  a.fwater = 0.0;
}

// The stored-result record a caller asked for (CFLASHCTL words 13 and 14):
// its position, 0 when none.
int64_t savearea() {
  const int32_t h = cflashctl(kCflSaveArea);
  return cflashctl(kCflSaveSwitch) > 0 && h > 0 && h != datamgr::kCmFreedHandle ? h : 0;
}

// The first temperature step of an adiabatic flash when results are
// stored: no larger than the temperature change of the previous call (at
// least 0.1 K), 10 K single-phase, 5 K two-phase.
double firstadiastep(const FlashGArgs& a, double stepmax) {
  const int64_t h = savearea();
  if (a.kftype != 2 || h == 0) return stepmax;
  const bool single = a.ftotlq <= flashtol(8) || a.ftotlq >= flashtol(9);
  return std::min({single ? 10.0 : 5.0, stepmax, std::max(0.1, datamgr::dw(h + 3))});
}

// The error of the enthalpy, entropy or water dew-point specification at
// the current state (the stream record as stored) and its test (jerr 1
// while not met).
// A vapour-fraction search asks its inner flashes of a nearly pure feed
// (a component above kCflTightPure) for the enthalpy or entropy
// kSearchTighter times tighter than their tolerance (control word at 2):
// inside such a feed's narrow band the fraction moves with the property
// by the reciprocal of the latent heat, so that the usual tolerance
// scatters it by some 5e-5 and the search cannot meet a tolerance of 1e-6.
// (Other feeds keep their tolerance: near the critical region a check
// flash nearer the target can answer a split of unequal fugacities.)
bool searchtight() { return cflashctl(kCflVapourSearch) == 2; }

double specerror(FlashGArgs& a, double& spcalc, int32_t& jerr) {
  int32_t status = 0;
  double sperr = 0.0;
  if (a.kftype == 12 && a.spec > 0) {
    FLGSPECEVAL(a, jerr, spcalc, sperr);
  } else if (a.kftype == 9) {
    waterdew(a, jerr, spcalc, sperr);
  } else {
    // A stream with solids meets its enthalpy or entropy as a whole.
    FLWHOLEEVAL(a, [&] {
      if (a.kftype == 3) {
        FLENTROPY(status);
        SPECTESTS(jerr, spcalc, a.spvalu, sperr, a.gtol, a.sptol, a.fliqhc, a.fwater, a.fvapor);
      } else {
        FLENTHALPY(status);
        SPECTESTH(jerr, spcalc, a.spvalu, sperr, a.gtol, a.sptol, a.fliqhc, a.fwater, a.fvapor, a.solidsa > 0);
      }
    });
    if (searchtight()) {
      a.sptol /= kSearchTighter;
      if (std::fabs(sperr) > std::fabs(a.sptol)) jerr = 1;
    }
  }
  return sperr;
}

// A converged fixed-fraction state kept across its check flash. Where the
// property jumps within a narrow band of T (a nearly pure feed, a pair that
// boils within a degree), a plain isothermal flash at the converged T fixes
// the vapour fraction only to within its tolerance on the fugacities, which
// there moves the fraction by far more than the specification's tolerance
// allows, or finds one phase where the band is narrower than its stability
// test resolves (propane with 1e-6 ethane, 1.6e-4 K wide). The held split
// then stands where the check found two phases of the same K-values
// (within kSameSplit in ln K), or, for held phases that lie close to the
// feed (the sum of z |ln K| at most kNarrowSplit, a band of some 6 K for
// propane), one phase or no answer; and where the held phases, evaluated
// afresh at its T and P, have equal fugacities: the K-values of that
// evaluation within kHeldLnf in ln K of the held ones; and where the feed
// is stable beside the held phases (the T-P flash's exit test: no trial
// nearly pure in a component below their tangent plane). A check that
// answered two liquids is no one phase the held split could stand for: it
// does not stand there (their Gibbs energies were never compared).
constexpr double kSameSplit = 1e-3, kHeldLnf = 1e-5, kNarrowSplit = 0.2;
struct HeldSplit {
  double t, p, ftotlq, fliqhc, fwater, fvapor;
  std::vector<double> x, y, k;
  explicit HeldSplit(const FlashGArgs& a)
      : t(a.t), p(a.p), ftotlq(a.ftotlq), fliqhc(a.fliqhc), fwater(a.fwater), fvapor(a.fvapor),
        x(a.x.begin(), a.x.end()), y(a.y.begin(), a.y.end()), k(a.k.begin(), a.k.end()) {}
  static bool split(double v) { return v > 0.0 && v < 1.0; }
  bool split() const { return split(fvapor); }
  // The largest |ln(kc / k)| over the present components of a (infinite
  // where a K-value is not positive).
  double lnkgap(const FlashGArgs& a, std::span<const double> kc) const {
    double gap = 0.0;
    for (int32_t i = 1; i <= a.ncl; ++i) {
      if (!(size(a.z, i) > 0.0)) continue;
      const double ki = k[static_cast<std::size_t>(i - 1)], c = size(kc, i);
      gap = ki > 0.0 && c > 0.0 ? std::max(gap, std::fabs(std::log(c / ki))) : HUGE_VAL;
    }
    return gap;
  }
  // The sum of z |ln K| of the held split over the present components of a.
  double spread(const FlashGArgs& a) const {
    double sum = 0.0;
    for (int32_t i = 1; i <= a.ncl; ++i) {
      const double zi = size(a.z, i), ki = k[static_cast<std::size_t>(i - 1)];
      if (zi > 0.0) sum += ki > 0.0 ? zi * std::fabs(std::log(ki)) : HUGE_VAL;
    }
    return sum;
  }
  // The held phases, evaluated afresh at its T and P on the equation's
  // real roots, have equal fugacities: the K-values of that evaluation
  // within kHeldLnf in ln K of the held ones (a pseudo root can meet the
  // other phase's fugacity where the equation has no such split).
  bool equalfugacities(const FlashGArgs& a) const {
    const propmethods::RealRootsOnly real;
    std::vector<double> xs(x), ys(y), kc(k.size(), 0.0);
    isoflash::FixedVfArgs f;
    f.nc = f.nc2 = a.ncl;
    f.itpfix = a.itpfix;
    f.x = xs;
    f.y = ys;
    f.k = kc;
    f.t = t;
    f.p = p;
    return isoflash::FLVFKCALC(f, {}) && lnkgap(a, kc) <= kHeldLnf;
  }
  // checked: the check flash answered (a holds its state). A held
  // saturation point (the vapour or the liquid the whole feed) stands only
  // beside a check that did not answer (the isothermal flash can fail right
  // at a dew point near the critical point) or answered the feed as one
  // phase (there it can take the feed's other root, the liquid-like one at
  // a nearly pure feed's dew point), on the same tests.
  bool confirmedby(FlashGArgs& a, Work& w, bool checked) const {
    const bool saturation = (!checked || !split(a.fvapor)) && (fvapor == 0.0 || fvapor == 1.0);
    if (!(split() || saturation) || fwater != 0.0 || a.t != t || a.p != p) return false;
    if (checked && !(a.fvapor > 0.0) && (isoflash::fltwoliquids() || (a.fwater > 0.0 && a.fliqhc > 0.0)))
      return false;
    if (checked && split(a.fvapor) ? !(lnkgap(a, a.k) <= kSameSplit) : !(spread(a) <= kNarrowSplit)) return false;
    if (!equalfugacities(a)) return false;
    std::vector<double> xs(x), ys(y), kc(k);
    isoflash::TpFlashArgs e = flastpargs(a, w, 1, 0);
    e.x = xs, e.y = ys, e.k = kc, e.iffail = 0;
    e.ftotlq = ftotlq, e.fliqhc = fliqhc, e.fwater = fwater, e.fvapor = fvapor;
    return !isoflash::FLEXITUNSTABLE(e);
  }
  void restore(FlashGArgs& a) const {
    a.t = t, a.p = p;
    a.ftotlq = ftotlq, a.fliqhc = fliqhc, a.fwater = fwater, a.fvapor = fvapor;
    std::copy(x.begin(), x.end(), a.x.begin());
    std::copy(y.begin(), y.end(), a.y.begin());
    std::copy(k.begin(), k.end(), a.k.begin());
  }
};

// A converged state's check flash that missed a tight search's enthalpy
// or entropy: secant steps on T or P over check flashes from it (the
// property is smooth in T or P across the band at this scale, where the
// fixed-fraction flash's own T is not). True at a split that meets the
// specification; else the check's state is flashed again and false.
bool polishcheck(FlashGArgs& a, Work& w, const std::function<double(int32_t&, double&)>& error, double sperr) {
  if (!searchtight() || mode(a) != 3 || !HeldSplit::split(a.fvapor)) return false;
  double& var = a.itpfix == 1 ? a.t : a.p;
  const double start = var;
  // The enthalpy and entropy rise with T and fall with P.
  const double away = (sperr > 0.0 ? -1.0 : 1.0) * (a.itpfix == 1 ? 1.0 : -1.0);
  double x0 = var, e0 = sperr, x1 = var + away * flashtol(19) * var;
  const auto flashat = [&](double x, int32_t& jerr, double& e) {
    var = x;
    forcesearch(a);
    checkflash(a, w, 0);
    if (!usable(a) || !HeldSplit::split(a.fvapor)) return false;
    cleanfractions(a);
    rebuild(a);
    store(a);
    error(jerr, e);
    return jerr >= 0;
  };
  for (int k = 0; k < kMaxPolishSteps; ++k) {
    int32_t jerr = 0;
    double e1 = 0.0;
    if (!flashat(x1, jerr, e1)) break;
    if (jerr == 0) return true;
    const double x2 = x1 - e1 * (x1 - x0) / (e1 - e0);
    if (!std::isfinite(x2) || x2 == x1) break;
    x0 = x1, e0 = e1, x1 = x2;
  }
  int32_t jerr = 0;
  double e = 0.0;
  flashat(start, jerr, e);
  return false;
}

// The L/F iterations: fixed-fraction flashes (FLASHR) at a fraction that
// is iterated against the specification's error (error(jerr, sperr) at
// the loop top: the error extrapolated, the calculated value minus the
// target; sperr the error of the test, jerr 1 while not met): the vapour
// fraction (ifixlw 2) or the total liquid (1), from `first`, within [lo, hi], marching by 0.05 and
// 0.2 until the error changes sign, then XEXTRP (at most 50 and 30
// trials); at a bound or a failed fixed-fraction flash, once, marching
// again from the start in the other direction. A converged fraction is
// checked by a plain isothermal flash (not for a feed with a component
// above FLASHTOL 15; for a split that fails from fresh K-values, once
// more from the split's own): where the check misses the specification they
// resume once from its fraction; the check of their next converged
// fraction answers where it misses the specification by less than 20
// tolerances (the isothermal flash's own fractions differ from the
// fixed-fraction flash's by its tolerance), else they fail; a negative jerr
// (no value) ends them failed at once.
// reversed (when given) is set when they end at a bound after the reversal.
// solved: the current state is a solved flash at the first vapour fraction
// (the fixed-fraction flash there would only find it again). With the
// problem's calculation-control word 24 at 1 the first fixed-fraction
// flash is the answer. The tests of s apply (FLGFIRSTTEST, FLGSTEPTEST);
// the check flash is made whatever they say.
// Each fixed-fraction flash starts from the T or P that the secant through
// the last two flashed fractions predicts (at most four of their spacings
// out), else from the last one; failing from the prediction, from the last.
// Returns the trials; a.iffail the outcome.
int32_t lfiterate(FlashGArgs& a, Work& w, FlgStepTest& s, int32_t ifixlw, double first, double lo, double hi,
                  const std::function<double(int32_t&, double&)>& error, bool* reversed = nullptr,
                  bool solved = false) {
  std::array<double, 3> eh{}, vh{};
  int32_t itrial = 0, iftril = 0, clamps = 0;
  double lasterr = 0.0, dvar = 0.0;
  FlgMarch march;
  bool checked = false;
  double& var = a.itpfix == 1 ? a.t : a.p;
  // The last two fractions flashed and their solved T or P (newest last).
  std::array<double, 2> fk{}, vk{};
  int32_t known = 0;
  const auto remember = [&](double f) {
    fk = {fk[1], f};
    vk = {vk[1], var};
    known = std::min(known + 1, 2);
  };
  const auto attempt = [&](double f, double start) {
    var = start;
    (ifixlw == 2 ? a.fvapor : a.ftotlq) = f;
    (ifixlw == 2 ? a.ftotlq : a.fvapor) = 1.0 - f;
    a.fliqhc = a.ftotlq;
    a.fwater = 0.0;
    frflash(a, w, ifixlw, 2);
    return a.iffail == 0 || a.iffail == 3;
  };
  // A predicted temperature is searched from with steps no longer than the
  // prediction's move from the last solved point (0.5 to 30 K; the search
  // quarters its first step near the root). A flash that fails from the
  // predicted start is tried again from the last solved point with the
  // full 30 K.
  const auto lfflash = [&](double f) {
    bool ok = false;
    if (known == 2 && fk[1] != fk[0]) {
      const double r = std::clamp((f - fk[1]) / (fk[1] - fk[0]), -4.0, 4.0);
      const double start = FLCLAMPTP(a.itpfix, vk[1] + r * (vk[1] - vk[0]), vk[1], clamps);
      if (a.itpfix == 1) w.tstep = std::clamp(std::fabs(start - vk[1]), 0.5, 30.0);
      ok = attempt(f, start);
      w.tstep = 30.0;
      ok = ok || attempt(f, vk[1]);
    } else {
      ok = attempt(f, var);
    }
    if (ok) remember(f);
    return ok;
  };
  // The marching direction: against the error, for the vapour fraction and
  // the hydrocarbon-liquid specification reversed.
  const double flip = (ifixlw == 2 ? -1.0 : 1.0) * (a.kftype == 5 || a.kftype == 6 ? -1.0 : 1.0);
  if (solved && ifixlw == 2 && a.iffail == 0 && a.fvapor == std::clamp(first, lo, hi)) {
    remember(a.fvapor);
  } else if (!lfflash(std::clamp(first, lo, hi))) {
    return 0;
  }
  if (flgcl(24) == 1) return 0;  // the first fixed-fraction flash is final
  for (;;) {
    if (ifixlw == 2) {
      heldfractions(a);
    } else {
      if (a.fwater < flashtol(18)) a.fwater = 0.0;
      a.ftotlq = a.fliqhc + a.fwater;
      if (a.ftotlq > flashtol(9)) a.ftotlq = 1.0;
      a.fvapor = 1.0 - a.ftotlq;
    }
    rebuild(a);
    store(a);
    int32_t jerr = 0;
    double sperr = 0.0;
    const double e = error(jerr, sperr);
    if (jerr < 0) {
      a.iffail = 1;  // the specification could not be evaluated
      return itrial + iftril;
    }
    if (FLGFIRSTTEST(s, jerr, sperr, a.sptol, e)) {
      jerr = 0;
    } else {
      FLGSTEPTEST(a, s, 3, jerr, e, itrial > 1, dvar, ifixlw == 2 ? a.fvapor : a.ftotlq, sperr);
    }
    if (jerr == 0) {
      // A nearly pure feed's split, whose band no isothermal flash
      // resolves, is not checked by one; it stands as a held split does
      // beside a check that found one phase (near the critical point the
      // fixed-fraction flash can settle a quarter of a kelvin off the
      // saturation temperature, on K-values of phases that are not in
      // equilibrium there).
      // A pure feed's split (K of its component 1) stands as it is.
      if (feedabove(a, flashtol(15)) &&
          (present(a) == 1 || !HeldSplit::split(a.fvapor) || HeldSplit(a).confirmedby(a, w, false))) {
        a.iffail = 0;
        return itrial + iftril;
      }
      s.restart();
      forcesearch(a);
      const HeldSplit held(a);
      checkflash(a, w, 0);
      const bool answered = usable(a);
      if (answered) {
        cleanfractions(a);
        rebuild(a);
        store(a);
        error(jerr, sperr);
        // An enthalpy or entropy is met to its tolerance; a general
        // specification's second check may miss it by the isothermal
        // flash's own tolerance on its fractions (20 of its tolerances).
        if (jerr == 0 || (mode(a) != 3 && checked && jerr > 0 && std::fabs(sperr) < 20.0 * std::fabs(a.sptol))) {
          a.iffail = 0;
          return itrial + iftril;
        }
        if (polishcheck(a, w, error, sperr)) {
          a.iffail = 0;
          return itrial + iftril;
        }
      }
      if (mode(a) == 3 && held.confirmedby(a, w, answered)) {
        held.restore(a);
        w.fresh = false;
        if (ifixlw == 2) heldfractions(a);
        rebuild(a);
        store(a);
        error(jerr, sperr);
        if (jerr == 0) {
          a.iffail = 0;
          return itrial + iftril;
        }
      }
      if (!answered) return itrial + iftril;
      // The iterations resume once from the check's fraction; a fraction
      // they converge to that its own check flash does not come near is no
      // equilibrium answer.
      if (checked || !lfflash(std::clamp(ifixlw == 2 ? a.fvapor : a.ftotlq, lo, hi))) break;
      checked = true;
      itrial = iftril = 0;
      continue;
    }
    if (itrial == 0) {
      if (++iftril > kMaxMarching) break;
      if (iftril > 1 && sign(e) != sign(lasterr)) itrial = 1;
    }
    if (itrial > 0 && ++itrial > kMaxExtrapolation) break;
    lasterr = e;
    const double xvar = ifixlw == 2 ? a.fvapor : a.ftotlq;
    const double stepmax = iftril <= 1 ? 0.05 : 0.2;
    if (itrial > 1) {
      numerics::XEXTRP(itrial, e, xvar, eh, vh, stepmax, dvar);
    } else {
      if (iftril == 1) march.start(e, xvar, var);
      eh[0] = e;
      vh[0] = xvar;
      dvar = march.step(stepmax, e, flip);
    }
    const bool atbound = (xvar <= lo && dvar < 0.0) || (xvar >= hi && dvar > 0.0);
    if (!atbound && lfflash(std::clamp(xvar + dvar, lo, hi))) continue;
    if (!march.reverse()) {
      if (atbound && reversed != nullptr) *reversed = true;
      break;
    }
    var = march.vstart;
    known = 0;
    remember(march.xstart);
    iftril = 1;
    itrial = 0;
    if (!lfflash(std::clamp(march.xstart + march.step(0.05, march.estart, flip), lo, hi))) break;
  }
  a.iffail = 1;
  return itrial + iftril;
}

// The switch from iterations on T or P to L/F iterations on the vapour
// fraction, from `first`, against the same specification; with the
// calculation-control word 25 at 1 they take the fraction's step test.
int32_t switchtolf(FlashGArgs& a, Work& w, FlgStepTest& s, double sptol0, double& spcalc, double first) {
  if (flgcl(25) == 1) s.kvar = 3;
  FGTRACEMODE(a, 517, 0);
  return lfiterate(a, w, s, 2, first, 0.0, 1.0, [&](int32_t& jerr, double& sperr) {
    a.sptol = sptol0;
    sperr = specerror(a, spcalc, jerr);
    return sperr;
  });
}

// The state is one phase (the total liquid at a limit).
bool singlephase(const FlashGArgs& a) { return a.ftotlq <= flashtol(8) || a.ftotlq >= flashtol(9); }

// The enthalpy, entropy or water dew-point iteration (iopt 3 and 2) after
// the first flash, and a general specification's after its L/F iterations:
// iterations on T or P over isothermal flashes, marching until the error
// changes sign (a general specification's march turns once where it moves
// away from the target), then extrapolating; a single-phase state whose error points
// away from the two-phase region moves T or P by the property alone (a
// hotter-vapour specification flashes at every step). A converged state is
// checked once by an isothermal flash with fresh K-values (not for a feed
// with a component above FLASHTOL 15; with the step-size test on, only
// after the single-phase path or for a feed with a component above 0.95);
// stalled or out of trials, or where a trial beside a two-phase state
// fails, they switch to L/F iterations. Where the check of a single-phase
// state finds the feed across a narrow band's edge, the phase just
// outside the band may answer (bandedge).
// fallback (when given) receives a split met by the iterations whose check
// flash at its T and P missed the target where the check confirms it
// (HeldSplit): inside a narrow band (a pair that boils within some 30 kPa,
// near its dew point) the check fixes the vapour fraction only to within
// its tolerance on the fugacities, which moves the enthalpy by more than
// the specification allows, and iterations resumed from there can march
// off by full steps and fail; the caller may answer the split then.
// Returns the trials made; a.iffail holds the outcome.
int32_t iterate(FlashGArgs& a, Work& w, FlgStepTest& s, double sptol0, double& spcalc,
                std::optional<HeldSplit>* fallback = nullptr) {
  int32_t itrial = 0, iftril = 0, nxpass = 0, clamps = 0;
  double lasterr = 0.0, dvar = 0.0, fvlast = 0.0;
  bool expected = false;  // a single-phase solution was expected
  std::array<double, 3> eh{}, vh{};
  FlgMarch march;
  FlgPhaseFlags phases;
  phases.on = s.secondliquid;
  // The last trial evaluated, and the bracket across a phase boundary.
  const bool nearlypure = feedabove(a, kNearlyPure);
  bool known = false, prevsingle = false, banded = false;
  double prevvar = 0.0, preverror = 0.0, prevfvapor = 0.0, prevftotlq = 0.0;
  FlgBand band;
  const bool temperature = a.itpfix == 1;
  double& var = temperature ? a.t : a.p;
  const double signword = 2.0 * a.itpfix - 3.0;
  // The edge of a narrow band. The single-phase path met the target on one
  // phase at held, where the check flash finds the feed across its
  // saturation point and misses the target: a target at the end of the
  // jump (a nearly pure feed's saturated liquid or vapour, whose band is
  // narrower than the path's last step) is met by that phase just outside
  // the band. T or P moves from held into the phase's own side by steps
  // growing fourfold from the smallest useful one, each flashed afresh; the
  // first state wholly that phase answers where it meets the target, and
  // ends the search where it does not. Else the check's state is flashed
  // again, as the check flashed it, and the iterations resume from it.
  // Each flash is the check's (checkflash). True when answered.
  const auto checkflash = [&]() {
    forcesearch(a);
    tpflash(a, w, 1, a.kftype == 9 ? a.itpfix : 0);
  };
  // The specification's error at the state flashed, stored in the stream.
  const auto evaluate = [&](int32_t& jerr) {
    cleanfractions(a);
    rebuild(a);
    store(a);
    a.sptol = sptol0;
    return specerror(a, spcalc, jerr);
  };
  const auto bandedge = [&](double held, bool liquid) {
    int32_t jerr = 0;
    evaluate(jerr);
    if (jerr == 0 || (singlephase(a) && (a.ftotlq >= 0.5) == liquid)) return false;
    const double side = (liquid ? 1.0 : -1.0) * (temperature ? -1.0 : 1.0);
    double d = std::max(flashtol(19) * held, flashtol(19));
    for (int k = 0; k < kMaxEdgeSteps; ++k, d *= 4.0) {
      var = held + side * d;
      FGTRACESTEP(a, a.itpfix, var - held);
      checkflash();
      if (!usable(a)) break;
      evaluate(jerr);
      if (!singlephase(a) || (a.ftotlq >= 0.5) != liquid) continue;
      if (jerr == 0) return true;
      break;
    }
    var = held;
    checkflash();
    return false;
  };
  // The split met at the last check flash (mode 3 with a fallback asked).
  std::optional<HeldSplit> kept;
  // The check of a converged state; true when the iteration ends there.
  // met: the specification's own test passed at the state (an enthalpy or
  // entropy settled only within five of its tolerances after the check
  // flash is no answer).
  bool met = false;
  const auto check = [&]() {
    if (nxpass == 2) {
      a.iffail = met || mode(a) != 3 ? 0 : 1;
      return true;
    }
    s.restart();
    nxpass = 2;
    FGTRACEMODE(a, 551, nxpass);
    FGTRACECROSSPASS(a, nxpass);
    // A pure feed, a step-size test met away from the single-phase path, or
    // a state that comes from a plain flash with fresh K-values at this T
    // and P (the check would repeat it) stands as it is.
    if (feedabove(a, flashtol(15)) || (s.on && s.kvar != 3 && !expected && !feedabove(a, 0.95)) ||
        repeatsfresh(a, w)) {
      a.iffail = 0;
      return true;
    }
    const double held = var;
    const bool single = expected && singlephase(a), liquid = a.ftotlq >= 0.5;
    if (fallback != nullptr && met && mode(a) == 3 && HeldSplit::split(a.fvapor)) kept.emplace(a);
    checkflash();
    if (!usable(a)) {
      FGTRACEINNER(a, "3RD FLASTP");
      return true;
    }
    itrial = iftril = 0;
    if (single && bandedge(held, liquid)) {
      a.iffail = 0;
      return true;
    }
    return !usable(a);
  };
  for (;;) {
    // The specification at the current state.
    int32_t jerr = 0;
    const double sperr = evaluate(jerr);
    if (jerr > 0 && kept && kept->confirmedby(a, w, true)) *fallback = std::move(kept);
    kept.reset();
    if (jerr < 0) {
      a.iffail = 1;  // the specification could not be evaluated
      return itrial + iftril;
    }
    FGTRACETRIAL(a, itrial, iftril, spcalc, sperr);
    FLGPHASENOTE(a, phases, sperr);
    const double vartol = std::max(flashtol(19) * var, flashtol(19));
    const double ratio = std::fabs(sperr) / std::max(std::fabs(a.sptol), 1e-300);
    const int32_t near = ratio < 5.0 ? 1 : ratio < 20.0 ? 2 : 0;
    // A general specification moves on the value's difference from its
    // target (the evaluator's error is relative for a positive tolerance,
    // its sign turned by a negative target), the others on their test's.
    const double error = a.spec > 0 ? spcalc - a.spvalu : sperr;
    if (TPRANGE(0, a.t, a.p)) {
      rangefailure(a);
      return itrial + iftril;
    }
    if (FLGFIRSTTEST(s, jerr, sperr, a.sptol, error)) {
      met = true;
      if (check()) return itrial + iftril;
      continue;
    }
    if (nxpass != 1) FLGSTEPTEST(a, s, a.itpfix, jerr, error, itrial > 1 || banded, dvar, var, sperr);
    bool converged = met = jerr == 0;
    // An error that changed sign between two trials of which one is a
    // single phase and the other not, or another single phase, for a nearly
    // pure feed, or for any feed after kBandAfter extrapolation trials, or
    // where the band's width extrapolated from
    // the bracket's change of liquid fraction is narrow (near an azeotrope;
    // between two single phases, whose labels near the critical region do
    // not tell liquid from vapour, the bracket's own width): the target
    // lies across a phase boundary, where the property jumps within a band
    // of T or P far narrower than the steps. The root is then searched
    // inside the bracket, by plain isothermal flashes with fresh K-values;
    // where the bracket closes to the smallest useful step without meeting
    // the target (the flashes fix the vapour fraction inside the band only
    // to within their tolerance) or a flash there fails, the vapour
    // fraction is iterated from its interpolation between the bracket's
    // ends.
    if (!converged && banded) {
      band.take(var, error, a.fvapor);
    } else if (!converged && mode(a) == 3 && nxpass == 0 && known && sign(error) != sign(preverror) &&
               (singlephase(a) || prevsingle) &&
               ((nearlypure && a.ftotlq != prevftotlq) || (itrial > kBandAfter && a.ftotlq != prevftotlq) ||
                std::fabs(var - prevvar) <= (singlephase(a) && prevsingle ? 1.0 : std::fabs(a.ftotlq - prevftotlq)) *
                                                (temperature ? kNarrowBandT : kNarrowBandP * var))) {
      banded = true;
      band.start(prevvar, preverror, prevfvapor, var, error, a.fvapor);
    }
    known = true;
    prevvar = var;
    preverror = error;
    prevfvapor = a.fvapor;
    prevftotlq = a.ftotlq;
    prevsingle = singlephase(a);
    if (!converged && banded) {
      const auto tolf = [&]() {
        // A binary's vapour and two liquids at the bracket answer first.
        const auto errorat = [&](int32_t& jerr) {
          store(a);
          a.sptol = sptol0;
          return specerror(a, spcalc, jerr);
        };
        if (FLG3T(a, band, [&] { tpflash(a, w, 1, a.itpfix); }, errorat)) return itrial + iftril;
        var = 0.5 * (band.lo + band.hi);
        return switchtolf(a, w, s, sptol0, spcalc, std::clamp(band.tagat0(), 0.0, 1.0)) + itrial + iftril;
      };
      if (band.collapsed() || std::fabs(band.hi - band.lo) <= vartol || band.trials >= kMaxBandTrials) return tolf();
      const double x = band.next();
      dvar = x - var;
      var = x;
      ++itrial;
      FGTRACESTEP(a, a.itpfix, dvar);
      tpflash(a, w, 1, a.itpfix);
      if (!usable(a) && band.falseposition() != x) {
        // The isothermal flash can fail at the midpoint of a bracket whose
        // root lies close to one end (a liquid just below its bubble
        // point): the false-position point is tried before the bracket
        // is given up.
        FGTRACEINNER(a, "2ND FLASTP");
        var = band.falseposition();
        dvar = var - x;
        FGTRACESTEP(a, a.itpfix, dvar);
        tpflash(a, w, 1, a.itpfix);
      }
      if (!usable(a)) {
        // The isothermal flash fails inside the band: for a binary the
        // fixed-fraction flashes take over from the bracket (off its
        // three-phase temperature a binary's band holds two phases); a
        // feed of more components can hold three there, which the
        // fixed-fraction flashes would leave unconfirmed, so it fails.
        FGTRACEINNER(a, "2ND FLASTP");
        return present(a) <= 2 ? tolf() : itrial + iftril;
      }
      continue;
    }
    // A single phase expected (the enthalpy or entropy iteration only;
    // not for an adiabatic flash of an all-liquid state under a set whose
    // second flag is 1).
    const bool liquidkept = a.kftype == 2 && a.flag2 == 1 && a.ftotlq == 1.0;
    if (!converged && mode(a) == 3 && nxpass == 0 && singlephase(a) && (0.5 - a.ftotlq) * error <= 0.0 &&
        !liquidkept) {
      nxpass = 1;  // a single-phase solution is expected
      expected = true;
      iftril = 0;
      FGTRACEMODE(a, 502, nxpass);
    }
    if (!converged && nxpass == 1) {
      // Single-phase path: the property alone at the new T or P, no flash.
      if (++iftril > kMaxMarching) break;
      const double stepmax = singlephasestep(a.itpfix, a.t, a.p);
      if (iftril == 1) {
        numerics::XEXTRP(1, error, var, eh, vh, stepmax, dvar);
        dvar = std::fabs(stepmax) * sign(signword * error);
      } else {
        if (iftril == 2) {
          const double change = lasterr == 0.0 ? lasterr - error : (lasterr - error) / lasterr;
          if (std::fabs(change) < 5e-6) break;
        }
        numerics::XEXTRP(iftril, error, var, eh, vh, stepmax, dvar);
        const double spread = *std::max_element(vh.begin(), vh.end()) - *std::min_element(vh.begin(), vh.end());
        if (std::fabs(dvar) <= vartol && (near == 1 || (iftril > 5 && near == 2 && 0.4 * spread <= vartol))) {
          converged = true;
        }
      }
      lasterr = error;
      if (!converged) {
        var += dvar;
        FGTRACESTEP(a, a.itpfix, dvar);
        if (TPRANGE(a.itpfix, a.t, a.p)) {
          rangefailure(a);
          return itrial + iftril;
        }
        // A hotter-vapour specification takes the phases at the new state.
        if (a.kftype == 4) {
          tpflash(a, w, 1, a.itpfix);
          if (!usable(a)) {
            FGTRACEINNER(a, "4TH FLASTP");
            return itrial + iftril;
          }
        }
        continue;
      }
    }
    if (converged) {
      if (check()) return itrial + iftril;
      continue;
    }
    // Marching until the error changes sign, then extrapolation. The march
    // steps as if the value rose with T and fell with P, as the enthalpy,
    // the entropy and the water dew-point function do across a phase
    // change; their iterations keep that. A general specification's value
    // may move either way (1000 K over T falls as T rises): where a step
    // moved it away from its target, the march goes back to its start and
    // on the other way, once.
    double marcherr = error;
    if (itrial == 0) {
      if (++iftril > kMaxMarching) break;
      if (iftril > 1 && sign(error) != sign(lasterr)) {
        itrial = 1;
      } else if (iftril > 1 && mode(a) == 4 && march.turn(error, lasterr)) {
        var = march.vstart;
        marcherr = march.estart;
      }
    }
    if (itrial > 0 && ++itrial > kMaxExtrapolation) {
      FGTRACETEXT(a, " FLASHG FALL THRU TO 517");
      return switchtolf(a, w, s, sptol0, spcalc, a.fvapor) + itrial + iftril;
    }
    lasterr = marcherr;
    double stepmax = temperature ? 30.0 : w.pstep > 0.0 ? w.pstep : singlephasestep(2, a.t, a.p);
    if (temperature && stepmax > a.t) stepmax = a.t / 2.0;
    if (temperature && itrial == 0 && a.t > kHotT) stepmax *= 2.0;
    if (temperature && itrial == 0 && iftril == 1) stepmax = firstadiastep(a, stepmax);
    const double xvar = var;
    if (itrial > 1) {
      numerics::XEXTRP(itrial, error, xvar, eh, vh, stepmax, dvar);
      FGTRACEXEXTRP(a, vh, dvar, eh);
      FLGPHASEBRACKET(a, phases, itrial, iftril, eh, vh, xvar);
      // The vapour fraction swinging while the kept values settle.
      if (itrial < 3) {
        fvlast = a.fvapor;
      } else if (1000.0 * std::fabs(vh[2] - vh[1] / vh[2]) < std::fabs(fvlast - a.fvapor)) {
        FGTRACETEXT(a, " FLASHG BACK TO 517 DUE TO 1ST DVAR CHECK");
        return switchtolf(a, w, s, sptol0, spcalc, a.fvapor) + itrial + iftril;
      } else {
        fvlast = a.fvapor;
      }
      if (itrial > 10 && std::fabs(dvar) <= vartol) {
        if (near == 1) {
          // Settled within five tolerances: checked as a converged state.
          if (check()) return itrial + iftril;
          continue;
        }
        FGTRACETEXT(a, " FLASHG BACK TO 517 DUE TO 2ND DVAR CHECK");
        return switchtolf(a, w, s, sptol0, spcalc, a.fvapor) + itrial + iftril;  // stalled
      }
    } else {
      if (iftril == 1) march.start(error, xvar, xvar);
      eh[0] = marcherr;
      vh[0] = xvar;
      dvar = march.step(stepmax, marcherr, temperature ? -1.0 : 1.0);
    }
    var = FLCLAMPTP(a.itpfix, xvar + dvar, xvar, clamps);
    FGTRACESTEP(a, a.itpfix, dvar);
    // After a check flash every trial starts from fresh K-values: the ones a
    // trial leaves may be a one-phase or trivial state that stored K-values
    // would carry into the next trial, where a plain flash splits.
    int32_t kxopt = itrial <= 1 || nxpass == 2 ? 1 : 2;
    if (kxopt == 2 && a.ieos > 0 && rv(3) - rv(4) < 0.2) {
      kxopt = 1;
      if (a.kftype == 2 && cflashctl(kCflSaveSwitch) == 1) cflashctl(kCflSaveSwitch) = 2;
    }
    if (kxopt == 2 && FLGPHASERESET(a, phases)) kxopt = 1;
    tpflash(a, w, kxopt, a.itpfix);
    // A step can land where the feed does not flash (a liquid split the
    // set's flash does not serve, some 20 K below a saturated liquid of
    // carbon dioxide and propane) while the answer lies close to the state
    // left, which flashed: the step is halved back toward that state, from
    // fresh K-values, before the search gives up.
    const double reach = var;
    for (int h = 0; h < kMaxStepHalvings && !usable(a); ++h) {
      FGTRACEINNER(a, "2ND FLASTP");
      var = xvar + 0.5 * (var - xvar);
      dvar = var - xvar;
      FGTRACESTEP(a, a.itpfix, dvar);
      tpflash(a, w, 1, a.itpfix);
    }
    if (!usable(a)) {
      FGTRACEINNER(a, "2ND FLASTP");
      w.stranded = true;
      w.strandedfrom = xvar;
      w.strandedto = reach;
      if (mode(a) != 3 || !(prevfvapor > 0.0 && prevfvapor < 1.0)) return itrial + iftril;
      // The state left holds two phases (inside a narrow band the
      // isothermal flash can fail all around it): the fixed-fraction
      // flashes take over from its vapour fraction.
      var = xvar;
      return switchtolf(a, w, s, sptol0, spcalc, prevfvapor) + itrial + iftril;
    }
  }
  a.iffail = 1;
  return itrial + iftril;
}

// The hydrocarbon-liquid fraction specification (iopt 4, HCFR) after the
// first flash: L/F iterations on the liquid held, from the fraction asked,
// tested by the relative error of the flash's FLIQHC. Returns the trials.
int32_t fractioniterate(FlashGArgs& a, Work& w, FlgStepTest& s, double& spcalc) {
  return lfiterate(a, w, s, 1, a.spvalu, 1e-8, flashtol(15), [&a, &spcalc](int32_t& jerr, double& sperr) {
    spcalc = a.fliqhc;
    sperr = spcalc - a.spvalu;
    if (a.spvalu > 0.0) sperr /= a.spvalu;
    jerr = std::fabs(sperr) > std::fabs(a.sptol) ? 1 : 0;
    return spcalc - a.spvalu;
  });
}

// A general specification (iopt 4 with a specification item) after the
// first flash: L/F iterations against the evaluator's error, on the
// hydrocarbon liquid when the item's term fixes it (SPECOPT 13), else on
// the vapour, from the first flash's fraction moved inside (0, 1) (a
// vapour fraction not moved is the first flash's own point). Ending
// at a bound after their reversal, they switch to iterations on T or P
// unless the term depends on composition alone (codes 211, 400 to 405 and
// 409), which moving T or P at a fixed split cannot change. evalfailed: a
// term could not be evaluated (the iterations stop there). Returns the
// trials.
int32_t generaliterate(FlashGArgs& a, Work& w, FlgStepTest& s, double sptol0, double& spcalc, bool& evalfailed) {
  const bool liquid = a.kftype == 6 || a.specopt == 13;
  double f = liquid ? a.fliqhc : a.ftotlq;
  f = f <= 0.0 ? 0.05 : f >= 1.0 ? 0.95 : f;
  const int32_t ifixlw = liquid ? 1 : 2;
  bool reversed = false;
  int32_t trials = lfiterate(
      a, w, s, ifixlw, liquid ? f : 1.0 - f, 1e-8, flashtol(15),
      [&](int32_t& jerr, double& sperr) {
        sperr = specerror(a, spcalc, jerr);
        if (jerr >= 0) FGTRACETRIAL(a, 0, 0, spcalc, sperr);
        // The evaluator's error is relative for a positive tolerance, its
        // sign turned by a negative target: the iterations move on the
        // value's own difference.
        return spcalc - a.spvalu;
      },
      &reversed, true);
  evalfailed = a.iffail != 0 && spcalc < -1e35;
  if (a.iffail == 0 || evalfailed || !reversed) return trials;
  simdb::VSSET(a.spec, 0);
  const int32_t code = datamgr::iw(int64_t{simdb::VSCURRENT.intpos[1]} + 13);
  const bool composition = code == 211 || (code >= 400 && code <= 405) || code == 409;
  FGTRACESWITCH(a, code, !composition);
  if (composition) return trials;
  a.iffail = 0;
  if (s.on) s.kvar = a.itpfix;
  trials += iterate(a, w, s, sptol0, spcalc);
  evalfailed = a.iffail != 0 && spcalc < -1e35;
  return trials;
}

}  // namespace

void FLSTOPHOOK(int32_t& call) { FLSTOPPEDAT = call; }

namespace {

// Iterations that failed after a split met whose check missed the target
// (iterate's fallback) answer that split where it meets the target.
void answerheld(FlashGArgs& a, Work& w, const HeldSplit& held, double sptol0, double& spcalc) {
  held.restore(a);
  w.fresh = false;
  rebuild(a);
  store(a);
  a.sptol = sptol0;
  int32_t jerr = 0;
  specerror(a, spcalc, jerr);
  if (jerr == 0) a.iffail = 0;
}

// An enthalpy or entropy flash whose temperature or pressure the caller
// did not give starts from FLTPEST's estimate: some 0.6 of the feed's mean
// critical temperature, which at low pressures lies where the feed forms a
// second liquid (carbon dioxide or the heavy ends of a natural gas at 120
// to 130 K, n-decane beside methane), or about its mean critical pressure,
// where a cold feed is two dense phases; there the isothermal flash fails,
// at the estimate or over a band beyond it that the iterations' steps,
// halved back toward the estimate, do not cross. The start then moves from
// `from`, up by the marching step of 30 K or down to half the pressure
// toward the vapour (else down and to twice the pressure), each state
// flashed afresh, to the first that the flash answers (true); the
// iterations go on from there (a target on the other side is reached by
// their steps). A start the caller gave moves the same way where the
// flash fails at it (methane/carbon dioxide 0.2/0.8 under SRK at 143.75 K,
// where the flash fails from 720 kPa up beside a second, methane-rich
// liquid: an enthalpy flash solving P from 822 kPa moves to 411 kPa); the
// iterations' moves below are made from an estimated start, or from a
// given one that moved.
bool estimatedstart(const FlashGArgs& a) { return !((a.itpfix == 1 ? a.tstart : a.pstart) > 0.0); }
bool movestart(FlashGArgs& a, Work& w, double from, bool vapourward = true) {
  double& var = a.itpfix == 1 ? a.t : a.p;
  var = from;
  for (int k = 0; k < kMaxMarching; ++k) {
    const double next = a.itpfix == 1 ? var + (vapourward ? 30.0 : -30.0) : (vapourward ? 0.5 : 2.0) * var;
    FGTRACESTEP(a, a.itpfix, next - var);
    var = next;
    if (TPRANGE(a.itpfix, a.t, a.p)) return false;
    tpflash(a, w, 1, a.itpfix);
    if (usable(a)) return true;
  }
  return false;
}

// Iterations from an estimated start stranded where the feed does not
// flash (bands hundreds of kPa wide beside methane with n-decane or carbon
// dioxide with ethane at 150 to 175 K, a second below the first): the
// start moves on past the failed step's end, in the step's direction, to
// the first state the flash answers (true). `way` holds the direction of
// the crossings made (+1 up, -1 down): a crossing back, whose target lies
// inside a band, is not made, nor more than kMaxCrossings.
constexpr int kMaxCrossings = 4;
bool crossband(FlashGArgs& a, Work& w, int& way, int& crossings) {
  if (!w.stranded) return false;
  w.stranded = false;
  const int dir = w.strandedto > w.strandedfrom ? 1 : -1;
  if ((way != 0 && dir != way) || ++crossings > kMaxCrossings) return false;
  way = dir;
  return movestart(a, w, w.strandedto, a.itpfix == 1 ? dir > 0 : dir < 0);
}

// The call after its count: the flash and its exit.
void solve(FlashGArgs& a) {
  const double gtol0 = a.gtol, sptol0 = a.sptol;
  a.iffail = 0;
  a.gflsh = 0.0;
  a.inner = 0;
  if (rv(11) <= 0.0) {
    a.iffail = 1;  // nothing to flash; no message
    return;
  }
  const int32_t iopt = mode(a);
  const double tentry = a.t, pentry = a.p;
  FGTRACEENTRY(a, iopt);
  if (TPRANGE(0, a.t, a.p)) {
    rangefailure(a);
    return;
  }
  if (a.initfl > 0) {
    const bool pure = a.ncv == 1 && a.ncl == 1;
    if (pure || a.fliqhc < flashtol(17) || a.fliqhc > flashtol(16) || feedabove(a, 0.999)) a.initfl = 0;
  }
  double spcalc = 0.0;
  int32_t trials = 0;
  int32_t ifixlw = 0;
  FlgStepTest steps = FLGSTEPSETUP(a, iopt);
  if (iopt == 1) {
    // Dew, bubble and fraction specifications: one fixed-fraction flash.
    ifixlw = 2;
    if (a.specopt == kOptFraction) {
      const double f = a.spvalu;
      a.fvapor = a.kftype == 7 ? f : 1.0 - f;
      a.fliqhc = 1.0 - a.fvapor;
      a.ftotlq = a.fliqhc;
    } else if (a.kftype == 11) {
      a.ftotlq = a.fliqhc = 1.0;
      a.fvapor = 0.0;
    } else if (a.kftype == 8) {
      a.ftotlq = a.fliqhc = 0.0;
      a.fvapor = 1.0;
    } else {
      ifixlw = 1;  // DEWH: no hydrocarbon liquid
      a.fliqhc = a.ftotlq = 0.0;
      a.fvapor = 1.0;
    }
    a.fwater = 0.0;
    if (a.sptol == 0.0) {
      a.sptol = a.gtol;
    } else if (a.sptol > 0.0) {
      a.gtol = a.sptol;
    } else {
      a.gtol = a.spvalu == 0.0 ? std::fabs(a.sptol) : std::fabs(a.sptol / a.spvalu);
    }
    const FlKept<Work> kept(FLGWORK);
    Work& w = *kept;
    w.start(a.z.size());
    frflash(a, w, ifixlw, a.initfl > 0 ? 2 : 1);
    // With the calculation-control word 24 at 1 the fixed-fraction flash's
    // own phases are the answer.
    if (usable(a) && flgcl(24) != 1) {
      if (ifixlw == 2) heldfractions(a);
      else cleanfractions(a);
      rebuild(a);
      store(a);
    }
  } else if (iopt == 4 && a.spec <= 0 && (a.specopt != kOptFraction || a.kftype != 6)) {
    a.iffail = 1;  // the fraction iterations of general specifications are not served
  } else if (iopt == 2 && (isoflash::fldecnt() <= 0 || !(size(a.z, isoflash::fldecnt()) > 0.0))) {
    // A water dew point needs water: without it the dew-point function only
    // falls with T towards 0 and would be "met" at an absurd state.
    a.iffail = 1;
  } else {
    const FlKept<Work> kept(FLGWORK);
    Work& w = *kept;
    w.start(a.z.size());
    tpflash(a, w, a.initfl > 0 ? 2 : 1, a.itpfix);
    if (!usable(a)) FGTRACEINNER(a, "1ST FLASTP");
    const double estimate = a.itpfix == 1 ? a.t : a.p;
    // A given start that had to move is the flash's own from then on.
    const bool movable = iopt == 3 && (estimatedstart(a) || !usable(a));
    if (!usable(a) && iopt == 3) movestart(a, w, estimate);
    if (usable(a)) {
      if (iopt == 4 && a.spec > 0) {
        bool evalfailed = false;
        trials = generaliterate(a, w, steps, sptol0, spcalc, evalfailed);
        if (evalfailed) {
          // A term without a value fails the flash at once with its own message.
          a.iffail = 1;
          if (a.quiet == 0) datamgr::ISSUEMSG(kMsgEvalFailed);
          a.gtol = gtol0;
          a.sptol = sptol0;
          return;
        }
      } else if (iopt == 4) {
        trials = fractioniterate(a, w, steps, spcalc);
      } else if (iopt == 3 || iopt == 2) {
        if (iopt == 2) a.spvalu = 0.0;
        const bool first = (a.itpfix == 1 ? a.t : a.p) == estimate;
        std::optional<HeldSplit> held;
        trials = iterate(a, w, steps, sptol0, spcalc, &held);
        if (a.iffail != 0 && movable && first && w.stranded && movestart(a, w, estimate)) {
          // Iterations from the estimate stranded where the feed does not
          // flash start again beyond that band, toward the vapour.
          w.stranded = false;
          steps = FLGSTEPSETUP(a, iopt);
          trials += iterate(a, w, steps, sptol0, spcalc, &held);
        }
        int way = 0, crossings = 0;
        while (a.iffail != 0 && movable && crossband(a, w, way, crossings)) {
          steps = FLGSTEPSETUP(a, iopt);
          trials += iterate(a, w, steps, sptol0, spcalc, &held);
        }
        if (a.iffail != 0 && held) answerheld(a, w, *held, sptol0, spcalc);
      } else {
        cleanfractions(a);
        rebuild(a);
        store(a);
      }
    }
  }
  // Exit.
  if (ifixlw != 2) {
    a.ftotlq = a.fliqhc + a.fwater;
    if (a.ftotlq > flashtol(9)) a.ftotlq = 1.0;
  }
  if (TPRANGE(0, a.t, a.p)) {
    rangefailure(a);
  } else if (a.iffail != 0) {
    // 3 (usable during the iterations) and every other inner status fail.
    failurereport(a, iopt, trials, spcalc);
    a.iffail = 1;
  } else {
    // An adiabatic flash ends on its evaluated enthalpy, an isentropic one
    // on its evaluated entropy (a stream with solids evaluated its whole
    // self there, its fluid part takes its own).
    int32_t status = 0;
    store(a);
    if (a.kftype != 2) FLENTHALPY(status);
    if (a.kftype == 3 && a.solidsa > 0) FLENTROPY(status);
  }
  a.gtol = gtol0;
  a.sptol = sptol0;
  if (cflashctl(kCflSaveSwitch) > 0) {
    // The changes of T and P, which the first adiabatic step of the next call reads.
    cflashctl(kCflSaveSwitch) = 1;
    if (const int64_t h = savearea(); h > 0) {
      datamgr::set_dw(h + 3, std::fabs(a.t - tentry));
      datamgr::set_dw(h + 6, std::fabs(a.p - pentry));
    }
  }
  FGTRACELEAVE(a, rv(12), a.kftype == 1 ? 0.0 : spcalc - a.spvalu);
}

}  // namespace

void FLASHG(FlashGArgs& a) {
  int32_t& count = isoflash::nnflsg();
  count = count >= 1000000000 ? 0 : count + 1;
  if (simdb::runswitch(kStopAtCallWord) > 0 && simdb::runswitch(kStopAtCallWord) == count) FLSTOPHOOK(count);
  const FlgTiming timing = FGTIMEENTER(a);
  // The resumed iterations of a general specification may force the
  // fixed-fraction flash's general search; the caller's word comes back.
  const int32_t callersearch = simdb::runswitch(kForceSearchWord);
  solve(a);
  simdb::runswitch(kForceSearchWord) = callersearch;
  FGTIMELEAVE(a, timing);
}

}  // namespace flashdrv
