// SOLIDDENSITY: densities of the solids of a stream from the solid density
// correlation (data type 1331) of each solid component at 101.325 kPa.
#include <algorithm>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/strmphasemass.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;
constexpr int32_t kSolidDensityType = 1331;
constexpr int32_t kPackageVolume = 4;  // its solid volumes come from the package, which gives none

double word(int k) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[0]} + k); }

}  // namespace

void SOLIDDENSITY(int32_t stream, SolidDensities& d, int32_t& status) {
  d = {kMissing, kMissing, kMissing, kMissing, 0.0, 0.0};
  status = 0;
  simdb::SRSET(stream, 10);
  const double sf = word(31), other = word(35), rate = word(11);
  if (sf < 1e-10 && other < 1e-10) {
    status = 2;
    return;
  }
  if (propmethods::METHPACKAGE(propmethods::METHODCODES.kvalue.code) == kPackageVolume) return;
  const int32_t n = simdb::probdim(simdb::kPdVectorLength);
  double mw = 0.0, inv = 0.0, sum = 0.0;
  if (sf > 1e-10) {
    std::vector<double> rho(static_cast<std::size_t>(n), 0.0), drho(static_cast<std::size_t>(n), 0.0);
    propmethods::XPCALC(kSolidDensityType, propmethods::XPSETNUMBER(kSolidDensityType), n, 0, 0, 0, word(1), 101.325,
                        rho, drho);
    for (int32_t i = 1; i <= n; ++i) sum += std::max(datamgr::dw(int64_t{simdb::srcurrent(2).real[4]} + i), 0.0);
    for (int32_t i = 1; i <= n && sum > 1e-10; ++i) {
      const double x = std::max(datamgr::dw(int64_t{simdb::srcurrent(2).real[4]} + i), 0.0) / sum;
      if (x <= 1e-10) continue;
      mw += x * propmethods::compconst(propmethods::kCompMw, i);
      const double r = rho[static_cast<std::size_t>(i - 1)];
      inv = r > 0.0 && inv >= 0.0 ? inv + x / r : -1.0;
    }
    if (inv > 0.0) {
      d.molar = 1.0 / inv;
      d.mwsolid = mw * d.molar;
    }
  }
  // The other solids carry no composition in this library's streams: no
  // density of their own, so with both kinds present all solids have none.
  if (other < 1e-10) {
    d.all = d.mwsolid;
    d.share1 = 1.0;
  } else if (sf < 1e-10) {
    d.share2 = 1.0;
  } else {
    const double m1 = mw * sf * rate, m2 = other;
    d.share1 = m1 / (m1 + m2);
    d.share2 = m2 / (m1 + m2);
  }
}

}  // namespace streamprops
