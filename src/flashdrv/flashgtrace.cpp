// FLASHG's trace lines with their fixed labels.
#include "flashdrv/flashgtrace.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "datamgr/timing.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flgsteptest.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "platform/units.h"
#include "simdb/runswitches.h"

namespace flashdrv {
namespace {

constexpr int kFlashTraceWord = 28;

// The four-letter names of the specification codes 1 to 12.
constexpr const char* kSpecNames[12] = {"ISOT", "ADIA", "ISEN", "HOTV", "LFRA", "HCFR",
                                        "VFRA", " DEW", "DEWW", "DEWH", "BUBB", "SPEC"};

std::string name(int32_t kftype) { return kftype >= 1 && kftype <= 12 ? kSpecNames[kftype - 1] : "????"; }

std::string g(double v) { return isoflash::flnum(v); }

std::string e(double v, int precision) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*E", precision, v);
  return b;
}

std::string i(int64_t v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(v));
  return b;
}

void line(const FlashGArgs& a, std::string_view text) {
  if (fgprint(a) > 0) platform::write_record(a.unit, text);
}

std::string f(double v, int width, int precision) {
  char b[48];
  std::snprintf(b, sizeof b, "%*.*f", width, precision, v);
  return b;
}

// The name of the variable iterated.
const char* varname(int32_t what) { return what == 1 ? "TEMP" : what == 2 ? "PRESS" : "L/F"; }

bool cross() { return simdb::runswitch(kCrossTraceWord) > 0; }

// The start of a timed call's entry or leave line (which: "ENTER" or
// "LEAVE"), with the K-value save words at trace levels 5 and 6.
std::string callline(const FlashGArgs& a, const char* which, int32_t level) {
  std::string text = std::string(" ") + which + " FLASHG - " + name(a.kftype) + " T=" + g(a.t) + " P=" + g(a.p);
  if (level == 5 || level == 6)
    text += " IHVDAT=" + i(cflashctl(kCflSaveSwitch), 3) + " IKVPNT=" + i(cflashctl(kCflSaveArea), 10);
  return text;
}

}  // namespace

int32_t fgprint(const FlashGArgs& a) {
  return std::max(a.print, simdb::runswitch(kFlashTraceWord) >= 2 ? 1 : 0);
}

void FGTRACEENTRY(const FlashGArgs& a, int32_t iopt) {
  if (fgprint(a) <= 0) return;
  line(a, std::string(72, '='));
  line(a, " *** DUMP FROM FLASHG NNFLSG= " + std::to_string(isoflash::nnflsg()));
  line(a, " " + name(a.kftype) + "-FLASH (SPEC=" + i(a.spec, 5) + ") VALUE=" + g(a.spvalu) + " TOL=" + e(a.sptol, 4));
  line(a, " FLASHG IOPT=" + i(iopt, 3) + " IFIXLW= 0 IDECNT=" + i(isoflash::fldecnt(), 4) +
              " ITPFIX=" + std::to_string(a.itpfix) + " GTOL=" + e(a.gtol, 5));
  line(a, " FLASHG T=" + g(a.t) + " P=" + g(a.p));
  line(a, " FLASHG FVAPOR=" + g(a.fvapor) + " FLIQHC=" + g(a.fliqhc) + " FTOTLQ=" + g(a.ftotlq));
}

void FGTRACEINNER(const FlashGArgs& a, std::string_view label) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, " FLASHG AFTER " + std::string(label) + " - IFFAIL=" + i(a.iffail, 3) + "  T=" + g(a.t) + " P=" + g(a.p));
}

void FGTRACETRIAL(const FlashGArgs& a, int32_t itrial, int32_t iftril, double spcalc, double sperr) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, " FLASHG TRIAL=" + i(itrial, 2) + i(iftril, 3) + "  SPCAL=" + g(spcalc) + " ERROR=" + e(sperr, 5) +
              " TOL=" + e(a.sptol, 5));
}

