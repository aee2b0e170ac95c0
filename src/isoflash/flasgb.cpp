// FLASGB, the Gibbs flash, and GBSTABDRV, its bridge between K-values and
// the stability analysis.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "flashdrv/cflashctl.h"
#include "isoflash/flwork.h"
#include "isoflash/gbeos.h"
#include "isoflash/gbtrace.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/stabl.h"
#include "kvalfug/kcalc.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

// Makes the Gibbs flash: it checks the input, finds starting K-values, runs the stability analysis
// and copies its split back to the caller. FLASGB takes saved K-values or calls KCALC, floors them
// and hands them to GBSTABDRV, which passes their logarithms to STABL and returns plain ratios
// y/x. A problem found before the analysis goes through refuse, which leaves a complete
// one-composition answer with iffail 1. Results are written through GbArgs fields that refer to
// the caller's variables, although the struct itself is const.
bool finite(std::span<const double> v, std::size_t n) {
  return std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), [](double e) { return std::isfinite(e); });
}

// Why the flash cannot be made (empty when it can): the component count, T,
// P, the feed, the compositions KCALC would read and the K method.
std::string badinput(const GbArgs& a, bool kcalc) {
  char why[160];
  const auto n = static_cast<std::size_t>(a.nc);
  // The comparisons are negated so that a NaN, which compares false with > and >=, is refused too.
  if (!(a.t > 0.0) || !std::isfinite(a.t) || !(a.p > 0.0) || !std::isfinite(a.p)) {
    std::snprintf(why, sizeof why, "TEMPERATURE %g K OR PRESSURE %g KPA IS NOT A POSITIVE NUMBER", a.t, a.p);
    return why;
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(a.z[i] >= 0.0) || !std::isfinite(a.z[i])) {
      std::snprintf(why, sizeof why, "FEED FRACTION %g OF COMPONENT %zu IS NOT A FRACTION", a.z[i], i + 1);
      return why;
    }
    sum += a.z[i];
  }
  if (!(sum > 0.0)) return "THE FEED HOLDS NO COMPONENT";
  if (kcalc && (!finite(a.x, n) || !finite(a.y, n)))
    return "THE PHASE COMPOSITIONS FOR THE K-VALUE ESTIMATE ARE NOT NUMBERS";
  std::string eos;
  if (GBEOSCHECK(a.nc, eos) != 0) return eos;
  return {};
}

// A flash that cannot be made: the lines to both units, IFFAIL 1, x = y = z,
// K = 1 and no phase fractions.
void refuse(const GbArgs& a, const std::string& line1, const std::string& line2) {
  for (const int32_t u : {a.unit, a.unit2}) {
    GBLINE(u, "%s", line1.c_str());
    if (!line2.empty()) GBLINE(u, "%s", line2.c_str());
  }
  a.iffail = 1;
  a.fvapor = a.fwater = a.fliqhc = a.ftotlq = 0.0;
  a.gflsh = a.resid = 0.0;
  // The count may itself be the reason for the refusal, so a negative nc is taken as 0 and no
  // component is touched.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(a.nc, 0)); ++i) {
    a.x[i] = a.y[i] = a.z[i];
    a.k[i] = 1.0;
  }
}

void refuse(const GbArgs& a, const std::string& why) {
  refuse(a, " *** FLASGB - " + why + " ***", " ***          NO GIBBS FLASH ***");
}

}  // namespace

void GBSTABDRV(int32_t nc, double t, double p, std::span<const double> feed, std::span<double> x,
               std::span<double> y, double& fv, std::span<double> k, int32_t& isb, int32_t unit, int32_t& status) {
  const auto n = static_cast<std::size_t>(nc);
  // The analysis starts from ln K, so k holds logarithms from here until the last loop turns it
  // back into ratios. Entries must be positive; FLASGB's floor of 1e-12 gives about -27.6.
  for (std::size_t i = 0; i < n; ++i) k[i] = std::log(k[i]);
  std::vector<double> z(feed.begin(), feed.begin() + nc);
  double sum = 0.0;
  VECSUMNORM(nc, z, sum, 1);
  STABL(nc, t, p, k, z, x, y, fv, isb, unit, status);
  const bool split = isb != 0 && status == 0;
  // K is rebuilt from the compositions: y 0.6 over x 0.2 gives 3. Without a split, or with a
  // nonzero status, all become 1, and x = 0 also gives 1 instead of a division by zero.
  for (std::size_t i = 0; i < n; ++i) k[i] = split && x[i] > 0.0 ? y[i] / x[i] : 1.0;
}

