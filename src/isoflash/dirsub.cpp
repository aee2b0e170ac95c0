// DIRSUB, one substitution step of the stability analysis with the
// tangent-plane distances of both phases, and CLSOLV, the split for given
// ln K.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "isoflash/rrsolve.h"
#include "isoflash/gbeos.h"
#include "isoflash/gbtrace.h"
#include "isoflash/stabl.h"
#include "mevlon511.h"

namespace isoflash {

// Solves the phase split for given ln K and takes one substitution step on it. CLSOLV fills x, y
// and the vapour fraction from K = exp(ln K); DIRSUB then evaluates ln phi of both phases there
// and puts their difference in lnknew. lnk itself stays unchanged.
void CLSOLV(int32_t nc, std::span<double> x, std::span<double> y, std::span<const double> z,
            std::span<const double> lnk, double& fv, int32_t& ierr) {
  std::vector<double> k(static_cast<std::size_t>(nc));
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = std::exp(lnk[i]);
  int32_t iter = 0;
  ierr = 0;
  FLRRSOLV(nc, z, k, 1e-10, x, y, fv, iter, ierr);
  if (ierr == kRrNeutral || ierr == kRrNoConverge) {
    char line[131];
    std::memset(line, ' ', sizeof line);
    const int len = std::snprintf(line, sizeof line, " *** FATAL ERROR - CLSOLV FAILS - IERR=%5d  NNCEOS=%10d", ierr,
                                  NNCEOS());
    // snprintf ends the text with a null; a blank over it keeps the 130-character record
    // blank-padded.
    if (len >= 0 && len < 130) line[len] = ' ';
    const int flag = 0;
    OTHIST(&flag, line, 130);
  }
}

void DIRSUB(DirSub& s, int32_t& status) {
  const auto n = static_cast<std::size_t>(s.nc);
  CLSOLV(s.nc, s.x, s.y, s.z, s.lnk, s.fv, status);
  if (s.unit > 0) GBLINE(s.unit, " DIRSUB AFTER CLSOLV - FRAC=%16.8e", s.fv);
  if (status == kRrNeutral || status == kRrNoConverge) return;
  // Split codes other than the two failures above end here and reach the caller as 0.
  status = 0;
  stabwork(s.nc);
  auto& w = STABWORK;
  int32_t st = 0;
  EOSPHASE(s.nc, 1, 1, st, s.t, s.p, s.zl, s.x, w.lnphil, {});
  EOSPHASE(s.nc, 1, kStabVapourRoot, st, s.t, s.p, s.zv, s.y, w.lnphiv, {});
  double sx = 0.0, sy = 0.0;
  s.szd = s.dmax = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    s.lnknew[i] = w.lnphil[i] - w.lnphiv[i];
    s.dlnk[i] = s.lnknew[i] - s.lnk[i];
    // Changes of 0.2 and -0.1 under feeds of 0.5 each give szd 0.025 and dmax 0.2; dmax carries no
    // feed weight.
    s.szd += s.z[i] * s.dlnk[i] * s.dlnk[i];
    s.dmax = std::max(s.dmax, std::fabs(s.dlnk[i]));
    sx += s.x[i];
    sy += s.y[i];
  }
  s.tpdx = s.tpdy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(s.z[i] > 0.0)) continue;
    // EOSPHASE scales its own copy, so x and y must be scaled here to match its ln phi.
    const double xi = s.x[i] / sx, yi = s.y[i] / sy;
    // A fraction of 0 is left out because 0 times log(0) is not a number.
    if (xi > 0.0) s.tpdx += xi * (std::log(xi) + w.lnphil[i] - s.d[i]);
    if (yi > 0.0) s.tpdy += yi * (std::log(yi) + w.lnphiv[i] - s.d[i]);
  }
  s.obfun = (1.0 - s.fv) * s.tpdx + s.fv * s.tpdy;
  if (s.unit > 0)
    GBLINE(s.unit, " LEAVING DIRSUB - TPDY=%16.8e LEAVING DIRSUB - TPDX=%16.8e  OBFUN=%16.8e", s.tpdy, s.tpdx,
           s.obfun);
}

}  // namespace isoflash
