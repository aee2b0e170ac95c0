// FLWONE and FLWTWO: the results of the flash with free water once its
// phase region is known; FLWTWO iterates the two-phase regions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/msgargs.h"
#include "isoflash/flfreew.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/rrsolve.h"
#include "numerics/vecnormchk.h"
#include "numerics/vecsum.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// Reaching this pass without convergence is a failure; a pass 100 that meets the tolerance still
// counts as solved.
constexpr int32_t kPassLimit = 100;
constexpr double kFar = 1e30, kWaterLiquid = 0.999999;
// The lower TETA bound is the single-precision value of -0.2.
constexpr double kTetaLow = static_cast<double>(-0.2f), kTetaHigh = 1.2;

void out(const TpFlashArgs& a, int32_t print, std::string_view text) {
  if (print > 0) platform::write_record(a.unit, text);
}

// The quiet failure of FLWTWO (9851): no phase fractions.
void quiet(TpFlashArgs& a, int32_t& fwpath) {
  // The fractions are cleared so that no values from the abandoned iteration are taken for a
  // result.
  fwpath = kFwQuiet;
  a.fvapor = a.fliqhc = a.fwater = a.ftotlq = 0.0;
}

// A failure of FLWTWO: the text for FLS3W1 at print level threshold or
// more (9850, the fractions stay as they were), else quietly.
void failed(TpFlashArgs& a, const FwState& s, std::string_view text, int32_t& fwpath) {
  if (a.print >= s.threshold) {
    datamgr::MSGARGS.line = text;
    fwpath = kFwFailed;
  } else {
    quiet(a, fwpath);
  }
}

// A table of FLWTWO (print level 3): its heading and the rows of the
// components of the feed copy above 0 among the first the tables list.
void table(const TpFlashArgs& a, const FwState& s, std::string_view heading,
           std::initializer_list<std::span<const double>> columns) {
  platform::write_record(a.unit, heading);
  FLROWS(a.unit, 1, std::min(s.printcount, a.ncomp), s.zc, columns);
}

}  // namespace

// The fractions and compositions come from s, where FLWPH1 puts them. Single-phase regions replace
// the fractions with exact ones and zeros, while for two phases the values are only a start for
// FLWTWO.
void FLWONE(TpFlashArgs& a, int32_t print, FwState& s, int32_t iphtyp, int32_t& fwpath) {
  const auto n = static_cast<std::size_t>(a.ncomp);
  out(a, print, " ENTERED FLWONE");
  a.fvapor = s.thetay;
  a.fwater = s.thetaz;
  a.fliqhc = s.thetax;
  a.ftotlq = std::clamp(1.0 - s.thetay, 0.0, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    // FLWTWO reads xd for its region check and a.y and a.x for its first K-values, so both sets
    // are filled here.
    s.xd[i] = a.x[i] = s.x[i];
    s.yd[i] = a.y[i] = s.y[i];
    s.zd[i] = s.zw[i];
  }
  const auto single = [&](double v, double l, double w) {
    a.fvapor = v;
    a.fliqhc = l;
    a.fwater = w;
    a.ftotlq = l + w;
  };
  std::string what;
  // A single vapour or liquid takes the feed as its composition, in a alone; the copies in s stay
  // as loaded. For water alone the compositions are not touched.
  switch (iphtyp) {
    case kRegionYXZ: what = "VAPOR,LIQUID,WATER"; break;
    case kRegionY:
      what = "SINGLE PHASE - VAPOR";
      std::copy_n(a.z.begin(), n, a.y.begin());
      single(1.0, 0.0, 0.0);
      break;
    case kRegionX:
      what = "SINGLE PHASE - LIQUID";
      std::copy_n(a.z.begin(), n, a.x.begin());
      single(0.0, 1.0, 0.0);
      break;
    case kRegionZ:
      what = "SINGLE PHASE - WATER";
      single(0.0, 0.0, 1.0);
      break;
    case kRegionYX:
    case kRegionYZ:
    case kRegionXZ: what = "TWO PHASES"; break;
    default: what = "UNKNOWN PHASE REGION"; break;
  }
  // The path is chosen by comparing the text, so rewording a phrase above also means changing it
  // here.
  fwpath = what == "TWO PHASES" ? kFwTwoPhase : what == "UNKNOWN PHASE REGION" ? kFwUnknown : kFwSolved;
  if (print >= 2) out(a, print, " FLWONE- " + what + " - IPHTYP=" + std::to_string(iphtyp));
  if (print > 0) out(a, print, " LEAVING FLWONE - IPHTYP=" + std::to_string(iphtyp));
}

