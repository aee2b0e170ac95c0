// FLASTP: the T-P flash dispatcher: input checks, the choice of the
// algorithm, the fallback to the general flash with its pseudo-root lines
// and real-root re-flash, the closing steps and the final trace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "addons/altwater.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "isoflash/flalgos.h"
#include "isoflash/flamounts.h"
#include "isoflash/flclose.h"
#include "isoflash/flexitstable.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flownz.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "isoflash/tpflash.h"
#include "platform/units.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"
#include "simdb/recdesc.h"
#include "simdb/runswitches.h"
#include "simdb/srcurrent.h"

namespace isoflash {

namespace {

using datamgr::MSGARGS;
using propmethods::METHODDATA;

// RUNSWITCHES words read here.
constexpr int kTraceWord = 2, kTraceWord2 = 36, kFlashTimingWord = 28, kAlgorithmWord = 41, kGibbsWord = 45,
              kMsgLimitWord = 47, kRealRootWord = 69;
constexpr int32_t kFailMessage = 1000000214;
constexpr int32_t kFailLimit = 200, kSkipLimit = 10, kPseudoLimit = 100;
constexpr int32_t kNewtonFailNoLine = 111;

int rs(int k) { return simdb::runswitch(k); }
void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }
std::string num(int64_t v) { return std::to_string(v); }
std::string tag(const std::string& head) { return head + " (" + num(nnflst()) + " ) - "; }

// ---- Failure lines.

// The failure line of an algorithm, composed in the text field of MSGARGS.
void compose(const TpFlashArgs& a, std::string_view name) {
  MSGARGS.line = std::string(name) + " FLASH (" + num(nnflst()) + " ) FAILED AT " + flnum(a.t) + " K, " +
                 flnum(a.p) + " KPA";
}

bool withinlimit() { return rs(kMsgLimitWord) > 0 || flmsgcnt(1) < kFailLimit; }

// The composed line, within the limit: its debug copy, numbered message
// 1000000214 and the count.
void issue(const TpFlashArgs& a) {
  if (a.print > 0) {
    datamgr::SQZBLANKS(MSGARGS.line.sp());
    const int len = std::min(std::max(datamgr::TRIMLEN(MSGARGS.line.sv()), 0), 115);
    out(a, " ** ERROR ** " + std::string(MSGARGS.line.sv().substr(0, static_cast<std::size_t>(len))));
  }
  datamgr::ISSUEMSG(kFailMessage);
  ++flmsgcnt(1);
}

void failline(const TpFlashArgs& a, std::string_view name) {
  compose(a, name);
  if (withinlimit()) issue(a);
}

void history(const TpFlashArgs& a) { FLHIST(1, 1, 1, a.t, a.p, a.nflash, a.z); }

// ---- Input.

// What is wrong with the input, or nullptr.
const char* badinput(const TpFlashArgs& a) {
  if (a.ncomp < 1 || a.ncomp > kFlashMaxComps || a.nflash < 1 || a.nflash > kFlashMaxComps)
    return "COMPONENT COUNT OUT OF RANGE";
  const auto n = static_cast<std::size_t>(std::max(a.ncomp, a.nflash));
  for (std::size_t size : {a.z.size(), a.x.size(), a.y.size(), a.k.size(), a.xstor.size(), a.ystor.size(),
                           a.xkstor.size(), a.tc.size(), a.flags.size()})
    if (size < n) return "VECTOR SHORTER THAN THE COMPONENT COUNT";
  if (a.vaprec.empty() || a.liqrec.empty()) return "NO PHASE RECORD";
  if (!(std::isfinite(a.t) && a.t > 0.0)) return "TEMPERATURE NOT A POSITIVE NUMBER";
  if (!(std::isfinite(a.p) && a.p > 0.0)) return "PRESSURE NOT A POSITIVE NUMBER";
  if (!(a.gtol >= 0.0)) return "GTOL NEGATIVE OR NOT A NUMBER";
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(std::isfinite(a.z[i]) && a.z[i] >= 0.0)) return "FEED FRACTION NEGATIVE OR NOT A NUMBER";
    sum += a.z[i];
  }
  if (!(sum > 0.0)) return "FEED SUMS TO ZERO";
  return nullptr;
}