void FGTRACEMODE(const FlashGArgs& a, int32_t code, int32_t nxpass) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, "");
  line(a, " FLASHG");
  if (code == 502) line(a, " FLASHG -502- EXPECT SINGLE PHASE SOLN -- NXPASS=" + i(nxpass, 2));
  if (code == 551) line(a, " FLASHG -551- CHECK SOLN -- NXPASS=" + i(nxpass, 2));
  if (code == 517) line(a, " FLASHG -517- SWITCH FROM ISO TO L/F ITERATIONS");
}

void FGTRACESWITCH(const FlashGArgs& a, int32_t code, bool possible) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, "");
  line(a, " FLASHG");
  line(a, " FLASHG -534- SPEC TYPE CODE = " + i(code, 8));
  if (possible) {
    line(a, " FLASHG -534- SWITCH FROM L/F TO ISO ITERATIONS");
  } else {
    line(a, " FLASHG -534- CANNOT SWITCH FROM L/F TO ISO ITERATIONS");
    line(a, " FLASHG -534- BECAUSE SPEC IS ONLY COMPOSITION  DEPENDENT");
  }
}

void FGTRACEFAIL(const FlashGArgs& a, int32_t iopt, int32_t trials, double spcalc) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, " FLASHG - WARNING FLASH DID NOT SOLVE - KFTYPE=" + i(a.kftype, 4) + " ITRIAL+IFTRIL=" + i(trials, 6));
  line(a, " FLASHG - FTOTLQ= " + g(a.ftotlq) + "  FVAPOR=" + g(a.fvapor) + "  NNFLSG=" + i(isoflash::nnflsg(), 10));
  if (iopt >= 2) {
    line(a, " FLASHG - SPVALU= " + g(a.spvalu) + " SPCALC= " + g(spcalc) + " SPTOL = " + g(a.sptol));
  } else {
    line(a, " FLASHG - GFLSH = " + g(a.gflsh) + " GTOL  = " + g(a.gtol));
  }
  if (fgprint(a) <= 2) isoflash::FLHIST(2, 2, a.unit, a.t, a.p, a.ncv, a.z);
}

void FGTRACETEXT(const FlashGArgs& a, std::string_view text) { line(a, text); }

void FGTRACESTEPSETUP(const FlashGArgs& a, int32_t kvar, double dvart1, double dvarp1, double dvarlf) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, " FLASHG- KVAR  =" + i(kvar, 2));
  line(a, " FLASHG- DVART1=" + e(dvart1, 6));
  line(a, " FLASHG- DVARP1=" + e(dvarp1, 6));
  line(a, " FLASHG- DVARLF=" + e(dvarlf, 6));
}

void FGTRACETEST(const FlashGArgs& a, int32_t what, double dvar, double var, int32_t jerrsv, int32_t jerr,
                 double aerrok, double error) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  const double ratio = var != 0.0 ? dvar / var : 0.0;
  line(a, std::string(" FLASHG ") + varname(what) + " DVAR= " + g(dvar) + "  DVAR/VAR=" + e(ratio, 5) +
              " JERRSV=" + std::to_string(jerrsv) + " JERR=" + std::to_string(jerr));
  if (cross()) {
    line(a, " X-NNFLSG" + i(isoflash::nnflsg(), 7) + " -" + varname(what) + " JERRSV=" + std::to_string(jerrsv) +
                " JERR=" + std::to_string(jerr) + " AERROK" + e(aerrok, 5) + " ERROR " + e(error, 5));
  }
}

void FGTRACESTEP(const FlashGArgs& a, int32_t what, double dvar) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  char b[32];
  std::snprintf(b, sizeof b, "%20.12G", dvar);
  line(a, std::string(" FLASHG ") + varname(what) + " DVAR= " + b);
}

void FGTRACEXEXTRP(const FlashGArgs& a, const std::array<double, 3>& vh, double dvar, const std::array<double, 3>& eh) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  line(a, " FLASHG VHIST=" + g(vh[0]) + " " + g(vh[1]) + " " + g(vh[2]) + " DVAR=" + g(dvar));
  line(a, " FLASHG EHIST=" + e(eh[0], 5) + " " + e(eh[1], 5) + " " + e(eh[2], 5));
}