// Successive substitution: K-values at the current compositions, a split by FLASHK on them, new
// compositions from the split, until the split's K-values stop changing. FLASHK's yd is the first
// phase of the region, which is the hydrocarbon liquid when there is no vapour.
void FLWTWO(TpFlashArgs& a, FwState& s, double& teta, int32_t& iphtyp, int32_t& fwpath) {
  const auto n = static_cast<std::size_t>(a.ncomp);
  const auto w = static_cast<std::size_t>(fldecnt() - 1);
  const int32_t print = a.print;
  out(a, print, " ENTERED FLWTWO");
  if (print >= 2) {
    const char* what = iphtyp == kRegionYX   ? "VAPOR AND LIQUID"
                       : iphtyp == kRegionYZ ? "VAPOR AND WATER"
                       : iphtyp == kRegionXZ ? "LIQUID AND WATER"
                                             : "";
    FLTRACE(print, 2, a.unit, " FLWTWO- ", what);
  }
  if (print >= 3)
    table(a, s, " FLWTWO-  COMP      YD= VAPOR      XD= LIQ1     ZD= WATER      XKVALU", {s.yd, s.xd, s.zd, a.k});
  // A liquid that is practically all water is treated as the free-water phase, which changes both
  // the K-values of the split and where the fractions go at the end.
  if (iphtyp == kRegionYX && s.xd[w] >= kWaterLiquid) {
    if (print >= 2) out(a, print, "RESET PHASE REGION TO VAPOR AND WATER");
    iphtyp = kRegionYZ;
  }
  if (iphtyp != kRegionYX && iphtyp != kRegionYZ && iphtyp != kRegionXZ) return quiet(a, fwpath);
  // The K-values of the split: the vapour-liquid ones in region 2, else
  // only the water distributes (its fraction in the first phase).
  const auto splitk = [&] {
    // The huge K keeps everything but water in the first phase. Because the second phase is pure
    // water, the K of water equals its fraction in the first: 0.03 in the vapour gives K = 0.03 /
    // 1. In these regions only water can therefore change K between passes.
    for (std::size_t i = 0; i < n; ++i)
      s.xkd[i] = iphtyp == kRegionYX ? std::max(a.k[i], kRrKMin) : kFar;
    if (iphtyp == kRegionYZ) s.xkd[w] = a.y[w];
    if (iphtyp == kRegionXZ) s.xkd[w] = a.x[w];
  };
  splitk();
  // A local copy, so that loosening it later does not affect s.tolk, which also serves as the
  // composition threshold below.
  double tol = s.tolk, dkmax = 0.0;
  int32_t iterk = 0;
  for (;;) {
    ++iterk;
    FLTRACE(print, 3, a.unit, "  TOP OF LOOP - ITERK=", iterk);
    // Must be saved before splitk runs again, as the convergence test compares the two sets.
    s.kxyold = s.xkd;
    numerics::VECNORMCHK(a.ncomp, a.y);
    numerics::VECNORMCHK(a.ncomp, a.x);
    int32_t kxfail = 0;
    // The first pass may reuse the last evaluation if temperature, pressure and compositions are
    // unchanged; later passes always evaluate anew.
    bool ok = fwkvalues(a, s, a.y, a.x, iterk == 1, kxfail);
    // With water as the second phase the liquid is formed as y / K further down, so every
    // component present in the vapour needs a positive K.
    if (ok && iphtyp == kRegionYZ)
      for (std::size_t i = 0; i < n; ++i) ok = ok && !(a.y[i] > 0.0 && !(a.k[i] > 0.0));
    if (!ok) return failed(a, s, "FLWTWO - WATER FLASH KVALUE CALCS FAILED", fwpath);
    splitk();
    int32_t iriter = 0, status = 0;
    FLASHK(a.ncomp, s.zc, s.xkd, simdb::FLSMALL, s.xd, s.yd, teta, iriter, status);
    if (status == 4) return failed(a, s, "FLWTWO - TWO PHASE SYSTEM - FLASHK FAILED", fwpath);
    if (print >= 3) {
      FLTRACE(print, 3, a.unit, "  AFTER FLASHK ITERK=", iterk, " IRITER=", iriter, " TETA=", teta, " IERR=", status);
      table(a, s, " COMP             YD              XD", {s.yd, s.xd});
      FLTRACE(print, 3, a.unit, " SUM=", numerics::VECSUM(a.ncomp, s.yd), " ", numerics::VECSUM(a.ncomp, s.xd));
    }
    // The second phase is set to exactly pure water, replacing what the split computed for it.
    if (iphtyp != kRegionYX) {
      std::fill_n(s.xd.begin(), n, 0.0);
      s.xd[w] = 1.0;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (iphtyp == kRegionYX) {
        a.y[i] = s.yd[i];
        a.x[i] = s.xd[i];
      } else if (iphtyp == kRegionYZ) {
        a.y[i] = s.yd[i];
        // No hydrocarbon liquid exists in this region; this is the composition that would be in
        // equilibrium with the vapour, needed for the next K evaluation.
        a.x[i] = a.y[i] > 0.0 ? a.y[i] / a.k[i] : 0.0;
      } else {
        a.x[i] = s.yd[i];
        a.y[i] = a.k[i] * s.yd[i];
      }
    }
    // The first pass compares against starting values only, so it is never accepted and at least
    // two passes run.
    if (iterk == 1) continue;
    dkmax = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      if (s.zc[i] > s.tolk) dkmax = std::max(dkmax, std::fabs(s.xkd[i] - s.kxyold[i]) / s.xkd[i]);
    FLTRACE(print, 1, a.unit, "  ITERK=", iterk, " IRITER=", iriter, " TETA=", teta, " DKMAX=", dkmax);
    if (print >= 3) {
      table(a, s, " COMP        Y PHASE     X PHASE", {a.y, a.x});
      std::vector<double> rel(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (s.xkd[i] > 0.0) rel[i] = std::fabs(s.xkd[i] - s.kxyold[i]) / s.xkd[i];
      table(a, s, " COMP         KXYOLD   XKD= KVALUE  REL DIFFERENCE", {s.kxyold, s.xkd, rel});
    }
    // Slow cases get a looser tolerance, in force from the same pass: 1e-6 becomes 1e-5 at pass 41
    // and 1e-4 at pass 61.
    if (iterk == 41 || iterk == 61) tol *= 10.0;
    if (dkmax < tol) break;
    if (iterk >= kPassLimit) {
      if (print > 0)
        out(a, print, " FLWTWO - FINAL ITERK=" + std::to_string(iterk) + " TETA=" + flnum(teta) + " DKMAX=" +
                          flnum(dkmax));
      return failed(a, s, "FLWTWO - WATER FLASH NOT CONVERGED AFTER 100 ITER", fwpath);
    }
  }
  if (print > 0)
    out(a, print, " FLWTWO - FINAL ITERK=" + std::to_string(iterk) + " TETA=" + flnum(teta) + " DKMAX=" + flnum(dkmax));
  // The negated range test also rejects a NaN. Values slightly outside 0 to 1 are accepted and
  // clamped below: 1.1 becomes 1, a single first phase.
  if (!(teta >= kTetaLow && teta <= kTetaHigh)) {
    char value[32];
    std::snprintf(value, sizeof value, "%15.6E", teta);
    return failed(a, s, std::string("FLWTWO FAILED - TETA=") + value + " IS " +
                            (teta <= 1.1 ? "BELOW -0.20" : "ABOVE 1.20"), fwpath);
  }
  teta = std::clamp(teta, 0.0, 1.0);
  if (print >= 2) out(a, print, " FLWTWO- SOLVED - TWO PHASES - IPHTYP=" + std::to_string(iphtyp));
  if (iphtyp == kRegionYX) {
    a.fvapor = teta;
    a.fliqhc = a.ftotlq = 1.0 - teta;
    a.fwater = 0.0;
  } else if (iphtyp == kRegionYZ) {
    // The liquid formed as y / K need not sum to 1, so it is normalised before it is handed back.
    numerics::VECNORMCHK(a.ncomp, a.x);
    a.fvapor = teta;
    a.fwater = a.ftotlq = 1.0 - teta;
    a.fliqhc = 0.0;
  } else {
    double s1 = 0.0, s2 = 0.0;
    // All components except water should be in the first phase, so their feed total must equal
    // teta times their share there. With 0.7 in the feed and teta 0.75 that share is 0.9333, and
    // 0.75 x 0.9333 gives 0.7 again.
    for (std::size_t i = 0; i < n; ++i) {
      if (i == w) continue;
      s1 += s.zc[i];
      s2 += teta * s.yd[i];
    }
    if (std::fabs(s1 - s2) > 1e-5 * std::fabs(s1)) {
      out(a, print, "LIQUID AND WATER PHASES ARE SWITCHED ********");
      numerics::VECNORM(a.ncomp, s.xd);
      for (std::size_t i = 0; i < n; ++i) {
        a.x[i] = s.xd[i];
        a.y[i] = a.k[i] * s.xd[i];
      }
    }
    numerics::VECNORMCHK(a.ncomp, a.y);
    a.fvapor = 0.0;
    a.fliqhc = teta;
    a.fwater = 1.0 - teta;
    a.ftotlq = 1.0;
  }
  fwpath = kFwSolved;
  if (print > 0)
    out(a, print, " LEAVING FLWTWO - FV,FHC,FW=" + flnum(a.fvapor) + " " + flnum(a.fliqhc) + " " + flnum(a.fwater));
}

}  // namespace isoflash