// ---- What the comparison mode keeps.

struct Kept {
  int32_t option, llcode, kxflag, kxopt, initfl;
  double fvapor, ftotlq, fliqhc, fwater, mpfrc1, mpfrc2;
};

// The vectors the general flash starts from (x, y, K, 22, 23, 32 to 36),
// kept for the comparison mode.
std::vector<double> g_vectors;

std::span<double> vecs(TpFlashArgs& a, int i) {
  switch (i) {
    case 0: return a.x;
    case 1: return a.y;
    case 2: return a.k;
    case 3: return a.xstor;
    case 4: return a.ystor;
    case 5: return a.dx;
    case 6: return a.dxold;
    case 7: return a.dy;
    case 8: return a.dyold;
    default: return a.xkstor;
  }
}
constexpr int kKeptVectors = 10;

void keepvectors(TpFlashArgs& a) {
  g_vectors.clear();
  for (int i = 0; i < kKeptVectors; ++i) g_vectors.insert(g_vectors.end(), vecs(a, i).begin(), vecs(a, i).end());
}
void restorevectors(TpFlashArgs& a) {
  auto from = g_vectors.begin();
  for (int i = 0; i < kKeptVectors; ++i) {
    const std::span<double> v = vecs(a, i);
    std::copy_n(from, v.size(), v.begin());
    from += static_cast<std::ptrdiff_t>(v.size());
  }
}

Kept keep(const TpFlashArgs& a) {
  const int32_t ll = flmethcode(2);
  return {rs(kAlgorithmWord), ll,       a.kxflag,  a.kxopt,  a.initfl,
          a.fvapor,           a.ftotlq, a.fliqhc,  a.fwater, ll != kNoMethod ? mpfrc1() : 0.0,
          ll != kNoMethod ? mpfrc2() : 0.0};
}

void putback(TpFlashArgs& a, const Kept& k) {
  a.kxflag = k.kxflag;
  a.kxopt = k.kxopt;
  a.fvapor = k.fvapor;
  a.fliqhc = k.fliqhc;
  a.initfl = k.initfl;
  a.ftotlq = k.ftotlq;
  a.fwater = k.fwater;
  if (k.llcode != kNoMethod) {
    mpfrc1() = k.mpfrc1;
    mpfrc2() = k.mpfrc2;
  }
  restorevectors(a);
}

void compare(TpFlashArgs& a, const Kept& k, int32_t pass, int32_t algorithm, std::array<double, 5>& result) {
  const bool ll = k.llcode != kNoMethod;
  FLALGOS.flsdif({.pass = pass, .algorithm = algorithm, .print = a.print, .unit = a.unit, .limit = kFailLimit,
                  .llcode = k.llcode, .nflash = a.nflash, .ncomp = a.ncomp, .z = a.z, .t = a.t, .p = a.p,
                  .fliqhc = a.fliqhc, .fwater = a.fwater, .fvapor = a.fvapor, .mpfrc1 = ll ? mpfrc1() : 0.0,
                  .mpfrc2 = ll ? mpfrc2() : 0.0, .kept = result});
}

// ---- The specific algorithms.

// K-value methods that always take the general flash with a liquid-liquid method.
bool generalonly(int32_t c) {
  for (int32_t e : {1, 103, 104, 105, 118, 119, 120, 503, 510, 511})
    if (c == e) return true;
  return c >= 901 && c <= 915;
}

