// FLS3W2: the first K-value pass of the flash with free water, with the
// vapour-fraction balance on a saved flash state.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "flashdrv/cflashctl.h"
#include "isoflash/flfreew.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flsplit.h"
#include "isoflash/flaids.h"
#include "isoflash/flwork.h"
#include "kvalfug/vllectl.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr int32_t kRootSteps = 60;
constexpr double kEmptyFeed = 1e-30, kStart = 0.5001;

void out(const TpFlashArgs& a, int32_t print, std::string_view text) {
  if (print > 0) platform::write_record(a.unit, text);
}

// Whether the saved K-values are all near one, so that a balance on them
// says nothing: all within 0.9..1.1, or the smallest at least 0.999 of the largest.
bool nearone(std::span<const double> k, std::size_t n) {
  bool within = true;
  double lo = 1e38, hi = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    within = within && k[i] >= 0.9 && k[i] <= 1.1;
    lo = std::min(lo, k[i]);
    hi = std::max(hi, k[i]);
  }
  const double ratio = hi > 0.0 ? lo / hi : 2.0;
  return within || ratio >= 0.999;
}

// The table of the balance (print level 4, and 3 when the pass finishes
// the flash): the feed, the phases, the K-values and those of the pass
// before of each component of the feed, with the amounts.
void balancetable(const TpFlashArgs& a) {
  platform::write_record(a.unit, " COMP            FEED               Y               X               K"
                                 "           YSTOR           XSTOR          XKSTOR");
  FLROWS(a.unit, 1, a.nflash, a.z, {a.z, a.y, a.x, a.k, a.ystor, a.xstor, a.xkstor});
  FLTRACE(1, 1, a.unit, "TRATE=", a.trate, "  FVAPOR=", a.fvapor, "  FTOTLQ=", a.ftotlq);
}

// The lines of the K-values in use: the fractions, YWD, XWD and IHVLLE,
// and at print level 3 exactly the table of the pass.
void kstate(const TpFlashArgs& a, int32_t print) {
  if (print <= 0) return;
  FLTRACE(print, 1, a.unit, " FLS3W2- 1930  FV FLHC FW=", a.fvapor, " ", a.fliqhc, " ", a.fwater);
  FLTRACE(print, 1, a.unit, " FLS3W2- 1930  YWD= ", propmethods::THSETHEAD.kwpure, "  XWD= ",
          propmethods::THSETHEAD.xwsol, " FLS3W2- 1930  IHVLLE=", kvalfug::vllectl(kvalfug::kVllIhvlle));
  if (print != 3) return;
  FLTRACE(print, 3, a.unit, " KXITER =", 0);
  platform::write_record(a.unit, " COMP               Y               X               K          XKSTOR");
  FLROWS(a.unit, 1, a.nflash, a.z, {a.y, a.x, a.k, a.xkstor});
}

// The vapour-fraction balance on the K-values in a.k; its root-search
// steps into iriter.
void balance(TpFlashArgs& a, int32_t print, int32_t& iriter) {
  const double absent = simdb::flashtol(8);
  int32_t status = 0;
  iriter = 0;
  a.iffail = 0;
  const double start = fltarget(a);
  double xlo = 0.0, xcur = 0.0, xhi = 0.0, flo = 0.0, fcur = 0.0, fhi = 0.0;
  bool stepped = false;
  for (;;) {
    FLWATSPLIT(a.ncomp, a.nflash, a.ifixlw, a.zwater, a.ftotlq, a.fliqhc, a.fwater, a.fvapor, a.gflsh, a.z, a.x,
               a.y, a.k);
    flashdrv::cflashctl(flashdrv::kCflBalance) = 0;
    if (print >= 4) balancetable(a);
    if (a.ifixlw > 0) return;
    if (print >= 2 && (iriter == 0 || print >= 4))
      out(a, print, "  IRITER          FLIQHC          FWATER          FTOTLQ          FVAPOR           GFLSH");
    FLTRACE(print, 2, a.unit, iriter, " ", a.fliqhc, " ", a.fwater, " ", a.ftotlq, " ", a.fvapor, " ", a.gflsh);
    // An exact root is accepted even before the first root step: from it
    // the search could form no bracket around a sign change.
    if (a.gflsh == 0.0) return;
    if (stepped) {
      if (std::fabs(a.gflsh) <= a.gtol) return;
      if (a.gflsh > 0.0 && a.fliqhc <= absent) return;
      if (a.gflsh < 0.0 && a.fvapor <= absent) return;
    }
    stepped = true;
    FLROOTSTEP(iriter, kRootSteps, a.fliqhc, xlo, xcur, xhi, flo, fcur, fhi, a.gflsh, start, a.iffail, status);
    if (status == 1) return;
    if (status == 2) {
      if (std::fabs(a.gflsh) > a.gtol && a.fwater == 0.0) {
        flashdrv::cflashctl(flashdrv::kCflBalance) = 1;
        DRICE(xcur, a.k, a.z, a.x, a.y, a.gtol, a.nflash, print, a.unit);
        a.fvapor = 1.0 - SLFRAC;
        a.fliqhc = a.ftotlq = SLFRAC;
      }
      a.gflsh = 0.0;
      return;
    }
  }
}

