// EDLFLS: the package's electrolyte flash and its dump.
#include "addons/edlfls.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "addons/pkgcalls.h"
#include "addons/pkgmethod.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "platform/units.h"
#include "propmethods/thsethead.h"

namespace addons {

namespace {

// Error codes of the package flash.
constexpr int32_t kPkgFailed = -1, kPkgOtherMethod = -2;

// The fixed width of 14 keeps the component columns of the dump aligned.
std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%14.6G", v);
  return b;
}

std::string inum(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%6d", v);
  return b;
}

// The 14-character name of a flash specification; blank for the codes the
// table does not cover.
std::string flashname(int32_t spec) {
  static constexpr std::array<const char*, 8> kNames{"ISOTHERMAL,",   "ADIABATIC,", "ISENTROPIC,",
                                                     "VFRACTION,",    "DEW POINT,", "DEW(W) POINT,",
                                                     "DEW(HC) POINT,", "BUBBLE POINT,"};
  // Codes 1 to 3 keep their place and 7 to 11 move down by three, so code 9 takes entry 6, "DEW(W)
  // POINT,". Any other code leaves 0, which gives blanks.
  int32_t entry = 0;
  if (spec >= 1 && spec <= 3) entry = spec;
  if (spec >= 7 && spec <= 11) entry = spec - 3;
  std::string s = entry > 0 ? kNames[static_cast<std::size_t>(entry - 1)] : "";
  s.resize(14, ' ');
  return s;
}

void dump(int32_t spec, double target, double t, double p, int32_t method, int32_t nc,
          std::span<const double> z, std::span<const double> x, std::span<const double> y,
          std::span<const double> k, double ftotlq, double fliqhc, double fwater, double fvapor, int32_t var,
          int32_t conv, int32_t error) {
  const int32_t u = datamgr::STDUNITS.trace;
  auto line = [u](const std::string& s) { platform::write_record(u, s); };
  char name[12];
  int32_t len = 12, code = method;
  std::array<void*, 3> w{name, &len, &code};
  PKGCALL(PkgEntry::PKGMETHNAME, w);
  std::string vartext = var == 0 ? "T & P FIXED" : var == 1 ? "P FIXED" : var == 2 ? "T FIXED" : "";
  vartext.resize(11, ' ');
  line("");
  line(" ----  STARTING DUMP FROM EDLFLS ---");
  line(" TEMP(K) = " + num(t) + " PRESS(KPA) = " + num(p));
  line(" FLASH TYPE IS " + flashname(spec));
  // The name is taken by its length of 12, because the buffer has no room for a terminating null.
  line(" METHOD PASSED TO CFLASH IS " + vartext + " " + std::string(name, 12));
  line(" CFLASH CONVERGENCE FLAG IS " + inum(conv) + " CFLASH ERROR CODE IS " + inum(error));
  line(" TOTAL LIQUID FRACTION = " + num(ftotlq));
  line(" HC LIQUID FRACTION    = " + num(fliqhc));
  line(" PURE WATER FRACTION   = " + num(fwater));
  line(" VAPOR FRACTION        = " + num(fvapor));
  if (spec == 2 || spec == 3 || spec == 7) line(" SPECIFICATION (H, S OR VFRAC) = " + num(target));
  line(" COMPONENT           FEED          VAPOR         LIQUID         KVALUE");
  line(" =========         ======        =======       ========     ==========");
  for (int32_t i = 0; i < nc; ++i) {
    const auto s = static_cast<std::size_t>(i);
    line(" " + inum(i + 1) + "    " + num(z[s]) + " " + num(y[s]) + " " + num(x[s]) + " " + num(k[s]));
  }
  line(" ----  END OF DUMP FROM EDLFLS ---");
}

}  // namespace