// Tries the algorithm the set and the feed call for; true when it solved
// the flash. algorithm: 1 the two-phase flash (or its Newton try), 2 the
// free-water flash, 3 the vapour-liquid-liquid flash; 0 none tried.
bool specific(TpFlashArgs& a, const Kept& k, int32_t ep, int32_t& algorithm, bool& newton) {
  JFLNEW = 1;
  a.iffail = 0;
  const int32_t w = fldecnt();
  const int32_t kcode = propmethods::METHODCODES.kvalue.code;
  if (k.llcode != kNoMethod) {
    if (generalonly(kcode)) return false;
    if (flmethcode(1) != k.llcode) {
      if (a.print > 0 && flmsgcnt(6) < kSkipLimit) {
        ++flmsgcnt(6);
        MSGARGS.line = tag(" FLASTP") + "Skip FLAS3P since KVAL(VLE) is not the same as KVAL(LLE)";
        FLLINE(1, a.print, a.unit, MSGARGS.line.sp(), static_cast<int32_t>(MSGARGS.line.size()));
      }
      return false;
    }
    FLWORK(2, a.nflash);
    algorithm = 3;
    FLALGOS.flas3p(a, 2);
    if (a.iffail <= 0) return true;
    if (ep > 0) failline(a, "FLAS3P - 3 phase");
    return false;
  }
  const double zw = w > 0 ? a.z[static_cast<std::size_t>(w - 1)] : 0.0;
  if (w > 0 && zw > 0.0 && zw < simdb::flashtol(9)) {
    FLWORK(2, a.nflash);
    algorithm = 2;
    FLALGOS.fls3w1(a, 2);
    // Its answer with a phase below its tangent plane that the free-water
    // split cannot see (a liquid of carbon dioxide out of a cold gas:
    // FLEXITUNSTABLE) goes to the general flash, which hands it on or
    // fails it.
    if (a.iffail == 0 && FLALGOS.exitcheck(a)) a.iffail = 1;
    if (a.iffail == 0 && (a.fwater <= 0.0 || a.fvapor <= 0.0 || a.fliqhc <= 0.0)) JFLNEW = 0;
    if (a.iffail <= 0) return true;
    if (ep > 0) failline(a, "FLAS3W - Water ");
    return false;
  }
  if (w > 0 && zw >= simdb::flashtol(9)) {
    if (a.print > 0) out(a, "** Feed is all water.");
    return false;
  }
  if (w > 0 && a.print > 0) out(a, "** No water in feed.");

  FLWORK(1, a.nflash);
  const int32_t kxopt = a.kxopt;
  algorithm = 1;
  newton = true;
  FLALGOS.flashn(a, 1);
  bool second = false;
  if (a.iffail > 0 && fleosmethod(kcode)) {  // the equations of state get the Newton second try
    if (a.iffail != kNewtonFailNoLine && ep >= 1) {
      compose(a, "Flash-N - Negative");
      if (withinlimit()) {
        issue(a);
        history(a);
      }
    }
    FLWORK(3, a.nflash);
    const auto iseudi = [&](const char* when) {
      if (a.print > 0) out(a, std::string(" FLASTP ") + when + " FLASHC - ISEUDI=" + num(METHODDATA.iseudi));
    };
    iseudi("Before ");
    // The Newton try starts from the K-value option of the entry, not from
    // what the two-phase flash left; what it leaves is kept.
    a.kxopt = kxopt;
    FLALGOS.flashc(a, 1);
    iseudi("After  ");
    second = true;
  }
  // Their split gets the general flash's check of equal fugacities (their
  // K test leaves ln f up to 1e-3 apart close to a critical line), the
  // two-phase flash's next K change predicted by its last one: settled or
  // finished there, or the general flash takes over. A one phase with a
  // trial below its plane that no split replaced goes to the general flash
  // too: under the pair-parameter equation the two-phase flash and its
  // Newton try can end on one phase where a split exists. An answer with
  // a phase below its tangent plane that neither can see (FLEXITUNSTABLE)
  // goes there as well, which hands it on or fails it.
  FLSPLITCHECK(a, second ? kUnknownChange : a.kchange);
  if (a.iffail == 0 && !FLPURESTABLE(a) && (FLONESTABLE(a) || FLALGOS.exitcheck(a))) a.iffail = 1;
  if (a.iffail <= 0) return true;
  if (ep >= 1 && a.iffail != kNewtonFailNoLine) {
    history(a);
    failline(a, second ? "FLASHC - NEGATIVE" : "FLASHN - NEGATIVE");
  }
  return false;
}

