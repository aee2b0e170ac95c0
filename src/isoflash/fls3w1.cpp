// FLS3W1: the flash with free water as a third phase: first K-value pass,
// composition estimate, phase decision, region code, three-phase split and
// the one- and two-phase results.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "datamgr/msgargs.h"
#include "isoflash/flalgos.h"
#include "isoflash/flfreew.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "isoflash/rrsolve.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr double kFar = 1e30, kKFloor = 1e-12, kLow = -0.02, kHigh = 1.02;

void out(const TpFlashArgs& a, int32_t level, std::string_view text) {
  if (a.print >= level) platform::write_record(a.unit, text);
}

// The components the trace tables list: all of them from print level 4,
// else at most 20, but always as far as the water.
int32_t printcount(const TpFlashArgs& a, int32_t water) {
  return std::max(a.print >= 4 ? a.ncomp : std::min(a.ncomp, 20), water);
}

// The K-value table (feed and K of each component first..last present in
// the feed) and the composition table (vapour, liquid, the working
// hydrocarbon liquid and, where there is some, the water phase).
void ktable(const TpFlashArgs& a, int32_t first, int32_t last) {
  out(a, 0, " FLS3W1-  COMP            FEED          XKVALU");
  FLROWS(a.unit, first, last, a.z, {a.z, a.k});
}
void xtable(const TpFlashArgs& a, const FwState& s, int32_t first, int32_t last) {
  out(a, 0, " FLS3W1-  COMP               Y            XLIQ               X               Z");
  FLROWS(a.unit, first, last, a.z, {a.y, a.x, s.x, s.zw}, true);
}

// The composition estimate: the hydrocarbon split of the feed less an
// estimate of the free water, with the K-values of the first pass.
void estimate(TpFlashArgs& a, FwState& s, std::size_t w, int32_t threshold) {
  const auto n = static_cast<std::size_t>(a.ncomp);
  const double xwd = propmethods::THSETHEAD.xwsol, ywd = propmethods::THSETHEAD.kwpure;
  for (std::size_t i = 0; i < n; ++i) {
    s.zc[i] = a.z[i];
    s.xkd[i] = std::max(a.k[i], kKFloor);
    s.zd[i] = a.z[i];
  }
  double freew = a.z[w] - xwd - ywd;
  if (freew < 0.0) freew = 0.01 * a.z[w];
  s.zd[w] = a.z[w] - freew;
  numerics::VECNORMCHK(a.ncomp, s.zd);
  double v = 0.0;
  int32_t iter = 0, status = 0;
  FLASHK(a.ncomp, s.zd, s.xkd, simdb::FLSMALL, s.xd, s.yd, v, iter, status);
  if (status == 4) fwwarn(a, threshold, "FLS3W1 - COMPOSITION ESTIMATE - FLASHK FAILED");
  for (std::size_t i = 0; i < n; ++i) {
    a.y[i] = s.y[i] = s.yd[i];
    a.x[i] = s.x[i] = s.xd[i];
    s.zw[i] = 0.0;
    a.flags[i] = a.z[i] > 0.0 ? 1 : 0;
  }
  s.zw[w] = 1.0;
  const double evapor = (1.0 - freew) * v, eliqhc = 1.0 - evapor - freew, etotlq = freew + eliqhc;
  s.thetay = evapor;
  s.thetax = etotlq > 0.0 ? eliqhc / etotlq : eliqhc;
  s.thetaz = etotlq > 0.0 ? freew / etotlq : freew;
  FLTRACE(a.print, 2, a.unit, "AFTER FLS3W2 - N0CV=", a.ncomp);
  if (a.print >= 3) xtable(a, s, 1, s.printcount);
  FLTRACE(a.print, 2, a.unit, " FLS3W1-  EVAPOR ELIQHC EWATER=", evapor, " ", eliqhc, " ", freew);
  FLTRACE(a.print, 2, a.unit, " FLS3W1-  ETOTLQ=ELIQHC+EWATER=", etotlq);
  FLTRACE(a.print, 2, a.unit, " FLS3W1- THETAY THETAX THETAZ =", s.thetay, " ", s.thetax, " ", s.thetaz);
}

