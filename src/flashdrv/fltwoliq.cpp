// FLTWOLIQREAD and FLTWOLIQWRITE: the stream's two-liquid split and the
// two-liquid record of the K-value routes kept as one.
#include "flashdrv/fltwoliq.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "kvalfug/twoliq.h"
#include "propmethods/flphaseptr.h"
#include "simdb/probdims.h"
#include "simdb/srsub.h"

namespace flashdrv {
namespace {

using propmethods::phptr;

int32_t ncomp() { return simdb::probdim(simdb::kPdComponents); }

// The per-component vectors of the record and their entries, liquid 1 then 2.
struct Pair {
  int entry;
  std::vector<double> kvalfug::TwoLiqRec::*v1, kvalfug::TwoLiqRec::*v2;
  bool keepmissing;  // compositions keep "missing" (no split stored)
};
const Pair kPairs[] = {{propmethods::kPhComposition, &kvalfug::TwoLiqRec::x1, &kvalfug::TwoLiqRec::x2, true},
                       {propmethods::kPhKValues, &kvalfug::TwoLiqRec::k1, &kvalfug::TwoLiqRec::k2, false},
                       {propmethods::kPhGamma, &kvalfug::TwoLiqRec::l1, &kvalfug::TwoLiqRec::l2, false},
                       {propmethods::kPhFurther1, &kvalfug::TwoLiqRec::v1, &kvalfug::TwoLiqRec::v2, false}};

// The split in the record is that of the liquid the flash last evaluated
// its K-values at; the flash's final step moves the liquid on, within its
// tolerance, so that the two liquids as they stand miss the stream's liquid
// by as much. Each component of the stream's liquid composition is shared
// between the two liquids as the split shares it, so that they add up to
// the stream's liquid. A split that misses the liquid by more than a
// percent (summed over the components) is not a split of this liquid: the
// record then holds none. Without a liquid, and with a split that holds no
// part of a component of the liquid (one outside the split's components),
// the record is kept as it is.
void fitsplit(kvalfug::TwoLiqRec& r, int32_t nc) {
  if (!(r.fracl1 > 0.0 && r.fracl2 > 0.0) || !(rv(25) > 0.0)) return;
  const auto n = static_cast<std::size_t>(nc);
  std::vector<double> a1(n, 0.0), a2(n, 0.0);
  double f1 = 0.0, f2 = 0.0, miss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = cv(Comp::X, static_cast<int>(i) + 1);
    if (!(x > 0.0)) continue;
    const double s1 = r.fracl1 * std::max(r.x1[i], 0.0), s2 = r.fracl2 * std::max(r.x2[i], 0.0);
    if (!(s1 + s2 > 0.0)) return;
    miss += std::fabs(s1 + s2 - x);
    a1[i] = x * s1 / (s1 + s2);
    a2[i] = x * s2 / (s1 + s2);
    f1 += a1[i];
    f2 += a2[i];
  }
  if (!(f1 > 0.0 && f2 > 0.0)) return;
  if (miss > 0.01) {
    std::fill(r.x1.begin(), r.x1.end(), -1.5e35);
    std::fill(r.x2.begin(), r.x2.end(), -1.5e35);
    r.fracl1 = r.fracl2 = -1.0;
    r.z1 = r.z2 = 0.0;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    r.x1[i] = a1[i] / f1;
    r.x2[i] = a2[i] / f2;
  }
  r.fracl1 = f1 / (f1 + f2);
  r.fracl2 = f2 / (f1 + f2);
}

}  // namespace

void FLTWOLIQREAD(int32_t& status) {
  simdb::SRSUBIO(1, 3, 1, status);
  if (status == 1) simdb::SRSUBIO(0, 3, 1, status);
  if (status != 0) return;
  propmethods::FLPHASEPTR();
  const int32_t nc = ncomp();
  kvalfug::TWOLIQSIZE(static_cast<std::size_t>(nc));
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  for (const Pair& p : kPairs) {
    for (int n = 1; n <= 2; ++n) {
      std::vector<double>& v = r.*(n == 1 ? p.v1 : p.v2);
      for (int32_t i = 1; i <= nc; ++i) {
        const double d = datamgr::dw(phptr(p.entry, n) + i);
        v[static_cast<std::size_t>(i - 1)] = d < -1e35 && !p.keepmissing ? 0.0 : d;
      }
    }
  }
  const auto scalar = [](int entry, int n, double none) {
    const double d = datamgr::dw(phptr(entry, n));
    return d < -1e35 ? none : d;
  };
  r.fracl1 = scalar(propmethods::kPhFraction, 1, -1.0);
  r.fracl2 = scalar(propmethods::kPhFraction, 2, -1.0);
  r.z1 = scalar(propmethods::kPhAux, 1, 0.0);
  r.z2 = scalar(propmethods::kPhAux, 2, 0.0);
}

bool FLTWOLIQWRITE() {
  const int32_t nc = ncomp();
  kvalfug::TWOLIQSIZE(static_cast<std::size_t>(nc));
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  fitsplit(r, nc);
  for (const Pair& p : kPairs)
    for (int n = 1; n <= 2; ++n) {
      const std::vector<double>& v = r.*(n == 1 ? p.v1 : p.v2);
      for (int32_t i = 1; i <= nc; ++i) datamgr::set_dw(phptr(p.entry, n) + i, v[static_cast<std::size_t>(i - 1)]);
    }
  datamgr::set_dw(phptr(propmethods::kPhFraction, 1), r.fracl1);
  datamgr::set_dw(phptr(propmethods::kPhFraction, 2), r.fracl2);
  datamgr::set_dw(phptr(propmethods::kPhAux, 1), r.z1);
  datamgr::set_dw(phptr(propmethods::kPhAux, 2), r.z2);
  int32_t status = 0;
  simdb::SRSUBIO(2, 3, 1, status);
  return r.fracl1 > 0.0;
}

}  // namespace flashdrv
