// FLASHT: the general flash: its entry, the choice of its route
// (electrolyte package, polymer hook, Gibbs flash, ideal-restart flash, its
// own K/R scheme) and the exit every route but a failed hook shares. The
// K/R scheme's vapour beside two liquids that are not in equilibrium
// (FLTHREEAPART), its vapour and liquid apart in ln f where they can be
// handed over, and its answer with a phase below its tangent plane
// (FLEXITUNSTABLE), go to the vapour-liquid-liquid flash where the set
// allows it, else fail the flash (IFFAIL 1).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "addons/altwater.h"
#include "addons/flashthook.h"
#include "datamgr/workarray.h"
#include "isoflash/fl3phase.h"
#include "isoflash/flalgos.h"
#include "isoflash/flclose.h"
#include "isoflash/flexitstable.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flset.h"
#include "isoflash/flwork.h"
#include "isoflash/tpflash.h"
#include "kvalfug/tmhardsph.h"
#include "kvalfug/twoliq.h"
#include "platform/units.h"
#include "propmethods/methcodes.h"
#include "propmethods/xpcomp.h"
#include "simdb/flashtol.h"
#include "simdb/recdesc.h"
#include "simdb/runswitches.h"
#include "simdb/workhead.h"

namespace isoflash {

namespace {

// RUNSWITCHES words read here.
constexpr int kFlashTimingWord = 28, kAlgorithmWord = 41, kGibbsWord = 45, kFlashDebugWord = 66;
constexpr int32_t kGibbsOption = 10;
constexpr double kBubbleAbove = 1e-6;  // an incipient vapour summing above 1 + this is a phase

int rs(int k) { return simdb::runswitch(k); }
void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }
std::string num(int64_t v) { return std::to_string(v); }

// The failure line of an alternative algorithm, to both output units.
void failure(const TpFlashArgs& a, const std::string& text) {
  const std::string line = " ****  " + text + "  FLASH FAILED ****";
  platform::write_record(a.unit, line);
  platform::write_record(a.msgunit, line);
}

// The four scratch vectors of the ideal-restart flash, nflash values each.
std::vector<double> g_scratch;

// ---- The polymer route.

enum class Hook { NotTaken, Solved, Failed, Continue };

// A liquid key from word `word` of the problem's "TH" INTEGER sector 1: the
// component position held there when x at that position exceeds 1e-6, else 0.
int32_t liquidkey(const TpFlashArgs& a, int word) {
  const int32_t base = simdb::WORKHEAD.thint1;
  if (base <= 0 || base == simdb::kUnset) return 0;
  const int32_t i = datamgr::iw(int64_t{base} + word);
  return i >= 1 && i <= a.nflash && a.x[static_cast<std::size_t>(i - 1)] > 1e-6 ? i : 0;
}

// The liquid-liquid mode of the set's second K-value method.
int32_t llmode(int32_t c) {
  if (propmethods::ISACTMETH(c) || c == 120) return 1;
  if (c >= 901 && c <= 915) return 2;
  return c == 504 ? 3 : 0;
}

// The add-on phase split of a polymer set. The hook of this library keeps
// no phase: the route is then not taken (an empty hook would otherwise hand
// back the caller's own fractions and compositions as a solved flash).
Hook polymer(TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<int32_t> flags(n);
  std::vector<double> mw(n), tc(n), pc(n), omega(n);
  for (std::size_t j = 0; j < n; ++j) {
    const auto i = static_cast<int32_t>(j + 1);
    mw[j] = propmethods::compconst(propmethods::kCompMw, i);
    tc[j] = propmethods::compconst(propmethods::kCompTc, i);
    pc[j] = propmethods::compconst(propmethods::kCompPc, i);
    omega[j] = propmethods::compconst(propmethods::kCompOmega, i);
    // Components carry no class code here (every one counts as class 0, an
    // ordinary component): a molecular weight of 1000 or more marks a polymer.
    // Missing constants of ordinary components are replaced in these copies
    // only, never in the component data.
    flags[j] = mw[j] < 1000.0 ? 0 : 1;
    if (flags[j] == 0) {
      if (tc[j] < -1e35) tc[j] = 1000.0;
      if (pc[j] < -1e35) pc[j] = 500.0;
      if (omega[j] < -1e35) omega[j] = 0.0;
    }
  }
  const int32_t second = flmethcode(2);
  int32_t nliqreq = second == kNoMethod ? 1 : 2, nliqkept = 0;
  double liquid1 = 0.0, liquid2 = 0.0;
  std::vector<double> work(4 * n * static_cast<std::size_t>(nliqreq + 1));
  a.iffail = 0;
  addons::FlashtHookCall call{.print = a.print, .unit = a.unit, .ncomp = a.ncomp, .nflash = a.nflash,
                              .nliqreq = nliqreq, .flags = flags, .ieos = a.ieos, .iffail = a.iffail,
                              .nliqkept = nliqkept, .kvopt = a.kvopt, .kxopt = a.kxopt, .z = a.z, .x = a.x,
                              .y = a.y, .k = a.k, .t = a.t, .p = a.p, .molweight = mw, .tc = tc, .pc = pc,
                              .omega = omega, .ftotlq = a.ftotlq, .fvapor = a.fvapor, .vaprec = a.vaprec,
                              .liqrec = a.liqrec, .liquid1 = liquid1, .liquid2 = liquid2, .work = work};
  FLALGOS.hook(call);
  if (nliqkept == 0) return Hook::NotTaken;
  if (a.iffail > 0) return Hook::Failed;
  a.fliqhc = a.ftotlq;
  a.fwater = 0.0;
  if (nliqreq == 2 && nliqkept == 2) {
    mpfrc1() = liquid1;
    mpfrc2() = liquid2;
    int32_t key2 = liquidkey(a, 8);
    if (key2 == 0) key2 = liquidkey(a, 2);
    FLALGOS.flllstart(a, {.key1 = liquidkey(a, 7), .key2 = key2, .mode = llmode(second)});
  } else if (nliqreq == 2) {
    mpfrc1() = mpfrc2() = -1.0;
  }
  return a.iffail == 0 ? Hook::Solved : Hook::Continue;
}

// ---- Routes.

// Whether the scheme's vapour and liquid, under a set that can hand them
// to the vapour-liquid-liquid flash, are apart in ln f by more than
// kFl3Fugacity, as FLSPLITCHECK measures them (the sets without a
// liquid-liquid method get that check inside the scheme): beside the
// three-phase region the passes creep and stop on their K test up to 1e-3
// apart. An evaluation that fails counts as apart.
bool vlapart(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8);
  if (!(a.fliqhc > absent && a.fvapor > absent) || fltwoliquids()) return false;
  const double d = FLSPLITAPART(a);
  if (a.print > 0) out(a, " FLASHT - VAPOUR AND LIQUID: LN F APART BY" + flnum(d));
  return !(d <= kFl3Fugacity);
}

