// FLASHG's trace lines with their fixed labels.
#include "flashdrv/flashgtrace.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "isoflash/tpflash.h"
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

void line(const FlashGArgs& a, const std::string& text) {
  if (fgprint(a) > 0) platform::write_record(a.unit, text);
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