// ---- The general flash and its real-root re-flash.

// The component of largest mole fraction (the first of equal ones) in the
// current stream's composition, or in the feed when there is no current
// stream (a temporary stream of the vapour-pressure routines).
int32_t largest(const TpFlashArgs& a, double& value) {
  const simdb::SrCurrentSet& s = simdb::srcurrent(2);
  const int32_t base = s.real[1];
  const bool stream = s.number > 0 && base > 0 && base != simdb::kUnset;
  int32_t best = 1;
  value = -1e300;
  for (int32_t i = 1; i <= a.nflash; ++i) {
    const double v = stream ? datamgr::dw(int64_t{base} + i) : a.z[static_cast<std::size_t>(i - 1)];
    if (v > value) {
      value = v;
      best = i;
    }
  }
  return best;
}

std::string fractions(const TpFlashArgs& a) {
  return " FLIQHC =" + flnum(a.fliqhc) + "  FVAPOR   =" + flnum(a.fvapor);
}

void emit(const TpFlashArgs& a, int32_t level, const std::string& text) {
  MSGARGS.line = text;
  FLLINE(level, a.print, a.unit, MSGARGS.line.sp(), static_cast<int32_t>(MSGARGS.line.size()));
}

bool atpseudo(const TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  return (a.fliqhc > absent && METHODDATA.iseudl == 0) || (a.fvapor > absent && METHODDATA.iseudv == 0);
}

void generalflash(TpFlashArgs& a) {
  FLALGOS.flasht(a);
  const int32_t level = a.print <= 0 ? 2 : atpseudo(a) ? 1 : 2;
  const int32_t l = METHODDATA.iseudl, v = METHODDATA.iseudv;
  if (a.print >= level && (l == 0 || v == 0) && flmsgcnt(8) < kPseudoLimit) {
    ++flmsgcnt(8);
    emit(a, level, tag(" FLASHT") + (l == 0 && v == 0 ? "Solved at vapor and liquid pseudo roots."
                                     : v == 0        ? "Solved at vapor pseudo root."
                                                     : "Solved at liquid pseudo root."));
    emit(a, level, fractions(a));
    double x = 0.0;
    const int32_t i = largest(a, x);
    emit(a, level, " TEMP(K)=" + flnum(a.t) + "  PRES(KPA)=" + flnum(a.p) + "   COMP(" + num(i) + ")=" + flnum(x));
    if (flmsgcnt(8) == kPseudoLimit) emit(a, level, tag(" FLASHT") + "100 pseudo root messages.");
  }
  const int32_t s = METHODDATA.iseudp;  // ISEUDS: the problem's real-root setting
  if ((s != l || s != v) && atpseudo(a)) {
    METHODDATA.iseudi = s;
    FLALGOS.flasht(a);
    METHODDATA.iseudi = 0;
    if (a.print > 0 && flmsgcnt(8) < kPseudoLimit) {
      emit(a, level, tag(" FLASHT") + "Using REAL roots ..........:");
      emit(a, level, fractions(a));
      emit(a, level, tag(" FLASHT") + " ");
    }
  }
  JFLNEW = 0;
}

// ---- Closing steps and the final trace.

