// FLONESTABLE: an answer of the general flash's K/R scheme or of the
// two-phase flash put to the Gibbs flash's tangent-plane stability
// analysis: a one-phase answer, and a split of K-values close to 1; the
// Gibbs flash's split stands only where the set's own roots describe it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flamounts.h"
#include "isoflash/flanswer.h"
#include "isoflash/flfugstable.h"
#include "isoflash/flset.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/tpflash.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

constexpr int32_t kGibbsOption = 10;

// A vapour answer the scheme's K-values place clearly on the vapour side:
// sum z/K at most 0.9 (the incipient liquid those K-values describe lies
// well above the feed's tangent plane) while the equation's vapour and
// liquid roots stay apart by 0.1 in compressibility (no near-critical
// fluid). Every unstable vapour met so far had sum z/K of 1 and roots
// within 0.01, so these answers skip the analysis. Liquids always run it:
// their K-values describe a vapour trial only and say nothing of a second
// liquid.
bool clearvapour(const TpFlashArgs& a) {
  if (a.fvapor < simdb::flashtol(9) || a.vaprec.empty() || a.liqrec.empty()) return false;
  if (!(a.vaprec[0] - a.liqrec[0] >= 0.1)) return false;
  double feed = 0.0, liquid = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i) {
    if (!(a.z[i] > 0.0)) continue;
    if (!(a.k[i] > 0.0)) return false;
    feed += a.z[i];
    liquid += a.z[i] / a.k[i];
  }
  return liquid <= 0.9 * feed;
}

// Whether the set's own fugacity routines see the phase w as the Gibbs
// flash does: they evaluate a vapour on the largest root of the cubic and a
// liquid on the smallest (root -1 or 1 of EOSPHASE), the Gibbs flash every
// phase on its root of lower Gibbs energy. A light second liquid at low
// pressure can also have a vapour root: as the vapour of a split it would
// get the enthalpy and volume of a gas.
bool ownroot(const TpFlashArgs& a, std::span<const double> w, int32_t root) {
  std::vector<double> lnphi(static_cast<std::size_t>(a.nflash));
  double zown = 0.0, zlow = 0.0;
  int32_t st1 = 0, st2 = 0;
  EOSPHASE(a.nflash, 1, root, st1, a.t, a.p, zown, w, lnphi, {});
  EOSPHASE(a.nflash, 1, 0, st2, a.t, a.p, zlow, w, lnphi, {});
  return st1 == 0 && st2 == 0 && std::fabs(zown - zlow) <= 1e-6 * zlow;
}

// FLPURESTABLE for the feed of component i alone: out of line, so that
// the scan of every other feed saves no registers for it.
[[gnu::noinline, gnu::cold]] bool purestable(const TpFlashArgs& a, std::size_t i) {
  const double absent = simdb::flashtol(8), whole = simdb::flashtol(9);
  if (!flgibbsopen(a) || (a.fvapor > absent && a.fvapor < whole)) return false;
  std::string why;
  if (GBKVALCHECK(a.ncomp, a.nflash, why) != 0) return false;
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> w(n, 0.0), lnv(n), lnl(n);
  w[i] = 1.0;
  double zv = 0.0, zl = 0.0;
  int32_t st1 = 0, st2 = 0, f122 = 0;
  EOSFUGV(a.nflash, w, lnv, a.t, a.p, zv, 0, 0, st1, f122);
  EOSFUGL(a.nflash, w, lnl, a.t, a.p, zl, 0, 0, st2, f122);
  if (st1 != 0 || st2 != 0) return false;
  // The root of lower Gibbs energy as EOSPHASE takes it: the liquid's
  // unless the vapour's lies below it.
  const double zlow = lnv[i] < lnl[i] ? zv : zl;
  const double zown = a.fvapor >= whole ? zv : zl;
  return std::fabs(zown - zlow) <= 1e-6 * zlow;
}

}  // namespace

