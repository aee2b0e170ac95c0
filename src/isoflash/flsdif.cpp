// FLSDIF: the comparison mode of the T-P flash: the first algorithm's phase
// fractions kept (pass 1) and compared with the general flash's (pass 2).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "isoflash/flalgos.h"
#include "isoflash/flhist.h"
#include "isoflash/fls3rg.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "platform/units.h"
#include "simdb/runswitches.h"

namespace isoflash {

namespace {

constexpr int32_t kReportMessage = 1000000214;
constexpr int kMsgLimitWord = 47;

// The three phase fractions of a result, each below 1e-12 taken as 0.
struct Fractions {
  double y, x, z;
};

// A result's fractions: vapour, liquid 1, liquid 2. With a liquid-liquid
// method they are those of the final trace of the T-P flash: the vapour
// FVAPOR, liquid 1 the share MPFRC1 of the liquid 1 - FVAPOR (or the
// hydrocarbon liquid without a second liquid), liquid 2 the rest, not
// MPFRC2 and MPFRC1 as they stand: those are shares of the liquid, and
// compared as fractions of the feed they would report results that agree
// as different.
Fractions fractions(const FlsDifCall& c, double fliqhc, double fwater, double fvapor, double mpfrc1) {
  Fractions f{fvapor, fliqhc, 0.0};
  if (c.llcode == kNoMethod) {
    const int32_t w = fldecnt();
    if (w > 0 && c.z[static_cast<std::size_t>(w - 1)] > 0.0) f.z = fwater;
  } else if (mpfrc1 > 0.0) {
    f.x = mpfrc1 * (1.0 - fvapor);
    f.z = 1.0 - f.x - fvapor;
  }
  for (double* v : {&f.y, &f.x, &f.z})
    if (*v < 1e-12) *v = 0.0;
  return f;
}

bool agree(double o, double n) { return std::fabs(o - n) <= 0.001 * o; }
bool absent(double o, double n) { return o <= 1e-6 && n < 1e-6; }
bool settled(double o, double n) { return (o <= 1e-5 && n <= 1e-5) || (o > 0.99999 && n > 0.99999); }

// The same phases in the same amounts.
bool same(const Fractions& o, const Fractions& n) {
  if (absent(o.z, n.z)) return o.x <= 0.4 && n.x <= 0.4 ? agree(o.y, n.y) : agree(o.x, n.x);
  if (absent(o.x, n.x)) return o.z <= 0.4 && n.z <= 0.4 ? agree(o.y, n.y) : agree(o.z, n.z);
  if (absent(o.y, n.y)) return o.z <= 0.4 && n.z <= 0.4 ? agree(o.x, n.x) : agree(o.z, n.z);
  return agree(o.y, n.y) && agree(o.x, n.x) && agree(o.z, n.z);
}

std::string efield(double v, int width, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%*.*E", width, digits - 1, v);
  return buf;
}

// A history line of one result.
void history(const FlsDifCall& c, const char* tag, double fliqhc, double fwater, double fvapor, double mpfrc1,
             double mpfrc2) {
  std::string line = std::string(" ") + tag + " FLASH V=" + efield(fvapor, 15, 7);
  if (fldecnt() > 0) {
    line += "  L=" + efield(fliqhc, 15, 7) + "  W=" + efield(fwater, 15, 7);
  } else if (c.llcode == kNoMethod) {
    line += "  L=" + efield(fliqhc, 15, 7);
  } else {
    line += "  L1=" + efield(mpfrc1, 15, 7) + "  L2=" + efield(mpfrc2, 15, 7);
  }
  datamgr::MSGARGS.line = line;
  FLSINK(datamgr::MSGARGS.line.sv());
}

void report(const FlsDifCall& c) {
  const double* kept = c.kept.data();
  const char* name = c.algorithm == 3 ? "3 PH" : c.algorithm == 2 ? "WATER" : "NEG.";
  char head[128];
  std::snprintf(head, sizeof head, "FLASH (%10d ) %s DIFF PHASES %9.2f K,%s KPA", nnflst(), name, c.t,
                efield(c.p, 14, 6).c_str());
  datamgr::MSGARGS.line = head;
  if (!(simdb::runswitch(kMsgLimitWord) > 0 || flmsgcnt(1) < c.limit)) return;
  if (c.print > 0) {
    datamgr::FText<115> part(datamgr::MSGARGS.line.sv().substr(0, 115));
    datamgr::SQZBLANKS(part.sp());
    const int len = std::max(datamgr::TRIMLEN(part.sv()), 0);
    platform::write_record(c.unit, " ** ERROR ** " + std::string(part.sv().substr(0, static_cast<std::size_t>(len))));
  }
  datamgr::ISSUEMSG(kReportMessage);
  ++flmsgcnt(1);
  history(c, "OLD", c.fliqhc, c.fwater, c.fvapor, c.mpfrc1, c.mpfrc2);
  history(c, "NEW", kept[0], kept[1], kept[2], kept[3], kept[4]);
  FLHIST(1, 1, 1, c.t, c.p, c.nflash, c.z);
}

}  // namespace

void FLSDIF(const FlsDifCall& c) {
  std::array<double, 5>& kept = c.kept;
  if (c.pass == 1) {
    const bool ll = c.llcode != kNoMethod;
    kept = {c.fliqhc, c.fwater, c.fvapor, ll ? c.mpfrc1 : 0.0, ll ? c.mpfrc2 : 0.0};
    return;
  }
  const Fractions n = fractions(c, kept[0], kept[1], kept[2], kept[3]);
  Fractions w = n;
  int32_t codenew = 0, codeold = 0;
  FLS3RG(c.unit, c.print, w.x, w.y, w.z, codenew);
  Fractions o = fractions(c, c.fliqhc, c.fwater, c.fvapor, c.mpfrc1);
  FLS3RG(c.unit, c.print, o.x, o.y, o.z, codeold);
  if (c.print > 0) {
    char line[64];
    std::snprintf(line, sizeof line, " LEAVING FLSDIF - IPTYPO=%2d  IPTYPN=%2d", codeold, codenew);
    platform::write_record(c.unit, line);
  }
  if (codeold == codenew && same(o, n)) return;
  if (settled(o.y, n.y) && settled(o.x, n.x) && settled(o.z, n.z)) return;
  report(c);
}

}  // namespace isoflash