// The records of the answer's phases get the Z of the phase's own
// composition (FLOWNZ). The algorithms leave the Z of their last K-value
// call, made on compositions of an earlier step: a split's Z up to 0.02
// off, a one-phase answer's up to 0.085. Sets that FLOWNZSET leaves, and
// answers with a second liquid, keep what their routes wrote; a phase
// below the absent fraction, without a composition or with a failed
// evaluation keeps its record as it was.
void ownz(TpFlashArgs& a) {
  if (a.iffail != 0 || !FLOWNZSET()) return;
  const double absent = simdb::flashtol(8);
  const auto n = static_cast<std::size_t>(a.nflash);
  if (a.fvapor > absent) FLOWNZ(true, a.y.first(n), a.t, a.p, a.flags, a.vaprec[0]);
  if (a.fliqhc > absent) FLOWNZ(false, a.x.first(n), a.t, a.p, a.flags, a.liqrec[0]);
}

void closing(TpFlashArgs& a, const FlTiming& timing, bool newton) {
  FLPRESSTEP(a);
  if (a.iffail > 1) a.iffail = 1;
  if (a.print > 0) out(a, "  FLASTP   IFFAIL=" + num(a.iffail));
  FLSAVESTATE(a);
  const int32_t w28 = rs(kFlashTimingWord);
  if (w28 >= 3) {
    const std::string state = "   T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" + flnum(a.fliqhc);
    if (w28 <= 6) out(a, "   LEAVE FLASTP- KCALCS" + num(flkcalls(timing)) + state);
    if (w28 >= 7 && !newton) out(a, "   LEAVE FLASH--" + state);
  }
  fltimingleave(timing);
}

std::string phaselabel(const TpFlashArgs& a, bool ll) {
  const bool water = fldecnt() > 0;
  const bool onlyone = mpfrc1() <= 0.0 || mpfrc2() <= 0.0;
  if (a.fvapor >= 1.0) return "All Vapor.";
  if (a.fvapor > 0.0) {
    if (ll) return onlyone ? "VAPOR AND LIQUID" : "VAPOR AND LIQUID 1 AND LIQUID 2";
    if (!water) return "VAPOR AND LIQUID";
    if (a.fwater <= 0.0) return "VAPOR AND HC LIQUID";
    if (a.fliqhc <= 0.0) return "VAPOR AND WATER";
    return "VAPOR AND HC LIQUID AND WATER";
  }
  if (ll) return onlyone ? "All Liquid." : "Liquid 1 and Liquid 2.";
  if (!water) return "ALL LIQUID";
  if (a.fliqhc >= 1.0) return "ALL HC LIQUID";
  if (a.fwater >= 1.0) return "ALL WATER";
  return "HC LIQUID AND WATER";
}

void finaltrace(const TpFlashArgs& a, bool ll) {
  out(a, "         FLASTP- T     =" + flnum(a.t) + "  P     =" + flnum(a.p));
  const int32_t w = fldecnt();
  if (rs(kMsgLimitWord) > 9) {
    out(a, "COMP   KVALUE          VAPOR           XLIQ");
    for (int32_t i = 1; i <= a.ncomp; ++i) {
      if (i == w)
        out(a, "         YWD, XWD =" + flnum(propmethods::THSETHEAD.kwpure) + " " +
                   flnum(propmethods::THSETHEAD.xwsol));
      const auto j = static_cast<std::size_t>(i - 1);
      char row[128];
      std::snprintf(row, sizeof row, "%4d %15.8G %15.8G %15.8G", i, a.k[j], a.y[j], a.x[j]);
      out(a, row);
    }
    double sy = 0.0, sx = 0.0, d = 0.0;
    FLSUMDIFF(a.ncomp, a.y, a.x, sy, sx, d);
    out(a, "SUM=" + flnum(sy) + " " + flnum(sx) + " " + flnum(d));
  }
  if (ll) {
    const double l1 = mpfrc1() > 0.0 ? mpfrc1() * (1.0 - a.fvapor) : a.fliqhc;
    const double l2 = mpfrc1() > 0.0 ? 1.0 - l1 - a.fvapor : 0.0;
    out(a, "         FLASTP- MPFRC1=" + flnum(mpfrc1()) + "  MPFRC2=" + flnum(mpfrc2()));
    out(a, "         FLASTP- FLIQ1 =" + flnum(l1) + "  FLIQ2 =" + flnum(l2));
  }
  out(a, "    ** " + phaselabel(a, ll) + " **");
  if (w > 0) out(a, "         FLASTP- FLIQHC=" + flnum(a.fliqhc) + "  FWATER=" + flnum(a.fwater));
  out(a, " LEAVING FLASTP- FVAPOR=" + flnum(a.fvapor) + "  FTOTLQ=" + flnum(a.ftotlq) + " JFLNEW=" + num(JFLNEW));
}