// The rest of the flash after the check of the water component; IFFAIL 0 or 1.
int32_t solve(TpFlashArgs& a, int32_t threshold, std::size_t w) {
  const int32_t reduced = a.print >= 2 ? a.print : 0;
  int32_t iigo = 0;
  FLS3W2(a, reduced, iigo);
  FLTRACE(a.print, 2, a.unit, "AFTER FLS3W2 - IIGO=", iigo);
  FLTRACE(a.print, 2, a.unit, " FV=", a.fvapor, " FL=", a.fliqhc, " FW=", a.fwater, " GF=", a.gflsh);
  if (iigo == 2) return 1;
  const double xwd = propmethods::THSETHEAD.xwsol, ywd = propmethods::THSETHEAD.kwpure;
  FLTRACE(a.print, 2, a.unit, " FLS3W1- YWD=", ywd, "   XWD=", xwd);
  FwState& s = FWSTATE;
  s.threshold = threshold;
  s.tolk = simdb::flashtol(5) / 10.0;
  s.deckzy = ywd > 0.0 ? 1.0 / ywd - 1.0 : kFar;
  a.k[w] = xwd > 0.0 ? ywd / xwd : kFar;
  s.printcount = printcount(a, static_cast<int32_t>(w) + 1);
  if (a.print >= 2) ktable(a, 1, s.printcount);
  estimate(a, s, w, threshold);
  int32_t ierr = 0;
  FLWPH1(a, s, ierr);
  FLTRACE(a.print, 2, a.unit, "AFTER FLWPH1 - IERR3=", ierr);
  fwthetas(a, 1, s);
  if (ierr == 90) FLHIST(1, 1, 1, a.t, a.p, a.nflash, a.z);
  if (ierr != 0) return 1;
  int32_t iphtyp = 0;
  FLS3RG(a.unit, reduced, s.thetax, s.thetay, s.thetaz, iphtyp);
  if (iphtyp == kRegionYXZ) {
    FLAS3W(a, s, 1, ierr);
    FLTRACE(a.print, 2, a.unit, "AFTER FLAS3W - IERR3=", ierr);
    fwthetas(a, 1, s);
    const auto outside = [](double f) { return f > kHigh || f < kLow; };
    if (ierr == 0 && (outside(s.thetaz) || outside(s.thetax) || outside(s.thetay))) {
      ierr = 1;
      fwwarn(a, threshold, "THETAY, THETAX OR THETAZ IS NOT BETWEEN -0.02 AND 1.02");
    }
    if (ierr != 0) return 1;
    FLS3RG(a.unit, reduced, s.thetax, s.thetay, s.thetaz, iphtyp);
  }
  FLTRACE(a.print, 2, a.unit, " FLS3W1- THETAY THETAX THETAZ =", s.thetay, " ", s.thetax, " ", s.thetaz);
  int32_t fwpath = 0;
  FLWONE(a, reduced, s, iphtyp, fwpath);
  // A region FLWONE does not know is no result.
  if (fwpath == kFwUnknown) return 1;
  if (fwpath != kFwSolved) {
    double teta = 0.0;
    FLWTWO(a, s, teta, iphtyp, fwpath);
    if (fwpath == kFwFailed) {
      const std::string_view text = datamgr::MSGARGS.line.sv();
      fwissue(a, std::string(text.substr(0, text.find_last_not_of(' ') + 1)));
    }
    if (fwpath == kFwFailed || fwpath == kFwQuiet) return 1;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncomp); ++i)
    if (a.z[i] <= 0.0) a.x[i] = a.y[i] = 0.0;
  return 0;
}

}  // namespace

void FLS3W1(TpFlashArgs& a, int32_t threshold) {
  const int32_t water = fldecnt();
  FLTRACE(a.print, 1, a.unit, " ENTERED FLS3W1 T=", a.t, " P=", a.p, "  IDECNT=", water);
  const bool inrange = water > 0 && water <= a.ncomp;
  fwreset(FWSTATE, static_cast<std::size_t>(std::max(a.ncomp, a.nflash)));
  a.iffail = inrange ? solve(a, threshold, static_cast<std::size_t>(water - 1)) : 1;
  if (a.print >= 2) {
    FLTRACE(a.print, 2, a.unit, "IFFAIL=", a.iffail);
    FLTRACE(a.print, 2, a.unit, " FLS3W1-  FVAPOR FLIQHC FWATER=", a.fvapor, " ", a.fliqhc, " ", a.fwater);
    FLTRACE(a.print, 2, a.unit, " FLS3W1-  FTOTLQ=FLIQHC+FWATER=", a.ftotlq);
    FLTRACE(a.print, 2, a.unit, " FLS3W1- YWD=", propmethods::THSETHEAD.kwpure, "   XWD=",
            propmethods::THSETHEAD.xwsol);
    // Print level 2 shows only the water's rows.
    const int32_t first = a.print == 2 ? water : 1, last = a.print == 2 ? water : printcount(a, water);
    if (inrange) xtable(a, FWSTATE, first, last);
    double sy = 0.0, sx = 0.0, d = 0.0;
    FLSUMDIFF(a.ncomp, a.y, a.x, sy, sx, d);
    FLTRACE(a.print, 2, a.unit, "  SUM=", sy, " ", sx, " ", d);
    if (inrange) ktable(a, first, last);
  }
  FLTRACE(a.print, 1, a.unit, " LEAVING FLS3W1 - IFFAIL=", a.iffail);
}

}  // namespace isoflash
