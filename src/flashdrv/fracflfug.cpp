// The fugacity test of a vapour-fraction answer's split: its vapour and
// liquid evaluated on the set's own fugacity routes.
#include <cmath>
#include <cstdint>
#include <vector>

#include "access/uomconvert.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/uflsh.h"
#include "isoflash/flset.h"
#include "isoflash/flsplitgap.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/thsethead.h"
#include "simdb/probdims.h"

namespace flashdrv {

namespace {

constexpr double kEqualLnf = 1e-4;  // largest |ln f^V - ln f^L| of an answered split
constexpr int32_t kVectorSet = 5, kInternal = 1, kClsTemp = 1, kClsPres = 4;

// The phases' compositions, flags, coefficients and K-values, kept between
// calls.
std::vector<double> Y, X, LNV, LNL, K;
std::vector<int32_t> FLAGS;

// The normalised composition of a product vector's nc amounts; false
// without a positive sum.
bool composition(const float* v, int32_t nc, std::vector<double>& c) {
  c.assign(static_cast<std::size_t>(nc), 0.0);
  double sum = 0.0;
  for (int32_t i = 0; i < nc; ++i) sum += c[static_cast<std::size_t>(i)] = std::fmax(v[10 + i], 0.0f);
  if (!(sum > 0.0)) return false;
  for (double& x : c) x /= sum;
  return true;
}

}  // namespace

bool FRACSPLITEQUAL(const float* vapour, const float* liquid) {
  if (!(vapour[0] > 0.0f) || !(liquid[0] > 0.0f)) return true;
  const propmethods::KValueEntry& k = propmethods::METHODCODES.kvalue;
  const bool activity = k.option == 4;
  // Only a set whose K-values are ratios of these routes' coefficients is
  // measured on them; a K-value correlation's split is its own.
  if (!activity && !isoflash::fleosmethod(k.code) && !isoflash::flfugmethod(k.code)) return true;
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  if (!composition(vapour, nc, Y) || !composition(liquid, nc, X)) return false;
  const auto n = static_cast<std::size_t>(nc);
  FLAGS.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) FLAGS[i] = Y[i] > 0.0 || X[i] > 0.0 ? 1 : 0;
  LNV.assign(n, 0.0);
  LNL.assign(n, 0.0);
  const double t = accessif::UOMCONVERT(vapour[1], kClsTemp, kVectorSet, kInternal);
  const double p = accessif::UOMCONVERT(vapour[2], kClsPres, kVectorSet, kInternal);
  // Under an activity set both routes add ln P, the liquid's ln gamma + ln
  // f0 then on the vapour's scale.
  const int32_t lnf = activity ? 1 : 0;
  // The roots the flash's answer stands on: the problem's real-root
  // setting (pseudo-roots would move a vapour near its critical region).
  const propmethods::ProblemRoots roots;
  double zv = 0.0, zl = 0.0;
  int32_t sv = 0, sl = 0, numder = 0;
  kvalfug::FVCALC(nc, Y, LNV, t, p, zv, 0, FLAGS, lnf, sv, numder);
  kvalfug::FLCALC(nc, X, LNL, t, p, zl, 0, FLAGS, lnf, sl, numder);
  if (sv != 0 || sl != 0) return false;
  K.resize(n);
  for (std::size_t i = 0; i < n; ++i) K[i] = std::exp(LNL[i] - LNV[i]);
  // The free-water component leaves its phases by the water's own tables.
  return isoflash::FLSPLITGAP(n, K.data(), X.data(), Y.data(), 1.0, 1.0, propmethods::THSETHEAD.fwpos - 1) <=
         kEqualLnf;
}

}  // namespace flashdrv