void leaving(const TpFlashArgs& a) {
  if (a.iffail > 0 && (rs(kTraceWord2) > 0 || rs(kTraceWord) > 0))
    out(a, "  LEAVING FLASTP   IFFAIL=" + num(a.iffail));
}

}  // namespace

void FLASTP(TpFlashArgs& a) {
  ++nnflst();
  if (a.print > 0)
    out(a, " ENTERED FLASTP T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
               num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
               " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl) + "NNFLSG=" + num(nnflsg()) +
               " NNFLST=" + num(nnflst()));
  if (nnflst() > 999999999) {
    nnflst() = 0;
    ++flmsgcnt(10);
  }
  if (const char* bad = badinput(a)) {
    a.iffail = 1;
    failline(a, std::string("FLASTP - BAD INPUT, ") + bad + ",");
    leaving(a);
    return;
  }

  const Kept kept = keep(a);
  if (kept.option == 3) keepvectors(a);
  const FlTiming timing = fltimingenter();
  const int32_t ep = rs(kFlashTimingWord) >= 2 && a.print < 1 ? 1 : a.print;
  if (rs(kFlashTimingWord) >= 2 && a.print > 0) out(a, " FLASTP- NNFLST" + num(nnflst()));
  METHODDATA.iseudl = METHODDATA.iseudv = 1;
  if (rs(kRealRootWord) > 0) METHODDATA.iseudi = METHODDATA.iseudp = 1;
  const bool ll = kept.llcode != kNoMethod;

  bool newton = false, solved = false;
  if (addons::PKGWATERMODE == 1) {
    int32_t status = 0;
    FLALGOS.edlfls(a, status);
    a.iffail = status == 0 ? 0 : 1;
    a.gflsh = a.gabs = status == 0 ? 0.0 : 1.0;
    solved = true;  // the package's answer goes to the closing steps either way
  } else {
    // The general flash for polymer sets, under the Gibbs switch and for every
    // algorithm option but 2, 3 and the negative ones (0 counts as 1). The
    // three lead to the same path: the cheap tests go first.
    const int32_t m = kept.option == 0 ? 1 : kept.option == 2 || kept.option == 3 ? 0 : kept.option;
    int32_t algorithm = 0;
    if (m <= 0 && rs(kGibbsWord) <= 0 && !flpolymerset()) {
      solved = specific(a, kept, ep, algorithm, newton);
      if (solved && kept.option == 3) {
        std::array<double, 5> first{};
        compare(a, kept, 1, algorithm, first);
        putback(a, kept);
        generalflash(a);
        compare(a, kept, 2, algorithm, first);
        solved = false;
      } else if (!solved) {
        generalflash(a);
      }
    } else {
      generalflash(a);
    }
  }
  // A narrow split's amounts follow its K-values loosely: settled, or failed.
  FLAMOUNTS(a);
  FLEXITROOT(a);
  if (solved) closing(a, timing, newton);
  ownz(a);
  if (a.print > 0) finaltrace(a, ll);
  leaving(a);
}

}  // namespace isoflash