void FGTRACECROSSPASS(const FlashGArgs& a, int32_t nxpass) {
  if (fgprint(a) <= 0 || !cross()) return;  // nothing to compose
  line(a, " X-NNFLSG" + i(isoflash::nnflsg(), 7) + " -NXPASS=" + i(nxpass, 2));
}

void FGTRACEPHASES(const FlashGArgs& a, const FlgPhaseFlags& fl, int32_t iftril) {
  if (fgprint(a) <= 0) return;  // nothing to compose
  const auto flags = [](const std::array<int32_t, 3>& v) {
    return i(v[0], 2) + i(v[1], 2) + i(v[2], 2);
  };
  line(a, " FLASHG K1V,K1L1,K1L2=" + flags(fl.now) + "  KLV,KLL1,KLL2=" + flags(fl.low) +
              "  KHV,KHL1,KHL2=" + flags(fl.high) + "  IMBRLO=" + i(fl.imbrlo, 2) + " IMBRHI=" + i(fl.imbrhi, 2));
  if (fgprint(a) >= 2) {
    line(a, " FLASHG IMBRAK=" + i(fl.imbrak ? 1 : 0, 2) + " VARKV1=" + g(fl.varkv1) + " IFTRIL=" + i(iftril, 3));
  }
}

FlgTiming FGTIMEENTER(const FlashGArgs& a) {
  FlgTiming t;
  if (simdb::runswitch(simdb::kTimingLevelWord) <= 0) return t;
  t.on = true;
  t.stamp = datamgr::CLOCKSECS();
  t.flashr = datamgr::TIMETABLE.count[kTimeFLASHR];
  t.flastp = isoflash::nnflst();
  t.kcalc = kvalfug::KCALLAREA.calls;
  int32_t& level = simdb::runswitch(kFlashTraceWord);
  if (level >= 9) level = 1;
  if (level < 2) return t;
  platform::write_record(a.unit, callline(a, "ENTER", level));
  return t;
}

void FGTIMELEAVE(const FlashGArgs& a, const FlgTiming& t) {
  if (!t.on) return;
  double now = 0.0;
  const double seconds = datamgr::ELAPSEDSECS(0, t.stamp, now);
  float& total = datamgr::TIMETABLE.seconds[isoflash::kTimeFLASHG];
  if (seconds > 0.0) total += static_cast<float>(seconds);
  const int32_t level = simdb::runswitch(kFlashTraceWord);
  if (level < 2) return;
  std::string text = callline(a, "LEAVE", level);
  text += " IFFAIL=" + i(a.iffail, 3);
  if (level < 7) {
    text += "  FLSHRS=" + i(datamgr::TIMETABLE.count[kTimeFLASHR] - t.flashr, 4) +
            " FLSHTS=" + i(isoflash::nnflst() - t.flastp, 4) + " KCALCS=" + i(kvalfug::KCALLAREA.calls - t.kcalc, 4) +
            " ISNO=" + i(a.isno, 5);
  }
  if (level <= 3) text += "  CP-SEC=" + f(seconds, 10, 2) + "  CPFLSG=" + f(total, 14, 2);
  platform::write_record(a.unit, text);
}

void FGTRACELEAVE(const FlashGArgs& a, double enthalpy, double sperr) {
  if (fgprint(a) <= 0) return;
  if (simdb::runswitch(kFlashTraceWord) < 2) {
    std::string text = " LEAVE FLASHG - NNFLSG" + i(isoflash::nnflsg(), 7) + "     ENTH=" + g(enthalpy);
    if (a.kftype != 1) text += " " + name(a.kftype) + " T=" + g(a.t) + " P=" + g(a.p) + " ERROR = " + e(sperr, 5);
    line(a, text + "  FVAPOR=" + g(a.fvapor) + "  FLIQHC=" + g(a.fliqhc));
  }
  line(a, " LEAVING FLASHG NNFLSG= " + std::to_string(isoflash::nnflsg()));
}

}  // namespace flashdrv
