// SPETHPARM and SPETHPC: the cubic equation-of-state parameters of a method
// set's K-value data, for specification terms and the pure-component flashes.
#include <cmath>

#include "isoflash/flasl2.h"
#include "isoflash/flset.h"
#include "kvalfug/prkappa.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"

namespace isoflash {

namespace {

// Omega_b and the slope row (kappa0, kappa1, kappa2) of the two equations.
constexpr double kSrkOmegaB = 0.086640349965, kPrOmegaB = 0.0777960739039;
constexpr double kSrkKappa[3] = {0.48, 1.574, -0.176};

// The set of the record selected and its K-value data loaded; the K-value
// method code and the component count n.
struct Loaded {
  int32_t code = 0, n = 0, len = 0;
  double d(int32_t k) const {
    if (k < 1 || k > len) return kParamMissing;  // past the record: no such value
    return datamgr::dw(int64_t{propmethods::METHODDATA.rdatabase} + k);
  }
};

Loaded load(std::span<const int32_t> record) {
  Loaded s;
  // The loaded set is used as it is; another is selected (a set below 1
  // names the default set; without one there is nothing to select).
  const auto& head = propmethods::THSETHEAD;
  const int32_t set = record[7] >= 1 ? record[7] : head.defaultset;
  if (set != head.loadedset) {
    if (set < 1) return s;
    propmethods::selectset(set);
  }
  s.code = flmethcode(1);
  if (s.code != 101 && s.code != 102 && s.code != 124) return s;
  propmethods::KMDLOAD(1);
  s.n = simdb::probdim(simdb::kPdComponents);
  if (propmethods::mddir(1, propmethods::kDirKey) != propmethods::kNoBlockKey)
    s.len = propmethods::METHODDATA.rdatalen;
  return s;
}

// The acentric factor of the stored SRK slope kappa: the smaller root of
// kappa2 w^2 + kappa1 w + kappa0 - kappa = 0, or the larger when the
// smaller lies below -0.2.
double srkomega(double kappa) {
  const double k0 = kSrkKappa[0], k1 = kSrkKappa[1], k2 = kSrkKappa[2];
  const double d = k1 * k1 - 4.0 * k2 * (k0 - kappa);
  const double s = d > 0.0 ? std::sqrt(d) : 0.0;
  const double r1 = (-k1 + s) / (2.0 * k2), r2 = (-k1 - s) / (2.0 * k2);
  const double lo = std::fmin(r1, r2), hi = std::fmax(r1, r2);
  return lo < -0.2 ? hi : lo;
}

}  // namespace

void SPETHPARM(std::span<int32_t> record, int32_t, double& value) {
  value = kParamMissing;
  const int32_t kind = record[29], i = record[8] / 10000, j = record[8] - 10000 * (record[8] / 10000);
  const Loaded s = load(record);
  if (s.len == 0) return;
  const int32_t n = s.n;
  if (i < 1 || i > n) return;
  if ((kind == 4 || kind == 5) && (j < 1 || j >= i)) return;
  const int32_t pairs = std::max(n * (n - 1) / 2, 1), q = std::max(3 * n * (n - 1) / 2, 1);
  const int32_t pij = (i - 1) * (i - 2) / 2 + j;
  const bool m124 = s.code == 124;
  switch (kind) {
    case 1:
      value = s.d(5 * n + i + 2);
      return;
    case 2:
      // The record holds the co-volume itself (Omega_b R Tc / Pc).
      value = m124 ? s.d(7 * n + q + i + 2) : s.d(n + i + 2);
      return;
    case 3: {
      if (m124) {
        value = s.d(8 * n + q + i + 2);
        return;
      }
      const int32_t flag = datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + i);
      if (flag != 1) {
        value = propmethods::compconst(propmethods::kCompOmega, i);
        return;
      }
      double kappa = s.d(2 * n + 3 * i), w = 0.0;
      if (s.code == 101) {
        w = srkomega(kappa);
      } else {
        kvalfug::PRKAPPA(1, kappa, w);
      }
      value = w;
      return;
    }
    case 4:
      value = s.d(6 * n + pij + 2);
      return;
    case 5:
      value = s.d(6 * n + pairs + pij + 2);
      return;
    case 9:
    case 10:
    case 11:
      if (m124) value = s.d((kind)*n + q + i + 2);
      return;
    case 12:
      if (m124) value = s.d(12 * n + q + 3);
      return;
    default:
      return;  // kinds 6 to 8 read the current specification item: not here
  }
}

void SPETHPC(std::span<int32_t> record, int32_t, double& value) {
  value = kParamMissing;
  const int32_t i = record[8] / 10000;
  const Loaded s = load(record);
  if (s.len == 0 || s.code == 124 || i < 1 || i > s.n) return;
  const double tc = s.d(5 * s.n + i + 2), b = s.d(s.n + i + 2);
  if (!(tc > 0.0) || !(b > 0.0)) return;
  value = (s.code == 101 ? kSrkOmegaB : kPrOmegaB) * 8.314471 * tc / b;
}

}  // namespace isoflash