bool FLPURESTABLE(const TpFlashArgs& a) {
  // The feed's one component first: most feeds have a second one, which
  // ends the test at once.
  const auto n = static_cast<std::size_t>(a.nflash);
  std::size_t one = n;
  for (std::size_t i = 0; i < n; ++i)
    if (a.z[i] > 0.0) {
      if (one < n) return false;
      one = i;
    }
  return one < n && purestable(a, one);
}

bool FLONESTABLE(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8), whole = simdb::flashtol(9);
  const int32_t w = fldecnt();
  if (!flgibbsopen(a)) return false;
  if (w > 0 && a.z[static_cast<std::size_t>(w - 1)] > 0.0) return false;
  // A liquid that the set's liquid-liquid K-values have split in two (the
  // stream's two-liquid record) is no one phase: the Gibbs flash's split of
  // the whole feed would not agree with that record.
  if (a.fliqhc > absent && fltwoliquids()) return false;
  const bool split = a.fvapor > absent && a.fvapor < whole;
  if (split ? !flnarrowsplit(a) : clearvapour(a)) return false;
  std::string why;
  if (GBKVALCHECK(a.ncomp, a.nflash, why) != 0) {
    return FLFUGSTABLE(a);
  }
  const FlAnswer scheme = flkeep(a);
  const double before = split ? FLSPLITG(a) : 0.0;
  FLALGOS.flasgb(a, kGibbsOption);
  // A one-phase answer gives way to a split, a split (a narrow one only:
  // flnarrowsplit) to a split lower in Gibbs energy by more than
  // kGibbsMargin (in RT a mole; a split only less tightly converged than
  // the Gibbs flash's differs by far less). A split is kept when the
  // analysis finds the feed stable (close to a critical point it can miss a
  // weak instability that the split shows) only where it lies below that
  // one phase; a split above it is no equilibrium, and the one phase is
  // the answer.
  const bool two = a.fvapor > absent && a.fvapor < whole;
  const bool other = two && (!split || FLSPLITG(a) < before - kGibbsMargin);
  if (!other) {
    if (split && !two && a.iffail == 0 && !(before < FLSPLITG(a))) {
      // Where a cubic's band is thinner than the analysis sees, the scheme's
      // split may lie above the one phase only for its loosely held
      // amounts (their vapour fraction more than kAmountShaky times as far
      // off as its K-values): settled, a split below it is the equilibrium.
      const FlAnswer one = flkeep(a);
      const double gone = FLSPLITG(a);
      flputback(a, scheme);
      if (fleosmethod(flmethcode(1)) && flamountcondition(a) > kAmountShaky && FLAMOUNTSETTLE(a) &&
          FLSPLITG(a) < gone) {
        if (a.print > 0) platform::write_record(a.unit, " FLASHT - SPLIT SETTLED BELOW THE GIBBS FLASH'S ONE PHASE");
        return false;
      }
      flputback(a, one);
      if (a.print > 0)
        platform::write_record(a.unit, " FLASHT - SPLIT ABOVE THE ONE PHASE: THE GIBBS FLASH'S ONE PHASE");
      return false;
    }
    flputback(a, scheme);
    return false;
  }
  GBKRESET();
  const bool described = ownroot(a, a.y, -1) && ownroot(a, a.x, 1);
  GBKRESET();
  if (!described) {
    // The split exists but the set's vapour-liquid method cannot carry it:
    // the flash fails rather than answer phases whose properties would be
    // those of another root.
    flputback(a, scheme);
    a.iffail = 1;
    if (a.print > 0)
      platform::write_record(a.unit, " FLASHT - UNSTABLE: THE GIBBS FLASH'S SPLIT HAS A PHASE OFF THE SET'S ROOT");
    return false;
  }
  if (a.print > 0) {
    const std::string what = split ? " FLASHT - SPLIT UNSTABLE: THE GIBBS FLASH "
                                   : " FLASHT - ONE PHASE UNSTABLE: THE GIBBS FLASH ";
    platform::write_record(a.unit, what + (a.iffail == 0 ? (split ? "ANSWERS IT" : "SPLITS IT") : "FAILED"));
  }
  return false;
}

}  // namespace isoflash
