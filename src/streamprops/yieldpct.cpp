// SPEYIELDPCT: the yield of a product stream of the current unit.
#include "streamprops/yieldpct.h"

#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/thsethead.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/unbuf.h"
#include "simdb/vscurrent.h"
#include "streamprops/mixgravity.h"
#include "streamprops/specterm.h"
#include "streamprops/unitdata.h"

namespace streamprops {

namespace {

constexpr int32_t kGroupCountData = 1, kGroupCountEntry = 16, kGroupData = 3, kProductData = 81;
constexpr int32_t kProductsPerGroup = 10;

// The standard liquid volume (m3 per unit of time) of stream s without its
// water: the water-free standard molar volume of its total composition
// times its water-free rate; 0 for a stream that is not one of the problem.
double stdvolume(int32_t s) {
  if (s <= 0 || simdb::ISRSTA(s) < 2) return 0.0;
  simdb::SRSETT(s);
  const int32_t ncf = specncf(), w = propmethods::THSETHEAD.waterpos;
  std::vector<double> z(static_cast<std::size_t>(std::max(ncf, 1)), 0.0);
  for (int32_t i = 1; i <= ncf; ++i) z[static_cast<std::size_t>(i - 1)] = sucv(2, i);
  double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0;
  MIXGRAVITY(kMgStdVolume, 1, ncf, w, z, vx, va, ax, aa);
  const double f = surv(11) > 0.0 ? surv(11) : 0.0;
  if (w < 1 || w > ncf) return va * f;
  return vx * f * (1.0 - z[static_cast<std::size_t>(w - 1)]);
}

}  // namespace

int32_t SPEYIELDPCT(int32_t ref, int32_t stream, double& pct) {
  pct = 0.0;
  const int32_t unit = simdb::UNCOPYUNITS.table;
  int32_t status = 0;
  const int32_t groups = unit > 0 ? unitint(unit, kGroupCountData, kGroupCountEntry, status) : 0;
  if (unit <= 0 || status != 0 || groups < 1) return 1;
  const int32_t wanted = simdb::VSCURRENT.number > 0 ? datamgr::iw(int64_t{simdb::VSCURRENT.intpos[0]} + 3) : 0;
  int32_t g = 1;
  for (int32_t j = 1; j <= groups; ++j) {
    if (unitint(unit, kGroupData, j, status) == wanted && status == 0) {
      g = j;
      break;
    }
  }
  const int32_t current = simdb::srcurrent(2).number, setup = simdb::srcurrent(1).number;
  const double total = stdvolume(ref);
  double sum = 0.0;
  for (int32_t p = 1; p <= kProductsPerGroup; ++p) {
    const int32_t s = unitint(unit, kProductData, kProductsPerGroup * (g - 1) + p, status);
    if (status != 0) break;
    if (s == 0) continue;
    sum += stdvolume(s);
    if (s == stream) break;
  }
  if (current > 0) simdb::SRSET(current, 0);
  if (setup > 0) simdb::SRSETT(setup);
  if (total > 0.0) pct = 100.0 * sum / total;
  return 0;
}

}  // namespace streamprops
