// FLASHG's step-size test and second-liquid phase flags.
#include "flashdrv/flgsteptest.h"

#include <algorithm>
#include <cmath>

#include "flashdrv/flashgtrace.h"
#include "isoflash/flset.h"
#include "numerics/flashtol.h"
#include "simdb/gvalues.h"

namespace flashdrv {

using numerics::flashtol;

// Decides whether an iteration whose error meets the tolerance may really stop, and whether the
// next flash needs fresh K-values. FLGSTEPSETUP fixes the step limits, FLGFIRSTTEST sets the error
// bound that FLGSTEPTEST then applies. Separately, FLGPHASENOTE records the phases present,
// FLGPHASEBRACKET assigns them to the sides of the root and FLGPHASERESET compares the sides.
int32_t flgcl(int k) { return simdb::GCLVALUES.ints[k - 1]; }

FlgStepTest FLGSTEPSETUP(const FlashGArgs& a, int32_t iopt) {
  FlgStepTest s;
  s.secondliquid = isoflash::flmethcode(2) != isoflash::kNoMethod;
  s.on = flgcl(25) > 0;
  // kvar is still 0 here, which makes FLGSTEPTEST leave the verdict alone.
  if (!s.on) return s;
  // kftype 9 is tested before iopt 4, so a call with both follows itpfix.
  s.kvar = iopt == 3 || a.kftype == 9 ? a.itpfix : iopt == 4 ? 3 : 0;
  const bool water = a.kftype == 9;
  s.dvart1 = std::max(water ? 5e-5 : 1e-5, flashtol(19));
  s.dvarp1 = std::max(water ? 5e-4 : 1e-4, flashtol(19));
  s.dvarlf = std::max(a.itpfix == 1 ? 5e-6 : 5e-5, flashtol(19));
  s.startkvar = s.kvar;
  if (s.kvar > 0) FGTRACESTEPSETUP(a, s.kvar, s.dvart1, s.dvarp1, s.dvarlf);
  return s;
}

bool FLGFIRSTTEST(FlgStepTest& s, int32_t jerr, double sperr, double sptol, double error) {
  const bool first = ++s.evaluations == 1;
  if (s.on && first) {
    // For sptol 0.01 the margin is 0.0001, or 0.01 with a second liquid.
    const double margin = s.secondliquid ? std::fabs(sptol) : std::fabs(sptol) / 100.0;
    if (std::fabs(sperr) - margin <= 0.0) {
      s.aerrok = std::fabs(error);
      s.aerrset = true;
      return true;
    }
  }
  if (jerr == 0 && !s.aerrset) {
    s.aerrok = std::fabs(error);
    s.aerrset = true;
  }
  return false;
}

void FLGSTEPTEST(const FlashGArgs& a, FlgStepTest& s, int32_t what, int32_t& jerr, double error, bool extrapolated,
                 double dvar, double var, double sperr) {
  const int32_t jerrsv = jerr;
  if (s.kvar <= 0) {
    // No step-size test: the verdict stands.
  } else if (!extrapolated) {
    jerr = 1;
  } else if (s.kvar != 3) {
    if (std::fabs(dvar / var) > (s.kvar == 1 ? s.dvart1 : s.dvarp1)) jerr = 1;
  } else if (std::fabs(dvar) > s.dvarlf) {
    jerr = 1;
    // Replaces the incoming verdict, even one of not met: with sptol 0.01, an sperr of 0.000005
    // gives 0.
    if (s.startkvar == 1 || s.startkvar == 2) jerr = std::fabs(sperr) < std::fabs(a.sptol) / 1000.0 ? 0 : 1;
  }
  // Until a verdict has been met the bound is 1e30 and refuses nothing of ordinary size.
  if (s.kvar > 0 && jerr == 0 && std::fabs(error) > s.aerrok) jerr = 1;
  FGTRACETEST(a, what, dvar, var, jerrsv, jerr, s.aerrok, error);
}

void FLGPHASENOTE(const FlashGArgs& a, FlgPhaseFlags& f, double sperr) {
  if (!f.on) return;
  if (a.fvapor >= 1.0) {
    f.now = {1, 0, 0};
  } else {
    f.now = {a.fvapor > 0.0 ? 1 : 0, 1, isoflash::mpfrc1() > 0.0 && isoflash::mpfrc2() > 0.0 ? 1 : 0};
  }
  (sperr > 0.0 ? f.high : f.low) = f.now;
  FGTRACEPHASES(a, f, 0);
}

void FLGPHASEBRACKET(const FlashGArgs& a, FlgPhaseFlags& f, int32_t itrial, int32_t iftril,
                     const std::array<double, 3>& eh, const std::array<double, 3>& vh, double varkv1) {
  if (!f.on) return;
  f.varkv1 = varkv1;
  f.imbrlo = f.imbrhi = 0;
  // Kept errors 0.4, -0.2 and 0.1 give imbrhi 3 and imbrlo 2. Indices count from 1, with 0 for no
  // entry, and an error of exactly 0 belongs to the low side, as in FLGPHASENOTE.
  for (int32_t j = 1; j <= std::min(itrial, 3); ++j) {
    const double e = eh[static_cast<std::size_t>(j - 1)];
    if (e > 0.0 && (f.imbrhi == 0 || e < eh[static_cast<std::size_t>(f.imbrhi - 1)])) f.imbrhi = j;
    if (e <= 0.0 && (f.imbrlo == 0 || e > eh[static_cast<std::size_t>(f.imbrlo - 1)])) f.imbrlo = j;
  }
  // The comparison is exact, so varkv1 must be the stored value itself; otherwise the side keeps
  // its earlier flags.
  if (f.imbrhi > 0 && vh[static_cast<std::size_t>(f.imbrhi - 1)] == varkv1) f.high = f.now;
  if (f.imbrlo > 0 && vh[static_cast<std::size_t>(f.imbrlo - 1)] == varkv1) f.low = f.now;
  f.imbrak = f.imbrlo > 0 && f.imbrhi > 0;
  FGTRACEPHASES(a, f, iftril);
}

bool FLGPHASERESET(const FlashGArgs& a, const FlgPhaseFlags& f) {
  if (!f.on || !f.imbrak || f.low == f.high) return false;
  FGTRACETEXT(a, "    K1V       KXOPT=1  -  RESET FROM =2");
  return true;
}

}  // namespace flashdrv