// Runs the route of the flash; false when the polymer hook failed (the exit
// is then skipped).
bool route(TpFlashArgs& a) {
  if (addons::PKGWATERMODE == 1) {
    int32_t status = 0;
    FLALGOS.edlfls(a, status);
    a.iffail = status == 0 ? 0 : 1;
    a.gflsh = a.gabs = status == 0 ? 0.0 : 1.0;
    return true;
  }
  if (flpolymerset()) {
    const Hook h = polymer(a);
    if (h == Hook::Failed) return false;
    if (h == Hook::Solved) return true;
  }
  const int32_t w = fldecnt();
  if (w == 0 || !(a.z[static_cast<std::size_t>(w - 1)] > 0.0)) {
    if (rs(kGibbsWord) > 0) {
      FLALGOS.flasgb(a, kGibbsOption);
      if (a.iffail > 0) failure(a, "FLASGB  -  GIBBS");
      return true;
    }
    if (std::abs(rs(kAlgorithmWord)) / 1000 % 10 > 0) {
      FLWORK(1, a.nflash);
      // Four vectors of the component count (the fixed 500 of old overflowed beyond it).
      g_scratch.assign(4 * static_cast<std::size_t>(a.nflash), 0.0);
      FLALGOS.flashp(a, g_scratch);
      if (a.iffail <= 0) return true;
      failure(a, "FLASHP  -  POS");
      a.iffail = 0;
    }
  }
  // An activity or equation-of-state set whose liquid-liquid method is its
  // vapour-liquid one can hand three phases that the scheme leaves out of
  // equilibrium to the vapour-liquid-liquid flash, from the state the flash
  // was entered with.
  const int32_t code = flmethcode(1);
  const bool handover = code == flmethcode(2) && (propmethods::ISACTMETH(code) || fleosmethod(code));
  const auto n = static_cast<std::ptrdiff_t>(a.nflash);
  // That state (the arguments, x, y, K and the two-liquid record), kept
  // only where the flash can be handed over.
  struct Entry {
    TpFlashArgs args;
    std::vector<double> xyk;
    kvalfug::TwoLiqRec record;
  };
  std::optional<Entry> entry;
  if (handover) {
    entry = Entry{a, {}, kvalfug::TWOLIQREC};
    for (std::span<double> v : {a.x, a.y, a.k}) entry->xyk.insert(entry->xyk.end(), v.begin(), v.begin() + n);
  }
  FLALGOS.krscheme(a);
  const bool pure = FLPURESTABLE(a);
  if (!pure) FLONESTABLE(a);
  // An answer that is no equilibrium: a vapour beside two liquids out of
  // equilibrium with them, a vapour and liquid apart, or a phase the scheme
  // cannot see (a trial phase below the answer's tangent plane, unless the
  // split from that trial settles: FLEXITSPLIT).
  const bool failed = a.iffail != 0;
  const char* why = failed                  ? nullptr
                    : FLTHREEAPART(a)       ? "VAPOUR AND TWO LIQUIDS NOT IN EQUILIBRIUM"
                    : entry && vlapart(a)   ? "VAPOUR AND LIQUID NOT IN EQUILIBRIUM"
                    : !pure && FLALGOS.exitcheck(a) && !FLEXITSPLIT(a) ? "A PHASE BELOW THE ANSWER'S TANGENT PLANE"
                                                                       : nullptr;
  // Where it can be handed over, a scheme that ran out of passes and any
  // vapour beside two liquids go there too: beside the three-phase region
  // each pass splits a second liquid off and the scheme creeps, and where
  // the feed crosses that region within hundredths of a kelvin the amounts
  // of three phases within its tests can be off by most of the feed.
  // So do two liquids whose incipient vapour (K z, K the vapour over the
  // whole liquid) sums above 1: the scheme's K test ends such a pair within
  // a few hundredths of a kelvin of the region.
  const double absent = simdb::flashtol(8);
  double bubble = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) bubble += a.z[static_cast<std::size_t>(i)] * a.k[static_cast<std::size_t>(i)];
  const bool two = !failed && why == nullptr && a.fliqhc > absent && fltwoliquids();
  const bool three = entry && two && (a.fvapor > absent || bubble > 1.0 + kBubbleAbove);
  if (three) why = "VAPOUR AND TWO LIQUIDS TO BE SETTLED";
  // One phase, or two liquids, with a trial phase below their plane (a
  // liquid of carbon dioxide beside two liquids of a cold sour gas) go
  // there as well: its stages place the trial or fail.
  if (entry && !failed && why == nullptr && FL3SCHEMEUNSTABLE(a))
    why = two ? "TWO LIQUIDS WITH A PHASE BELOW THEIR TANGENT PLANE" : "ONE PHASE WITH A PHASE BELOW ITS TANGENT PLANE";
  if (why == nullptr && !(entry && failed)) return true;
  if (entry) {
    if (a.print > 0) out(a, std::string(" FLASHT - ") + (why ? why : "NO ANSWER") + ": THE VAPOUR-LIQUID-LIQUID FLASH");
    a = entry->args;
    auto from = entry->xyk.begin();
    for (std::span<double> v : {a.x, a.y, a.k}) {
      std::copy_n(from, n, v.begin());
      from += n;
    }
    kvalfug::TWOLIQREC = entry->record;
    FLALGOS.flas3p(a, 2);
    if (a.iffail == 0) return true;
  }
  // No answer: the caller's fallback runs.
  a.iffail = 1;
  if (why != nullptr) failure(a, std::string("FLASHT  -  ") + why);
  return true;
}

