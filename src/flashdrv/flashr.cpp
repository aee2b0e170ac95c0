// FLASHR: the fixed-fraction flash driver: feed cleaning, the high-purity
// water case, the Wilson estimate, the routing between the fast solvers
// and the general search, and the finish.
#include "flashdrv/flashr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "addons/altwater.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/timing.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flrlnphi.h"
#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "isoflash/flsplit.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "numerics/flashtol.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "propmethods/methodset.h"
#include "simdb/runswitches.h"

namespace flashdrv {

namespace {

using isoflash::flnum;
using numerics::flashtol;

constexpr int kFlashPrintWord = 2;  // the flash trace word, as the T-P flash reads it
constexpr int32_t kMsgPackage = 1000001080;

// The set option that replaces K-values by a per-component correlation:
// they are then not the ratios of the phases' fugacity coefficients that
// FLROWNPOINT's trials evaluate.
constexpr int32_t kKCorrelationOption = 20;

// How far, relative, a bubble or dew point searched from beside the phase
// boundary of the plain flashes may lie from it, beyond ten widths of its
// bracket.
constexpr double kBoundaryReach = 1e-4;

void out(int32_t level, const FlashRArgs& a, const std::string& text) {
  if (level >= 1) platform::write_record(a.unit, text);
}

// The fast route on a fixed-vapour-fraction flash: FLASL2 (first) or FLASL1.
void fastroute(FlashRArgs& a, bool flasl2, int32_t print) {
  isoflash::FixedVfArgs f = fixedvfargs(a);
  f.print = print;
  if (flasl2) {
    const auto n = static_cast<std::size_t>(a.ncl);
    std::vector<double> w1(n), w2(n);
    isoflash::FLASL2(f, w1, w2);
  } else {
    FLASL1(f);
  }
  a.iffail = f.iffail;
  a.t = f.t;
  a.p = f.p;
  a.ftotlq = f.ftotlq;
  a.fliqhc = f.fliqhc;
  a.fwater = 0.0;
  a.fvapor = f.fvapor;
  a.zv = f.zv;
  a.zl = f.zl;
  a.gflsh = 0.0;
  a.gabs = 0.0;
}

// The add-on package's flash: absent from this system, it fails.
void packageroute(FlashRArgs& a) {
  isoflash::TpFlashArgs f;
  f.unit = a.unit;
  f.print = 0;
  int32_t status = 0;
  isoflash::FLALGOS.edlfls(f, status);
  if (status == 0) return;
  a.iffail = 1;
  datamgr::MSGARGS.ival[0] = 1;
  datamgr::ISSUEMSG(kMsgPackage);
}

// The run's search range (RUNSWITCHES word 77, first x 10000 + last) is
// on, ends within the feed's components and holds some feed.
bool inrange(const FlashRArgs& a) {
  const int32_t range = simdb::runswitch(kSearchRangeWord);
  const int32_t first = std::max(range / 10000, 1), last = range % 10000;
  if (range <= 0 || last > a.ncv) return false;
  for (int32_t i = first; i <= last; ++i)
    if (a.z[static_cast<std::size_t>(i - 1)] > 0.0) return true;
  return false;
}

// The answer's compressibility factors become those of its phases' own
// compositions, the incipient phase's included (FLOWNZ): the solvers leave
// the Z of their last K-value call, which the T-derivative evaluation of
// some methods makes away from the answer's temperature (the
// corresponding-states method: a vapour Z 0.0011 high at a dew point of
// carbon dioxide and propane) and the general search makes on the
// isothermal flash's own fractions.
void ownz(FlashRArgs& a) {
  if (!isoflash::FLOWNZSET()) return;
  const auto n = static_cast<std::size_t>(a.ncl);
  const std::vector<int32_t> flags(n, 1);
  isoflash::FLOWNZ(true, a.y.first(n), a.t, a.p, flags, a.zv);
  isoflash::FLOWNZ(false, a.x.first(n), a.t, a.p, flags, a.zl);
}

}  // namespace

isoflash::FixedVfArgs fixedvfargs(const FlashRArgs& a) {
  isoflash::FixedVfArgs f;
  f.unit = a.unit;
  f.nc = a.ncl;
  f.nc2 = a.ncv;
  f.itpfix = a.itpfix;
  f.kvopt = a.kvopt;
  f.z = a.z;
  f.x = a.x;
  f.y = a.y;
  f.k = a.k;
  f.t = a.t;
  f.p = a.p;
  f.fvapor = a.fvapor;
  f.zv = a.zv;
  f.zl = a.zl;
  return f;
}

void FLASHR(FlashRArgs& a) {
  const int32_t print = simdb::runswitch(kFlashPrintWord) > 0 ? simdb::runswitch(kFlashPrintWord) : a.print;
  const double stamp = datamgr::TIMERENTER(kTimeFLASHR);
  const int32_t flashes0 = isoflash::nnflst(), kcalls0 = kvalfug::KCALLAREA.calls;
  if (print >= 1) {
    std::string line;
    for (int i = 0; i < 35; ++i) line += " =";
    out(print, a, line);
    out(print, a, " ENTER FLASHR FTOTLQ=" + flnum(a.ftotlq) + " FLIQHC=" + flnum(a.fliqhc) + " FWATER=" +
                      flnum(a.fwater));
    out(print, a, " ENTER FLASHR T=" + flnum(a.t) + " P=" + flnum(a.p) + " IFIXLW=" + std::to_string(a.ifixlw) +
                      " ITPFIX=" + std::to_string(a.itpfix));
  }
  const bool timed = simdb::runswitch(simdb::kTimingLevelWord) > 1;
  const auto calls = [] { return std::to_string(datamgr::TIMETABLE.count[kTimeFLASHR]); };
  if (timed)
    out(1, a, "  ENTER FLASHR- NNFLSR" + calls() + " T" + flnum(a.t) + " P" + flnum(a.p) + " FLHC" + flnum(a.fliqhc));
  a.var = 1.0;
  FlrSetup s;
  s.tol1 = std::max(1e-5, flashtol(23));
  s.tol2 = std::max(1e-4, flashtol(23));
  const auto nv = static_cast<std::size_t>(a.ncv);
  for (std::size_t i = 0; i < nv; ++i) a.z[i] = std::max(a.z[i], 0.0);
  numerics::VECNORMCHK(a.ncv, a.z);
  s.chk = isoflash::flmethcode(2) >= 1 ? 1 : 0;
  bool dominant = false;
  const auto big = std::max_element(a.z.begin(), a.z.begin() + a.ncv);
  if (*big > 0.995) {
    s.sf1 = 0.01;
    s.sf2 = 0.1;
    s.chk = 0;
    dominant = *big > 0.99999;
  }
  // A dew-point pressure of nearly pure water by an equation of state is
  // found on pure water.
  const int32_t w = isoflash::fldecnt();
  const auto wi = static_cast<std::size_t>(w - 1);
  std::vector<double> saved;
  if (w > 0 && a.specopt == 104 && (a.ieos == 1 || a.ieos == 2) && a.z[wi] > 0.9999 && a.z[wi] < 1.0 &&
      a.itpfix == 2) {
    out(print, a, " FLASHR - WANT EOS DEW POINT PRESSURE OF HIGH PURITY WATER");
    out(print, a, " FLASHR - FEED( WATER ) = " + flnum(a.z[wi]));
    saved.assign(a.z.begin(), a.z.begin() + a.ncv);
    std::fill(a.z.begin(), a.z.begin() + a.ncv, 0.0);
    a.z[wi] = 1.0;
    out(print, a, " FLASHR - MAKE STREAM 100 PERCENT PURE WATER");
    out(print, a, " FLASHR - FEED( WATER ) = " + flnum(a.z[wi]));
  }
  bool win = false, wall = false;
  if (w > 0) {
    a.zw = a.z[wi];
    if (a.zw > 0.99) {
      s.sf1 = 0.01;
      s.sf2 = 0.1;
    }
    win = a.zw > flashtol(8) && a.zw < flashtol(9);
    wall = a.zw >= 1.0;
  }
  // The general search is needed (and no estimate is made) for free water,
  // the sour-water and three-phase K-value methods, a dominant component of
  // the ideal method 110, a second or further K-value method and a feed in
  // the run's search range.
  const int32_t k1 = isoflash::flmethcode(1);
  const bool search = (w > 0 && a.zw > 0.0) || k1 == 121 || k1 == 511 || k1 == 503 || (k1 == 110 && dominant) ||
                      isoflash::flmethcode(2) > 0 || isoflash::flmethcode(18) > 0 || inrange(a);
  const bool given = a.itpfix == 1 ? a.tstart > 0.0 : a.itpfix == 2 ? a.pstart > 0.0 : true;
  if (!search && cflashctl(kCflSaveSwitch) != 2 && simdb::runswitch(kNoEstimateWord) <= 0 && !given) {
    WILSONTP(a.itpfix, a.ncv, a.tc, a.pc, a.omega, a.z, a.fvapor, a.t, a.p);
    out(print, a, "       FLASHR T=" + flnum(a.t) + " P=" + flnum(a.p) + " AFTER IEG");
    if (timed) out(1, a, "   IEG  FLASHR- NNFLSR" + calls() + " T" + flnum(a.t) + " P" + flnum(a.p));
  }
  // Routing.
  const double vheld = a.fvapor;
  const bool polymer = isoflash::flpolymerset();
  a.iffail = 0;
  // What routing starts from (held fractions, start, K-values and search
  // set-up), for a second search after a rejected point.
  const FlashRArgs entry = a;
  const FlrSetup entrysetup = s;
  const auto nl = static_cast<std::ptrdiff_t>(a.ncl);
  const std::vector<double> x0(a.x.begin(), a.x.begin() + nl), y0(a.y.begin(), a.y.begin() + nl),
      k0(a.k.begin(), a.k.begin() + nl);
  // A routing's answer in the water: where the water split made
  // hydrocarbon liquid that the last flash did not have, the flash's own
  // fractions stand (a bubble point that the closing rule of free water
  // ends on can so turn out a vapour, which the point's check then fails).
  const auto waterreset = [&] {
    if (!(win && a.ifixlw == 2 && s.last[1] <= 1e-10 && a.fliqhc > 1e-10)) return;
    const double g = a.gflsh;
    out(print, a, " FLASHR BEFORE RESET V=" + flnum(a.fvapor) + " L=" + flnum(a.fliqhc) + " W=" + flnum(a.fwater) +
                      " TLQ=" + flnum(a.ftotlq) + " GFLSH=" + flnum(a.gflsh));
    a.ftotlq = s.last[0];
    a.fliqhc = s.last[1];
    a.fwater = s.last[2];
    a.fvapor = s.last[3];
    isoflash::FLWATSPLIT(a.ncl, a.ncv, s.lastifixlw, a.zw, a.ftotlq, a.fliqhc, a.fwater, a.fvapor, a.gflsh, a.z, a.x,
                         a.y, a.k);
    a.gflsh = g;
    out(print, a, " FLASHR  AFTER RESET V=" + flnum(a.fvapor) + " L=" + flnum(a.fliqhc) + " W=" + flnum(a.fwater) +
                      " TLQ=" + flnum(a.ftotlq) + " GFLSH=" + flnum(a.gflsh));
  };
  // The general search, and whether it ran.
  const int32_t inner0 = a.inner;
  bool searched = false;
  const auto generalsearch = [&] {
    searched = true;
    a.print = print;  // the search traces at this call's level
    FLRSEARCH(a, s);
  };
  // From beside a phase boundary (kept true) the general search after a
  // failed fast route starts where the fast route did, not where it failed.
  bool kept = false;
  const auto route = [&] {
    if (polymer || simdb::runswitch(kForceSearchWord) > 0 || search) {
      generalsearch();
    } else if (simdb::runswitch(kFastRouteWord) <= 0) {
      if (addons::PKGWATERMODE == 1) {
        packageroute(a);
      } else {
        const double t0 = a.t, p0 = a.p;
        fastroute(a, true, print);
        if (a.iffail == 10) {
          a.iffail = 0;
          generalsearch();
        } else if (a.iffail != 0) {
          a.t = t0;
          a.p = p0;
          a.iffail = 0;
          fastroute(a, false, print);
          if (a.iffail != 0 && simdb::runswitch(kNoFallbackWord) <= 0) {
            a.iffail = 0;
            if (kept) {
              a.t = t0;
              a.p = p0;
            }
            generalsearch();
          }
        }
      }
    } else if (addons::PKGWATERMODE == 1) {
      packageroute(a);
    } else {
      fastroute(a, false, print);
    }
    if (saved.empty()) waterreset();
    a.firstflash = searched && a.inner - inner0 == 1 && saved.empty() && s.lastifixlw == 0 && !s.laststored;
    a.flashed = s.last;
  };
  route();
  // Finish. A bubble or dew point of K-values close to 1 needs a phase
  // boundary next to it: a dense feed of one phase can give such K-values
  // too, and so can a feed inside its two-phase region. From inside, the
  // request is searched once more from a start on the side where the
  // vapour fraction moves towards the held one, and that answer is
  // confirmed the same way.
  const bool saturation = vheld <= 0.0 || vheld >= 1.0;
  // A bubble or dew point stands only with its phases' fugacities equal
  // (polished onto the boundary where the search stopped short of it), at
  // most a trace of the held vapour fraction away, and confirmed.
  double restart = 0.0;
  const auto stands = [&] {
    if (a.iffail != 0 || !saturation) return;
    const FlrLnphiRecord shared;  // the point's phases, evaluated once for every check
    bool ok = FLRPOLISH(a, print, vheld);
    if (ok && std::fabs(a.fvapor - vheld) > kHeldTrace) {
      out(print, a, " FLASHR - VAPOUR FRACTION" + flnum(a.fvapor) + " IS NO SATURATION POINT");
      ok = false;
    }
    // Also a point off the boundary is confirmed: from inside the
    // two-phase region the confirmation gives the start of a new search.
    if (!FLRCONFIRM(a, print, vheld, flrvartol(s, a.itpfix), restart)) ok = false;
    if (!ok) a.iffail = 1;
  };
  // The point of the feed's trial phase of its own kind, or of the
  // incipient phase's (FLROWNPOINT), from a's T or P.
  enum class Trial { None, Own, Incipient };
  const auto ownroute = [&](Trial trial) {
    const bool dew = vheld >= 1.0;
    a.iffail = FLROWNPOINT(a, dew, trial == Trial::Incipient) ? 0 : 1;
    if (a.iffail == 0) {
      flrpointphases(a, dew, dew ? a.y : a.x, dew ? a.x : a.y);
      a.fvapor = vheld;
      a.fliqhc = a.ftotlq = 1.0 - vheld;
      a.fwater = a.gflsh = a.gabs = 0.0;
    }
    a.firstflash = false;
    a.flashed = s.last;
  };
  // Routing again from another start of the solved variable, searched
  // with steps of at most step when one is given, or by ownroute on trial.
  const auto again = [&](double start, double step = 0.0, Trial trial = Trial::None) {
    const int32_t inner = a.inner;
    a = entry;
    a.inner = inner;
    std::copy(x0.begin(), x0.end(), a.x.begin());
    std::copy(y0.begin(), y0.end(), a.y.begin());
    std::copy(k0.begin(), k0.end(), a.k.begin());
    s = entrysetup;
    (a.itpfix == 1 ? a.t : a.p) = start;
    if (step > 0.0 && a.itpfix == 1) a.steptp[0] = std::min(a.steptp[0], step);
    if (step > 0.0 && a.itpfix == 2) a.pstepmax = step;
    out(print, a, " FLASHR - SEARCHING AGAIN FROM T=" + flnum(a.t) + " P=" + flnum(a.p) +
                      (trial == Trial::Own         ? " ON A TRIAL OF THE FEED'S OWN KIND"
                       : trial == Trial::Incipient ? " ON A TRIAL OF THE INCIPIENT PHASE'S KIND"
                                                   : ""));
    if (trial != Trial::None)
      ownroute(trial);
    else
      route();
    restart = 0.0;
    stands();
  };
  const bool routed = a.iffail == 0;
  stands();
  // Where a routing's point was rejected, the bracketing below starts from
  // it (it lies beside the phase boundary the search went for), else from
  // the start the routing had.
  const double from = a.itpfix == 1 ? (routed ? a.t : entry.t) : (routed ? a.p : entry.p);
  // From inside the two-phase region: once more from the start
  // FLRCONFIRM gives.
  if (a.iffail != 0 && restart > 0.0) again(restart);
  // A saturation point the search missed from its start, or ended on a
  // point that is none, is looked for once more from the Wilson estimate
  // of the point, where that differs from the start (a start given, or
  // none made for the general search): a dry gas with a trace of water
  // searched from a start between its dew and bubble pressures ended on
  // K-values of the feed itself and, bracketed from there, on the bubble
  // pressure's side.
  double wilson = 0.0;  // the Wilson estimate of the point where it differs from the start
  if (a.iffail != 0 && saturation) {
    double t = entry.t, p = entry.p;
    WILSONTP(a.itpfix, a.ncv, a.tc, a.pc, a.omega, entry.z, vheld, t, p);
    const double first = a.itpfix == 1 ? entry.t : entry.p, second = a.itpfix == 1 ? t : p;
    if (std::fabs(second - first) > 1e-3 * first) {
      wilson = second;
      again(second);
    }
  }
  // A bubble or dew point still not found is looked for once more beside
  // the phase boundary that plain flashes find nearest to that point
  // (FLRBRACKET): from a dense feed's one phase the search can end on its
  // trivial solution, where the residual vanishes too (a gas of the gas plant,
  // chilled: its bubble temperature at 6,950 kPa searched from 209 or
  // 300 K ended at 216.7 K with K-values within 0.2 % of each other). The
  // search starts three widths of the narrowed bracket inside the two-phase
  // region, its steps three widths long: a first step of the usual 30 K
  // (a quarter of it beside the root), or of 5 % of a pressure of 7,000
  // kPa, goes back to the trivial solution, and close to a critical point
  // the residual on the one-phase side stays within GTOL for tenths of a
  // kelvin, so that a first step deep into it ends the search there. Its answer must lie within ten
  // widths of the boundary, or 1e-4 of it: the isothermal flash from fresh
  // K-values at the held fraction has a root of its own on the one-phase side there
  // (0.1 K below the bubble temperature of that gas at 7,000 kPa, 4.6e-4 of
  // it, where its liquid is still stable by the tangent plane), while close
  // to a critical point the plain flashes find two phases up to some 1e-4
  // beyond the point, where the feed is stable (methane/n-decane 0.7/0.3
  // under Peng-Robinson at 450 K: its bubble pressure 26,343.65 kPa, two
  // phases flashed up to 26,345.94 kPa). An answer farther away
  // stands where the plain flashes beside it find its own boundary within
  // its tolerance: another saturation point of the same kind (a gas
  // condensate's dew temperatures at 17,144 kPa, 261 K close to its
  // critical point and 344.7 K, the one bracketed, the other found). Where that search too
  // ends on no point, it starts again 2, 4, 6 and 8 % inside the region
  // (its answer held to the same ten widths): a dew temperature of
  // methane/propane 0.5/0.5 at 8,000 kPa searched from 322 to 330 K or
  // the Wilson estimate ended, from starts beside the boundary and 2 to 6 %
  // inside, on points that are none, and was found from 8 %.
  // A start the caller gave is bracketed first: the point sought is the one
  // whose boundary lies nearest it, where a feed has two of the kind
  // (methane/n-pentane 0.5/0.5 under Peng-Robinson at 429.569 K, its dew
  // pressures 6,511.9 and 8,446.7 kPa: from 6,000 or 7,000 kPa every search
  // ended above 9,200 kPa, and the bracket from there found the upper one).
  const double start = a.itpfix == 1 ? entry.t : entry.p;
  double inward = 0.0;
  for (const double origin : {given && routed && start != from ? start : 0.0, from}) {
    if (a.iffail == 0 || !saturation || !(origin > 0.0)) continue;
    double width = 0.0;
    const double boundary = FLRBRACKET(a, print, vheld, origin, width);
    if (inward == 0.0 && boundary > 0.0) inward = boundary * (1.0 + std::copysign(0.01, width));
    for (const double deeper : {0.0, 0.02, 0.04, 0.06, 0.08}) {
      if (!(boundary > 0.0) || (deeper > 0.0 && a.iffail == 0)) break;
      kept = true;
      if (deeper == 0.0)
        again(boundary + 3.0 * width, 3.0 * std::fabs(width));
      else
        again(boundary * (1.0 + std::copysign(deeper, width)));
      kept = false;
      a.pstepmax = 0.0;
      const double got = a.itpfix == 1 ? a.t : a.p;
      if (a.iffail == 0 && std::fabs(got - boundary) > std::max(10.0 * std::fabs(width), kBoundaryReach * boundary) &&
          !FLRBOUNDARY(a, flrvartol(s, a.itpfix), vheld)) {
        out(print, a, " FLASHR - POINT" + flnum(got) + " AWAY FROM THE PHASE BOUNDARY AT" + flnum(boundary));
        a.iffail = 1;
      }
    }
  }
  // Under an equation of state (no free water, no second K-value method)
  // a feed can have its bubble or dew point where its incipient phase is
  // of the feed's own kind, a second liquid beside a liquid feed or a
  // second vapour beside a vapour one: a lean gas condensate at 5,714.8
  // kPa, a dense liquid below 198.9 K, forms a second dense phase of four
  // times its n-decane there, whereas every search above, from Wilson's
  // K-values, follows a methane-rich phase that merges with the feed at
  // 203.5 K. That point is looked for last, from the routing's start and
  // from the Wilson estimate, and confirmed as any; and then, from the same
  // starts, the point of a trial of the incipient phase's kind on the
  // feed's tangent plane: close to a critical point the searches above can
  // meet no point of equal fugacities on the set's roots, and the plain
  // flashes can find one phase where the feed splits (methane/n-pentane
  // 0.9/0.1 under Peng-Robinson at 4,992.3 kPa: its bubble temperature
  // 193.06 K, one phase flashed up to 194.55 K, where the fixed-fraction
  // solvers end with fugacities 0.5 apart in ln f). A third start lies 1 %
  // inside the two-phase region from the boundary bracketed above, where
  // the feed splits on a trial: methane/n-decane 0.98/0.02 under
  // Peng-Robinson at 400 K, its upper dew pressure 17,371.96 kPa, searched
  // without a start or from 20,000 kPa, ended on points that are none.
  if (a.iffail != 0 && saturation && isoflash::FLOWNZSET() && propmethods::setoption(kKCorrelationOption) <= 0 &&
      !search && !polymer && a.flash != nullptr) {
    for (const Trial trial : {Trial::Own, Trial::Incipient})
      for (const double trialstart : {start, wilson, inward})
        if (a.iffail != 0 && trialstart > 0.0) again(trialstart, 0.0, trial);
  }
  if (!saved.empty()) {
    out(print, a, " FLASHR - RESTORE COMPOSITION OF HIGH PURITY WATER STREAM");
    std::copy(saved.begin(), saved.end(), a.z.begin());
    a.zw = a.z[wi];
  } else if (wall) {
    a.fliqhc = 0.0;
    a.fwater = a.ftotlq = 1.0 - a.fvapor;
  }
  if (a.iffail == 0) ownz(a);
  if (print >= 1) {
    // The last flash is the general search's last isothermal flash, else the fast route's answer.
    const double tliqhc = searched ? s.last[1] : a.fliqhc;
    out(print, a, " FLASHR ITRIAL" + std::to_string(s.itrial) + " IFFAIL" + std::to_string(a.iffail) + " VAR" +
                      flnum(a.var) + " *GFLSH*" + flnum(a.gflsh) + " TLIQHC" + flnum(tliqhc));
    out(print, a, " LEAVING FLASHR  DVAR/VAR" + flnum(a.var != 0.0 ? s.dvar / a.var : 0.0) + " T" + flnum(a.t) +
                      " P" + flnum(a.p));
  }
  datamgr::TIMERLEAVE(kTimeFLASHR, stamp);
  if (timed)
    out(1, a, "  LEAVE FLASHR- NNFLSR" + calls() + "  FLSHTS=" +
                  std::to_string(isoflash::nnflst() - flashes0) +
                  " KCALCS=" + std::to_string(kvalfug::KCALLAREA.calls - kcalls0));
}

}  // namespace flashdrv
