// FLEXITUNSTABLE: the pure-component trials of the exit test of a T-P
// flash answer on the stability branch's cubic.
#include "isoflash/flexitstable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "isoflash/flset.h"
#include "isoflash/fltrial.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/stabl.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// The work of the test, kept between calls (no allocation once sized).
struct ExitWork {
  std::vector<double> plane, other, d, lnphi, pure, w;
};
ExitWork g_work;

// Whether the normalised composition of the amounts w is within kExitSame
// of the phase c in every fraction.
bool samephase(std::span<const double> w, std::span<const double> c) {
  double sum = 0.0;
  for (double v : w) sum += v;
  if (!(sum > 0.0)) return false;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (std::fabs(w[i] / sum - c[i]) > kExitSame) return false;
  return true;
}

// The composition v (n values) normalised into out.
void normalised(std::span<const double> v, std::vector<double>& out) {
  out.assign(v.begin(), v.end());
  double sum = 0.0;
  for (double e : out) sum += e;
  if (sum > 0.0)
    for (double& e : out) e /= sum;
}

bool unstable(const TpFlashArgs& a) {
  const auto n = static_cast<std::size_t>(a.nflash);
  const double absent = simdb::flashtol(8);
  const bool split = a.fvapor > absent && a.fliqhc > absent;
  ExitWork& k = g_work;
  normalised((a.fvapor > absent ? a.y : a.x).first(n), k.plane);
  if (split) normalised(a.x.first(n), k.other);
  const auto answerphase = [&](std::span<const double> w) {
    return samephase(w, k.plane) || (split && samephase(w, k.other));
  };
  k.d.assign(n, 0.0);
  k.lnphi.assign(n, 0.0);
  int32_t st = 0;
  double zf = 0.0;
  EOSPHASE(a.nflash, 1, kStabVapourRoot, st, a.t, a.p, zf, k.plane, k.lnphi, {});
  if (st != 0) return false;
  for (std::size_t i = 0; i < n; ++i) k.d[i] = (k.plane[i] > 0.0 ? std::log(k.plane[i]) : -30.0) + k.lnphi[i];
  const std::span<const double> z = a.z.first(n);
  for (std::size_t key = 0; key < n; ++key) {
    if (!(z[key] > 0.0 && k.plane[key] > 0.0)) continue;
    k.pure.assign(n, 0.0);
    k.pure[key] = 1.0;
    EOSPHASE(a.nflash, 1, kStabVapourRoot, st, a.t, a.p, zf, k.pure, k.lnphi, {});
    if (st != 0) return false;
    const double distance = k.lnphi[key] - k.d[key];
    if (!(distance < kExitScreen)) continue;
    if (distance < -kExitBelow && !answerphase(k.pure)) return true;
    if (!TRIALPURE(k.plane, key, k.w)) continue;
    int32_t endcode = 0, flag = 0;
    double tpd = 0.0;
    TPDMIN(a.nflash, 1, endcode, flag, a.t, a.p, k.w, k.plane, k.d, tpd, 0);
    if (tpd < -kExitBelow && !answerphase(k.w)) return true;
  }
  return false;
}

}  // namespace

bool FLEXITUNSTABLE(const TpFlashArgs& a) {
  const int32_t w = fldecnt();
  if (!a.finalchecks || a.iffail != 0 || a.ifixlw != 0 || a.kxflag == 1 || !(a.trate > 1e-30) ||
      a.nflash > kGbMaxComp || a.nflash < 2)
    return false;
  if (w > 0 && w <= a.nflash && a.z[static_cast<std::size_t>(w - 1)] > 0.0) return false;
  if (a.fliqhc > simdb::flashtol(8) && fltwoliquids()) return false;
  std::string why;
  if (GBEOSCHECK(a.nflash, why) != 0) return false;
  GBKRESET();
  const bool found = unstable(a);
  GBKRESET();
  return found;
}

}  // namespace isoflash