void exitsteps(TpFlashArgs& a, const FlTiming& timing) {
  FLPRESSTEP(a);
  if (a.print >= 1) out(a, "LEAVING FLASHT - IFFAIL=" + num(a.iffail));
  FLSAVESTATE(a);
  const int32_t debug = rs(kFlashDebugWord);
  if (debug >= 1) {
    out(a, "      FVAPOR = " + flnum(a.fvapor));
    out(a, "      FLIQHC = " + flnum(a.fliqhc));
    if (fldecnt() > 0) {
      out(a, "      FWATER = " + flnum(a.fwater));
      out(a, "      FTOTLQ = " + flnum(a.ftotlq));
    }
  }
  if (debug >= 2) {
    FLHIST(101, 2, a.unit, a.t, a.p, a.nflash, a.z);
    out(a, "RATE(KGMOLE/SEC) =" + flnum(a.trate));
    FLHIST(111, 2, a.unit, a.t, a.p, a.nflash, a.y);
    out(a, "RATE(KGMOLE/SEC) =" + flnum(a.trate * a.fvapor));
    FLHIST(121, 2, a.unit, a.t, a.p, a.nflash, a.x);
    out(a, "RATE(KGMOLE/SEC) =" + flnum(a.trate * a.fliqhc));
  }
  const int32_t w28 = rs(kFlashTimingWord);
  if (w28 >= 3) {
    const std::string state = " T" + flnum(a.t) + " P" + flnum(a.p) + " HC/F" + flnum(a.fliqhc);
    out(a, (w28 <= 6 ? "LEAVE FLASH-- KCALCS" + num(flkcalls(timing)) : std::string("LEAVE FLASH--")) + state);
  }
  fltimingleave(timing);
}

}  // namespace

void FLASHT(TpFlashArgs& a) {
  const FlTiming timing = fltimingenter();
  if (std::max(a.print, rs(kFlashDebugWord)) >= 1) {
    out(a, "ENTERING FLASHT T=" + flnum(a.t) + " P=" + flnum(a.p) + " GTOL=" + flnum(a.gtol) + " IFIXLW=" +
               num(a.ifixlw) + " ITPFIX=" + num(a.itpfix) + " IEOS=" + num(a.ieos) + " KXFLAG=" + num(a.kxflag) +
               " KXOPT=" + num(a.kxopt) + " INITFL=" + num(a.initfl));
    out(a, "ENTERED FLASHT T=" + flnum(a.t) + " P=" + flnum(a.p));
  }
  // The hard-sphere-chain kernels forget their cached reduced temperature.
  kvalfug::HSCTRESET();
  if (route(a)) exitsteps(a, timing);
}

}  // namespace isoflash