// The largest relative change of the K-values from those of the pass
// before over the components of the feed from 1e-4 on, each limited to
// 1e-15..1e15.
double kchange(const TpFlashArgs& a) {
  double d = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i) {
    if (!(a.z[i] >= 1e-4)) continue;
    const double kc = std::clamp(a.k[i], 1e-15, 1e15), ks = std::clamp(a.xkstor[i], 1e-15, 1e15);
    d = std::max(d, std::fabs(kc - ks) / kc);
  }
  return d;
}

// Keeps the pass just made as the pass before: the changes of x and y and
// XSTOR, YSTOR, XKSTOR; the line of the pass (print level above 0) before.
void keep(TpFlashArgs& a, int32_t print, int32_t iriter) {
  const auto n = static_cast<std::size_t>(a.nflash);
  if (print > 0) {
    const double dkpct = kchange(a), zv = a.vaprec.empty() ? 0.0 : a.vaprec[0],
                 zl = a.liqrec.empty() ? 0.0 : a.liqrec[0];
    out(a, print, "  K/R ITER          DKPCT    AVG              ZV              ZL          FLIQHC"
                  "          FWATER          FVAPOR           GFLSH");
    FLTRACE(print, 1, a.unit, "TP ", 0, "/", iriter, "/", 0, "/", dkpct < 1e-3 ? 0 : 1, "/", 1, "/", a.kxnew, " ",
            dkpct, " ", 0.5, " ", zv, " ", zl, " ", a.fliqhc, " ", a.fwater, " ", a.fvapor, " ",
            a.gflsh);
  }
  if (a.fvapor <= 0.0) {
    numerics::VECNORMCHK(a.nflash, a.y);
  } else if (a.fvapor >= 1.0) {
    numerics::VECNORMCHK(a.nflash, a.x);
  }
  const bool changes = a.dx.size() >= n && a.dxold.size() >= n && a.dy.size() >= n && a.dyold.size() >= n;
  for (std::size_t i = 0; i < n; ++i) {
    if (changes) {
      a.dyold[i] = a.dy[i];
      a.dy[i] = a.y[i] - a.ystor[i];
      a.dxold[i] = a.dx[i];
      a.dx[i] = a.x[i] - a.xstor[i];
    }
    a.ystor[i] = a.y[i];
    a.xstor[i] = a.x[i];
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncomp); ++i) a.xkstor[i] = a.k[i];
}

}  // namespace

void FLS3W2(TpFlashArgs& a, int32_t print, int32_t& iigo) {
  int32_t& ihvlle = kvalfug::vllectl(kvalfug::kVllIhvlle);
  const auto n = static_cast<std::size_t>(a.nflash), nk = static_cast<std::size_t>(a.ncomp);
  FLTRACE(print, 1, a.unit, " ENTERED FLS3W2 T=", a.t, " P=", a.p, " GTOL=", a.gtol, " IFIXLW=", a.ifixlw,
          " ITPFIX=", a.itpfix, "  IEOS=", a.ieos, " KXFLAG=", a.kxflag, " KXOPT=", a.kxopt, " INITFL=", a.initfl);
  ihvlle = 2;
  iigo = 0;
  a.iffail = 0;
  a.kxnew = 1;
  if (a.ifixlw == 0 && a.initfl == 0) a.fliqhc = kStart;
  std::fill_n(a.xstor.begin(), n, 0.0);
  std::fill_n(a.ystor.begin(), n, 0.0);
  std::fill_n(a.xkstor.begin(), nk, 0.0);
  const auto finish = [&] {
    a.gabs = std::fabs(a.gflsh);
    if (print == 3) balancetable(a);
    iigo = 2;
  };
  if (!(a.trate > kEmptyFeed)) {
    a.fliqhc = a.fwater = a.ftotlq = a.fvapor = a.gflsh = 0.0;
    std::fill_n(a.x.begin(), n, 0.0);
    std::fill_n(a.y.begin(), n, 0.0);
    finish();
  } else {
    int32_t& save = flashdrv::cflashctl(flashdrv::kCflSaveSwitch);
    bool fixed = false;
    if (save == 2 && a.kxopt == 1) {
      save = 1;
      FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.ncomp, a.k);
      const bool split = a.fvapor >= simdb::flashtol(8) && a.fvapor <= simdb::flashtol(9);
      fixed = split || !nearone(a.k, nk);
    }
    if (fixed) {
      kstate(a, print);
      int32_t iriter = 0;
      balance(a, print, iriter);
      if (a.kxflag == 1) {
        finish();
      } else {
        keep(a, print, iriter);
        a.kxopt = 2;
      }
    }
    if (iigo == 0) {
      int32_t kxfail = 0;
      const bool ok = fwkcalc(a, a.y, a.x, a.kxopt - 1, kFwBothPhases, kxfail);
      ihvlle = 1;
      iigo = ok ? 1 : 2;
      kstate(a, print);
      if (!ok) out(a, print, " FLS3W2 - KVALUE CALCS FAILED");
    }
  }
  ihvlle = 0;
  FLTRACE(print, 1, a.unit, " LEAVING FLS3W2 - IIGO=", iigo);
}

}  // namespace isoflash
