// STRMVAPPRES: the true vapour pressure, the curve slope and the Reid
// method's routine.
#include "streamprops/strmvappres.h"

#include <array>
#include <cmath>
#include <vector>

#include "flashdrv/flstream.h"
#include "simdb/gvalues.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "streamprops/compcurve.h"
#include "streamprops/distpoint.h"
#include "streamprops/petroptions.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spetvp.h"

namespace streamprops {

void STRMVAPPRES(double& rvp, double& tvp, int32_t option) {
  const int32_t stream = simdb::srcurrent(2).number;
  const int32_t n = simdb::probdim(simdb::kPdComponents);
  const auto m = static_cast<std::size_t>(n > 0 ? n : 0);
  std::vector<double> z(m), y(m), k(m);
  for (int32_t i = 1; i <= n; ++i) z[static_cast<std::size_t>(i - 1)] = flashdrv::cv(flashdrv::Comp::Z, i);
  const int32_t own = flashdrv::iwd(20);
  const double tv = simdb::GCLVALUES.reals[1];
  int32_t ier = 0;
  tvp = -1.5e35;
  SPETVP(stream, VAPPRESSETS.tvpset > 0 ? VAPPRESSETS.tvpset : own, n, tv, z, y, k, ier, tvp);
  // A search that found no bubble point leaves no vapour pressure, not its
  // last iterate.
  if (ier != 0) tvp = -1.5e35;
  rvp = -1.5e35;
  if (option != 1) return;
  // The slope of the D86 curve between 5 and 15 % (K per per cent).
  double slope = 0.0;
  bool curve = false;
  if (petroption(5) == 6) {
    std::array<double, 13> c{};
    curve = DISTCURVE(3, z, n, c) == 0;
    slope = (c[3] - c[1]) / 15.0;  // the package curve holds 5 and 20 %
  } else {
    std::array<double, 21> c{};
    curve = COMPCURVE(2, 0, z, n, c) == 0;
    slope = (c[3] - c[1]) / 10.0;
  }
  const int32_t set = VAPPRESSETS.rvpset > 0 ? VAPPRESSETS.rvpset : own;
  const int32_t method = simdb::GCLVALUES.ints[17];
  double tvp100 = tvp;
  int32_t ier100 = ier;
  if (method >= 1 && method <= 6 && std::fabs(tv - kRvpT100) >= 0.01) {
    ier100 = 0;
    tvp100 = -1.5e35;
    SPETVP(stream, set, n, kRvpT100, z, y, k, ier100, tvp100);
    if (ier100 != 0) tvp100 = -1.5e35;
  }
  switch (method) {
    case 1:
    case 2:
      if (method == 2 || curve) RVPCONVERT(method, 1, slope, tvp100, rvp);
      break;
    case 3: SPERV1(stream, set, n, z, tvp100, ier100, rvp); break;
    case 4:
    case 5:
    case 6: SPERV2(method, stream, set, n, z, tvp100, ier100, rvp); break;
    case 7: {
      double ref = 300.0;
      if (DISTPOINT(404, 1, 1, z, n, rvp, ref) != 0) rvp = -1.5e35;
      break;
    }
    default: break;
  }
}

}  // namespace streamprops