void FLASGB(const GbArgs& a) {
  const int32_t kcalls = kvalfug::KCALLAREA.calls;
  // A negative nc would wrap to a huge value here, so n must not be read before the count checks
  // below have passed.
  const auto n = static_cast<std::size_t>(a.nc);
  if (a.print >= 1) {
    GBLINE(a.unit, " ");
    GBLINE(a.unit,
           "ENTERING FLASGB T=%14.6e P=%14.6e GTOL=%12.4e IFIXLW=%d ITPFIX=%d  IEOS=%d KXFLAG=%d KXOPT=%d INITFL=%d",
           a.t, a.p, a.gtol, a.ifixlw, a.itpfix, a.ieos, a.kxflag, a.kxopt, a.initfl);
  }
  if (a.nc > kGbMaxComp) {
    char l1[80], l2[80];
    std::snprintf(l1, sizeof l1, " *** FATAL ERROR - %3d COMPONENTS TO BE FLASHED ***", a.nc);
    std::snprintf(l2, sizeof l2, " ***          ONLY %3d COMPONENTS ALLOWED WITH GIBBS FLASH ***", kGbMaxComp);
    refuse(a, l1, l2);
    return;
  }
  if (a.nc < 1 || a.ncv < 1 || a.ncv > a.nc) {
    char why[80];
    std::snprintf(why, sizeof why, "COMPONENT COUNTS %d AND %d DO NOT FIT", a.ncv, a.nc);
    refuse(a, why);
    return;
  }
  const int32_t tunit = a.print >= 2 ? a.unit : 0;
  // Cleared before the saved state is loaded, since FLCOPYSTATE is handed the phase fractions as
  // well and a later reset would wipe them.
  a.fvapor = a.fwater = a.gflsh = a.resid = 0.0;
  EOSCOUNT = {};
  std::fill(a.xkstor.begin(), a.xkstor.begin() + a.nc, 0.0);

  // The initial K-values: a saved state, unless its K-values are trivial.
  bool kcalc = true;
  if (flashdrv::cflashctl(flashdrv::kCflSaveSwitch) == 2 && a.ifixlw == 1) {
    FLCOPYSTATE(a.fliqhc, a.fwater, a.ftotlq, a.fvapor, a.ncv, a.k);
    double kmax = 0.0;
    for (int32_t i = 0; i < a.ncv; ++i) kmax = std::max(kmax, a.k[static_cast<std::size_t>(i)]);
    // The largest saved K decides: 1.005 lies in the trivial band and asks for a fresh estimate,
    // while 3.2 keeps the saved values.
    kcalc = kmax >= 0.99 && kmax <= 1.01;
  }
  if (const std::string why = badinput(a, kcalc); !why.empty()) {
    refuse(a, why);
    return;
  }
  // Trace amounts are raised in a copy, so 1e-15 becomes 1e-12 while an exact zero stays absent.
  // The caller's feed is unchanged and is what FLASVL and the printout use.
  std::vector<double> z(a.z.begin(), a.z.begin() + a.nc);
  for (double& e : z)
    if (e > 0.0 && e < 1e-12) e = 1e-12;
  if (kcalc) {
    int32_t phase = 12, pkg = 0, status = 0;
    kvalfug::KCALC(a.ncv, a.nc, a.y, a.x, a.k, a.t, a.p, a.zv, a.zl, phase, a.kderiv, 0, pkg, a.kpass, status);
    if (status > 0 || !finite(a.k, n)) {
      char why[80];
      std::snprintf(why, sizeof why, "THE K-VALUE ESTIMATE FAILED (STATUS %d)", status);
      refuse(a, why);
      return;
    }
  }
  std::vector<double> k(a.k.begin(), a.k.begin() + a.nc), x(n), y(n);
  for (double& e : k) e = std::max(e, 1e-12);

  GBKRESET();
  int32_t isb = 0, status = 0;
  double fv = 0.0;
  GBSTABDRV(a.nc, a.t, a.p, z, x, y, fv, k, isb, tunit, status);
  if (a.print >= 1) GBLINE(a.unit, " FLASGB - ICODE = %d  ISB=%d", status, isb);
  GBKRESET();
  std::copy(x.begin(), x.end(), a.x.begin());
  std::copy(y.begin(), y.end(), a.y.begin());
  std::copy(k.begin(), k.end(), a.k.begin());
  // Without a split the K-values are already 1, and FLASVL is handed the phase fractions;
  // otherwise the vapour fraction comes from the analysis and the liquid is the remainder.
  if (isb == 0) {
    FLASVL(a.unit, a.ncv, a.nc, a.print, a.z, a.x, a.y, a.k, a.t, a.p, a.ftotlq, a.fliqhc, a.fvapor);
  } else {
    a.fvapor = fv;
    a.fliqhc = a.ftotlq = 1.0 - fv;
  }
  if (a.print >= 3) {
    GBLINE(a.unit, "COMP %16s %16s %16s %16s", "FEED", "Y", "X", "K");
    for (std::size_t i = 0; i < n; ++i)
      if (a.z[i] > 0.0) GBLINE(a.unit, "%4zu %16.8e %16.8e %16.8e %16.8e", i + 1, a.z[i], a.y[i], a.x[i], a.k[i]);
    GBLINE(a.unit, "TRATE=%14.6e  FVAPOR=%14.6e  FTOTLQ=%14.6e", a.trate, a.fvapor, a.ftotlq);
  }
  a.iffail = status != 0 ? 1 : 0;
  if (a.print >= 1)
    GBLINE(a.unit, " LEAVING FLASGB - IFFAIL=%d  FLIQHC=%14.6e  FVAPOR=%14.6e", a.iffail, a.fliqhc, a.fvapor);
  if (simdb::runswitch(28) > 2) {
    GBLINE(a.unit, "   LEAVE FLASGB- KCALCS%8d", kvalfug::KCALLAREA.calls - kcalls);
    GBLINE(a.unit, "   T%14.6e P%14.6e HC/F%14.6e", a.t, a.p, a.fliqhc);
  }
}

}  // namespace isoflash
