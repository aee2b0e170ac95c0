// What the stages of the free-water flash share: their work state, their
// warning message and their K-value call with the record of the last one.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "isoflash/flalgos.h"
#include "isoflash/flfreew.h"
#include "isoflash/flhist.h"
#include "isoflash/flset.h"
#include "kvalfug/kwork.h"
#include "numerics/vecsum.h"
#include "platform/units.h"
#include "propmethods/compnorm.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"

namespace isoflash {

namespace {
constexpr int32_t kWarnMessage = 1000000213;
constexpr std::size_t kLineWidth = 115;
constexpr double kSame = 1e-14;

// Whether v scaled to sum 1 equals the scaled composition kept.
bool same(std::span<const double> v, const std::vector<double>& kept, std::size_t n) {
  const double sum = numerics::VECSUM(static_cast<int32_t>(n), v);
  if (!(sum > 0.0)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = v[i] / sum;
    if (std::fabs(u - kept[i]) > kSame * std::max(std::fabs(u), std::fabs(kept[i]))) return false;
  }
  return true;
}

void keep(std::span<const double> v, std::vector<double>& kept, std::size_t n) {
  const double sum = numerics::VECSUM(static_cast<int32_t>(n), v);
  kept.resize(n);
  for (std::size_t i = 0; i < n; ++i) kept[i] = sum > 0.0 ? v[i] / sum : v[i];
}

// Whether what the K-value evaluation keeps of its liquid side is the
// liquid fugacity routine's output at T, P and x alone. Not so with a
// liquid-liquid K method (the kept vector then holds ln K + ln phiV of the
// vapour before, or a special liquid method's K), with Henry's-law solutes
// (a placeholder there, and a liquid without solvent leaves their K-values
// to the fugacities), with
// a second liquid method (whose route reads the option as "reuse the
// stored split"), nor when composition derivatives are asked for (the
// liquid's matrix is cleared at every call and filled only by the liquid
// evaluation).
bool liquid_reusable(int32_t kvopt) {
  const propmethods::KValueEntry& ke = propmethods::METHODCODES.kvalue;
  return !propmethods::ISLLEMETH(ke.code) && ke.henry == 0 && flmethcode(2) == kNoMethod &&
         kvalfug::kderiv_code(kvopt) < 100;
}

// Whether the liquid's fugacity routine reads the presence flags, which
// the vapour sets too: the activity route and the pair-parameter equation
// of state do.
bool liquid_reads_presence() {
  const propmethods::KValueEntry& ke = propmethods::METHODCODES.kvalue;
  return ke.option == 4 || ke.code == 110;
}

// The presence flags the evaluation gives the fugacity routines, as far as
// the vapour sets them (its water-free composition above 1e-16).
void vapour_presence(std::span<const double> y, std::size_t n, std::vector<int32_t>& flags) {
  const propmethods::ThSetHead& h = propmethods::THSETHEAD;
  std::vector<double> yn(n);
  flags.assign(n, 0);
  double f = 0.0, s = 0.0;
  propmethods::COMPNORM(static_cast<int32_t>(n), y, yn, flags, 1, h.setopt[0] == 3 ? 0 : h.fwpos, 1e-16, f, s);
}
}  // namespace

FwState::FwState(std::size_t n) { fwreset(*this, n); }

void fwreset(FwState& s, std::size_t n) {
  // A fresh state takes over the vectors' storage, then replaces s.
  FwState fresh;
  for (auto v : {&FwState::zc, &FwState::x, &FwState::y, &FwState::zw, &FwState::kxy, &FwState::kzy,
                 &FwState::kxyold, &FwState::kzyold, &FwState::xkd, &FwState::xd, &FwState::yd, &FwState::zd}) {
    (fresh.*v).swap(s.*v);
    (fresh.*v).assign(n, 0.0);
  }
  for (auto v : {&FwKRecord::y, &FwKRecord::x, &FwKRecord::k}) {
    (fresh.klast.*v).swap(s.klast.*v);
    (fresh.klast.*v).clear();
  }
  fresh.klast.present.swap(s.klast.present);
  fresh.klast.present.clear();
  s = std::move(fresh);
}

void fwissue(const TpFlashArgs& a, const std::string& text) {
  datamgr::MSGARGS.line = text;
  if (a.print > 0) platform::write_record(a.unit, " ** WARNING ** " + text.substr(0, kLineWidth));
  datamgr::ISSUEMSG(kWarnMessage);
}

void fwthetas(const TpFlashArgs& a, int32_t level, const FwState& s) {
  FLTRACE(a.print, level, a.unit, "  THETA Y X Z =", s.thetay, " ", s.thetax, " ", s.thetaz);
}

void fwwarn(const TpFlashArgs& a, int32_t threshold, const std::string& text) {
  if (a.print >= threshold) fwissue(a, text);
}

bool fwkcalc(TpFlashArgs& a, std::span<double> y, std::span<double> x, int32_t koption, int32_t kphase,
             int32_t& kxfail) {
  int32_t status = 0;
  kxfail = 0;
  FLALGOS.kcalc(a.ncomp, a.nflash, y, x, a.k, a.t, a.p, a.vaprec[0], a.liqrec[0], kphase, a.kvopt, koption, kxfail,
                a.kpass, status);
  const auto n = static_cast<std::size_t>(a.nflash);
  return status <= 0 && std::all_of(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n),
                                     [](double k) { return std::isfinite(k); });
}

bool fwkvalues(TpFlashArgs& a, FwState& s, std::span<double> y, std::span<double> x, bool first, int32_t& kxfail) {
  FwKRecord& r = s.klast;
  const auto n = static_cast<std::size_t>(a.nflash);
  // The vapour's presence flags matter only to a liquid routine that reads them.
  const bool reads = liquid_reads_presence();
  std::vector<int32_t> present;
  if (reads) vapour_presence(y, n, present);
  const bool state = r.held && r.t == a.t && r.p == a.p && r.kvopt == a.kvopt && r.k.size() == n && same(x, r.x, n);
  if (first && state && same(y, r.y, n)) {
    std::copy_n(r.k.begin(), n, a.k.begin());
    a.vaprec[0] = r.zv;
    a.liqrec[0] = r.zl;
    propmethods::THSETHEAD.xwsol = r.xwd;
    propmethods::THSETHEAD.kwpure = r.ywd;
    kxfail = r.kxfail;
    return true;
  }
  const bool liquid = state && liquid_reusable(a.kvopt) && (!reads || present == r.present);
  // The kept liquid side goes with its own liquid Z.
  if (liquid) a.liqrec[0] = r.zl;
  r.held = fwkcalc(a, y, x, 1, liquid ? kFwLiquidKept : kFwBothPhases, kxfail);
  if (r.held) {
    r.t = a.t;
    r.p = a.p;
    r.kvopt = a.kvopt;
    r.present = present;
    r.zv = a.vaprec[0];
    r.zl = a.liqrec[0];
    r.xwd = propmethods::THSETHEAD.xwsol;
    r.ywd = propmethods::THSETHEAD.kwpure;
    r.kxfail = kxfail;
    keep(y, r.y, n);
    // A kept liquid side stays at the x it was evaluated at.
    if (!liquid) keep(x, r.x, n);
    r.k.assign(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return r.held;
}

}  // namespace isoflash