// status ends as 0 for an accepted answer, 1 for a failed or unavailable flash, 10 for
// kPkgOtherMethod and 20 for a convergence flag other than 0 or 2. With 1 and 10 the steps that
// work out fwater, ftotlq, k and the THSETHEAD words are skipped; with 20 they have already run.
void EDLFLS(int32_t spec, double target, double& t, double& p, int32_t kmethod, int32_t nc,
            std::span<const double> z, std::span<double> x, std::span<double> y, std::span<double> k,
            double& ftotlq, double& fliqhc, double& fwater, double& fvapor, int32_t var, int32_t fwpos,
            int32_t& status) {
  status = 0;
  const double start = EDLPRINT > 0 ? datamgr::CLOCKSECS() : 0.0;
  std::vector<double> work(static_cast<std::size_t>(std::max(nc, 0)), 0.0);
  int32_t method = PKGMETHOD(kmethod), setno = propmethods::THSETHEAD.loadedset, conv = 0, error = 0;
  // The package gets MPa, the caller keeps kPa: 500 becomes 0.5. This local copy goes back into p
  // only when neither error code came back, whereas t is handed over by its own address and can
  // change in any case.
  double pmpa = p / 1000.0;
  std::array<void*, 17> w{&spec, &target, &t,    &pmpa,  &method,  &setno, &nc, const_cast<double*>(z.data()),
                          x.data(), y.data(), work.data(), &fliqhc, &fvapor, &var,  &fwpos, &conv,
                          &error};
  PKGCALL(PkgEntry::PKGELECFLASH, w);

  // No package ("not available") is a flash that did not run: a failure,
  // so that the caller takes its failure path.
  if (error == kPkgFailed || error == kPkgStatusNotAvailable) {
    status = 1;
  } else if (error == kPkgOtherMethod) {
    status = 10;
  } else {
    const bool water = fwpos > 0 && fwpos <= nc;
    // Free water is what the other two phases leave: fliqhc 0.3 and fvapor 0.6 leave 0.1, and
    // ftotlq becomes 0.4. A feed without water resets it to 0, which has to happen before ftotlq
    // is summed.
    fwater = 1.0 - (fliqhc + fvapor);
    if (water && datamgr::FUZZYCMP(z[static_cast<std::size_t>(fwpos - 1)], 0.0) == 0) fwater = 0.0;
    ftotlq = fwater + fliqhc;
    // Where x compares equal to 0 no ratio can be formed, so a k of 0 there marks a component
    // absent from the liquid.
    for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i)
      k[i] = datamgr::FUZZYCMP(x[i], 0.0) != 0 ? y[i] / x[i] : 0.0;
    if (water) {
      propmethods::THSETHEAD.xwsol = x[static_cast<std::size_t>(fwpos - 1)];
      propmethods::THSETHEAD.kwpure = y[static_cast<std::size_t>(fwpos - 1)];
    }
    p = pmpa * 1000.0;
  }
  if (status != 0 || (conv != 0 && conv != 2)) {
    datamgr::MSGARGS.ival[0] = status;
    if (status == 1) {
      datamgr::ISSUEMSG(1000001080);
    } else if (status == 10) {
      datamgr::ISSUEMSG(1000001090);
    } else {
      // Replaces the status stored above, which is 0 in this branch, because this message carries
      // the convergence flag instead.
      datamgr::MSGARGS.ival[0] = conv;
      datamgr::ISSUEMSG(1000001091);
      status = 20;
    }
  }
  // Failed flashes are counted and timed too. start was read under the same condition, so the two
  // tests must stay alike.
  if (EDLPRINT > 0) {
    ++EDLTIMING.calls;
    EDLTIMING.seconds += datamgr::CLOCKSECS() - start;
  }
  // Runs after failures as well. It comes after p was converted back, so the pressure is printed
  // in kPa.
  if (EDLPRINT >= 10) dump(spec, target, t, p, method, nc, z, x, y, k, ftotlq, fliqhc, fwater, fvapor, var, conv, error);
}

}  // namespace addons
