// FLSPLITCHECK: a two-phase answer of the general flash's K/R scheme that
// may not give equal fugacities (a narrow split, or passes that still
// contracted slowly when they stopped on their K test), tested with the
// K-values of its own phases and settled or finished where it fails.
#include <cmath>
#include <string>
#include <vector>

#include "flashdrv/cflashctl.h"
#include "isoflash/flamounts.h"
#include "isoflash/flanswer.h"
#include "isoflash/flhist.h"
#include "isoflash/flkr.h"
#include "isoflash/flpairsplit.h"
#include "isoflash/flset.h"
#include "isoflash/flsplitgap.h"
#include "isoflash/fltwophase.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/flwork.h"
#include "propmethods/methoddata.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The K change of the next pass up to which a split of wider K-values is
// taken as it stands, unless a phase is less than kNearBoundary of the feed
// (next to a bubble or dew point the passes can stop far from the split);
// the largest |ln f^V - ln f^L| of an answered split; the substitution
// passes that may settle a split of wider K-values.
constexpr double kNextChange = 1e-5, kNearBoundary = 0.05, kFugacity = kSplitFugacity;
constexpr int32_t kSettlePasses = 20;
// A split within the test but more than kEdge apart is settled further, to
// a ln K change below kEdgeChange: the passes and the settling stop on a K
// change, which leaves such a split at the test's edge, where the client's
// single-precision copy of its phases reads it beyond.
constexpr double kEdge = 0.5 * kFugacity, kEdgeChange = 0.1 * kFugacity;
// So is any split whose vapour fraction the test leaves uncertain by more
// than kAmountError (kFugacity times the fraction's change per unit change
// of ln K, flamountcondition): near a critical point, where substitution
// barely contracts, the error in ln K is many times the distance (a split
// 4e-7 apart held it 0.0036 off, one 1.5e-8 apart 0.0012 off), which the
// distance therefore cannot bound. Outside a vapour-fraction search, not a
// split of real roots that FLAMOUNTS settles at the end of the flash (away
// from a critical point, to a change of some 1e-6 in the fraction; a split
// solved at a pseudo root is flashed again from it, on real roots, and
// FLAMOUNTS sees that one). The enthalpy and entropy searches take their
// flashes' fractions as FLAMOUNTS leaves them; a vapour-fraction search
// cannot (FLAMOUNTS, starting from splits some 1e-6 apart, moves the
// fraction by up to 6.5e-4, so that it jumps by 2e-5 between enthalpies
// 1 J/kmol apart).
constexpr double kAmountError = 1e-3;

// The split's gap from equal fugacities (FLSPLITGAP), K of the answer's
// own phases (the phase records take their Z) and x and y as the answer
// leaves, each scaled to a sum of 1 (the split's residual leaves their
// sums up to its tolerance apart); not a number when the evaluation fails.
double apart(TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> k(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n));
  int32_t kflag = 0;
  if (!FLKVALUES(a, a.y, a.x, k, 1, kflag)) return std::nan("");
  double sx = 0.0, sy = 0.0, sumdiff = 0.0;
  FLSUMDIFF(a.nflash, a.x, a.y, sx, sy, sumdiff);
  return FLSPLITGAP(n, k.data(), a.x.data(), a.y.data(), sx, sy, fldecnt() - 1);
}

// Whether the test itself leaves the vapour fraction of the split in a
// uncertain by more than kAmountError.
bool uncertain(const TpFlashArgs& a) {
  const double c = flamountcondition(a);
  if (!(c * kFugacity > kAmountError)) return false;
  if (flashdrv::cflashctl(flashdrv::kCflVapourSearch) != 0) return true;
  const bool realroots = propmethods::METHODDATA.iseudl != 0 && propmethods::METHODDATA.iseudv != 0;
  return !(realroots && flamountssettles(a, c));
}

// The answers that FLSPLITAPART, FLSPLITNEWTON and the settle below keep
// around their evaluations, kept from call to call (none is reached again
// inside).
FlAnswer g_apart, g_newton, g_within;

