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
  if (a.print >= 2)
    out(a, 2, " FLS3W1-  EVAPOR ELIQHC EWATER=" + flnum(evapor) + " " + flnum(eliqhc) + " " + flnum(freew));
  if (a.print >= 2)
    out(a, 2, " FLS3W1- THETAY THETAX THETAZ =" + flnum(s.thetay) + " " + flnum(s.thetax) + " " + flnum(s.thetaz));
}

// The rest of the flash after the check of the water component; IFFAIL 0 or 1.
int32_t solve(TpFlashArgs& a, int32_t threshold, std::size_t w) {
  const int32_t reduced = a.print >= 2 ? a.print : 0;
  int32_t iigo = 0;
  FLS3W2(a, reduced, iigo);
  if (a.print >= 2) out(a, 2, "AFTER FLS3W2 - IIGO=" + std::to_string(iigo));
  if (iigo == 2) return 1;
  const double xwd = propmethods::THSETHEAD.xwsol, ywd = propmethods::THSETHEAD.kwpure;
  if (a.print >= 2) out(a, 2, " FLS3W1- YWD=" + flnum(ywd) + "   XWD=" + flnum(xwd));
  FwState& s = FWSTATE;
  fwreset(s, static_cast<std::size_t>(std::max(a.ncomp, a.nflash)));
  s.threshold = threshold;
  s.tolk = simdb::flashtol(5) / 10.0;
  s.deckzy = ywd > 0.0 ? 1.0 / ywd - 1.0 : kFar;
  a.k[w] = xwd > 0.0 ? ywd / xwd : kFar;
  estimate(a, s, w, threshold);
  int32_t ierr = 0;
  FLWPH1(a, s, ierr);
  if (a.print >= 2) out(a, 2, "AFTER FLWPH1 - IERR3=" + std::to_string(ierr));
  if (ierr == 90) FLHIST(1, 1, 1, a.t, a.p, a.nflash, a.z);
  if (ierr != 0) return 1;
  int32_t iphtyp = 0;
  FLS3RG(a.unit, reduced, s.thetax, s.thetay, s.thetaz, iphtyp);
  if (iphtyp == kRegionYXZ) {
    FLAS3W(a, s, 1, ierr);
    if (a.print >= 2) out(a, 2, "AFTER FLAS3W - IERR3=" + std::to_string(ierr));
    const auto outside = [](double f) { return f > kHigh || f < kLow; };
    if (ierr == 0 && (outside(s.thetaz) || outside(s.thetax) || outside(s.thetay))) {
      ierr = 1;
      fwwarn(a, threshold, "THETAY, THETAX OR THETAZ IS NOT BETWEEN -0.02 AND 1.02");
    }
    if (ierr != 0) return 1;
    FLS3RG(a.unit, reduced, s.thetax, s.thetay, s.thetaz, iphtyp);
  }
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
  if (a.print >= 1)
    out(a, 1, " ENTERED FLS3W1 T=" + flnum(a.t) + " P=" + flnum(a.p) + "  IDECNT=" + std::to_string(water));
  a.iffail = water <= 0 || water > a.ncomp ? 1 : solve(a, threshold, static_cast<std::size_t>(water - 1));
  if (a.print >= 2)
    out(a, 2, " FLS3W1-  FVAPOR FLIQHC FWATER=" + flnum(a.fvapor) + " " + flnum(a.fliqhc) + " " + flnum(a.fwater));
  if (a.print >= 1) out(a, 1, " LEAVING FLS3W1 - IFFAIL=" + std::to_string(a.iffail));
}

}  // namespace isoflash