// Whether the split in a, apart by d, gives equal fugacities (apart within
// kFugacity); one beyond kEdge, or whose vapour fraction the test leaves
// uncertain, is settled further and kept as it was where
// that does not bring it closer. Newton steps on ln K settle it: near a
// critical point substitution contracts so slowly (by a fifth of the step
// a pass) that its passes stop on their ln K change with the vapour
// fraction, which the K-values there hardly fix, still 0.01 off; where
// Newton does not settle both phases, substitution within kSettlePasses.
// Free water beside the split stays beside Newton's split, its amount
// following the water's balance with the split's phases.
bool equal(TpFlashArgs& a, double d) {
  if (!(d <= kFugacity)) return false;
  if (d <= kEdge && !uncertain(a)) return true;
  FlAnswer& within = g_within;
  flkeep(a, within);
  if (FLSPLITNEWTON(a, d)) return true;
  if (FLKRSPLITSETTLE(a, kEdgeChange, kSettlePasses) && FLSPLITAPART(a) < d) return true;
  flputback(a, within);
  return true;
}
bool equal(TpFlashArgs& a) { return equal(a, FLSPLITAPART(a)); }

}  // namespace

double FLSPLITAPART(TpFlashArgs& a) {
  FlAnswer& split = g_apart;
  flkeep(a, split);
  const double d = apart(a);
  flputback(a, split);
  return d;
}

bool FLSPLITNEWTON(TpFlashArgs& a, double than) {
  const double absent = simdb::flashtol(8);
  FlAnswer& split = g_newton;
  flkeep(a, split);
  if (FLKRNEWTON(a) && a.fvapor > absent && a.fliqhc > absent && FLSPLITAPART(a) < than) return true;
  flputback(a, split);
  return false;
}

void FLSPLITCHECK(TpFlashArgs& a, double next) {
  const double absent = simdb::flashtol(8);
  // A feed with water is checked where free water stands beside the split.
  if (!flchecksopen(a) || !(a.fvapor > absent && a.fliqhc > absent) || flmethcode(2) != kNoMethod ||
      (flwaterfed(a) && !(a.fwater > absent)))
    return;
  // Every split of the pair-parameter equation is tested (FLPAIRSPLITCHECK),
  // and every split whose vapour fraction the test itself leaves uncertain
  // by more than kAmountError: left unchecked where the passes' K change is
  // small, a specified-enthalpy flash's warm-started flashes answered other
  // vapour fractions than their settled neighbours, its enthalpy stepping
  // across.
  const bool narrow = flnarrowsplit(a);
  if (!narrow && !(next > kNextChange) && std::fmin(a.fvapor, a.fliqhc) >= kNearBoundary &&
      flmethcode(1) != kPairMethod && !uncertain(a))
    return;
  if (FLPAIRSPLITCHECK(a)) return;
  const FlAnswer scheme = flkeep(a);
  const double d = apart(a);
  if (d <= kFugacity) {
    flputback(a, scheme);
    equal(a, d);  // settles a split at the test's edge further
    return;
  }
  if (a.print > 0) flkrout(a, " FLASHT - SPLIT NOT SETTLED: LN F APART BY" + flnum(d));
  std::string why;
  const int32_t check = GBKVALCHECK(a.ncomp, a.nflash, why);
  const bool gibbs = check == 0, elsewhere = check == 2;
  if (!(narrow && gibbs) && !elsewhere && FLKRSPLITSETTLE(a, kFugacity, kSettlePasses) && equal(a)) return;
  flputback(a, scheme);
  if (!gibbs && !elsewhere) {
    if (!narrow) a.iffail = 1;
    return;
  }
  FLKRPOLISH(a);
  if (a.iffail != 0 || !(a.fvapor > absent && a.fliqhc > absent)) return;
  // The finish's split is one of the cubic's real roots: tested on the
  // problem's real-root setting (near the top of an envelope a pseudo
  // root's K-values hold the cubic's equilibrium apart, and no split of
  // them need exist there).
  const propmethods::ProblemRoots roots;
  if (equal(a)) return;
  // The finish's split, its phases still apart (the minimisation stops on
  // its own tolerance), settled by substitution.
  const FlAnswer finish = flkeep(a);
  if (FLKRSPLITSETTLE(a, kFugacity, kSettlePasses) && equal(a)) return;
  flputback(a, finish);
  a.iffail = 1;
}

}  // namespace isoflash
